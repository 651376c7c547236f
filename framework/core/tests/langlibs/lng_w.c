/* Language library with CtiOznamIDW: UTF-16 texts. */
#include <stddef.h>
#include <stdint.h>
#include <uchar.h>

const char16_t* CtiOznamIDW(uint32_t id)
{
    switch (id) {
    case 5000001: return u"W-OK";
    case 5000105: return u"W-\u017Dlu\u0165 \U0001F600"; /* W-Žluť and a character beyond the BMP */
    default: return NULL;
    }
}
