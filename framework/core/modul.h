#pragma once

#include <string>

namespace plg {

// The full file name of the plug-in's own library (the module that holds the framework; in a
// test program, the program).
std::string CestaModulu();

}  // namespace plg
