#include "framework/definitions/plg_ladit.h"

#include "framework/core/plugin_konfig.h"
#include "framework/definitions/definice.h"

namespace plg {

void ChybaDefinice(const std::string& text) {
    FatalniChyba("Chyba", text);
    throw TChybaDefinice(text);
}

void KontrolaGUIDAkce(std::string_view guid) {
    if (JmenaShodna(guid, GUIDRegistraceAkci))
        ChybaDefinice("GUID akce nemůže být " + std::string(GUIDRegistraceAkci) + "!");
}

}  // namespace plg
