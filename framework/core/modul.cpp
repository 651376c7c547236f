/*
 * Finds this library's file from the address of one of its own functions.
 */
#include "framework/core/modul.h"

#include "platform/process.h"

namespace plg {

std::string CestaModulu()
{
    return platform::modulePath(reinterpret_cast<const void*>(&CestaModulu));
}

}  // namespace plg
