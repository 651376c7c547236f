/*
 * Converts one browse column definition to and from its line form and joins the lines of a browse.
 * Zakoduj lays the 24 fields out in a fixed order, with numbers in decimal, flags as "1" or "0",
 * and line breaks in Konverze and Bublina replaced by code 2. Dekoduj peels the fields off a
 * working copy in the same order and turns code 2 back into line breaks. SpojDefiniceAtributu
 * joins the encoded lines by CR. The order of the array in Zakoduj and the order of the calls in
 * Dekoduj must match field for field.
 */
#include "framework/installer/sq_view_attr.h"

#include "framework/core/general/general.h"
#include "platform/utf8.h"

namespace plg {

namespace {

constexpr char kOddelovac = '\x01';
constexpr char kKonecRadku = '\x02';

std::string cislo(int n) { return std::to_string(n); }
std::string logicka(bool b) { return b ? "1" : "0"; }

// The next field: the part before the first separator (removed with it), or the whole rest.
std::string dalsiPolozka(std::string& text) {
    const std::size_t k = text.find(kOddelovac);
    std::string r;
    // With no separator left, the whole rest is taken and text is left empty, so every later call
    // returns an empty field; this is how a short line decodes.
    if (k == std::string::npos) {
        r.swap(text);
    } else {
        r = text.substr(0, k);
        text.erase(0, k + 1);
    }
    return r;
}

int naCislo(const std::string& s) {
    std::int32_t v = 0;
    // A field that TextNaInt rejects, including an empty one, reads as 0.
    return TextNaInt(s, v) ? v : 0;
}

// Only "1" gives true; "0", an empty field or any other text gives false.
bool naLogickou(const std::string& s) { return platform::utf8::equalsIgnoreCase(s, "1"); }

// Each code-2 character becomes CR LF, so "a" code 2 "b" reads back as "a" CR LF "b".
std::string zpetKonceRadku(const std::string& s) {
    std::string r;
    for (char c : s) {
        if (c == kKonecRadku) r += "\r\n";
        else r += c;
    }
    return r;
}

}  // namespace

std::string T_OP_DefiniceAtributu::Zakoduj() const {
    // The array order is the field order of the text form; adding a field means changing this
    // size, the loop bound and Dekoduj together.
    const std::string pole[24] = {
        JmenoSys, VerejnyNazev, VerejnyNazevZkr, cislo(Sirka), Maska, logicka(Verejny),
        logicka(Sumovat), logicka(ProTisk), cislo(ZobrazeniPoradi), logicka(Klic), logicka(Vyzadovany),
        NahradKonceRadku(Konverze, "\x02"), HeliosAttr, cislo(SysFiltr), cislo(TrideniPoradi), cislo(TrideniTyp),
        logicka(JeToObrazek), logicka(ProcPruh), logicka(Barva), logicka(Stav), Skupina,
        NahradKonceRadku(Bublina, "\x02"), logicka(JeToRTF), logicka(JeToHyperLink)};
    std::string r;
    for (int i = 0; i < 24; ++i) {
        // The separator goes only between fields, so 24 fields give 23 separators and no trailing
        // one.
        if (i > 0) r += kOddelovac;
        r += pole[i];
    }
    return r;
}

void T_OP_DefiniceAtributu::Dekoduj(const std::string& aDefinice) {
    std::string t = aDefinice;
    JmenoSys = dalsiPolozka(t);
    VerejnyNazev = dalsiPolozka(t);
    VerejnyNazevZkr = dalsiPolozka(t);
    Sirka = naCislo(dalsiPolozka(t));
    Maska = dalsiPolozka(t);
    Verejny = naLogickou(dalsiPolozka(t));
    Sumovat = naLogickou(dalsiPolozka(t));
    ProTisk = naLogickou(dalsiPolozka(t));
    ZobrazeniPoradi = naCislo(dalsiPolozka(t));
    Klic = naLogickou(dalsiPolozka(t));
    Vyzadovany = naLogickou(dalsiPolozka(t));
    Konverze = zpetKonceRadku(dalsiPolozka(t));
    HeliosAttr = dalsiPolozka(t);
    SysFiltr = naCislo(dalsiPolozka(t));
    TrideniPoradi = naCislo(dalsiPolozka(t));
    TrideniTyp = naCislo(dalsiPolozka(t));
    JeToObrazek = naLogickou(dalsiPolozka(t));
    ProcPruh = naLogickou(dalsiPolozka(t));
    Barva = naLogickou(dalsiPolozka(t));
    Stav = naLogickou(dalsiPolozka(t));
    Skupina = dalsiPolozka(t);
    Bublina = zpetKonceRadku(dalsiPolozka(t));
    JeToRTF = naLogickou(dalsiPolozka(t));
    JeToHyperLink = naLogickou(dalsiPolozka(t));
}

std::string SpojDefiniceAtributu(const std::vector<T_OP_DefiniceAtributu>& sloupce) {
    std::string r;
    for (std::size_t i = 0; i < sloupce.size(); ++i) {
        // CR goes only between lines, so one column gives its line unchanged and there is no
        // trailing CR.
        if (i > 0) r += '\r';
        r += sloupce[i].Zakoduj();
    }
    return r;
}

}  // namespace plg
