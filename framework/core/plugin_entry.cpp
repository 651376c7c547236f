/*
 * Implements the COM object the host creates and its run method. The run method registers the
 * call's context, takes over the host's look and then calls the KrokyVolani steps that other parts
 * fill. The process-wide state (look, step table, class registration, hook object gHak) is created
 * on first use and never freed. InicializaceKnihovny must succeed before the exports work: without
 * the stored registration, class lookup and self-registration fail. Failures become text through
 * prelozChybu at the COM boundary, or go to the hook when a window slot raises them.
 */
#include "framework/core/plugin_entry.h"

#include <cstring>
#include <stdexcept>

#include "framework/core/kontroly_verzi.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/process.h"

namespace plg {

namespace {

// The object is never freed, so no exit-time destructor runs for it; the registration and the step
// table are kept the same way.
TVzhledHostitele& vzhledRef() {
    static TVzhledHostitele* v = new TVzhledHostitele();
    return *v;
}

// Not owning: it points at the object of the last run and is cleared only by that object's
// destructor.
TPluginObject* gHak = nullptr;

std::optional<TRegistraceTridy>& registraceRef() {
    static auto* r = new std::optional<TRegistraceTridy>();
    return *r;
}

// Removes the call's registry entry on every way out of the run method.
class StrazRegistrace {
public:
    explicit StrazRegistrace(host::IHelios* helios) : helios_(helios) {
        SpravceHeliosu().PridejHelios(helios_);
    }
    ~StrazRegistrace() { SpravceHeliosu().OdeberHelios(helios_); }
    // Copying is deleted so that only the guard that added the entry removes it, and only once.
    StrazRegistrace(const StrazRegistrace&) = delete;
    StrazRegistrace& operator=(const StrazRegistrace&) = delete;

private:
    host::IHelios* helios_;
};

void zobrazPlatformou(const std::string& text) {
    platform::MessageRequest request;
    request.caption = "Chyba";
    request.text = text;
    request.kind = platform::MessageKind::Error;
    request.buttons = {platform::MessageButton{"OK", platform::mr::Ok}};
    platform::dialogs().message(request);
}

class TPluginFactory final : public platform::ComObject<platform::IClassFactory> {
public:
    platform::HRESULT CreateInstance(platform::IUnknown* outer, const platform::IID& iid,
                                     void** out) override {
        // *out is cleared first so every failure leaves it null.
        if (!out) return platform::E_POINTER;
        *out = nullptr;
        if (outer) return platform::CLASS_E_NOAGGREGATION;
        return platform::safeCall([&]() -> platform::HRESULT {
            auto object = platform::makeComObject<TPluginObject>();
            return object->QueryInterface(iid, out);
        });
    }
    platform::HRESULT LockServer(bool lock) override {
        platform::lockServer(lock);
        return platform::S_OK;
    }
};

}  // namespace

const TVzhledHostitele& VzhledHostitele() { return vzhledRef(); }

TKrokyVolani& KrokyVolani() {
    static TKrokyVolani* kroky = new TKrokyVolani();  // lives for the process
    return *kroky;
}

std::string TextHlaseniKroku(int cislo, const std::string& vychozi) {
    if (KrokyVolani().textHlaseni) return KrokyVolani().textHlaseni(cislo);
    return vychozi;
}

std::string PrelozChybuKroku(const std::string& text) {
    if (!KrokyVolani().prelozChybu) return text;
    try {
        return KrokyVolani().prelozChybu(text);
    } catch (...) {
        return text;
    }
}

// ---------------------------------------------------------------------------------------------
// TPluginObject

TPluginObject::~TPluginObject() {
    if (gHak == this) gHak = nullptr;
}

void TPluginObject::Spust(host::IHelios* helios) {
    // 1.
    FHelios_ = host::Helios(helios);
    StrazRegistrace straz(helios);
    const host::Helios& h = FHelios_;
    auto& kroky = KrokyVolani();
    // 2.
    gHak = this;
    // 3.
    {
        auto& v = vzhledRef();
        const host::Handle okno = h.VratHandleHlavnihoOkna();
        if (okno != v.hlavniOkno) v.hlavniOkno = okno;
        const host::Handle ikona = h.VratHandleIkony();
        if (ikona != v.ikona) v.ikona = ikona;
        // The font values are overwritten on every call. prevzato marks that some call has taken
        // the look over.
        v.charsetFontu = h.VratCharsetFontu();
        v.nazevFontu = h.VratNazevFontu();
        v.vyskaFontu = h.VratVyskuFontu();
        v.prevzato = true;
        if (kroky.prevezmiVzhled) kroky.prevezmiVzhled(v);
    }
    // 4.
    if (kroky.pripravaVolani) kroky.pripravaVolani(h);
    // 5.
    PluginKonfig().VlastniInicializacePluginu(h);
    // 6.
    const int prehled = h.VratCisloPrehledu();
    const int prikaz = h.VratIDExterniAkce();
    // Only browse 871 has these commands. Code -7 without the profile's uninstall, and any other
    // code, go on to the checks.
    if (prehled == CisloPrehleduPluginu) {
        if (prikaz == -7 && Profil().maOdinstalaci) {
            PluginKonfig().PluginUninstall(h);
            return;
        }
        if (prikaz == -6 || prikaz == -5) {
            if (!kroky.preklady) throw std::runtime_error(HlaseniPrekladyNejsou);
            kroky.preklady(h, prikaz);
            return;
        }
        if (prikaz == -2) {
            if (!kroky.oProgramu) throw std::runtime_error(HlaseniOPluginuNeni);
            kroky.oProgramu(h);
            return;
        }
    }
    // 7., 8.
    if (kroky.kontroly && kroky.kontroly(h, prehled, prikaz)) return;
    // 9.
    if (prikaz == -8 && Profil().maLadiciController) {
        if (kroky.ladiciController) kroky.ladiciController(h);
    } else if (prikaz == 0) {
        PluginKonfig().ExtKomIDJeRovnoNule(h);
    } else if (prikaz == -4) {
        PluginKonfig().PluginConfiguration(h);
    } else if (kroky.dispatch) {
        kroky.dispatch(h, prikaz);
    }
    // 10. the guard removes the entry
}

platform::HRESULT TPluginObject::SpustPlugin(host::IHelios* helios) {
    platform::ComPtr<TPluginObject> self(this);  // alive until the call is over
    try {
        // The error text is cleared first so a successful call leaves none behind. Any failure,
        // standard or not, gives E_FAIL with its translated text.
        platform::clearErrorText();
        Spust(helios);
        return platform::S_OK;
    } catch (const std::exception& e) {
        // There is no window-update lock to release on this platform.
        platform::setErrorText(PrelozChybuKroku(e.what()));
    } catch (...) {
        platform::setErrorText(PrelozChybuKroku("Neznámá chyba."));
    }
    return platform::E_FAIL;
}

platform::HRESULT TPluginObject::VratIdentifikaciPartnera(std::string* text) {
    if (!text) return platform::E_POINTER;
    text->clear();
    try {
        *text = PluginKonfig().PartnerIdentification();
        return platform::S_OK;
    } catch (...) {
        // On failure the text and the error text are both emptied, so the host gets no partial
        // identification.
        text->clear();
        platform::setErrorText("");
        return platform::E_FAIL;
    }
}

platform::HRESULT TPluginObject::VratVerziKompilatoru(float* value) {
    if (!value) return platform::E_POINTER;
    *value = 36.0f;
    return platform::S_OK;
}

void TPluginObject::ApplicationException(const std::exception& e) {
    const std::string text = PrelozChybuKroku(e.what());
    try {
        FHelios_.ZobrazChybu(text);
    } catch (...) {
        // If the host cannot show the failure, the platform box shows the untranslated e.what(). A
        // failure there too is swallowed, so nothing leaves the handler.
        try {
            zobrazPlatformou(e.what());
        } catch (...) {
        }
    }
}

void ZpracujVyjimkuAplikace(const std::exception& e) {
    if (gHak) {
        // The ComPtr keeps the hook object alive while it handles the failure.
        platform::ComPtr<TPluginObject> hak(gHak);
        hak->ApplicationException(e);
        return;
    }
    try {
        zobrazPlatformou(e.what());
    } catch (...) {
    }
}

TPluginObject* HakVyjimekAplikace() { return gHak; }

void SpustSHakem(const std::function<void()>& slot) noexcept {
    try {
        slot();
    } catch (const std::exception& e) {
        ZpracujVyjimkuAplikace(e);
    } catch (...) {
        // A failure that is not a std::exception reaches the handler as "Neznámá chyba.".
        ZpracujVyjimkuAplikace(std::runtime_error("Neznámá chyba."));
    }
}

// ---------------------------------------------------------------------------------------------
// Library load and exports

const std::optional<TRegistraceTridy>& RegistraceTridy() { return registraceRef(); }

bool InicializaceKnihovny(PluginProfil profil) {
    // The result is cached and set to false before any work. A repeated call during loading, or
    // after an exception other than TChybaKonfigurace escaped, therefore returns false.
    static std::optional<bool> vysledek;
    if (vysledek) return *vysledek;
    vysledek = false;
    NastavProfil(std::move(profil));
    if (KrokyVolani().priNacteniKnihovny) KrokyVolani().priNacteniKnihovny();
    // Called only to create the registry before the class is registered.
    SpravceHeliosu();
    try {
        const TPluginKonfigBase& k = PluginKonfig();
        registraceRef() = TRegistraceTridy{k.PluginClass_ID(), k.PluginClassName(), k.ProgID(),
                                           Profil().threadingModel};
    } catch (const TChybaKonfigurace&) {
        return false;
    }
    vysledek = true;
    return true;
}

// With a null buffer only the length is returned. The copy adds a terminator, so the buffer needs
// the length plus one byte. Any failure gives 0 and, when there is a buffer, an empty text.
std::int32_t ExportPluginGetSysAndClassName(char* buffer) noexcept {
    try {
        const std::string text = platform::toAnsi(PluginKonfig().ProgID());
        if (buffer) {
            std::memcpy(buffer, text.data(), text.size());
            buffer[text.size()] = '\0';
        }
        return static_cast<std::int32_t>(text.size());
    } catch (...) {
        if (buffer) buffer[0] = '\0';
        return 0;
    }
}

platform::HRESULT ExportDllGetClassObject(const platform::CLSID& classId, const platform::IID& iid,
                                          void** out) noexcept {
    if (!out) return platform::E_POINTER;
    *out = nullptr;
    const auto& r = registraceRef();
    // No factory is given before InicializaceKnihovny has stored the registration, or for any
    // other class ID.
    if (!r || !(r->classId == classId)) return platform::CLASS_E_CLASSNOTAVAILABLE;
    return platform::safeCall([&]() -> platform::HRESULT {
        auto factory = platform::makeComObject<TPluginFactory>();
        return factory->QueryInterface(iid, out);
    });
}

platform::HRESULT ExportDllCanUnloadNow() noexcept {
    // Unloading is allowed only when platform::liveObjectCount reports zero.
    return platform::liveObjectCount() == 0 ? platform::S_OK : platform::S_FALSE;
}

platform::HRESULT ExportDllRegisterServer() noexcept {
    const auto& r = registraceRef();
    if (!r) return platform::SELFREG_E_CLASS;
    try {
        platform::ComRegistration reg;
        reg.progId = r->progId;
        reg.classId = r->classId;
        reg.className = r->className;
        // The library path comes from the address of this function, as in CestaModulu.
        reg.libraryPath = platform::modulePath(reinterpret_cast<const void*>(&ExportDllRegisterServer));
        reg.threadingModel = r->threadingModel;
        platform::writeComRegistration(reg);
        return platform::S_OK;
    } catch (const std::exception& e) {
        platform::setErrorText(e.what());
        return platform::SELFREG_E_CLASS;
    }
}

platform::HRESULT ExportDllUnregisterServer() noexcept {
    const auto& r = registraceRef();
    if (!r) return platform::SELFREG_E_CLASS;
    try {
        // Removal is keyed by the ProgID alone.
        platform::removeComRegistration(r->progId);
        return platform::S_OK;
    } catch (const std::exception& e) {
        platform::setErrorText(e.what());
        return platform::SELFREG_E_CLASS;
    }
}

}  // namespace plg
