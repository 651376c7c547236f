/*
 * Reads the running process's own details from /proc and the dynamic loader. The arguments are
 * split out of /proc/self/cmdline. The executable path comes from readlink on /proc/self/exe, with
 * a buffer that grows until the path fits. A module's path comes from dladdr and is then resolved
 * with realpath. The folder functions pass these paths through folderOf.
 */
#include "platform/process.h"

#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>
#include <unistd.h>

#include "platform/files.h"

namespace platform {

std::vector<std::string> commandLineArguments() {
    std::string raw = readFileBytes("/proc/self/cmdline");
    std::vector<std::string> args;
    std::size_t start = 0;
    // Each argument ends in a NUL, so "a\0\0bc\0" gives "a", "", "bc": empty arguments are kept,
    // and a last one without its NUL ends at the buffer's end.
    while (start < raw.size()) {
        std::size_t end = raw.find('\0', start);
        if (end == std::string::npos) end = raw.size();
        args.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

std::string executablePath() {
    std::string buf(4096, '\0');
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) throw std::runtime_error("Cestu programu nelze zjistit");
        // readlink adds no NUL and cuts the path silently, so only a result shorter than the
        // buffer proves the whole path fit; otherwise the buffer doubles, 4096 to 8192, and the
        // call repeats.
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            return buf;
        }
        buf.resize(buf.size() * 2);
    }
}

std::string executableFolder() { return folderOf(executablePath()); }

std::string modulePath(const void* addressInModule) {
    Dl_info info{};
    if (::dladdr(addressInModule, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        throw std::runtime_error("Modul k dané adrese nelze zjistit");
    std::string path = info.dli_fname;
    // The main program may be reported by its name as started; use its full path then.
    if (path.find('/') == std::string::npos) return executablePath();
    char resolved[4096];
    // When realpath fails, the loader's name is returned as given.
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

std::string moduleFolder(const void* addressInModule) { return folderOf(modulePath(addressInModule)); }

}  // namespace platform
