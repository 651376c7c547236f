#pragma once
// The folder of the host program: each plug-in reads its INI file there ("<system name>.ini").
// The host program is the running executable; tests that stand in for the host name their own
// folder.

#include <string>

namespace plg {

// The folder of the host program, ending in "/".
std::string SlozkaHostitele();
// Sets the folder (tests); empty, the default, stands for the folder of the running executable.
void NastavSlozkuHostitele(std::string folder);
// The plug-in's INI file of that name in the host program's folder.
std::string CestaIniHostitele(const std::string& jmenoSouboru);

}  // namespace plg
