/* A library without any of the translation functions. */
#include <stdint.h>

const char* Prelozit(uint32_t id)
{
    (void)id;
    return "none";
}
