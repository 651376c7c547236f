#include "calloff_export/definitions/plg_konfig.h"

namespace quendor {

namespace {
// Shared by NastavIdentituPluginu and PartnerIdentification, so both report the same text.
const char* const CopyrightVyrobce = "© 2018 Quendor EDI";
}

std::string TPluginKonfig::GetPluginVerejneJmeno() const { return "Export odvolávek VDA 4905"; }

std::string TPluginKonfig::GetPluginTechnickyPopis() const { return {}; }

void TPluginKonfig::NastavIdentituPluginu() {
    FPluginClass_ID = platform::guid("{3F0F1D89-FDC6-479F-9BEC-CD1ADAD605DF}");
    FPluginSystemoveJmeno = "Quendor";
    FPluginClassName = "Quendor";
    // The identifier is left empty; only the GUID and the two names identify the plug-in here.
    FPluginIdentifikator = "";
    FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000010020050310LL;
    FPluginCopyrightVyrobce = CopyrightVyrobce;
}

// The plug-in needs no initialisation of its own once the framework has finished its steps.
void TPluginKonfig::VlastniInicializacePluginu(const host::Helios&) {}

std::string TPluginKonfig::PartnerIdentification() const { return CopyrightVyrobce; }

plg::PluginProfil ProfilQuendor() {
    plg::PluginProfil profil;
    // Each call creates a new configuration object, which the caller owns through the unique_ptr.
    profil.vytvorKonfiguraci = [] { return std::make_unique<TPluginKonfig>(); };
    // The profile's version is the header's VerzePluginu constant.
    profil.verzePluginu = VerzePluginu;
    profil.threadingModel = platform::ThreadingModel::Single;
    profil.jedinaMinimalniVerzeHeliosu = true;
    profil.maOdinstalaci = false;
    profil.maLadiciController = false;
    profil.hlaseniSeJmenemPluginu = false;
    profil.maKrokEpxProcedury = false;
    profil.maSaduIkonek = false;
    profil.kratsiSeznamIkon = true;
    profil.barvaPruhuInstalace = 0x2B82F5;
    profil.uzivAtrJenZakladniSloupce = true;
    profil.evidenceZakazanychTriggeru = false;
    profil.zapisujeDatumInstalace = false;
    profil.verzeSBeta = false;
    profil.verzeKompilatoru = 28.0f;
    return profil;
}

}  // namespace quendor
