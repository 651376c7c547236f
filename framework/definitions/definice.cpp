/*
 * Keeps one process-wide copy of the plug-in's definition tables and completes its table
 * definitions in place. Definice builds the copy on first use from the source registered by
 * NastavZdrojDefinic, or from PrazdneDefinice when no source is set. ObnovDefinice and
 * NastavZdrojDefinic replace it with a freshly built copy. DoplnDefiniceTabulek completes each
 * table by taking its predecessor's columns, then applying user types, then filling defaults, and
 * calls the checks of plg_ladit.h when asked.
 */
#include "framework/definitions/definice.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "framework/definitions/plg_ladit.h"
#include "framework/definitions/plg_uta.h"

namespace plg {

namespace {

// Casts through unsigned char because std::tolower is undefined for negative values other than
// EOF, which bytes above 0x7F give when char is signed.
char mala(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string mala(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = mala(c);
    return r;
}

TplgZdrojDefinic& zdroj() {
    static TplgZdrojDefinic z = nullptr;
    return z;
}

std::unique_ptr<TplgDefinicePluginu>& aktualni() {
    static std::unique_ptr<TplgDefinicePluginu> d;
    return d;
}

// Splits on CR, LF or CR LF, so "a", CR LF, "b", LF, LF, "c" gives {"a", "b", "", "c"}. Blank
// lines inside the text stay as empty entries, and a last line is added only when it is not empty.
std::vector<std::string> radky(std::string_view text) {
    std::vector<std::string> r;
    std::string radek;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            r.push_back(radek);
            radek.clear();
            // A CR followed by an LF ends one line, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            radek += c;
        }
    }
    if (!radek.empty()) r.push_back(radek);
    return r;
}

// Every occurrence of `co` (ignoring case) replaced by `cim`.
std::string nahradBezOhleduNaVelikost(const std::string& text, const std::string& co,
                                      const std::string& cim) {
    if (co.empty()) return text;
    // Matches are found in lower-cased copies, but the text between them is copied from the
    // original. One-byte case mapping keeps both strings the same length, so positions line up.
    // Example: text "Abc.X+abc.Y", co "ABC.", cim "T." gives "T.X+T.Y".
    const std::string maly = mala(text), maleCo = mala(co);
    std::string r;
    std::size_t od = 0;
    for (std::size_t p = maly.find(maleCo); p != std::string::npos; p = maly.find(maleCo, od)) {
        r.append(text, od, p - od);
        r += cim;
        // The search resumes after the match, so matches never overlap and the inserted text is
        // not searched again.
        od = p + co.size();
    }
    r.append(text, od, std::string::npos);
    return r;
}

// A field still equal to its value-initialized form (empty, 0, false or the first enumerator)
// takes the default. A value deliberately set to that same form is overwritten too.
template <class T>
void prevezmi(T& pole, const T& vychozi) {
    if (pole == T{}) pole = vychozi;
}

}  // namespace

bool JmenaShodna(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return mala(x) == mala(y); });
}

// Each numbered table gets only its placeholder entry 0, which the self-check requires to exist
// and stay empty. PrvniSoudek -1 skips the folder check, and the browse loop starting at 1 finds
// no entries.
TplgDefinicePluginu PrazdneDefinice() {
    TplgDefinicePluginu d;
    d.Tabulky.resize(1);
    d.Browse.resize(1);
    d.Soudky.resize(1);
    d.PrvniBrowse = 1;
    d.PrvniSoudek = -1;
    d.ExtAkce.resize(1);
    d.ExtAttr.resize(1);
    d.Vazby.resize(1);
    d.UProc.resize(1);
    d.Funkce.resize(1);
    d.ExtTrigger.resize(1);
    d.Zmeny.resize(1);
    return d;
}

void NastavZdrojDefinic(TplgZdrojDefinic z) {
    zdroj() = z;
    ObnovDefinice();
}

// The reference stays valid only until the next ObnovDefinice or NastavZdrojDefinic, because both
// replace the owned object.
TplgDefinicePluginu& Definice() {
    if (!aktualni()) ObnovDefinice();
    return *aktualni();
}

void ObnovDefinice() {
    aktualni() = std::make_unique<TplgDefinicePluginu>(zdroj() ? zdroj()() : PrazdneDefinice());
}

void PrevezmiAtributyPredka(TplgTabulkaDef& tabulka, const TplgTabulkaDef& predek) {
    std::vector<std::string> vyjmute;
    for (const std::string& r : radky(tabulka.VyjmuteAttrPredka)) vyjmute.push_back(mala(r));
    std::sort(vyjmute.begin(), vyjmute.end());

    const bool ponechatKlice = (tabulka.DalsiVlastnosti & tvZdedeneKlice) != 0;
    // Starting from the table's own columns puts the inherited ones after them, in the
    // predecessor's order.
    std::vector<TplgAtributTabulky> nove = tabulka.Atributy;
    for (const TplgAtributTabulky& a : predek.Atributy) {
        if (std::binary_search(vyjmute.begin(), vyjmute.end(), mala(a.JmenoSys))) continue;
        TplgAtributTabulky kopie = a;
        if (!ponechatKlice) {
            kopie.PK_UQ = puNic;
            kopie.ForeignKey.clear();
            kopie.CHECK.clear();
        }
        // Example: predecessor "Doklad", table "Faktura": Pocitany "doklad.Cena*2" becomes
        // "Faktura.Cena*2".
        if (!kopie.Pocitany.empty())
            kopie.Pocitany =
                nahradBezOhleduNaVelikost(kopie.Pocitany, predek.JmenoSys + ".", tabulka.JmenoSys + ".");
        nove.push_back(std::move(kopie));
    }
    tabulka.Atributy = std::move(nove);
}

void DoplnAtributUzivatelskymTypem(TplgAtributTabulky& a) {
    if (a.UTyp == plg_utaZadny) return;
    // Fields are filled in declaration order, so JmenoSys is already final when it replaces the
    // "%s" of the default CHECK. For example, "%s > 0" with JmenoSys "Mnozstvi" becomes "Mnozstvi
    // > 0". Only the first "%s" is replaced.
    const TplgAtributTabulky& v = plgUzivatelskeAtributy().at(a.UTyp).A;
    prevezmi(a.JmenoSys, v.JmenoSys);
    prevezmi(a.JmenoVerejne, v.JmenoVerejne);
    prevezmi(a.JmenoVerejneTxt, v.JmenoVerejneTxt);
    prevezmi(a.JmenoVerejneZkr, v.JmenoVerejneZkr);
    prevezmi(a.JmenoVerejneZkrTxt, v.JmenoVerejneZkrTxt);
    prevezmi(a.Typ, v.Typ);
    prevezmi(a.Delka, v.Delka);
    prevezmi(a.Pocitany, v.Pocitany);
    prevezmi(a.NULL_, v.NULL_);
    prevezmi(a.PK_UQ, v.PK_UQ);
    prevezmi(a.ForeignKey, v.ForeignKey);
    prevezmi(a.ServerDEFAULT, v.ServerDEFAULT);
    if (a.CHECK.empty() && !v.CHECK.empty()) {
        a.CHECK = v.CHECK;
        if (auto p = a.CHECK.find("%s"); p != std::string::npos) a.CHECK.replace(p, 2, a.JmenoSys);
    }
    prevezmi(a.Vyzadovany, v.Vyzadovany);
    prevezmi(a.Verejny, v.Verejny);
    prevezmi(a.Konverze, v.Konverze);
    prevezmi(a.KonverzeTxt, v.KonverzeTxt);
    prevezmi(a.SirkaSloupce, v.SirkaSloupce);
    prevezmi(a.MaskaDisplay, v.MaskaDisplay);
    prevezmi(a.Sumovat, v.Sumovat);
    prevezmi(a.Hint, v.Hint);
    prevezmi(a.HintTxt, v.HintTxt);
    prevezmi(a.DalsiVlastnosti, v.DalsiVlastnosti);
    prevezmi(a.HeliosAttr, v.HeliosAttr);
    a.UTyp = plg_utaZadny;
}

void DoplnNevyplneneVlastnosti(TplgAtributTabulky& a) {
    if (a.NULL_ == nNic) a.NULL_ = nNOTNULL;
    if (a.Vyzadovany == vDefault) a.Vyzadovany = vFalse;
    if (a.Verejny == vDefault) a.Verejny = vFalse;
}

void DoplnDefiniceTabulek(TplgDefinicePluginu& d, bool kontrolovat) {
    // Tables go in index order. With checking on, a predecessor must have a lower index, so it has
    // already been completed, and its own inherited and typed columns pass on down the chain.
    for (std::size_t i = 0; i < d.Tabulky.size(); ++i) {
        if (!d.Tabulky[i]) continue;
        TplgTabulkaDef& t = *d.Tabulky[i];
        const TplgTabulka index = static_cast<TplgTabulka>(i);
        if (t.Predek > 0) {
            if (kontrolovat) KontrolaPredchudceTabulky(index, t.JmenoSys, t.Predek);
            if (static_cast<std::size_t>(t.Predek) < d.Tabulky.size() && t.Predek != index && d.Tabulky[t.Predek]) {
                const TplgTabulkaDef& predek = *d.Tabulky[t.Predek];
                if (kontrolovat) {
                    const std::vector<std::string> vyjmute = radky(t.VyjmuteAttrPredka);
                    for (const TplgAtributTabulky& a : predek.Atributy) {
                        const bool vyjmuty = std::any_of(vyjmute.begin(), vyjmute.end(),
                                                         [&](const std::string& v) { return JmenaShodna(v, a.JmenoSys); });
                        if (!vyjmuty) KontrolaPrevzatehoAtributu(t.JmenoSys, a.JmenoSys);
                    }
                }
                PrevezmiAtributyPredka(t, predek);
            }
        }
        // User types are applied before the defaults, so a type's NULL_, Vyzadovany and Verejny
        // win over nNOTNULL and vFalse.
        for (TplgAtributTabulky& a : t.Atributy) DoplnAtributUzivatelskymTypem(a);
        for (std::size_t p = 0; p < t.Atributy.size(); ++p) {
            DoplnNevyplneneVlastnosti(t.Atributy[p]);
            if (kontrolovat) KontrolaAtributu(t.JmenoSys, t.Atributy[p], static_cast<int>(p) + 1);
        }
        if (kontrolovat) KontrolaAtributuID(index, t);
    }
}

}  // namespace plg
