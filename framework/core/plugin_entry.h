#pragma once
// The plug-in's entry: the COM object the host creates (TPluginObject), the run method of every
// host command, the failure translation at the boundary, the application exception hook, the
// library load and the exported functions.
//
// The run method SpustPlugin(Helios), in this order:
//   1. FHelios := Helios; the context is registered (SpravceHeliosu().PridejHelios); a guard
//      removes it again on every way out.
//   2. the application exception hook is set to this object (it stays set after the call).
//   3. the host's look is adopted: VratHandleHlavnihoOkna, VratHandleIkony, VratCharsetFontu,
//      VratNazevFontu, VratVyskuFontu, kept in VzhledHostitele() and handed to the
//      prevezmiVzhled step.
//   4. KrokyVolani().pripravaVolani            per-call preparation (priprava_volani.h)
//   5. PluginKonfig().VlastniInicializacePluginu
//   6. VratCisloPrehledu, VratIDExterniAkce; on browse 871: -7 PluginUninstall (when the profile
//      has it), -6/-5 KrokyVolani().preklady, -2 KrokyVolani().oProgramu; each ends the call.
//   7./8. KrokyVolani().kontroly                 version and installation checks
//      (kontroly_verzi.h); true ends the call successfully (KrokyVolani().instalace was opened)
//   9. by the command code: -8 KrokyVolani().ladiciController (when the profile has it),
//      0 ExtKomIDJeRovnoNule, -4 PluginConfiguration, any other KrokyVolani().dispatch.
//  10. the entry is removed; success.
// An empty step does nothing (and a check that is empty passes), except the special commands of
// step 6: a command whose window this version lacks fails with a message saying so. A failure's
// text goes through KrokyVolani().prelozChybu (when set) and reaches the host as a failing result
// carrying it.
//
// The application exception hook: a failure raised inside a slot of a plug-in window (run from
// the window's event processing, e.g. in a modal loop inside the host call) is handed to
// ZpracujVyjimkuAplikace by the framework's windows (SlotSHakem) and shown through the host; it
// never travels on into the code that opened the window.
//
// Library load (InicializaceKnihovny, called once by the plug-in library's own initialiser):
// the profile is set, KrokyVolani().priNacteniKnihovny runs (host settings, language list),
// the registry is created, then the class is registered, which creates and validates the
// configuration; a configuration that fails validation halts (plugin_konfig.h) and the class
// stays unregistered.
//
// Each plug-in library instantiates the exports once with PLG_PLUGIN_EXPORTS() in one of its
// own source files.

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "framework/core/plugin_konfig.h"
#include "framework/core/spravce_heliosu.h"
#include "host/helios.h"
#include "host/interfaces.h"
#include "platform/com.h"

namespace plg {

// The host's look as taken over at step 3 of the last call (process-wide).
struct TVzhledHostitele {
    host::Handle hlavniOkno = 0;
    host::Handle ikona = 0;
    int charsetFontu = 0;
    std::string nazevFontu;
    int vyskaFontu = 0;
    bool prevzato = false;
};
const TVzhledHostitele& VzhledHostitele();

// The steps other parts of the framework fill. Empty: the step does nothing.
struct TKrokyVolani {
    // Library load, before the registry and the class registration.
    std::function<void()> priNacteniKnihovny;
    // Step 3, after the host's look was read (applies it to the application's windows).
    std::function<void(const TVzhledHostitele&)> prevezmiVzhled;
    // Step 4: per-call preparation.
    std::function<void(const host::Helios&)> pripravaVolani;
    // Step 4's creation of the host icons, once the user's icon set is known.
    std::function<void()> vytvorIkony;
    // Step 6 on browse 871: translations (-6, -5; the code is passed) and About (-2).
    std::function<void(const host::Helios&, int prikaz)> preklady;
    std::function<void(const host::Helios&)> oProgramu;
    // Steps 7 and 8: version and installation checks; raise on a failed check; return true when
    // the call has ended successfully (the installer was opened).
    std::function<bool(const host::Helios&, int prehled, int prikaz)> kontroly;
    // The installer window (opened by the checks for -1 and -3 on the plug-in browse).
    std::function<void(const host::Helios&)> instalace;
    // Step 9: the editor controller (-8) and the dispatch of a TabExtKom ID.
    std::function<void(const host::Helios&)> ladiciController;
    std::function<void(const host::Helios&, int idExtKom)> dispatch;
    // Translation of a failure text (a message number of 5000000 or more becomes its text).
    std::function<std::string(const std::string&)> prelozChybu;
    // A message's text in the user's language (message table row number).
    std::function<std::string(int cislo)> textHlaseni;
};
TKrokyVolani& KrokyVolani();

// TextHlaseni through KrokyVolani().textHlaseni, else the given Czech text.
std::string TextHlaseniKroku(int cislo, const std::string& vychozi);
// The failure text through KrokyVolani().prelozChybu (unchanged when it is empty or fails).
std::string PrelozChybuKroku(const std::string& text);

// The plug-in browse of the host.
constexpr int CisloPrehleduPluginu = 871;

class TPluginObject final : public platform::ComObject<host::IHePlugin3> {
public:
    TPluginObject() = default;
    ~TPluginObject() override;

