// DESADV D.97A for export type 19 (Benteler): UNOA 3 without UNA; asks before a note whose
// lines are not fully packed; two passes over the delivery lines, first the packages on no
// pallet, then the pallets with the packages on them; every package and pallet is marked
// "PCI+ZZZ" and carries its label numbers. Each line's item group is written once, after the
// last packaging group of the line: in the first pass for a line packed only in loose
// packages, in the second after its last pallet otherwise; a line without any package (the
// user chose to go on) gets an empty packaging level "4" and its group in the second pass.

#include <memory>

#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

namespace {

void stitky(edi::Radky& r, const TBaleni& X) {
    edi::PridejStitky(r, X.oStitky, [](const std::string& cislo) { return Segment("GIR").e("3").e(cislo).c("BN"); });
}

void skupinaPolozky(TDESADVBeh& beh, const TPolDokladu& L) {
    edi::Radky& r = beh.Radky;
    r.push_back(Segment("LIN").e(std::to_string(L.Poradi)).e("").e(L.ExtCisloZbozi).c("IN"));
    r.push_back(Segment("PIA").e("1").e(beh.Zapisovac.UpravTextEDI(L.CisloZbozi)).c("ON"));
    r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(L.Mnozstvi)).c("C62"));
    r.push_back(Segment("RFF").e("ON").c(L.ExtCisloKontraktu).c(std::to_string(L.PoradovaCislo)));
}

void balik(TDESADVBeh& beh, const TBaleni& B, const char* uroven) {
    edi::Radky& r = beh.Radky;
    r.push_back(Segment("PAC").e(std::to_string(B.Mnozstvi)).e(uroven).e(beh.Zapisovac.UpravTextEDI(B.NazevObaluBuyer)).c("IN"));
    r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(B.MnozstviVObalu)).c("C62"));
    r.push_back(Segment("PCI").e("ZZZ"));
    stitky(r, B);
}

}  // namespace

void DESADV_D97A_19(TDESADVBeh& beh) {
    KontrolaOdetteID(beh, true);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    const host::HeQuery& q = beh.DotazDokladu;

    HlavickaD97A(beh, "3");
    r.push_back(Segment("NAD").e("ST").e(beh.Hodnota("ExtMistoUrceni")).c("").c("92"));
    {
        host::HeQuery m = w.Helios().OtevriSQL(SqlMistaVykladky(w.IDDoklad, false));
        while (!m.JeKonec()) {
            r.push_back(Segment("LOC").e("11").e(plg::NVL(m.HodnotaPodleJmena("mistovykladky"), "").toString()));
            m.Dalsi();
        }
    }
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    if (!vlastni.empty()) r.push_back(Segment("NAD").e("SU").e(vlastni).c("").c("92"));
    const std::string popis = w.HodnotaPoleEDI(q, "PopisDodavky");
    if (!popis.empty())
        r.push_back(Segment("TDT").e("12").e("").e(TDESADV::PrvniNeprazdny(w.HodnotaPoleEDI(q, "_DESADVModeOfTransport"), "M"))
                        .e("").e(popis).c("").c("86"));
    // Equipment details are stored as the partner wants the element; "TE" when none.
    const std::string eqd = beh.Hodnota("_EDIDESADV_EQD");
    r.push_back(Segment("EQD").ulozeny(eqd.empty() ? "TE" : eqd).e("X"));

    edi::CPSCitac cps;
    const std::unique_ptr<TStrukturaPolozek> s = TStrukturaPolozek::Create(w.Helios(), w.IDDoklad, 0);
    OtazkaNezabaleni(beh, *s);

    const TBaleniPolozek index(*s);
    auto maPaletu = [&](const TPolDokladu& L) { return !index.PaletyPolozky(L.IDPolozky).empty(); };

    // First pass: the packages on no pallet.
    for (const auto& L : s->Polozky) {
        if (!index.MaVolnyBalik(L->IDPolozky)) continue;
        for (const TBaleni* B : index.Radky(L->IDPolozky))
            if (JeVolnyBalik(*B, L->IDPolozky)) {
                r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("4"));
                balik(beh, *B, "1");
            }
        if (!maPaletu(*L)) skupinaPolozky(beh, *L);
    }

    // Second pass: the pallets that carry the line's packages, each with those packages.
    for (const auto& L : s->Polozky) {
        bool paleta = false;
        for (const TBaleni* P : index.PaletyPolozky(L->IDPolozky)) {
            paleta = true;
            const int cisloPalety = cps.Dalsi();
            r.push_back(Segment("CPS").e(std::to_string(cisloPalety)).e("").e("3"));
            balik(beh, *P, "3");
            for (const TBaleni* B : index.NaPalete(L->IDPolozky, *P)) {
                r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e(std::to_string(cisloPalety)).e("1"));
                balik(beh, *B, "1");
            }
        }
        if (paleta) {
            skupinaPolozky(beh, *L);
        } else if (!index.MaVolnyBalik(L->IDPolozky)) {
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("4"));
            skupinaPolozky(beh, *L);
        }
    }

    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar
