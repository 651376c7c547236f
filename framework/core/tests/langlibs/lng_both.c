/* Exports CtiOznamID and TranslateW: CtiOznamID must win. */
#include <stddef.h>
#include <stdint.h>
#include <uchar.h>

const char* CtiOznamID(uint32_t id)
{
    return id == 5000001 ? "BOTH-A" : NULL;
}

const char16_t* TranslateW(uint32_t id)
{
    return id == 5000001 ? u"BOTH-W" : NULL;
}
