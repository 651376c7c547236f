/*
 * Supplies message texts either from the built-in table or from a list of loaded language
 * libraries, kept in one process-wide Stav guarded by a recursive mutex. NastavJazyk clears and
 * rebuilds that list through NactiJazykoveDLL, which wraps each library's exported function in an
 * adapter chosen by the text encoding it returns. TextHlaseni reads the current source flag and
 * then either takes the Czech text or asks each list entry in order. PrelozChybu turns failure
 * texts that are message numbers into texts, and ZapojHlaseniDoVolani hands both functions to
 * KrokyVolani.
 */
#include "framework/core/hlaseni.h"

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/core/modul.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace plg {

namespace {

using FnAnsi = const char* (*)(std::uint32_t);
using FnCP = const char* (*)(std::uint32_t, std::uint16_t*);
using FnW = const char16_t* (*)(std::uint32_t);

std::uint32_t cisloHlasky(TplgTxt hlaska)
{
    // Libraries are asked by absolute message number, which is the base plus the row index.
    return ZakladCislaHlasky + static_cast<std::uint32_t>(hlaska);
}

bool platnyRadek(TplgTxt hlaska)
{
    return hlaska >= 0 && hlaska < PocetHlasek;
}

// Maps the code page a library reports to an encoding name for fromCodePage. 0 means the system
// ANSI code page, 28592 gives "ISO-8859-2" and 1250 gives "CP1250".
std::string kodovaStranka(std::uint16_t cp)
{
    switch (cp) {
    case 0: return platform::ansiCodePage();
    case 65001: return "UTF-8";
    case 20127: return "ASCII";
    default:
        // Windows numbers of the ISO 8859 code pages; every other number is known as CPnnnn.
        if ((cp >= 28591 && cp <= 28599) || cp == 28603 || cp == 28605)
            return "ISO-8859-" + std::to_string(cp - 28590);
        return "CP" + std::to_string(cp);
    }
}

class TplgJazykPrekladHlasekA final : public TplgAktivniJazyk {
public:
    TplgJazykPrekladHlasekA(void* handle, FnAnsi fn) : FPreklad(fn) { FHandle_JazykDLL = handle; }
    std::string CtiOznam(TplgTxt hlaska) const override
    {
        const char* t = FPreklad(cisloHlasky(hlaska));
        // The text is taken as windows-1250. A null pointer gives an empty text, which sends the
        // lookup on to the next language.
        return t ? platform::fromCodePage(t, "WINDOWS-1250", false) : std::string();
    }

private:
    FnAnsi FPreklad;
};

class TplgJazykPrekladHlasekCP final : public TplgAktivniJazyk {
public:
    TplgJazykPrekladHlasekCP(void* handle, FnCP fn) : FPreklad(fn) { FHandle_JazykDLL = handle; }
    std::string CtiOznam(TplgTxt hlaska) const override
    {
        // cp starts at 0, so a library that leaves it unset gets the system ANSI code page.
        std::uint16_t cp = 0;
        const char* t = FPreklad(cisloHlasky(hlaska), &cp);
        return t ? platform::fromCodePage(t, kodovaStranka(cp), false) : std::string();
    }

private:
    FnCP FPreklad;
};

class TplgJazykPrekladHlasekW final : public TplgAktivniJazyk {
public:
    TplgJazykPrekladHlasekW(void* handle, FnW fn) : FPreklad(fn) { FHandle_JazykDLL = handle; }
    std::string CtiOznam(TplgTxt hlaska) const override
    {
        const char16_t* t = FPreklad(cisloHlasky(hlaska));
        if (!t)
            return {};
        std::string bytes;
        // Each UTF-16 unit is split into two bytes, low byte first, to form UTF-16LE input;
        // reading stops at the first zero unit.
        for (; *t; ++t) {
            bytes.push_back(static_cast<char>(*t & 0xFF));
            bytes.push_back(static_cast<char>(*t >> 8));
        }
        return platform::fromCodePage(bytes, "UTF-16LE", false);
    }

private:
    FnW FPreklad;
};

struct Stav {
    // Recursive because NastavJazyk holds the lock while it calls NactiJazykoveDLL, which locks it
    // again.
    std::recursive_mutex mutex;
    bool jazykovyZdroj = false;  // false: the built-in source
    std::vector<std::pair<int, std::unique_ptr<TplgAktivniJazyk>>> jazyky;
    // Set only for the duration of NastavJazyk and cleared afterwards.
    host::Helios helios;         // where NactiJazykoveDLL shows its failures
    std::string slozka;
    TplgJazyky aktualni;
};

Stav& stav()
{
    // The pointer is never deleted, so the Stav destructor never runs and the loaded libraries are
    // not unloaded at exit.
    static Stav* s = new Stav;  // lives for the process, as the language list does
    return *s;
}

void zobrazChybu(const std::string& text)
{
    // Nothing is shown when no context is set, and any exception from showing the text is
    // swallowed.
    try {
        if (stav().helios)
            stav().helios.ZobrazChybu(text);
    } catch (...) {
        // Showing a language problem must never fail the call.
    }
}

}  // namespace

TplgAktivniJazyk::~TplgAktivniJazyk()
{
    // Clearing the language list destroys its entries and so unloads their libraries. The built-in
    // Slovak entry has no handle.
    if (FHandle_JazykDLL)
        dlclose(FHandle_JazykDLL);
}

std::string TplgJazykPrekladHlasek04::CtiOznam(TplgTxt hlaska) const
{
    return platnyRadek(hlaska) ? std::string(GplgHlasky[static_cast<std::size_t>(hlaska)].SK) : std::string();
}

std::string TextHlaseniVestaveny(TplgTxt hlaska)
{
    return platnyRadek(hlaska) ? std::string(GplgHlasky[static_cast<std::size_t>(hlaska)].H) : std::string();
}

std::string TextHlaseniJazyk(TplgTxt hlaska)
{
    // Row 0 and out-of-range rows give an empty text without consulting any library. The lock is
    // held while the libraries are called.
    if (!platnyRadek(hlaska) || hlaska == 0)
        return {};
    std::lock_guard lock(stav().mutex);
    // Entries are asked in load order, primary language first, then the secondary one.
    for (const auto& [cislo, jazyk] : stav().jazyky) {
        std::string t;
        try {
            t = jazyk->CtiOznam(hlaska);
        } catch (...) {
            t.clear();  // an unreadable answer counts as none
        }
        if (!t.empty())
            return t;
    }
    return TextHlaseniVestaveny(hlaska);
}

std::string TextHlaseni(TplgTxt hlaska)
{
    bool jazykovy;
    {
        std::lock_guard lock(stav().mutex);
        // Only the flag is read under the lock; TextHlaseniJazyk takes the lock again itself.
        jazykovy = stav().jazykovyZdroj;
    }
    return jazykovy ? TextHlaseniJazyk(hlaska) : TextHlaseniVestaveny(hlaska);
}

std::string PrelozChybu(const std::string& text)
{
    try {
        const auto cislo = platform::parseInt64(text);
        // Texts that are not integers, are below the base or do not fit 32 bits come back
        // unchanged, as do numbers without a row.
        if (!cislo || *cislo < ZakladCislaHlasky || *cislo > 0xFFFFFFFFLL)
            return text;
        const TplgHlaska* h = NajdiHlasku(static_cast<std::uint32_t>(*cislo));
        return h ? TextHlaseni(h->SelfIdent) : text;
    } catch (...) {
        return text;
    }
}

std::string TextLiteral(const std::string& text)
{
    return text;
}

void ZapojHlaseniDoVolani()
{
    KrokyVolani().prelozChybu = [](const std::string& text) { return PrelozChybu(text); };
    KrokyVolani().textHlaseni = [](int cislo) { return TextHlaseni(cislo); };
}

TplgJazyky& AktualniJazyky()
{
    return stav().aktualni;
}

void NastavSlozkuJazykovychDLL(std::string folder)
{
    std::lock_guard lock(stav().mutex);
    stav().slozka = std::move(folder);
}

int PocetAktivnichJazyku()
{
    std::lock_guard lock(stav().mutex);
    return static_cast<int>(stav().jazyky.size());
}

int CisloAktivnihoJazyka(int i)
{
    std::lock_guard lock(stav().mutex);
    // An index outside the list throws std::out_of_range from at().
    return stav().jazyky.at(static_cast<std::size_t>(i)).first;
}

void NactiJazykoveDLL(int jazyk)
{
    std::lock_guard lock(stav().mutex);
    std::string soubor;
    std::string cesta;
    try {
        // A failure of the configuration or path lookup is shown through the context, and then
        // nothing is loaded.
        soubor = PluginKonfig().PluginJazykoveDLL_Ext(jazyk);
        if (!soubor.empty()) {
            const std::string slozka = stav().slozka.empty()
                ? platform::folderOf(CestaModulu()) : stav().slozka;
            cesta = platform::joinPath(slozka, soubor);
        }
    } catch (const std::exception& e) {
        zobrazChybu(std::string("\x01" "Chyba při načítání jazykového DLL" "\x01" "\r") + cesta + "\r\r" + e.what());
        return;
    }

    // A missing file means no library. Only language 4 then falls back to the built-in Slovak
    // texts.
    if (!cesta.empty() && platform::fileExists(cesta)) {
        try {
            void* h = dlopen(cesta.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!h) {
                const char* e = dlerror();
                throw std::runtime_error(e ? e : "Knihovnu nelze načíst.");
            }
            std::unique_ptr<TplgAktivniJazyk> entry;
            // The first exported name found decides the adapter; both UTF-16 names use the same
            // one.
            if (void* f = dlsym(h, "CtiOznamID"))
                entry = std::make_unique<TplgJazykPrekladHlasekA>(h, reinterpret_cast<FnAnsi>(f));
            else if (void* f = dlsym(h, "TranslateCP"))
                entry = std::make_unique<TplgJazykPrekladHlasekCP>(h, reinterpret_cast<FnCP>(f));
            else if (void* f = dlsym(h, "CtiOznamIDW"))
                entry = std::make_unique<TplgJazykPrekladHlasekW>(h, reinterpret_cast<FnW>(f));
            else if (void* f = dlsym(h, "TranslateW"))
                entry = std::make_unique<TplgJazykPrekladHlasekW>(h, reinterpret_cast<FnW>(f));
            if (!entry) {
                // A library that offers no translation function is of no use: unload it again.
                dlclose(h);
                throw std::runtime_error(
                    "Knihovna neobsahuje žádnou z funkcí CtiOznamID, TranslateCP, CtiOznamIDW, TranslateW.");
            }
            // From here the entry owns the handle and closes it when destroyed.
            stav().jazyky.emplace_back(jazyk, std::move(entry));
        } catch (const std::exception& e) {
            zobrazChybu(std::string("\x01" "Chyba při načítání jazykového DLL" "\x01" "\r") + cesta + "\r\r" + e.what());
        }
        // Returning after any attempt on an existing file means a failed library for language 4
        // does not get the Slovak fallback either.
        return;
    }
    if (jazyk == 4)
        stav().jazyky.emplace_back(4, std::make_unique<TplgJazykPrekladHlasek04>());
}

bool NastavJazyk(const host::Helios& helios, int jazyk, int jazyk2)
{
    std::lock_guard lock(stav().mutex);
    // -2 takes the language from AktualniJazyky(); this function does not update those values.
    if (jazyk == -2)
        jazyk = stav().aktualni.Jazyk;
    if (jazyk2 == -2)
        jazyk2 = stav().aktualni.Jazyk2;
    stav().helios = helios;
    stav().jazyky.clear();

    bool vysledek;
    if (jazyk == 0 || jazyk == 1) {
        stav().jazykovyZdroj = false;
        vysledek = true;
    } else {
        NactiJazykoveDLL(jazyk);
        // The secondary language is loaded only when it differs from the primary and is not -1.
        if (jazyk2 != jazyk && jazyk2 != -1)
            NactiJazykoveDLL(jazyk2);
        // The language source is used only if at least one entry was loaded; otherwise TextHlaseni
        // goes on using the Czech texts.
        vysledek = !stav().jazyky.empty();
        stav().jazykovyZdroj = vysledek;
    }
    // The context is cleared so that later library problems are not shown through a context that
    // may no longer be valid.
    stav().helios = host::Helios();
    return vysledek;
}

}  // namespace plg
