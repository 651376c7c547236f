// DESADV D.96A, association code A01052, for export type 17 (MAN): UNOC 3 with UNA, a test
// indicator on request; one packaging group per package, first the packages on no pallet, then
// every pallet followed by its packages; each package group carries the full line item.

#include <memory>

#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

namespace {

void skupinaBaleni(TDESADVBeh& beh, const TBaleni& B, const TPolDokladu& L) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    r.push_back(Segment("PAC").e(std::to_string(B.Mnozstvi)).e("").e(w.UpravTextEDI(B.NazevObaluBuyer)).c("").c("92"));
    r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(B.MnozstviVObalu)).c(L.mj));
    r.push_back(Segment("LIN").e("").e("").e(L.ExtCisloZbozi).c("IN"));
    r.push_back(Segment("PIA").e("1").e(w.UpravTextEDI(L.CisloZbozi)).c("SA"));
    r.push_back(Segment("IMD").e("").e("").e("03").c("").c("").c(w.UpravTextEDI(edi::Prvnich(L.Nazev1, 35))));
    r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(B.Mnozstvi * B.MnozstviVObalu)).c(L.mj));
    if (!L.ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(L.ObvyklaZemePuvodu));
    Segment aau("RFF");
    aau.e("AAU").c(TDESADV::CisloStitku(beh.ParovaciZnak));
    if (L.Poradi != 0) aau.c(std::to_string(L.Poradi));
    r.push_back(aau);
    r.push_back(Segment("DTM").e("171").c(edi::YYYYMMDD(beh.Sloupec("DatumVystaveni").toDateTime())).c("102"));
    r.push_back(Segment("RFF").e("ON").c(L.ExtCisloKontraktu));
}

}  // namespace

void DESADV_D96A_A01052_17(TDESADVBeh& beh) {
    KontrolaOdetteID(beh, false);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;

    r.push_back(edi::kUNA);
    edi::UNBData unb{"UNOC", "3", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt, ref,
                     plg::NVL(beh.Sloupec("_VDA4987_TestovacipProvoz"), std::int32_t(0)).toDouble() == 1};
    r.push_back(edi::UNB(unb));
    r.push_back(edi::UNH(ref, "DESADV", "D", "96A", "UN", "A01052"));
    r.push_back(Segment("BGM").e("351").e(ref));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDDHHNN(beh.DatumAkt)).c("203"));
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumRealizace").toDateTime())).c("203"));
    r.push_back(Segment("MEA").e("AAX").e("AAD").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    r.push_back(Segment("RFF").e("CRN").c(ref));
    r.push_back(Segment("NAD").e("CN").e(beh.Hodnota("ExtMistoUrceni")).c("").c("92"));
    {
        host::HeQuery q = w.Helios().OtevriSQL(SqlMistaVykladky(w.IDDoklad, true));
        while (!q.JeKonec()) {
            r.push_back(Segment("LOC").e("11").e(plg::NVL(q.HodnotaPodleJmena("mistovykladky"), "").toString()));
            q.Dalsi();
        }
    }
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    if (!vlastni.empty()) {
        r.push_back(Segment("RFF").e("ADE").c(vlastni));
        r.push_back(Segment("NAD").e("CZ").e(vlastni).c("").c("92"));
        r.push_back(Segment("NAD").e("SE").e(vlastni).c("").c("92"));
    }

    // A delivery line without a package of kind "S" is not mentioned (as the partner expects).
    const std::unique_ptr<TStrukturaPolozek> s = TStrukturaPolozek::Create(w.Helios(), w.IDDoklad, 0);
    // Packages on no pallet at level "1"; a pallet is described by its PAC alone.
    BalikyAPalety(beh, *s, "1",
                  [&](const TBaleni& B, const TPolDokladu& L) { skupinaBaleni(beh, B, L); },
                  [&](const TBaleni& P) {
                      r.push_back(Segment("PAC").e(std::to_string(P.Mnozstvi)).e("")
                                    .e(w.UpravTextEDI(P.NazevObaluBuyer)).c("").c("92"));
                  });

    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar
