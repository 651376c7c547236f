// DESADV D.97A for export type 11 (Hanon, Visteon): UNOA 1 without UNA, the message wrapped in
// a functional group (UNG/UNE); read straight from the note's packaging rows: each loose
// package and the unpacked rest of every line (level 4), then each pallet (level 3) with the
// packages on it (level 1); every package carries its label lines and its line item.

#include "dispatch/desadv/desadv_obaly_pz.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

// Builds a DESADV D.97A interchange into beh.Radky in one pass: a header (UNB at UNOA level 1, a
// UNG group, UNH, BGM, DTM, gross and net MEA, party NADs and one LOC per unloading place), then
// the packaging body produced by BalikyAPalety97, then the trailers UNT, UNE and UNZ, which close
// the openers in reverse order. ParovaciZnak is the reference shared by UNB, UNG, UNH, BGM and all
// three trailers. The package and pallet callbacks share the pac and stitky helpers; only the
// package callback looks up its delivery line and adds LIN, PIA and two QTY segments.
void DESADV_D97A_11(TDESADVBeh& beh) {
    // Runs before any segment is written to Radky.
    KontrolaOdetteID(beh, true);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    // Used both as the UNG sender and for the optional NAD SU; an empty value still goes into UNG
    // but drops the NAD.
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    const std::string misto = beh.Hodnota("ExtMistoUrceni");

    r.push_back(edi::UNB({"UNOA", "1", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt, ref, false}));
    r.push_back(edi::UNG(vlastni, misto, beh.DatumAkt, ref, "D", "97A"));
    r.push_back(edi::UNH(ref, "DESADV", "D", "97A", "UN"));
    r.push_back(Segment("BGM").e("351").e(ref).e("9"));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDDHHNN(beh.DatumAkt)).c("203"));
    r.push_back(Segment("MEA").e("AAX").e("G").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    r.push_back(Segment("MEA").e("AAX").e("N").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HmotnostNetto"), 0)));
    if (!vlastni.empty()) r.push_back(Segment("NAD").e("SU").e(vlastni).c("").c("92"));
    // Unlike NAD SU, this is written even when misto is empty.
    r.push_back(Segment("NAD").e("ST").e(misto).c("").c("92"));
    // Writes one LOC per returned row; a Null place becomes an empty string, so such a row still
    // yields an empty LOC.
    for (host::HeQuery m = w.Helios().OtevriSQL(SqlMistaVykladky(w.IDDoklad, false)); !m.JeKonec(); m.Dalsi())
        r.push_back(Segment("LOC").e("11").e(plg::NVL(m.HodnotaPodleJmena("mistovykladky"), "").toString()));

    // Label lines of one packaging row, filtered by its IDExtTabObalyPZ; a Null ID yields the
    // filter "=0".
    auto stitky = [&](const host::HeQuery& q) {
        const platform::Variant id = q.HodnotaPodleJmena("IDExtTabObalyPZ");
        w.PridejRadkyStitku(r, "GIR+3+@Stitek@:AW",
                            "hvw_ExtStitkyObalu.IDExtTabObalyPZ=" + std::to_string(plg::JePrazdny(id) ? 0 : Cele(id)),
                            "@Stitek@");
    };
    // A Null buyer name becomes an empty string before UpravTextEDI.
    auto pac = [&](const host::HeQuery& q) {
        r.push_back(Segment("PAC").e(Zaokrouhli(q.HodnotaPodleJmena("Mnozstvi"))).e("")
                        .e(w.UpravTextEDI(plg::NVL(q.HodnotaPodleJmena("NazevObaluBuyer"), ""))));
    };
    // The first callback receives each package row, the second each pallet row.
    BalikyAPalety97(
        beh, false, false,
        [&](const host::HeQuery& B) {
            pac(B);
            r.push_back(Segment("QTY").e("52").c(Zaokrouhli(B.HodnotaPodleJmena("MnozstviVObalu"))));
            r.push_back(Segment("PCI").e("16"));
            stitky(B);
            host::HeQuery L = w.Helios().OtevriSQL(SqlRadekDodaciho97(Cele(B.HodnotaPodleJmena("IDPohyb")), false));
            if (L.JeKonec()) return;  // no active call-off or contract: no line item
            auto t = [&](const char* s) { return plg::NVL(L.HodnotaPodleJmena(s), "").toString(); };
            // Packages times quantity per package, with Null read as 0; for example, 3 packages of
            // 40 give 120.
            const double baleno = plg::NVL(B.HodnotaPodleJmena("Mnozstvi"), 0.0).toDouble() *
                                  plg::NVL(B.HodnotaPodleJmena("MnozstviVObalu"), 0.0).toDouble();
            r.push_back(Segment("LIN").e(t("Poradi")).e("").e(t("ExtCisloZbozi")).c("BP"));
            r.push_back(Segment("PIA").e("1").e(w.UpravTextEDI(t("ExtCisloKontraktu"))).c("ON"));
            // QTY 12 is this package row's packed quantity, and QTY 3 is the delivery line's own
            // quantity; both use the line's unit.
            r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(baleno)).c(t("mj")));
            r.push_back(Segment("QTY").e("3").c(plg::FloatNaTextTecka(plg::NVL(L.HodnotaPodleJmena("Mnozstvi"), 0.0).toDouble()))
                            .c(t("mj")));
        },
        [&](const host::HeQuery& T) {
            pac(T);
            r.push_back(Segment("PCI").e("16"));
            stitky(T);
        });

    // UNT is built from r, so it must follow every message segment and precede UNE and UNZ.
    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNE(ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar
