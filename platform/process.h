#pragma once
// The running process: its command line and the folders of its executable and of a loaded
// module (the executable or a shared library).

#include <string>
#include <vector>

namespace platform {

// The process's own arguments, the program name first (from /proc/self/cmdline).
std::vector<std::string> commandLineArguments();

// Full path of the running executable (/proc/self/exe) and its folder with a trailing "/".
std::string executablePath();
std::string executableFolder();

// Full path of the module (executable or shared library) that contains the given address,
// e.g. the address of a function of a plug-in, and its folder with a trailing "/".
// Raises std::runtime_error when the address belongs to no module.
std::string modulePath(const void* addressInModule);
std::string moduleFolder(const void* addressInModule);

}  // namespace platform
