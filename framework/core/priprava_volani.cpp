/*
 * Runs the preparation for a host context and keeps its results in one process-wide record, Stav,
 * reached through stav(). The language step translates the definitions again through
 * prelozDefinice, which derives names from the plug-in's own texts; zapamatujPuvodniTexty saves
 * those texts once, before the tables are completed. The accessors read the record, and
 * ObnovPripravuVolani resets it together with the current languages and the self-check.
 */
#include "framework/core/priprava_volani.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/definice_tabulek.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "framework/definitions/definice.h"
#include "framework/definitions/plg_ladit.h"

namespace plg {

namespace {

// The host's version is compared with this as an unsigned 64-bit number. Hosts below it skip the
// icon-set query and get set 0.
constexpr std::uint64_t VerzeSeSadouIkonek = 0x0000030020200152ULL;

struct Stav {
    bool doplneno = false;
    int legislativa = -1;
    int sadaIkonek = 0;
    bool dmGlobPLG = false;
    // The plug-in's own texts that others are derived from, as the definitions give them
    // (indexed like the browses and the relations).
    std::vector<std::string> jmenaBrowse;
    std::vector<std::pair<std::string, std::string>> nazvyVazeb;
};

// The record is allocated on first use and never freed, so no static destructor runs on it at
// exit. ObnovPripravuVolani replaces its contents, not the object.
Stav& stav() {
    static Stav* s = new Stav();  // lives for the process
    return *s;
}

// An integer column; NULL (or no row) gives the default.
int cislo(const host::HeQuery& q, int sloupec, int vychozi) {
    if (q.PocetRadku() == 0) return vychozi;
    const platform::Variant v = q.HodnotaPodleIndexu(sloupec);
    return v.isNullOrEmpty() ? vychozi : v.toInt();
}

// This is called once, before DoplnDefiniceTabulek, so it saves the names as the definitions give
// them. Every later translation decides what to derive by looking at these saved names.
void zapamatujPuvodniTexty(const TplgDefinicePluginu& d) {
    Stav& s = stav();
    s.jmenaBrowse.clear();
    for (const TplgVychoziNastaveniBrowse& b : d.Browse) s.jmenaBrowse.push_back(b.Jmeno);
    s.nazvyVazeb.clear();
    for (const TplgVztahDef& v : d.Vazby) s.nazvyVazeb.emplace_back(v.NazevLP, v.NazevPL);
}

void prelozText(std::string& text, TplgTxt cislo) {
    if (cislo != 0) text = TextHlaseni(cislo);
}

void prelozDefinice(const host::Helios& helios) {
    TplgDefinicePluginu& d = Definice();
    const Stav& s = stav();

    TplgTabulka prvniTabulka = 0;
    // PrvniIndexTabulky reports whether any table exists. When one does, every index up to the
    // last is visited, and indexes with no definition are skipped.
    if (PrvniIndexTabulky(prvniTabulka))
        for (TplgTabulka t = prvniTabulka; t <= PosledniIndexTabulky(); ++t) {
            TplgTabulkaDef* def = DefiniceTabulky(t);
            if (!def) continue;
            prelozText(def->Jmeno, def->JmenoTxt);
            for (TplgAtributTabulky& a : def->Atributy) {
                // A public name is taken from its text number first, then from the host's name for
                // the linked host attribute. With neither, it keeps its current value.
                if (a.JmenoVerejneTxt != 0)
                    a.JmenoVerejne = TextHlaseni(a.JmenoVerejneTxt);
                else if (!a.HeliosAttr.empty())
                    a.JmenoVerejne = helios.VratNazevAtributu(a.HeliosAttr);
                prelozText(a.JmenoVerejneZkr, a.JmenoVerejneZkrTxt);
                if (a.KonverzeTxt != 0)
                    a.Konverze = TextHlaseni(a.KonverzeTxt);
                else if (!a.HeliosAttr.empty())
                    a.Konverze = helios.VratKonverziAtributu(a.HeliosAttr);
                prelozText(a.Hint, a.HintTxt);
            }
        }

    TplgBrowse prvniBrowse = 0;
    if (PrvniIndexBrowse(prvniBrowse))
        for (TplgBrowse b = prvniBrowse; b <= PosledniIndexBrowse(); ++b) {
            // Tables are translated before browses because a browse whose original name was "*"
            // takes its main table's already translated name. Without that table it goes back to
            // "*". Browses beyond the saved list use their current name as the original.
            TplgVychoziNastaveniBrowse& def = d.Browse[b];
            const std::string& puvodni =
                static_cast<std::size_t>(b) < s.jmenaBrowse.size() ? s.jmenaBrowse[b] : def.Jmeno;
            if (puvodni != "*") {
                prelozText(def.Jmeno, def.JmenoTxt);
            } else if (const TplgTabulkaDef* tabulka = DefiniceTabulky(def.HlavniTabulka)) {
                def.Jmeno = tabulka->Jmeno;
            } else {
                def.Jmeno = puvodni;
            }
            KontrolaJmenaPrehledu(def);
            prelozText(def.Pomocnicek, def.PomocnicekTxt);
        }

    auto jmenoBrowse = [](const std::string& view) {
        const TplgVychoziNastaveniBrowse* b = DefiniceBrowse(BrowsePodleJmena(view));
        return b ? b->Jmeno : std::string();
    };
    // Relations are numbered from 1. The loop stops at the first number for which DefiniceVazby
    // returns no relation.
    for (int i = 1; TplgVztahDef* v = DefiniceVazby(i); ++i) {
        const bool znamy = static_cast<std::size_t>(i) < s.nazvyVazeb.size();
        const std::string puvodniLP = znamy ? s.nazvyVazeb[i].first : v->NazevLP;
        const std::string puvodniPL = znamy ? s.nazvyVazeb[i].second : v->NazevPL;
        // An empty original name is derived again at each translation from the browse at the other
        // end (TabPStr for NazevLP), so it follows the language. A non-empty name with no text
        // number is left as it is.
        if (v->NazevLPTxt != 0)
            v->NazevLP = TextHlaseni(v->NazevLPTxt);
        else if (puvodniLP.empty())
            v->NazevLP = jmenoBrowse(v->TabPStr);
        if (v->NazevPLTxt != 0)
            v->NazevPL = TextHlaseni(v->NazevPLTxt);
        else if (puvodniPL.empty())
            v->NazevPL = jmenoBrowse(v->TabLStr);
        KontrolaVazby(*v);
    }

    for (int i = 1; TplgExterniAtribut* a = DefiniceExtAtributu(i); ++i) {
        prelozText(a->JmenoVerejne, a->JmenoVerejneTxt);
        prelozText(a->JmenoVerejneZkr, a->JmenoVerejneZkrTxt);
        prelozText(a->Konverze, a->KonverzeTxt);
        prelozText(a->Poznamka, a->PoznamkaTxt);
        prelozText(a->Bublina, a->BublinaTxt);
        prelozText(a->ExtEd_Zalozka, a->ExtEd_ZalozkaTxt);
    }
}

void nactiJazyky(const host::Helios& helios) {
    const host::HeQuery q = helios.OtevriSQL("SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()");
    const int jazyk = cislo(q, 0, 1);
    const int jazyk2 = cislo(q, 1, -1);
    TplgJazyky& aktualni = AktualniJazyky();
    // When the user's languages match those already set, the call returns here, so the definitions
    // are translated only when a language changed.
    if (jazyk == aktualni.Jazyk && jazyk2 == aktualni.Jazyk2) return;
    aktualni.Jazyk = jazyk;
    aktualni.Jazyk2 = jazyk2;
    NastavJazyk(helios, jazyk, jazyk2);
    prelozDefinice(helios);
}

int nactiSaduIkonek(const host::Helios& helios) {
    try {
        if (static_cast<std::uint64_t>(helios.VratVerziHeliosu()) < VerzeSeSadouIkonek) return 0;
        const std::string databaze = helios.VratNazevKonfiguracniDatabaze();
        if (databaze.empty()) return 0;
        const host::HeQuery q = helios.OtevriSQL("SELECT SadaIkonek FROM " + SqlIdentifikator(databaze) +
                                                 "..TabUserCfg WHERE LoginName = SUSER_SNAME()");
        return cislo(q, 0, 0);
    } catch (...) {
        return 0;  // the standard icon set; a failed read is not reported
    }
}

}  // namespace

void InicializacePluginuProHelios(const host::Helios& helios) {
    Stav& s = stav();
    // 1.
    KontrolaDefinic();
    // 2.
    if (!s.doplneno) {
        s.doplneno = true;
        zapamatujPuvodniTexty(Definice());
        DoplnDefiniceTabulek(Definice(), true);
    }
    // 3.
    nactiJazyky(helios);
    // 4.
    if (!s.dmGlobPLG) {
        // The icon set is read only when the profile says the host has icon sets. The icon
        // callback runs only when one is registered.
        s.sadaIkonek = Profil().maSaduIkonek ? nactiSaduIkonek(helios) : 0;
        s.dmGlobPLG = true;
        if (KrokyVolani().vytvorIkony) KrokyVolani().vytvorIkony();
    }
    // 5.
    if (s.legislativa == -1) s.legislativa = cislo(helios.OtevriSQL("SELECT Legislativa FROM TabHGlob"), 0, 0);
}

int Legislativa() { return stav().legislativa; }
int& PozadovanaSadaIkonek() { return stav().sadaIkonek; }
bool ExistujeDmGlobPLG() { return stav().dmGlobPLG; }

void ObnovPripravuVolani() {
    // Assigning a fresh Stav clears doplneno and dmGlobPLG and sets legislativa back to -1. The
    // next call therefore repeats every once-per-process step.
    stav() = Stav();
    AktualniJazyky() = TplgJazyky();
    ObnovKontroluDefinic();
}

}  // namespace plg
