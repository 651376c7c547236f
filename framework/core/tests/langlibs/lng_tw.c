/* Language library with TranslateW: UTF-16 texts. */
#include <stddef.h>
#include <stdint.h>
#include <uchar.h>

const char16_t* TranslateW(uint32_t id)
{
    switch (id) {
    case 5000001: return u"TW-OK";
    default: return NULL;
    }
}
