/*
 * Looks up the plug-in's definitions from Definice() by index or by name: tables, their columns,
 * browses, rules and the other definition lists. Index access is bounds-checked and gives null
 * rather than failing. Name lookups trim the name and compare it with JmenaShodna, scanning from
 * the first valid index to the last. Column types are sorted into groups, and conversion lists of
 * "value=text" lines translate a stored value to its text and back.
 */
#include "framework/core/definice_tabulek.h"

#include <algorithm>
#include <cctype>

#include "framework/core/hlaseni.h"

namespace plg {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative char values.
char mala(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Every byte up to and including space counts as blank, control characters too, so " \tabc\r"
// becomes "abc".
std::string_view orez(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Compares character by character after lowering each one, so "ab" sorts before "AC".
bool mensiBezVelikosti(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return mala(x) < mala(y); });
}

template <class T>
T* prvek(std::vector<T>& v, int i) {
    // Gives null for a negative index or one at or past the end, for example -1, or 3 in a vector
    // of 3.
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[i] : nullptr;
}

// The lines of a conversion list (CR, LF or CR LF separated), split into value and text at the
// first "=". Lines without "=" are skipped.
std::vector<std::pair<std::string, std::string>> radkyKonverze(std::string_view konverze) {
    std::vector<std::pair<std::string, std::string>> r;
    std::size_t od = 0;
    // With "a=1\r\nb=2" this yields ("a","1") and then ("b","2"). An empty line after a trailing
    // separator is visited and skipped because it has no "=".
    while (od <= konverze.size()) {
        std::size_t konec = konverze.find_first_of("\r\n", od);
        if (konec == std::string_view::npos) konec = konverze.size();
        std::string_view radek = konverze.substr(od, konec - od);
        if (auto rovno = radek.find('='); rovno != std::string_view::npos)
            r.emplace_back(std::string(radek.substr(0, rovno)), std::string(radek.substr(rovno + 1)));
        if (konec == konverze.size()) break;
        od = konec + 1;
        // A CR followed by an LF counts as one separator, not two.
        if (konverze[konec] == '\r' && od < konverze.size() && konverze[od] == '\n') ++od;
    }
    return r;
}

}  // namespace

TplgTabulkaDef* DefiniceTabulky(TplgTabulka t) {
    auto& tabulky = Definice().Tabulky;
    // A slot that exists but holds no definition also gives null.
    if (t < 0 || static_cast<std::size_t>(t) >= tabulky.size() || !tabulky[t]) return nullptr;
    return &*tabulky[t];
}

std::string NazevTabulky(TplgTabulka t) {
    const TplgTabulkaDef* d = DefiniceTabulky(t);
    return d ? d->JmenoSys : std::string();
}

TplgTabulka TabulkaPodleJmena(std::string_view jmeno) {
    jmeno = orez(jmeno);
    // A blank name gives 0, the same result as a name that is not found.
    if (jmeno.empty()) return 0;
    TplgTabulka prvni = 0;
    if (!PrvniIndexTabulky(prvni)) return 0;
    for (TplgTabulka t = prvni; t <= PosledniIndexTabulky(); ++t)
        if (const TplgTabulkaDef* d = DefiniceTabulky(t); d && JmenaShodna(d->JmenoSys, jmeno)) return t;
    return 0;
}

TSetrideneAtributy SetrideneAtributyTabulky(TplgTabulka t) {
    TSetrideneAtributy r;
    if (TplgTabulkaDef* d = DefiniceTabulky(t))
        for (TplgAtributTabulky& a : d->Atributy) r.emplace_back(a.JmenoSys, &a);
    // The sort is stable, so names that differ only in case keep their definition order.
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return mensiBezVelikosti(a.first, b.first); });
    return r;
}

TplgAtributTabulky* AtributTabulky(TplgTabulka t, std::string_view jmeno) {
    if (TplgTabulkaDef* d = DefiniceTabulky(t))
        for (TplgAtributTabulky& a : d->Atributy)
            if (JmenaShodna(a.JmenoSys, jmeno)) return &a;
    return nullptr;
}

TplgAtributTabulky* AtributTabulkyPodleNazvu(std::string_view text) {
    // Only the first dot splits the text, so "T.a.b" looks for column "a.b" in table "T". Text
    // without a dot gives null.
    const auto tecka = text.find('.');
    if (tecka == std::string_view::npos) return nullptr;
    return AtributTabulky(TabulkaPodleJmena(text.substr(0, tecka)), text.substr(tecka + 1));
}

int SkupinaTypuAtributu(TplgTypAtributu typ) {
    // The groups rely on the enumeration's order: 1 runs from integer to boolean, 2 from numeric
    // to float, 3 is text, 4 is date and time, 5 is binary. Any other type gives 0.
    if (typ >= taInt && typ <= taBoolean) return 1;
    if (typ >= taNumeric_4_2 && typ <= taFloat) return 2;
    if (typ >= taVarChar && typ <= taNText) return 3;
    if (typ == taDateTime || typ == taTime) return 4;
    if (typ == taBinary || typ == taImage) return 5;
    return 0;
}

bool JeCiselnyTypAtributu(TplgTypAtributu typ) {
    const int s = SkupinaTypuAtributu(typ);
    // Boolean belongs to group 1, but it is not counted as numeric.
    return (s == 1 || s == 2) && typ != taBoolean;
}

std::string TextKonverze(bool jeNull, const std::string& hodnota, std::string_view konverze) {
    // A Null value is looked up as the literal "NULL". When no line matches, a Null value gives
    // message 7 and any other value gives itself.
    const std::string hledana = jeNull ? std::string("NULL") : hodnota;
    for (const auto& [v, text] : radkyKonverze(konverze))
        if (JmenaShodna(v, hledana)) return text;
    return jeNull ? TextHlaseni(7) : hodnota;
}

// This is the reverse lookup, and the first line whose text matches wins. On false, hodnota is
// left untouched.
bool HodnotaKonverze(const std::string& text, std::string_view konverze, std::string& hodnota) {
    for (const auto& [v, t] : radkyKonverze(konverze))
        if (JmenaShodna(t, text)) {
            hodnota = v;
            return true;
        }
    return false;
}

TplgVychoziNastaveniBrowse* DefiniceBrowse(TplgBrowse b) { return prvek(Definice().Browse, b); }

TplgBrowse BrowsePodleJmena(std::string_view jmeno) {
    if (orez(jmeno).empty()) return 0;
    TplgBrowse prvni = 0;
    if (!PrvniIndexBrowse(prvni)) return 0;
    for (TplgBrowse b = prvni; b <= PosledniIndexBrowse(); ++b)
        if (JmenaShodna(Definice().Browse[b].JmenoView, jmeno)) return b;
    return 0;
}

// The check is for the "hvw_" prefix, so a text shorter than four characters is never a view.
bool JePohled(std::string_view text) { return text.size() >= 4 && JmenaShodna(text.substr(0, 4), "hvw_"); }

bool JeUzivatelskyPrehled(int cislo) { return cislo > 99999; }

TplgSoudekDef* DefiniceSoudku(TplgSoudek s) { return prvek(Definice().Soudky, s); }

TplgVztahDef* DefiniceVazby(int i) { return prvek(Definice().Vazby, i); }
TplgExtAkceDef* DefiniceExtAkce(int i) { return prvek(Definice().ExtAkce, i); }
TplgExterniAtribut* DefiniceExtAtributu(int i) { return prvek(Definice().ExtAttr, i); }
TplgExterniTrigger* ExterniTriggerPodleIndexu(int i) { return prvek(Definice().ExtTrigger, i); }
TplgZmenovySkript* DefiniceZmenovehoSkriptu(int i) { return prvek(Definice().Zmeny, i); }
TplgUlozenaProcedura* DefiniceProcedury(int i) { return prvek(Definice().UProc, i); }
TplgUzivatelskaFunkce* DefiniceFunkce(int i) { return prvek(Definice().Funkce, i); }

bool PrvniIndexTabulky(TplgTabulka& prvni) {
    const auto& tabulky = Definice().Tabulky;
    // Slot 0 is the first table only when it is filled, otherwise counting starts at 1. With an
    // empty list or a single empty slot the index is past the end, so the result is false.
    prvni = !tabulky.empty() && tabulky[0] ? 0 : 1;
    return static_cast<std::size_t>(prvni) < tabulky.size();
}

bool PrvniIndexBrowse(TplgBrowse& prvni) {
    prvni = Definice().PrvniBrowse;
    return prvni >= 0 && static_cast<std::size_t>(prvni) < Definice().Browse.size();
}

bool PrvniIndexSoudku(TplgSoudek& prvni) {
    prvni = Definice().PrvniSoudek;
    return prvni >= 0 && static_cast<std::size_t>(prvni) < Definice().Soudky.size();
}

// An empty list gives -1, so the scans from the first index never run.
TplgTabulka PosledniIndexTabulky() { return static_cast<TplgTabulka>(Definice().Tabulky.size()) - 1; }
TplgBrowse PosledniIndexBrowse() { return static_cast<TplgBrowse>(Definice().Browse.size()) - 1; }

}  // namespace plg