    // IHePlugin2 / IHePlugin3
    platform::HRESULT SpustPlugin(host::IHelios* helios) override;
    platform::HRESULT VratIdentifikaciPartnera(std::string* text) override;
    platform::HRESULT VratVerziKompilatoru(float* value) override;

    // The run method itself; raises the failure (untranslated).
    void Spust(host::IHelios* helios);

    // The context of the most recent call (kept after it).
    const host::Helios& FHelios() const { return FHelios_; }

    // The application exception hook's handler: translates the failure's text and shows it
    // with ZobrazChybu of FHelios; when that fails, the platform's message box shows the
    // failure itself.
    void ApplicationException(const std::exception& e);

private:
    host::Helios FHelios_;
};

// Failures raised while the plug-in's own windows process events are handed here (the
// application's exception handler): the hook object of the last run handles them; with no hook
// object they are shown by the platform's message box.
void ZpracujVyjimkuAplikace(const std::exception& e);
// The current hook object (nullptr when none); cleared when that object is freed.
TPluginObject* HakVyjimekAplikace();
// Runs a window's slot so that any failure inside it goes to ZpracujVyjimkuAplikace and no
// exception leaves the slot (Qt's event processing must never be unwound by one).
void SpustSHakem(const std::function<void()>& slot) noexcept;
// The slot wrapped by SpustSHakem, for connect().
template <class F>
auto SlotSHakem(F slot) {
    return [slot = std::move(slot)](auto&&...) { SpustSHakem(slot); };
}

// The registered COM class.
struct TRegistraceTridy {
    platform::CLSID classId;
    std::string className;
    std::string progId;
    platform::ThreadingModel threadingModel = platform::ThreadingModel::Apartment;
};
const std::optional<TRegistraceTridy>& RegistraceTridy();

// Library load: see above. Returns false when the configuration failed (the halt handler
// returned) and the class was not registered. Safe to call more than once (later calls do
// nothing and return the first result).
bool InicializaceKnihovny(PluginProfil profil);

// The exports' bodies. None of them lets an exception out.
std::int32_t ExportPluginGetSysAndClassName(char* buffer) noexcept;
platform::HRESULT ExportDllGetClassObject(const platform::CLSID& classId, const platform::IID& iid,
                                          void** out) noexcept;
platform::HRESULT ExportDllCanUnloadNow() noexcept;
platform::HRESULT ExportDllRegisterServer() noexcept;
platform::HRESULT ExportDllUnregisterServer() noexcept;

}  // namespace plg

// The exported functions of a plug-in library. PluginGetSysAndClassName returns the byte length
// of the ANSI text it copies (the caller sizes its buffer from a first call with nullptr).
#define PLG_PLUGIN_EXPORTS()                                                                       \
    extern "C" __attribute__((visibility("default"))) std::int32_t PluginGetSysAndClassName(        \
        char* buffer) {                                                                            \
        return plg::ExportPluginGetSysAndClassName(buffer);                                        \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) void PluginReadyForSilentInstall() {}        \
    extern "C" __attribute__((visibility("default"))) void PluginReadyForSuperSilentInstall() {}   \
    extern "C" __attribute__((visibility("default"))) platform::HRESULT DllGetClassObject(         \
        const platform::CLSID& classId, const platform::IID& iid, void** out) {                   \
        return plg::ExportDllGetClassObject(classId, iid, out);                                    \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) platform::HRESULT DllCanUnloadNow() {        \
        return plg::ExportDllCanUnloadNow();                                                       \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) platform::HRESULT DllRegisterServer() {      \
        return plg::ExportDllRegisterServer();                                                     \
    }                                                                                              \
    extern "C" __attribute__((visibility("default"))) platform::HRESULT DllUnregisterServer() {    \
        return plg::ExportDllUnregisterServer();                                                   \
    }
