// DESADV D.96A, association code A01051, for export types 13 and 22 ("DESADV vD96A Grupo",
// "... Grupo(K štítky)"), 28 ("DESADV vD96A Adient") and 32 ("DESADV vD96A Adient Žilina"):
// UNOC 3 without UNA. One packaging group per delivery line: the line's packages, like packages
// on one parent merged into one, each with the label of its parent (or its own) and its label
// numbers, then the line item. Type 28 takes the pallet for the parent and filters text by
// "+", ":" and "'" only; type 32 as well, and writes the line's packages, pallets and auxiliary
// packaging in three passes.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "dispatch/desadv/desadv_varianty.h"
#include "dispatch/structure/struktura_polozek_virek.h"
#include "framework/core/general/general.h"
#include "platform/utf8.h"

namespace lessar {

using edi::Segment;

namespace {

enum class Clen { Grupo, Adient, AdientZilina };

struct Varianta {
    TDESADVBeh& beh;
    TStrukturaPolozek& s;
    Clen clen;
    bool virek;           // the own organisation is the warehouse firm: labels from the structure
    std::string prefix;   // of the label numbers
};

// The filter of the label row of the note whose package number is the number.
std::string filtrStitku(std::int32_t idDoklad, std::int64_t cislo) {
    return "hvw_ExtStitkyObalu.ID=(SELECT TOP 1 so.ID\rFROM hvw_ExtStitkyObalu so"
           "\rINNER JOIN hvw_ExtTabObalyPZ o on o.ID = so.IDExtTabObalyPZ"
           "\rINNER JOIN TabPohybyZbozi pz on pz.id=o.IDPohybyZbozi"
           "\rWHERE pz.IDDoklad = " +
           std::to_string(idDoklad) + " AND so.CisloBaliku = " + std::to_string(cislo) + ")";
}

// A package of kind "S" of the line with a quantity per package.
bool pocitany(const TBaleni& b, const TPolDokladu& L) {
    return b.BalikTyp == "S" && b.MnozstviVObalu > 0 && b.IDPolozky == L.IDPolozky;
}

// The parent link: the package that holds it (types 13 and 22) or its pallet (28 and 32);
// none when Null. The warehouse loader marks a package without a holding package with 0, which
// is no package either: such a package is merged with nothing and names no parent.
std::optional<std::int32_t> rodic(const Varianta& v, const TBaleni& b) {
    if (v.clen == Clen::Grupo) {
        if (b.Nadrizene() == 0) return std::nullopt;
        return b.Nadrizene();
    }
    if (plg::JePrazdny(b.IDPalety)) return std::nullopt;
    return static_cast<std::int32_t>(b.IDPalety.toInt64());
}

// The label line of a package (its first label): never for a package without labels.
void radekStitku(const Varianta& v, const TBaleni& b) {
    if (b.StitekPrvni <= 0) return;
    if (v.virek)
        v.beh.Radky.push_back(Segment("RFF").e("AAT").c(v.prefix + std::to_string(b.StitekPrvni)));
    else
        v.beh.Zapisovac.PridejRadkyStitku(v.beh.Radky, "RFF+AAT:@Stitek@", filtrStitku(b.IDDoklad, b.StitekPrvni),
                                          "@Stitek@");
}

Segment pci(const std::string& druh) { return Segment("PCI").e("17").e("").e("").e(druh).c("").c("5"); }

void baliky(const Varianta& v, const TPolDokladu& L) {
    TDESADV& w = v.beh.Zapisovac;
    edi::Radky& r = v.beh.Radky;
    const std::vector<TBaleni*>& radky = v.s.IndexBaleni().OfItem(L.IDPolozky);
    // Like packages on one parent go as one: the first in list order carries them all. A merged
    // package keeps no count and no quantity per package, so it is no longer counted and a line
    // met again merges nothing twice.
    std::map<std::tuple<std::string, double, std::int32_t>, TBaleni*> prvni;
    for (TBaleni* Q : radky) {
        if (!pocitany(*Q, L)) continue;
        const std::optional<std::int32_t> nadrizeny = rodic(v, *Q);
        if (!nadrizeny) continue;
        const auto [it, novy] = prvni.try_emplace({Q->NazevObaluBuyer, Q->MnozstviVObalu, *nadrizeny}, Q);
        if (novy) continue;
        TBaleni& P = *it->second;
        P.Mnozstvi += Q->Mnozstvi;
        P.oStitky.insert(P.oStitky.end(), Q->oStitky.begin(), Q->oStitky.end());
        Q->Mnozstvi = 0;
        Q->MnozstviVObalu = 0.0;
    }
    for (const TBaleni* B : radky) {
        const TBaleni& P = *B;
        if (!pocitany(P, L)) continue;
        const std::optional<std::int32_t> nadrizeny = rodic(v, P);
        r.push_back(Segment("PAC").e(std::to_string(P.Mnozstvi)).e("").e(w.UpravTextEDI(P.NazevObaluBuyer)));
        r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(P.MnozstviVObalu)).c(v.s.Polozka(P.IDPolozky).mj));
        if (nadrizeny) {
            const TBaleni& R = v.s.Balik(*nadrizeny);
            r.push_back(pci(R.BalikTyp));
            radekStitku(v, R);
        } else {
            r.push_back(pci("1J"));
            radekStitku(v, P);
        }
        for (std::int64_t n : P.oStitky) {
            if (v.virek)
                r.push_back(Segment("GIR").e("3").e(v.prefix + std::to_string(n)).c("ML"));
            else
                w.PridejRadkyStitku(r, "GIR+3+@Stitek@:ML", filtrStitku(P.IDDoklad, n), "@Stitek@");
        }
    }
}

// Type 32: the line's packages as they are, then its pallets and its auxiliary packaging by
// card, each card once with the count of all its rows of the line from the first on.
void balikyZilina(const Varianta& v, const TPolDokladu& L) {
    TDESADV& w = v.beh.Zapisovac;
    edi::Radky& r = v.beh.Radky;
    const std::vector<TBaleni*>& list = v.s.IndexBaleni().OfItem(L.IDPolozky);
    for (const TBaleni* P : list) {
        if (!pocitany(*P, L)) continue;
        r.push_back(Segment("PAC").e(std::to_string(P->Mnozstvi)).e("").e(w.UpravTextEDI(P->NazevObaluBuyer)));
        r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(P->MnozstviVObalu)).c(v.s.Polozka(P->IDPolozky).mj));
        if (!plg::JePrazdny(P->IDPalety))
            r.push_back(pci(v.s.Balik(static_cast<std::int32_t>(P->IDPalety.toInt64())).BalikTyp));
        for (std::int64_t n : P->oStitky) r.push_back(Segment("GIR").e("3").e(std::to_string(n)).c("ML"));
    }
    for (const bool palety : {true, false}) {
        std::vector<std::int32_t> karty;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const TBaleni& P = *list[i];
            const bool druh = palety ? P.JePaleta() : (!P.JePaleta() && P.BalikTyp != "S");
            if (!druh || P.IDPolozky != L.IDPolozky || P.Mnozstvi <= 0 ||
                std::find(karty.begin(), karty.end(), P.IDKZObal) != karty.end())
                continue;
            karty.push_back(P.IDKZObal);
            std::int64_t soucet = 0;
            for (std::size_t j = i; j < list.size(); ++j)
                if (list[j]->IDPolozky == L.IDPolozky && list[j]->IDKZObal == P.IDKZObal) soucet += list[j]->Mnozstvi;
            r.push_back(Segment("PAC").e(std::to_string(soucet)).e("").e(w.UpravTextEDI(P.NazevObaluBuyer)).c("").c("92"));
            if (palety) {
                r.push_back(pci(P.BalikTyp));
                r.push_back(Segment("RFF").e("AAT").c(std::to_string(P.StitekPrvni)));
            }
        }
    }
}

// Type 22 of the warehouse firm: the customer should print labels of type "GRUPOBLAVA".
void kontrolaTypuStitku(const TDESADVBeh& beh) {
    const TDESADV& w = beh.Zapisovac;
    if (w.TypExport != 22 || w.ICOVlastni != TStrukturaPolozekVirek::kICO) return;
    host::HeQuery sloupec = w.Helios().OtevriSQL(
        "if Exists(select * from sys.columns where Name = N'_TypStitku' and Object_ID = OBJECT_ID(N'dbo.TabCisOrg_EXT'))"
        "\r\tSELECT 1\t");
    if (sloupec.PocetRadku() != 1) return;
    host::HeQuery typ = w.Helios().OtevriSQL(
        "SELECT 1 \rFROM TabCisOrg co \rLEFT JOIN TabCisOrg_EXT coe on coe.ID = co.ID \rWHERE co.CisloOrg = " +
        std::to_string(plg::NVL(beh.Sloupec("OdbIdentifikator"), std::int32_t(0)).toInt64()) +
        "\r      AND coe._TypStitku = 'GRUPOBLAVA' ");
    if (typ.PocetRadku() == 0 &&
        !w.Helios().DotazAnoNe("Na organizaci odběratele nejsou nastaveny štítky na typ \"GRUPOBLAVA\". Pokračovat v exportu ",
                               false))
        throw std::runtime_error("Na organizaci odběratele nejsou nastaveny štítky na typ \"GRUPOBLAVA\".");
}

void a01051(TDESADVBeh& beh, Clen clen) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    if (clen == Clen::Grupo) kontrolaTypuStitku(beh);
    KontrolaOdetteID(beh, true);

    const std::string dod = beh.Hodnota("OdetteIDDod");
    r.push_back(edi::UNB({"UNOC", "3", dod, "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt, ref, false}));
    if (clen != Clen::Grupo) w.Encoding = TEncoding::tEncC;
    r.push_back(edi::UNH(ref, "DESADV", "D", "96A", "UN", "A01051"));
    const std::u32string u = platform::utf8::toU32(ref);
    r.push_back(Segment("BGM").e("351").c("").c("10").e(u.size() > 8 ? platform::utf8::fromU32(u.substr(u.size() - 8)) : ref));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDD(beh.DatumAkt)).c("102"));
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumRealizace").toDateTime())).c("203"));
    if (!plg::JePrazdny(beh.Sloupec("DatumDodani")))
        r.push_back(Segment("DTM").e("132").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumDodani").toDateTime())).c("203"));
    r.push_back(Segment("MEA").e("AAX").e("AAD").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    const std::string misto = beh.Hodnota("ExtMistoUrceni"), vlastni = beh.Hodnota("ExtCisloVlastOrg");
    if (clen == Clen::Grupo) {
        r.push_back(Segment("NAD").e("CN").e(misto).c("").c("92"));
        r.push_back(Segment("LOC").e("11").e(misto));
        r.push_back(Segment("NAD").e("BY").e(beh.Hodnota("ExtCisloOrg")).c("").c("92"));
        r.push_back(Segment("NAD").e("SE").e(dod).c("").c("92"));
        r.push_back(Segment("RFF").e("ADE").c(vlastni));
    } else {
        if (!vlastni.empty()) r.push_back(Segment("NAD").e("CZ").e(vlastni).c("").c("92"));
        r.push_back(Segment("NAD").e("SE").e(dod).c("").c("92"));
        r.push_back(Segment("RFF").e("ADE").c(vlastni));
        r.push_back(Segment("NAD").e("CN").e(misto).c("").c("92"));
        r.push_back(Segment("LOC").e("11").e(misto));
    }

    const std::unique_ptr<TStrukturaPolozek> s = StrukturaDokladu(beh);
    const bool virek = w.ICOVlastni == TStrukturaPolozekVirek::kICO;
    const Varianta v{beh, *s, clen, virek, virek && w.TypExport == 22 ? "K" : ""};
    edi::CPSCitac cps;
    for (const auto& L : s->Polozky) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
        if (clen == Clen::AdientZilina)
            balikyZilina(v, *L);
        else
            baliky(v, *L);
        r.push_back(Segment("LIN").e(std::to_string(L->Poradi)).e("").e(L->ExtCisloZbozi).c("IN").e("").e("0"));
        r.push_back(Segment("PIA").e("1").e(w.UpravTextEDI(L->CisloZbozi)).c("SA"));
        r.push_back(Segment("IMD").e("").e("").e("").c("").c("").c(edi::Prvnich(w.UpravTextEDI(L->Nazev1), 35)));
        r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(L->Mnozstvi)).c(L->mj));
        if (!L->ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(L->ObvyklaZemePuvodu));
        r.push_back(Segment("RFF").e("ON").c(L->ExtCisloKontraktu));
    }

    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace

void DESADV_D96A_A01051_13(TDESADVBeh& beh) { a01051(beh, Clen::Grupo); }
void DESADV_D96A_A01051_28(TDESADVBeh& beh) { a01051(beh, Clen::Adient); }
void DESADV_D96A_A01051_32(TDESADVBeh& beh) { a01051(beh, Clen::AdientZilina); }

}  // namespace lessar
