// DESADV D.98A for export type 12 (Magna): UNOC 3 with UNA, no functional group; read from the
// note's packaging rows with the queries of type 11: each loose package and unpacked rest
// (level 4), then each pallet (level 3) with the packages on it, which name the pallet's group
// as their parent. Every package and pallet is preceded by the auxiliary packaging that follows
// it on its line, and identified by one GIN with its label range.

#include <cstdio>

#include "dispatch/desadv/desadv_obaly_pz.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

// Builds a DESADV D.98A interchange into beh.Radky: UNA, UNB at UNOC level 3, UNH, then dates,
// three MEA values, optional party and transport segments, the packaging body from
// BalikyAPalety97, and UNT and UNZ with no functional group. The package callback writes the
// package's auxiliary packaging, its PAC, QTY, PCI and GIN, and then, when a delivery line is
// found, that line's LIN, PIA, QTY, ALI, RFF, DTM and LOC. The pallet callback writes the same
// auxiliary packaging, PAC and GIN around a PCI whose kind depends on BalikTyp. The execution date
// read in the header is reused in every line item.
void DESADV_D98A_12(TDESADVBeh& beh) {
    KontrolaOdetteID(beh, true);
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;

    // The UNA service string must come first, before UNB.
    r.push_back(edi::kUNA);
    r.push_back(edi::UNB({"UNOC", "3", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt, ref, false}));
    r.push_back(edi::UNH(ref, "DESADV", "D", "98A", "UN"));
    r.push_back(Segment("BGM").e("351").e(ref));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDDHHNN(beh.DatumAkt)).c("203"));
    // Read once; it feeds DTM 11 here and the date-only DTM 171 of every line item.
    const platform::DateTime realizace = beh.Sloupec("DatumRealizace").toDateTime();
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDDHHNN(realizace)).c("203"));
    const platform::Variant dodani = beh.Sloupec("DatumDodani");
    // DTM 191 is written only when DatumDodani is not Null or empty.
    if (!plg::JePrazdny(dodani)) r.push_back(Segment("DTM").e("191").c(edi::YYYYMMDDHHNN(dodani.toDateTime())).c("203"));
    r.push_back(Segment("MEA").e("AAX").e("AAD").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    r.push_back(Segment("MEA").e("AAX").e("AAL").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HmotnostNetto"), 0)));
    // The handling-unit count goes through the same formatter as the weights, with the same second
    // argument 0.
    r.push_back(Segment("MEA").e("AAX").e("SQ").e("NMP").c(w.FormatujHmotnost(beh.Sloupec("HandlingUnits"), 0)));
    const std::string dopravce = beh.Hodnota("FreightForwarder");
    // NAD FW, NAD CZ and TDT are each written only when their value is non-empty; NAD CN is always
    // written.
    if (!dopravce.empty()) r.push_back(Segment("NAD").e("FW").e(dopravce).c("").c("92"));
    r.push_back(Segment("NAD").e("CN").e(beh.Hodnota("ExtMistoUrceni")).c("").c("92"));
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    if (!vlastni.empty()) r.push_back(Segment("NAD").e("CZ").e(vlastni).c("").c("92"));
    const std::string doprava = beh.Hodnota("_DESADVModeOfTransport");
    if (!doprava.empty()) r.push_back(Segment("TDT").e("12").e("").e(doprava).e("").e("").c("92"));

    auto nazev = [&](const host::HeQuery& x) { return w.UpravTextEDI(plg::NVL(x.HodnotaPodleJmena("NazevObaluBuyer"), "")); };
    // Returns the segment instead of pushing it, so the same shape serves package, pallet and
    // auxiliary rows.
    auto pac = [&](const host::HeQuery& x) {
        return Segment("PAC").e(Zaokrouhli(x.HodnotaPodleJmena("Mnozstvi"))).e("").e(nazev(x)).c("").c("92");
    };
    // Each auxiliary row found for the row's OID becomes one PAC, pushed before the row's own PAC.
    auto pomocne = [&](const host::HeQuery& x) {
        for (host::HeQuery a = w.Helios().OtevriSQL(SqlPomocneObaly(Cele(x.HodnotaPodleJmena("OID")))); !a.JeKonec(); a.Dalsi())
            r.push_back(pac(a));
    };
    // The label range of the row; a row without labels has no GIN.
    auto gin = [&](const host::HeQuery& x) {
        // Both ends of the range are formatted with Cislo9; for a single label, first and last are
        // the same number.
        const auto s = StitkyRadku(x.HodnotaPodleJmena("StitekPrvni"), x.HodnotaPodleJmena("StitekPosledni"));
        if (!s.empty()) r.push_back(Segment("GIN").e("ML").e(edi::Cislo9(s.front())).c(edi::Cislo9(s.back())));
    };

    BalikyAPalety97(
        beh, true, true,
        [&](const host::HeQuery& B) {
            pomocne(B);
            r.push_back(pac(B));
            r.push_back(Segment("QTY").e("52").c(Zaokrouhli(B.HodnotaPodleJmena("MnozstviVObalu"))).c("PCE"));
            r.push_back(Segment("PCI").e("17").e("").e("").e("1J").c("").c("5"));
            gin(B);
            // With no row found, the package keeps its PAC, QTY, PCI and GIN but gets no line
            // item.
            host::HeQuery L = w.Helios().OtevriSQL(SqlRadekDodaciho97(Cele(B.HodnotaPodleJmena("IDPohyb")), true));
            if (L.JeKonec()) return;  // no active call-off or contract: no line item
            auto t = [&](const char* s) { return plg::NVL(L.HodnotaPodleJmena(s), "").toString(); };
            const std::string mj = t("mj");
            r.push_back(Segment("LIN").e("").e("").e(t("ExtCisloZbozi")).c("IN"));
            Segment pia("PIA");
            pia.e("1").e(w.UpravTextEDI(t("CisloZbozi"))).c("SA");
            // A package without a batch (Null or empty) names none.
            const std::string sarze = plg::NVL(B.HodnotaPodleJmena("Sarze"), "").toString();
            if (!sarze.empty()) pia.e(w.UpravTextEDI(sarze)).c("NB");
            r.push_back(pia);
            // The unit is appended only when mj is non-empty; otherwise the composite ends after
            // the quantity.
            Segment q12("QTY");
            q12.e("12").c(plg::FloatNaTextTecka(plg::NVL(B.HodnotaPodleJmena("Mnozstvi"), 0.0).toDouble() *
                                                plg::NVL(B.HodnotaPodleJmena("MnozstviVObalu"), 0.0).toDouble()));
            if (!mj.empty()) q12.c(mj);
            r.push_back(q12);
            Segment q3("QTY");
            q3.e("3").c(plg::FloatNaTextTecka(plg::NVL(L.HodnotaPodleJmena("Mnozstvi"), 0.0).toDouble()));
            if (!mj.empty()) q3.c(mj);
            r.push_back(q3);
            // ALI is written only when the line has a usual country of origin.
            if (!t("ObvyklaZemePuvodu").empty()) r.push_back(Segment("ALI").e(t("ObvyklaZemePuvodu")).e("1"));
            Segment aau("RFF");
            aau.e("AAU").c(ref);
            // With Poradi Null or 0, RFF AAU carries only the reference; otherwise it is
            // zero-padded to three digits, so 7 becomes "007" and 1234 stays "1234".
            const int poradi = plg::NVL(L.HodnotaPodleJmena("Poradi"), std::int32_t(0)).toInt();
            if (poradi != 0) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%.3d", poradi);
                aau.c(buf);
            }
            r.push_back(aau);
            // The same execution date as the header's DTM 11, here without the time and in format
            // 102.
            r.push_back(Segment("DTM").e("171").c(edi::YYYYMMDD(realizace)).c("102"));
            r.push_back(Segment("RFF").e("ON").c(t("ExtCisloKontraktu")));
            r.push_back(Segment("LOC").e("11").e(t("mistovykladky")).c("").c("92"));
        },
        [&](const host::HeQuery& T) {
            pomocne(T);
            r.push_back(pac(T));
            // BalikTyp "M" gives 6J; any other value, including Null, gives 5J.
            r.push_back(Segment("PCI").e("17").e("").e("").e(plg::NVL(T.HodnotaPodleJmena("BalikTyp"), "").toString() == "M" ? "6J" : "5J")
                            .c("").c("5"));
            gin(T);
        });

    // UNT counts from r, so it follows every message segment; UNZ follows directly, since this
    // type opens no UNG.
    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar
