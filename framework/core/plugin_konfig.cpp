/*
 * Keeps the plug-in profile, the fatal handler and the configuration singleton for the whole
 * process; the profile and handler objects are allocated once and never deleted. PluginKonfig asks
 * the profile's vytvorKonfiguraci for the object, runs Create on it and publishes it in gKonfig
 * only after Create returns, so a failed validation never leaves a half-built configuration
 * behind. Create fills defaults, lets the subclass set its identity, collects faults through
 * ChybyKonfigurace and passes them to FatalniChyba, which uses the installed handler or the
 * message-box-and-exit default.
 */
#include "framework/core/plugin_konfig.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "framework/core/plugin_entry.h"
#include "platform/dialogs.h"
#include "platform/utf8.h"

namespace plg {

namespace {

PluginProfil& profilRef() {
    static PluginProfil* profil = new PluginProfil();  // lives for the process
    return *profil;
}

FatalniHandler& fatalHandlerRef() {
    static FatalniHandler* handler = new FatalniHandler();
    return *handler;
}

// Used only while no handler is installed. If showing the dialog throws, the caption and text go
// to stderr instead; either way std::_Exit ends the process with code 1 without running atexit
// handlers or static destructors.
void defaultFatal(const std::string& caption, const std::string& text) {
    platform::MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.kind = platform::MessageKind::Error;
    request.buttons = {platform::MessageButton{"OK", platform::mr::Ok}};
    try {
        platform::dialogs().message(request);
    } catch (...) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
    std::_Exit(1);
}

TPluginKonfigBase* gKonfig = nullptr;

}  // namespace

const PluginProfil& Profil() { return profilRef(); }
void NastavProfil(PluginProfil profil) { profilRef() = std::move(profil); }

// The old handler is moved out before the new one is stored, so the caller gets it back and can
// reinstall it later; an empty function makes FatalniChyba fall back to defaultFatal.
FatalniHandler NastavFatalniHandler(FatalniHandler handler) {
    auto previous = std::move(fatalHandlerRef());
    fatalHandlerRef() = std::move(handler);
    return previous;
}

void FatalniChyba(const std::string& caption, const std::string& text) {
    if (fatalHandlerRef())
        fatalHandlerRef()(caption, text);
    else
        defaultFatal(caption, text);
}

void TPluginKonfigBase::Create() {
    // 1. defaults
    FPluginClass_ID = platform::GUID{};
    // Defaults are set before NastavIdentituPluginu so that the subclass can override any of them.
    // This SQL floor is above the 0x0A000000 limit that ChybyKonfigurace checks, so the default
    // alone passes that check.
    FPluginMinimalniPozadovanaVerzeSQLServeru = 0x0A0009E3;
    FPluginPrefixTabulek = "Tab";
    FPluginJeVyzadovanRestartHeliosu = true;
    // 2. the plug-in's identity
    NastavIdentituPluginu();
    // 3./4. validation; a fault halts the plug-in
    const std::string chyby = ChybyKonfigurace();
    // With the faults "\r- a\r- b" the text becomes "Chyby konfigurace\r\r- a\r- b", because every
    // entry already starts with \r. The throw runs only if a replaced handler returns, and
    // PluginKonfig then never stores the object.
    if (!chyby.empty()) {
        const std::string text = "Chyby konfigurace\r" + chyby;
        FatalniChyba("Chyba", text);
        throw TChybaKonfigurace(text);
    }
    // 5. derived auto-import names
    if (const auto& b = FPluginAutoImp_FileName_Formulare; !b.empty()) {
        FAutoImp_Formulare_Cesky = b + "." + "HFMX";
        // %.2d is a printf pattern for the language number. The base "Abc" gives "Abc.HFMX" for
        // Czech and, once formatted with 5, "Abc05.HFMX". When a base name is empty, its derived
        // names keep their previous values.
        FAutoImp_Formulare_Jazyk = b + "%.2d." + "HFMX";
    }
    if (const auto& b = FPluginAutoImp_FileName_Filtry; !b.empty()) {
        FAutoImp_Filtry_Cesky = b + "." + "HFLX";
        FAutoImp_FiltryN_Cesky = b + "N." + "HFLX";
        FAutoImp_Filtry_Jazyk = b + "%.2d." + "HFLX";
        FAutoImp_FiltryN_Jazyk = b + "N%.2d." + "HFLX";
    }
    if (const auto& b = FPluginAutoImp_FileName_Opisy; !b.empty()) {
        FAutoImp_Opisy_Cesky = b + "." + "HDOX";
        FAutoImp_OpisyN_Cesky = b + "N." + "HDOX";
        FAutoImp_Opisy_Jazyk = b + "%.2d." + "HDOX";
        FAutoImp_OpisyN_Jazyk = b + "N%.2d." + "HDOX";
    }
}

std::string TPluginKonfigBase::ChybyKonfigurace() const {
    std::string list;
    // Each fault is prefixed with \r, so "" means no faults and any other result starts with \r.
    auto add = [&](const char* line) { list += "\r"; list += line; };
    if (FPluginClass_ID.toString() == "{00000000-0000-0000-0000-000000000000}")
        add("- nevyplneno FPluginClass_ID (GUID pluginu)");
    if (FPluginSystemoveJmeno.empty()) add("- nevyplneno FPluginSystemoveJmeno");
    // Lengths are measured by platform::utf8::length, not by byte size; an empty name gets only
    // the "nevyplneno" line.
    if (platform::utf8::length(FPluginSystemoveJmeno) > 30)
        add("- delka FPluginSystemoveJmeno muze byt max. 30 znaku");
    if (FPluginClassName.empty()) add("- nevyplneno FPluginClassName");
    if (platform::utf8::length(FPluginClassName) > 30)
        add("- delka FPluginClassName muze byt max. 30 znaku");
    const std::string verejne = GetPluginVerejneJmeno();
    if (verejne.empty()) add("- nevyplneno GetPluginVerejneJmeno");
    if (platform::utf8::length(verejne) > 30) add("- delka PluginVerejneJmeno muze byt max. 30 znaku");
    if (FPluginPrefixTabulek.empty()) add("- nevyplneno FPluginPrefixTabulek");
    // rfind(x, 0) == 0 is a case-sensitive starts-with test. An empty prefix matches neither test
    // and is reported only as missing.
    if (FPluginPrefixTabulek.rfind("V", 0) == 0)
        add("- FPluginPrefixTabulek nesmi zacinat na 'V'");
    else if (FPluginPrefixTabulek.rfind("hvw_", 0) == 0)
        add("- FPluginPrefixTabulek nesmi zacinat na 'hvw_'");
    // In the profile's single-floor mode only the main floor must be set. Otherwise either the
    // main floor or the _ver3 floor is enough.
    if (Profil().jedinaMinimalniVerzeHeliosu) {
        if (FPluginMinimalniPozadovanaVerzeHeliosu == 0)
            add("- nevyplneno FPluginMinimalniPozadovanaVerzeHeliosu");
    } else if (FPluginMinimalniPozadovanaVerzeHeliosu == 0 &&
               FPluginMinimalniPozadovanaVerzeHeliosu_ver3 == 0) {
        add("- nevyplneno FPluginMinimalniPozadovanaVerzeHeliosu[_ver3]");
    }
    // Zero is reported as missing. Any other value is compared unsigned, so 0x09000000 is reported
    // as too low.
    if (FPluginMinimalniPozadovanaVerzeSQLServeru == 0)
        add("- nevyplneno FPluginMinimalniPozadovanaVerzeSQLServeru");
    else if (static_cast<std::uint32_t>(FPluginMinimalniPozadovanaVerzeSQLServeru) < 0x0A000000u)
        add("- FPluginMinimalniPozadovanaVerzeSQLServeru - MS SQL 2005 ci nizsi uz nelze");
    return list;
}

void TPluginKonfigBase::PluginUninstall(const host::Helios& helios) {
    helios.ZobrazInformaci(TextHlaseniKroku(172, "Tento plugin nepodporuje automatickou odinstalaci."));
}

std::string TPluginKonfigBase::PluginJazykoveDLL_Ext(int jazyk) const {
    std::string name = PluginJazykoveDLL(jazyk);
    if (!name.empty()) return name;
    // For the system name "Abc" and jazyk 3 this gives "AbcLng3.DLL"; the number is not padded.
    return FPluginSystemoveJmeno + "Lng" + std::to_string(jazyk) + ".DLL";
}

TPluginKonfigBase& PluginKonfig() {
    if (!gKonfig) {
        if (!Profil().vytvorKonfiguraci)
            throw std::logic_error("Konfigurace pluginu není určena (PluginProfil::vytvorKonfiguraci).");
        // If vytvorKonfiguraci or Create throws, k frees the object and gKonfig stays null, so the
        // next call tries again.
        std::unique_ptr<TPluginKonfigBase> k = Profil().vytvorKonfiguraci();
        k->Create();
        gKonfig = k.release();  // never freed
    }
    return *gKonfig;
}

bool PluginKonfigExistuje() { return gKonfig != nullptr; }

void NahradPluginKonfig(std::unique_ptr<TPluginKonfigBase> konfig) {
    if (!konfig) return;
    // Freed only once the new one is in place, so that its destructor already finds that one.
    std::unique_ptr<TPluginKonfigBase> nahrazena(std::exchange(gKonfig, konfig.release()));
}

}  // namespace plg
