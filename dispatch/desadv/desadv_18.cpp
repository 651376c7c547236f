// DESADV D.97A for export type 18 ("DESADV v97A Delphi Vega"): UNOA 1 without UNA; one flat
// packaging group per package row of kind "S", grouped by delivery line, each with the line's
// item data; the pallets follow at the end as packaging groups of their own.

#include <memory>

#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

void DESADV_D97A_18(TDESADVBeh& beh) {
    KontrolaOdetteID(beh, true);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    const host::HeQuery& q = beh.DotazDokladu;

    HlavickaD97A(beh, "1");
    // The carrier reference is stored as the whole reference, qualifier and number.
    const std::string dopravce = beh.Hodnota("_LessarCarrierReference");
    if (!dopravce.empty()) r.push_back(Segment("RFF").ulozeny(dopravce));
    r.push_back(Segment("NAD").e("MI").e(beh.Hodnota("ExtCisloOrg")).c("").c("92"));
    const std::string duns = w.HodnotaPoleEDI(q, "Dod_Lessar_DUNS");
    const std::string dodavatel = duns.empty() ? w.HodnotaPoleEDI(q, "ExtCisloVlastOrg") : duns;
    if (!dodavatel.empty()) r.push_back(Segment("NAD").e("SU").e(dodavatel).c("").c("92"));
    r.push_back(Segment("NAD").e("ST").e(beh.Hodnota("ExtMistoUrceni")).c("").c("92"));
    {
        host::HeQuery m = w.Helios().OtevriSQL(SqlMistaVykladky(w.IDDoklad, false));
        while (!m.JeKonec()) {
            r.push_back(Segment("LOC").e("11").e(plg::NVL(m.HodnotaPodleJmena("mistovykladky"), "").toString()));
            m.Dalsi();
        }
    }
    if (!w.HodnotaPoleEDI(q, "_EDIDESADV_EQD").empty())
        r.push_back(Segment("EQD").ulozeny(beh.Hodnota("_EDIDESADV_EQD")));
    const std::string popis = w.HodnotaPoleEDI(q, "PopisDodavky");
    if (!popis.empty())
        r.push_back(Segment("TDT").e("25").e("").e(w.HodnotaPoleEDI(q, "_DESADVModeOfTransport")).e("").e("").c("").c(popis));

    // A delivery line without a package of kind "S" is not mentioned (as the partner expects).
    edi::CPSCitac cps;
    const std::unique_ptr<TStrukturaPolozek> s = TStrukturaPolozek::Create(w.Helios(), w.IDDoklad, 0);
    const TBaleniPolozek index(*s);
    for (const auto& L : s->Polozky)
        for (const TBaleni* B : index.Radky(L->IDPolozky)) {
            if (B->BalikTyp != "S" || !(B->MnozstviVObalu > 0)) continue;
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e(B->IDPalety.isNull() ? "4" : "1"));
            r.push_back(Segment("PAC").e(std::to_string(B->Mnozstvi)).e("").e(w.UpravTextEDI(B->NazevObaluBuyer)));
            r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(B->MnozstviVObalu)).c(L->mj));  // the line of B
            r.push_back(Segment("PCI").e("16").e("0001"));
            r.push_back(Segment("LIN").e("").e("").e(L->ExtCisloZbozi).c("IN"));
            r.push_back(Segment("IMD").e("").e("").e("").c("").c("").c(edi::Prvnich(w.UpravTextEDI(L->Nazev1), 35)));
            r.push_back(Segment("QTY").e("3").c(plg::FloatNaTextTecka(L->Mnozstvi)).c(L->mj));
            r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(B->Mnozstvi * B->MnozstviVObalu)).c(L->mj));
            r.push_back(Segment("RFF").e("ON").c(L->ExtCisloKontraktu));
        }
    for (const TBaleni* P : index.Palety()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("3"));
        r.push_back(Segment("PAC").e(std::to_string(P->Mnozstvi)).e("").e(w.UpravTextEDI(P->NazevObaluBuyer)));
    }

    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar
