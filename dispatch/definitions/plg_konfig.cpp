/*
 * Supplies the plug-in's configuration: a fixed public name, an empty technical description, the
 * identity fields set in NastavIdentituPluginu, no extra initialisation, and a profile whose
 * factory builds a new TPluginKonfig on each call.
 */
#include "dispatch/definitions/plg_konfig.h"

namespace lessar {

namespace {
const char* const CopyrightVyrobce = "© 2008 Lessar EDI";
}

std::string TPluginKonfig::GetPluginVerejneJmeno() const { return "Export Lessar"; }

std::string TPluginKonfig::GetPluginTechnickyPopis() const { return {}; }

void TPluginKonfig::NastavIdentituPluginu() {
    FPluginClass_ID = platform::guid("{542C34E5-D979-4657-A623-8BC3E5449C41}");
    FPluginSystemoveJmeno = "Lessar";
    FPluginClassName = "ExpEdi";
    FPluginPrefixTabulek = "Ext";
    FPluginIdentifikator = "";
    FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000010020080601LL;
    FPluginCopyrightVyrobce = CopyrightVyrobce;
}

void TPluginKonfig::VlastniInicializacePluginu(const host::Helios&) {}

// Returns the same constant that NastavIdentituPluginu stores in FPluginCopyrightVyrobce, so the
// two texts cannot drift apart.
std::string TPluginKonfig::PartnerIdentification() const { return CopyrightVyrobce; }

plg::PluginProfil ProfilLessar() {
    plg::PluginProfil profil;
    profil.vytvorKonfiguraci = [] { return std::make_unique<TPluginKonfig>(); };
    profil.verzePluginu = VerzePluginu;
    return profil;
}

}  // namespace lessar
