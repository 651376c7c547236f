/*
 * Keeps a host-folder override in a never-freed process-wide string. An empty override falls back
 * to the executable's folder, and the INI path is that folder followed by the file name.
 */
#include "framework/core/slozka_hostitele.h"

#include "platform/files.h"
#include "platform/process.h"

namespace plg {

namespace {
std::string& slozka() {
    static std::string* folder = new std::string();  // lives for the process
    return *folder;
}
}  // namespace

std::string SlozkaHostitele() { return slozka().empty() ? platform::executableFolder() : slozka(); }

void NastavSlozkuHostitele(std::string folder) { slozka() = platform::withTrailingSlash(folder); }

std::string CestaIniHostitele(const std::string& jmenoSouboru) { return SlozkaHostitele() + jmenoSouboru; }

}  // namespace plg
