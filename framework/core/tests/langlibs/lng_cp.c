/* Language library with TranslateCP: texts in the code page it names (here ISO-8859-2). */
#include <stddef.h>
#include <stdint.h>

const char* TranslateCP(uint32_t id, uint16_t* codePage)
{
    *codePage = 28592;
    switch (id) {
    case 5000001: return "CP-OK";
    case 5000105: return "CP-\xAElu\xBB"; /* "CP-Žluť" in ISO-8859-2 */
    case 5000002: *codePage = 28605; return "CP-\xA4"; /* "CP-€" in ISO-8859-15 */
    case 5000004: *codePage = 1250; return "CP-\x8A"; /* "CP-Š" in windows-1250 */
    default: return NULL;
    }
}
