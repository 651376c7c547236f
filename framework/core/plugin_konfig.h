#pragma once
// TPluginKonfigBase: what the framework knows about one plug-in (its COM identity, names,
// version floors, table prefix, About texts and the hooks into plug-in code), and the
// per-plug-in profile that selects where the framework behaves differently for a plug-in.
//
// Each plug-in derives exactly one TPluginKonfig from TPluginKonfigBase and, at library load,
// hands the framework a PluginProfil whose vytvorKonfiguraci creates it (see plugin_entry.h).
// PluginKonfig() then creates the one instance on first use, runs Create() (defaults,
// NastavIdentituPluginu, validation, derived names) and keeps it for the process's lifetime.
//
// A configuration that fails validation calls the fatal handler with the caption "Chyba" and the
// text "Chyby konfigurace\r" + the fault list. The default handler shows a message box through
// platform::dialogs() and ends the process with exit code 1; tests replace it
// (NastavFatalniHandler). Should a replaced handler return, Create raises
// TChybaKonfigurace, so nothing after the validation runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "host/helios.h"
#include "platform/com.h"

class QPixmap;

namespace plg {

class TPluginKonfigBase;

// Where the framework differs per plug-in. The dispatch-advice plug-in uses the defaults.
struct PluginProfil {
    // Creates the plug-in's TPluginKonfig (not yet initialised; PluginKonfig runs Create).
    std::function<std::unique_ptr<TPluginKonfigBase>()> vytvorKonfiguraci;
    // The plug-in's own version, a constant of each build (host version layout).
    std::int64_t verzePluginu = 0;

    // Threading model of the class registration (the call-off export plug-in: Single).
    platform::ThreadingModel threadingModel = platform::ThreadingModel::Apartment;
    // One minimal host version only: no _ver3 floor, validation line without "[_ver3]", the
    // minimum raised to jedinaMinimalniVerzeHeliosuPodlaha (call-off export plug-in: true).
    bool jedinaMinimalniVerzeHeliosu = false;
    std::int64_t jedinaMinimalniVerzeHeliosuPodlaha = 0x0000020020150300LL;
    // Special commands: uninstall (-7) and the debug editor controller (-8).
    bool maOdinstalaci = true;
    bool maLadiciController = true;
    // Check messages start with "%s (%s)\r\r" of the public and system name.
    bool hlaseniSeJmenemPluginu = true;
    // The optional dbo.epx_ procedure step of the dispatch.
    bool maKrokEpxProcedury = true;
    // The user's icon set (TabUserCfg.SadaIkonek) and the "XC_" alternative icons.
    bool maSaduIkonek = true;
    // The host icons of the call-off export plug-in (true): the framework's list without
    // X_BINARY and without the nineteen names from X_ADDALL to X_BOLD, with X_HELIOSEASY loaded
    // after X_SKUPINA (139 names).
    bool kratsiSeznamIkon = false;
    // The installer's progress gauge default colour (BGR).
    std::uint32_t barvaPruhuInstalace = 0x949110;
    // Installer steps (read by the installer): the TabUzivAtr row of an external attribute with
    // the basic columns only (no HromadneZmenyAtr, JeKonverzeSQLSkript, relation columns or
    // Obrazek, a length of -1 never "MAX"); the bookkeeping of disabled triggers around the
    // change scripts (TabTriggeryZakazane); DatumInstalace in the plug-in's TabPluginInfo row.
    bool uzivAtrJenZakladniSloupce = false;
    bool evidenceZakazanychTriggeru = true;
    bool zapisujeDatumInstalace = true;
    // The About window shows " (beta)" after the plug-in version.
    bool verzeSBeta = true;
    // The compiler version answered to the host (VratVerziKompilatoru).
    float verzeKompilatoru = 36.0f;
};

// The profile of this library (set by plg::InicializaceKnihovny, or by tests).
const PluginProfil& Profil();
void NastavProfil(PluginProfil profil);

// Raised by Create when the fatal handler returned after a failed validation.
class TChybaKonfigurace : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fatal handler: receives the caption and the text of the halt. The default shows them
// in a message box (platform::dialogs(), kind Error, one OK button) and ends the process with
// exit code 1. NastavFatalniHandler(nullptr) restores the default; returns the previous one.
using FatalniHandler = std::function<void(const std::string& caption, const std::string& text)>;
FatalniHandler NastavFatalniHandler(FatalniHandler handler);
void FatalniChyba(const std::string& caption, const std::string& text);

class TPluginKonfigBase {
public:
    TPluginKonfigBase() = default;
    virtual ~TPluginKonfigBase() = default;
    TPluginKonfigBase(const TPluginKonfigBase&) = delete;
    TPluginKonfigBase& operator=(const TPluginKonfigBase&) = delete;

    // The virtual constructor: defaults, NastavIdentituPluginu, validation (halts on faults),
    // derived auto-import names.
    virtual void Create();

    // The validation's fault list: "" when the values are sound, else each fault as "\r" + line.
    std::string ChybyKonfigurace() const;

    // Virtual operations, in the framework's order.
    virtual std::string GetPluginVerejneJmeno() const { return {}; }
    virtual std::string GetPluginTechnickyPopis() const { return {}; }
    virtual std::string GetPluginHistorieVerzi() const { return {}; }
    virtual const QPixmap* GetPluginLogo() const { return nullptr; }
    virtual std::uint32_t GetPluginProgressBarColor() const { return 0xFFFFFF; }
    virtual void NastavIdentituPluginu() = 0;
    virtual void VlastniInicializacePluginu(const host::Helios& helios) {}
    virtual void ExtKomIDJeRovnoNule(const host::Helios& helios) {}
    virtual void PluginConfiguration(const host::Helios& helios) {}
    virtual std::string VlastniInstalacniSkript() const { return {}; }
    virtual bool VlastniInstalacniProcedura(const host::Helios& helios) { return true; }
    // Shows message 172 through ZobrazInformaci.
    virtual void PluginUninstall(const host::Helios& helios);
    virtual std::string PluginJazykoveDLL(int jazyk) const { return {}; }
    virtual std::string PartnerIdentification() const = 0;

    // PluginJazykoveDLL, else "<system name>Lng<n>.DLL".
    std::string PluginJazykoveDLL_Ext(int jazyk) const;

    // Read-only properties.
    const platform::GUID& PluginClass_ID() const { return FPluginClass_ID; }
    const std::string& PluginSystemoveJmeno() const { return FPluginSystemoveJmeno; }
    const std::string& PluginClassName() const { return FPluginClassName; }
    std::string PluginVerejneJmeno() const { return GetPluginVerejneJmeno(); }
    bool PluginJeVyzadovanRestartHeliosu() const { return FPluginJeVyzadovanRestartHeliosu; }
    const std::string& PluginPrefixTabulek() const { return FPluginPrefixTabulek; }
    const std::string& PluginIdentifikator() const { return FPluginIdentifikator; }
    std::int64_t PluginMinimalniPozadovanaVerzeHeliosu() const { return FPluginMinimalniPozadovanaVerzeHeliosu; }
    std::int64_t PluginMinimalniPozadovanaVerzeHeliosu_ver3() const { return FPluginMinimalniPozadovanaVerzeHeliosu_ver3; }
    std::int32_t PluginMinimalniPozadovanaVerzeSQLServeru() const { return FPluginMinimalniPozadovanaVerzeSQLServeru; }
    const std::string& PluginCopyrightVyrobce() const { return FPluginCopyrightVyrobce; }
    std::uint16_t PluginRokZacatkuVyvoje() const { return FPluginRokZacatkuVyvoje; }
    std::string PluginTechnickyPopis() const { return GetPluginTechnickyPopis(); }
    std::string PluginHistorieVerzi() const { return GetPluginHistorieVerzi(); }
    const QPixmap* PluginLogo() const { return GetPluginLogo(); }
    std::uint32_t PluginProgressBarColor() const { return GetPluginProgressBarColor(); }
    // The ProgID: system name "." class name.
    std::string ProgID() const { return FPluginSystemoveJmeno + "." + FPluginClassName; }

    const std::string& AutoImp_Formulare_Cesky() const { return FAutoImp_Formulare_Cesky; }
    const std::string& AutoImp_Formulare_Jazyk() const { return FAutoImp_Formulare_Jazyk; }
    const std::string& AutoImp_Filtry_Cesky() const { return FAutoImp_Filtry_Cesky; }
    const std::string& AutoImp_FiltryN_Cesky() const { return FAutoImp_FiltryN_Cesky; }
    const std::string& AutoImp_Filtry_Jazyk() const { return FAutoImp_Filtry_Jazyk; }
    const std::string& AutoImp_FiltryN_Jazyk() const { return FAutoImp_FiltryN_Jazyk; }
    const std::string& AutoImp_Opisy_Cesky() const { return FAutoImp_Opisy_Cesky; }
    const std::string& AutoImp_OpisyN_Cesky() const { return FAutoImp_OpisyN_Cesky; }
    const std::string& AutoImp_Opisy_Jazyk() const { return FAutoImp_Opisy_Jazyk; }
    const std::string& AutoImp_OpisyN_Jazyk() const { return FAutoImp_OpisyN_Jazyk; }

protected:
    std::string FAutoImp_Formulare_Cesky;
    std::string FAutoImp_Formulare_Jazyk;
    std::string FAutoImp_Filtry_Cesky;
    std::string FAutoImp_FiltryN_Cesky;
    std::string FAutoImp_Filtry_Jazyk;
    std::string FAutoImp_FiltryN_Jazyk;
    std::string FAutoImp_Opisy_Cesky;
    std::string FAutoImp_OpisyN_Cesky;
    std::string FAutoImp_Opisy_Jazyk;
    std::string FAutoImp_OpisyN_Jazyk;
    platform::GUID FPluginClass_ID;
    std::string FPluginSystemoveJmeno;
    std::string FPluginClassName;
    std::string FPluginPrefixTabulek;
    std::string FPluginIdentifikator;
    std::int64_t FPluginMinimalniPozadovanaVerzeHeliosu = 0;
    std::int64_t FPluginMinimalniPozadovanaVerzeHeliosu_ver3 = 0;
    std::int32_t FPluginMinimalniPozadovanaVerzeSQLServeru = 0;
    std::string FPluginCopyrightVyrobce;
    std::uint16_t FPluginRokZacatkuVyvoje = 0;
    bool FPluginJeVyzadovanRestartHeliosu = false;
    std::string FPluginAutoImp_FileName_Formulare;
    std::string FPluginAutoImp_FileName_Filtry;
    std::string FPluginAutoImp_FileName_Opisy;
};

// The one configuration object: created (through the profile's vytvorKonfiguraci) and validated
// on first use; freed only when a test replaces it. Raises std::logic_error when no profile with
// vytvorKonfiguraci has been set.
TPluginKonfigBase& PluginKonfig();
// True once PluginKonfig has created the object.
bool PluginKonfigExistuje();
// Tests: makes an already created configuration (VytvorKonfiguraci) the one object and frees the
// one it replaces (nullptr changes nothing). The framework keeps no reference to the object past
// the call that asked PluginKonfig() for it, so a replacement between calls leaves none dangling.
void NahradPluginKonfig(std::unique_ptr<TPluginKonfigBase> konfig);

// Creates and initialises a configuration of class T outside the singleton (tests).
template <class T>
std::unique_ptr<T> VytvorKonfiguraci() {
    auto k = std::make_unique<T>();
    k->Create();
    return k;
}

}  // namespace plg
