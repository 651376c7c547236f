/* Language library with TranslateCP: texts in the code page it names (here ISO-8859-2). */
#include <stddef.h>
#include <stdint.h>

const char* TranslateCP(uint32_t id, uint16_t* codePage)
{
    *codePage = 28592;
    switch (id) {
    case 5000001: return "CP-OK";
    case 5000105: return "CP-\xAElu\xBB"; /* "CP-Žluť" in ISO-8859-2 */
    default: return NULL;
    }
}
