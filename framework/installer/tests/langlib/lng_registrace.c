/* Language library for the registration tests: texts with an apostrophe, a "%" and comment marks. */
#include <stddef.h>
#include <stdint.h>
#include <uchar.h>

const char16_t* CtiOznamIDW(uint32_t id)
{
    switch (id) {
    case 5000011: return u"Nov\u00FD 'z\u00E1znam' 100%";
    case 5000013: return u"Zru\u0161it */ /*";
    default: return NULL;
    }
}
