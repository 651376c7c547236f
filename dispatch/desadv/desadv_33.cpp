// DESADV D.96A for export type 33 (KION): UNOC 3 with UNA, a test indicator on request; buyer,
// supplier and delivery point with names and addresses; one packaging group per package with
// per-package weights, first the packages on no pallet, then every pallet with its packages.

#include <memory>

#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"
#include "platform/utf8.h"

namespace lessar {

using edi::Segment;

namespace {

// Writes one packaging group: PAC, per-package weights and quantity, then the item data of line L.
void skupinaBaleni(TDESADVBeh& beh, const TBaleni& B, const TPolDokladu& L) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    // The row's weights cover all its packages, so they are divided by the count to give one
    // package's weight. For example, 4 packages with a gross weight of 20 kg give 5 kg. A count of
    // 0 is treated as 1, which avoids dividing by zero and prints the whole weight.
    const double n = B.Mnozstvi == 0 ? 1.0 : B.Mnozstvi;
    r.push_back(Segment("PAC").e(std::to_string(B.Mnozstvi)).e("").e("").e("F").c(w.UpravTextEDI(B.NazevObaluBuyer)).c("IN"));
    r.push_back(Segment("MEA").e("AAI").e("AAD").e("KGM").c(w.FormatujHmotnost(B.HmotnostHruba / n, beh.PocetDesMistHmotnosti)));
    r.push_back(Segment("MEA").e("AAI").e("AAC").e("KGM").c(w.FormatujHmotnost(B.HmotnostCista / n, beh.PocetDesMistHmotnosti)));
    r.push_back(Segment("QTY").e("52").c(plg::FloatNaTextTecka(B.MnozstviVObalu)).c(L.mj));
    r.push_back(Segment("LIN").e("").e("").e(L.ExtCisloZbozi).c("IN"));
    r.push_back(Segment("PIA").e("1").e(w.UpravTextEDI(L.CisloZbozi)).c("SA"));
    r.push_back(Segment("IMD").e("F").e("11").e("").c("").c("").c("1"));
    // The shipped quantity is packages × quantity per package, for example 4 × 25 = 100.
    r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(B.Mnozstvi * B.MnozstviVObalu)).c(L.mj));
    if (!L.ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(L.ObvyklaZemePuvodu));
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDD(beh.Sloupec("DatumVystaveni").toDateTime())).c("102"));
    r.push_back(Segment("RFF").e("ON").c(L.ExtCisloKontraktu));
    // LOC+18 takes the line's own unloading place.
    r.push_back(Segment("LOC").e("18").e(L.mistovykladky));
}

}  // namespace

void DESADV_D96A_33(TDESADVBeh& beh) {
    KontrolaOdetteID(beh, false);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    const host::HeQuery& q = beh.DotazDokladu;

    r.push_back(edi::kUNA);
    // The test indicator is set only when _VDA4987_TestovacipProvoz equals 1; NULL counts as 0.
    edi::UNBData unb{"UNOC", "3", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt, ref,
                     plg::NVL(beh.Sloupec("_VDA4987_TestovacipProvoz"), std::int32_t(0)).toDouble() == 1};
    r.push_back(edi::UNB(unb));
    // Unlike the other D.96A variants, this UNH carries no association code.
    r.push_back(edi::UNH(ref, "DESADV", "D", "96A", "UN"));
    r.push_back(Segment("BGM").e("351").e(ref));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDD(beh.DatumAkt)).c("102"));
    r.push_back(Segment("DTM").e("143").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumRealizace").toDateTime())).c("203"));
    r.push_back(Segment("DTM").e("232").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumDodani").toDateTime())).c("203"));
    r.push_back(Segment("MEA").e("AAX").e("AAD").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    const platform::Variant netto = beh.Sloupec("HmotnostNetto");
    // The net weight is written only from 1 kg upward. A NULL or smaller value, for example 0.4,
    // produces MEA+AAX+AAL with the value 1 instead.
    if (plg::NVL(netto, 0.0).toDouble() >= 1)
        r.push_back(Segment("MEA").e("AAX").e("AAC").e("KGM").c(w.FormatujHmotnost(netto, 0)));
    else
        r.push_back(Segment("MEA").e("AAX").e("AAL").e("KGM").c("1"));

    // StranaNAD completes the segment using the party prefix ("Odb", "Dod", "Mu"), so each NAD is
    // pushed only after that call.
    Segment by("NAD");
    by.e("BY").e(beh.Hodnota("ExtCisloOrg")).c("").c("91");
    StranaNAD(beh, by, "Odb");
    r.push_back(by);

    std::string dodavatel = beh.Hodnota("ExtCisloVlastOrg");
    // A supplier number shorter than 10 characters (counted as code points) is left-padded with
    // zeros to 10. For example, "12345" becomes "000000000" + "12345", and its last 10 characters
    // are "0000012345". Longer numbers are left unchanged.
    if (platform::utf8::length(dodavatel) < 10) {
        const std::u32string u = platform::utf8::toU32("000000000" + dodavatel);
        dodavatel = platform::utf8::fromU32(u.substr(u.size() > 10 ? u.size() - 10 : 0));
    }
    Segment su("NAD");
    su.e("SU").e(dodavatel).c("").c("92");
    StranaNAD(beh, su, "Dod");
    r.push_back(su);

    Segment dp("NAD");
    dp.e("DP").e(beh.Hodnota("ExtMistoUrceni")).c("").c("92");
    StranaNAD(beh, dp, "Mu");
    r.push_back(dp);

    const std::string dodaciPodminky = w.HodnotaPoleEDI(q, "_DESADVTermsOfDelivery");
    // TOD is written only when terms of delivery are filled in.
    if (!dodaciPodminky.empty()) r.push_back(Segment("TOD").e("6").e("").e(dodaciPodminky));
    const std::string popis = w.HodnotaPoleEDI(q, "PopisDodavky");
    if (!popis.empty())
        r.push_back(Segment("TDT").e("12").e("").e(TDESADV::PrvniNeprazdny(w.HodnotaPoleEDI(q, "_DESADVModeOfTransport"), "30"))
                        .e("").e("").e("").e("").e(popis));
    // Equipment details are stored as the whole element list the partner wants.
    if (!w.HodnotaPoleEDI(q, "_EDIDESADV_EQD").empty())
        r.push_back(Segment("EQD").ulozeny(beh.Hodnota("_EDIDESADV_EQD")));

    // The package structure is loaded, and BalikyAPalety then walks the packages on no pallet
    // first, followed by each pallet with its packages.
    const std::unique_ptr<TStrukturaPolozek> s = TStrukturaPolozek::Create(w.Helios(), w.IDDoklad, 0);
    // Packages on no pallet at level "4"; a pallet has its PAC and no weight.
    BalikyAPalety(beh, *s, "4",
                  [&](const TBaleni& B, const TPolDokladu& L) { skupinaBaleni(beh, B, L); },
                  [&](const TBaleni& P) {
                      // A pallet group is a bare PAC with no MEA or line item.
                      r.push_back(Segment("PAC").e(std::to_string(P.Mnozstvi)).e("").e("").e("F").c(w.UpravTextEDI(P.NazevObaluBuyer)).c("IN"));
                  });

    // UNT is given all lines collected so far, so it follows the last packaging group.
    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar
