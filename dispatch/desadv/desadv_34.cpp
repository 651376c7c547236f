// DESADV D.96A, association code A01051, for export types 34 ("DESADV vD96A Faurecia Ombre") and
// 27 ("DESADV vD96A Faurecia V2"): UNOC 3 without UNA. One packaging group per single package
// with its labels and its line item, and at the end one group of level 3 listing the pallets.
// Type 34 writes the packages on no pallet first, then those of each pallet with the pallet's
// label and their auxiliary packaging; type 27 writes every package in list order, a package on
// a pallet under the pallet's label.

#include <memory>

#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

namespace {

enum class Clen { Ombre, V2 };

// One GIR line per label number of the package (its range, or all labels of the rows merged
// into it), in decimal; none without labels.
void girRozsahu(edi::Radky& r, const TBaleni& b) {
    if (b.StitekPrvni <= 0) return;
    for (std::int64_t n : b.oStitky) r.push_back(Segment("GIR").e("3").e(std::to_string(n)).c("ML"));
}

Segment pac(const TDESADV& w, const TBaleni& b) {
    return Segment("PAC").e(std::to_string(b.Mnozstvi)).e("").e(w.UpravTextEDI(b.NazevObaluBuyer)).c("").c("92");
}

// The pallet's PAC, PCI and GIN lines: a pallet is named by its first label (none without one);
// a row that stands for several merged pallets names every one of them, in the row's label order,
// so that no pallet of the count in PAC goes unnamed.
void paleta(const TDESADV& w, edi::Radky& r, const TBaleni& T) {
    r.push_back(Segment("PAC").e(std::to_string(T.Mnozstvi)).e("").c("41").e(w.UpravTextEDI(T.NazevObaluBuyer)).c("").c("92"));
    r.push_back(Segment("PCI").e("17").e("").e("").e(T.BalikTyp == "M" ? "6J" : "5J").c("").c("5"));
    if (T.Slouceno) {
        for (std::int64_t stitek : T.oStitky) r.push_back(Segment("GIN").e("ML").e(std::to_string(stitek)));
    } else if (T.StitekPrvni != 0) {
        r.push_back(Segment("GIN").e("ML").e(std::to_string(T.StitekPrvni)));
    }
}

// The line item of a package: the article, the quantity of this package, origin and order.
void polozkaBaliku(TDESADVBeh& beh, const TBaleni& P, const TPolDokladu& L, bool pia) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    r.push_back(Segment("LIN").e("").e("").e(L.ExtCisloZbozi).c("IN"));
    if (pia) {
        Segment s("PIA");
        s.e("1").e(w.UpravTextEDI(L.CisloZbozi)).c("SA");
        const std::string sarze = w.UpravTextEDI(P.Sarze);
        if (!sarze.empty()) s.e(sarze).c("NB");
        r.push_back(s);
    }
    Segment qty("QTY");
    qty.e("12").c(plg::FloatNaTextTecka(P.Mnozstvi * P.MnozstviVObalu));
    if (!L.mj.empty()) qty.c(L.mj);
    r.push_back(qty);
    if (!L.ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(L.ObvyklaZemePuvodu).e("1"));
    r.push_back(Segment("RFF").e("ON").c(L.ExtCisloKontraktu));
}

bool naPalete(const TBaleni& b) { return plg::NVL(b.IDPalety, std::int32_t(0)).toInt64() != 0; }

}  // namespace

void DetailA01051_34(TDESADVBeh& beh, const TStrukturaPolozek& s, edi::CPSCitac& cps) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    for (const auto& P : s.Baleni) {
        if (P->JePaleta() || naPalete(*P)) continue;
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
        r.push_back(pac(w, *P));
        if (P->MnozstviVObalu <= 0) continue;
        const TPolDokladu& L = s.Polozka(P->IDPolozky);
        r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(P->MnozstviVObalu)).c(L.mj));
        if (P->StitekPrvni > 0) {
            r.push_back(Segment("PCI").e("17"));
            r.push_back(Segment("RFF").e("AAT").c(edi::Cislo9(P->StitekPrvni)));
            girRozsahu(r, *P);
        }
        polozkaBaliku(beh, *P, L, false);
    }
    edi::Radky& palety = beh.Radky2;
    palety.clear();
    for (const auto& T : s.Baleni) {
        if (!T->JePaleta()) continue;
        paleta(w, palety, *T);
        for (const TBaleni* P : s.IndexBaleni().OnPallet(T->IDObalu)) {
            if (P->BalikTyp != "S") continue;
            const TPolDokladu& L = s.Polozka(P->IDPolozky);
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
            r.push_back(pac(w, *P));
            r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(P->MnozstviVObalu)).c(L.mj));
            r.push_back(Segment("PCI").e("17"));
            if (T->StitekPrvni > 0) r.push_back(Segment("RFF").e("AAT").c(std::to_string(T->StitekPrvni)));
            girRozsahu(r, *P);
            for (const TBaleni* A : s.IndexBaleni().HeldBy(P->IDObalu))
                r.push_back(Segment("PAC").e(std::to_string(A->Mnozstvi)).e("").c("37").c("")
                                    .e(w.UpravTextEDI(A->NazevObaluBuyer)).c("").c("92"));
            polozkaBaliku(beh, *P, L, true);
        }
    }
    if (!palety.empty()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        r.insert(r.end(), palety.begin(), palety.end());
        palety.clear();
    }
}

namespace {

void detail27(TDESADVBeh& beh, const TStrukturaPolozek& s, edi::CPSCitac& cps) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    for (const auto& P : s.Baleni) {
        if (P->JePaleta()) continue;
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("1"));
        r.push_back(pac(w, *P));
        if (P->MnozstviVObalu <= 0) continue;
        const TPolDokladu& L = s.Polozka(P->IDPolozky);
        r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(P->MnozstviVObalu)).c(L.mj));
        const std::int64_t idPalety = plg::NVL(P->IDPalety, std::int32_t(0)).toInt64();
        if (idPalety > 0) {
            r.push_back(Segment("PCI").e("17"));
            r.push_back(Segment("RFF").e("AAT").c(edi::Cislo9(s.Balik(static_cast<std::int32_t>(idPalety)).StitekPrvni)));
            girRozsahu(r, *P);
        } else if (P->StitekPrvni > 0) {
            r.push_back(Segment("PCI").e("17"));
            girRozsahu(r, *P);
        }
        polozkaBaliku(beh, *P, L, false);
    }
    if (s.ExistujePaleta()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        for (const auto& T : s.Baleni)
            if (T->JePaleta()) paleta(w, r, *T);
    }
}

void faurecia(TDESADVBeh& beh, Clen clen) {
    KontrolaOdetteID(beh, true);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;

    r.push_back(edi::UNB({"UNOC", "3", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt,
                          ref, false}));
    r.push_back(edi::UNH(ref, "DESADV", "D", "96A", "UN", "A01051"));
    r.push_back(Segment("BGM").e("351").e(ref));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDDHHNN(beh.DatumAkt)).c("203"));
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumRealizace").toDateTime())).c("203"));
    if (!plg::JePrazdny(beh.Sloupec("DatumDodani")))
        r.push_back(Segment("DTM").e("132").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumDodani").toDateTime())).c("203"));
    r.push_back(Segment("MEA").e("AAX").e("AAD").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    const std::string murn = beh.Hodnota("_MURN");
    if (beh.ExistujeMURN && !murn.empty()) r.push_back(Segment("RFF").e("MA").c(murn));
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    r.push_back(Segment("NAD").e("CN").e(beh.Hodnota("ExtCisloOrg")).c("").c("92"));
    r.push_back(Segment("LOC").e("11").e(beh.Hodnota("ExtMistoUrceni")));
    r.push_back(Segment("NAD").e("CZ").e(vlastni).c("").c("92"));
    r.push_back(Segment("NAD").e("SE").e(vlastni).c("").c("92"));
    r.push_back(Segment("RFF").e("ADE").c(vlastni));
    if (!beh.Hodnota("PopisDodavky").empty())
        r.push_back(Segment("EQD").e("TE").e(w.HodnotaPoleEDI(beh.DotazDokladu, "PopisDodavky")));

    const std::unique_ptr<TStrukturaPolozek> s = StrukturaDokladu(beh);
    edi::CPSCitac cps;
    if (clen == Clen::Ombre)
        DetailA01051_34(beh, *s, cps);
    else
        detail27(beh, *s, cps);

    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace

void DESADV_D96A_A01051_34(TDESADVBeh& beh) { faurecia(beh, Clen::Ombre); }
void DESADV_D96A_A01051_27(TDESADVBeh& beh) { faurecia(beh, Clen::V2); }

}  // namespace lessar
