/* Language library with CtiOznamID: texts in windows-1250. */
#include <stddef.h>
#include <stdint.h>

const char* CtiOznamID(uint32_t id)
{
    switch (id) {
    case 5000001: return "A-OK";
    case 5000105: return "A-\x8Elu\x9D"; /* "A-Žluť" in windows-1250 */
    case 5000003: return "";
    default: return NULL;
    }
}
