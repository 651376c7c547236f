// DESADV D.01B, EAN007 subset, for export type 16 ("DESADV vD01B Sportisimo"): UNOD 3 with UNA;
// parties by their EAN location numbers, the whole consignment one packaging level, and the
// delivery lines straight from their own query with the goods' bar code as article number.
// No packages and no pallets; the run makes no contract check for this type.

#include <stdexcept>

#include "dispatch/desadv/desadv_varianty.h"
#include "framework/core/general/general.h"

namespace lessar {

using edi::Segment;

// Builds the query for the delivery lines of document idDoklad, one row per movement item, with
// NULLs replaced where the message needs a value: Poradi 0, EAN and unit code empty, requested
// date falling back to the document's Splatnost, and origin falling back to 'CZ'. The OUTER APPLY
// picks one bar code: the partner's own code ranks above the generic one because generic codes get
// CisloOrg -1 and the sort is descending, and a preset code comes first within each. With no bar
// code, EAN is ''.
std::string SqlPolozkyEAN007(int idDoklad) {
    // The order number and its date come only from the predecessor item whose document has
    // DruhPohybuZbo 9; otherwise NavaznaObjednavka is NULL and ObjDatum is the current date.
    return "SELECT Poradi=ISNULL(pz.Poradi,0),id=pz.ID,EAN=ISNULL(bc.EAN,''),CisloZbozi=pz.SkupZbo+pz.RegCis"
           ",Mnozstvi=pz.Mnozstvi,MnozstviNAJEdnotku=pz.PrepMnozstvi,mj=ISNULL(mje._EDIFV_MJ,'')"
           ",PozadDatDod=ISNULL(pz.PozadDatDod,dz.Splatnost),ObvyklaZemePuvodu=ISNULL(kz.ObvyklaZemePuvodu,'CZ')"
           ",Nazev1=kz.Nazev1,NavaznaObjednavka=dzExp.NavaznaObjednavka,ObjDatum=ISNULL(dzExp.DatPorizeni,GETDATE())"
           "\rFROM TabPohybyZbozi pz"
           "\rINNER JOIN TabStavSkladu ss on ss.ID=pz.IDZboSklad"
           "\rINNER JOIN TabKmenZbozi kz on kz.ID=ss.IDKmenZbozi"
           "\rINNER JOIN TabDokladyZbozi dz on dz.ID=pz.IDDoklad"
           "\rLEFT JOIN TabPohybyZbozi pzExp on pzExp.ID=pz.IDOldPolozka"
           "\rLEFT JOIN TabDokladyZbozi dzExp on dzExp.ID=pzExp.IDDoklad AND dzExp.DruhPohybuZbo=9"
           "\rLEFT JOIN TabMJ mj on mj.kod=pz.Mj"
           "\rLEFT JOIN TabMJ_EXT mje on mje.id=mj.ID"
           "\rOUTER APPLY (SELECT TOP 1 x.EAN FROM ("
           "SELECT EAN=b.EAN,CisloOrg=b.CisloOrg,Prednastaveno=ISNULL(b.Prednastaveno,0) FROM TabBarCodeZbo b "
           "WHERE b.IDKmenZbo=kz.ID AND b.CisloOrg=dz.CisloOrg"
           " UNION ALL "
           "SELECT EAN=b.EAN,CisloOrg=-1,Prednastaveno=ISNULL(b.Prednastaveno,0) FROM TabBarCodeZbo b "
           "WHERE b.IDKmenZbo=kz.ID AND b.CisloOrg IS NULL"
           ") x ORDER BY x.CisloOrg DESC, x.Prednastaveno DESC) bc"
           "\rWHERE pz.IDDoklad=" +
           std::to_string(idDoklad);
}

void DESADV_D01B_EAN007_16(TDESADVBeh& beh) {
    // Both parties are identified only by EAN location number, so a missing one throws before any
    // segment is added to beh.Radky.
    const std::string dod = beh.Hodnota("DodCarovyKodEAN"), odb = beh.Hodnota("OdbCarovyKodEAN");
    if (dod.empty()) throw std::runtime_error("Dodavatel nemá vyplněn EAN.");
    if (odb.empty()) throw std::runtime_error("Odběratel nemá vyplněn EAN.");
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;

    // UNA goes first, ahead of UNB, so the separators are declared before anything uses them.
    r.push_back(edi::kUNA);
    // Both parties by EAN location number (qualifier 14).
    r.push_back(Segment("UNB").e("UNOD").c("3").e(dod).c("14").e(odb).c("14").e(edi::YYMMDD(beh.DatumAkt))
                    .c(edi::HHNN(beh.DatumAkt)).e(ref));
    r.push_back(edi::UNH(ref, "DESADV", "D", "01B", "UN", "EAN007"));
    r.push_back(Segment("BGM").e("351").e(ref).e("9"));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDD(beh.DatumAkt)).c("102"));
    r.push_back(Segment("DTM").e("17").c(edi::YYYYMMDD(beh.Sloupec("DatumDodani").toDateTime())).c("102"));
    const std::string mu = beh.Hodnota("MuCarovyKodEAN");
    r.push_back(Segment("NAD").e("BY").e(odb).c("").c("9"));
    // The delivery point falls back to the buyer's EAN when MuCarovyKodEAN is empty.
    r.push_back(Segment("NAD").e("DP").e(mu.empty() ? odb : mu).c("").c("9"));
    r.push_back(Segment("NAD").e("IV").e(odb).c("").c("9"));
    r.push_back(Segment("NAD").e("SU").e(dod).c("").c("9"));
    // A single CPS+1 holds the whole consignment; every LIN below belongs to it.
    r.push_back(Segment("CPS").e("1"));

    host::HeQuery q = w.Helios().OtevriSQL(SqlPolozkyEAN007(w.IDDoklad));
    // Reads a column as text, with NULL becoming an empty string.
    auto text = [&](const char* sloupec) { return plg::NVL(q.HodnotaPodleJmena(sloupec), "").toString(); };
    // Counts the LIN segments for CNT+2; a document without lines still gets CNT+2:0.
    int pocet = 0;
    while (!q.JeKonec()) {
        ++pocet;
        r.push_back(Segment("LIN").e(std::to_string(plg::NVL(q.HodnotaPodleJmena("Poradi"), std::int32_t(0)).toInt64()))
                        .e("").e(text("EAN")).c("SRV"));
        r.push_back(Segment("PIA").e("5").e(w.UpravTextEDI(text("CisloZbozi"))).c("SA"));
        r.push_back(Segment("IMD").e("F").e("").e("").c("").c("").c("Z"));
        // The name as stored: the partner reads accented letters in this syntax level.
        if (!w.UpravTextEDI(text("Nazev1")).empty())
            r.push_back(Segment("IMD").e("E").e("").e("").c("").c("").c(text("Nazev1")));
        // QTY+12 is the delivered quantity; QTY+59 is the per-unit quantity from PrepMnozstvi.
        r.push_back(Segment("QTY").e("12").c(plg::FloatNaTextTecka(plg::NVL(q.HodnotaPodleJmena("Mnozstvi"), 0.0).toDouble())));
        r.push_back(Segment("QTY").e("59").c(
            plg::FloatNaTextTecka(plg::NVL(q.HodnotaPodleJmena("MnozstviNAJEdnotku"), 0.0).toDouble())));
        r.push_back(Segment("ALI").e(text("ObvyklaZemePuvodu")));
        const std::string objednavka = text("NavaznaObjednavka");
        // The order reference and its date (DTM+171) are written only when a preceding order was
        // found.
        if (!objednavka.empty()) {
            r.push_back(Segment("RFF").e("ON").c(objednavka));
            r.push_back(Segment("DTM").e("171").c(edi::YYYYMMDD(q.HodnotaPodleJmena("ObjDatum").toDateTime())).c("102"));
        }
        // Advancing must stay the last step of the loop; without it the loop never ends.
        q.Dalsi();
    }
    r.push_back(Segment("CNT").e("2").c(std::to_string(pocet)));
    // UNT is given the lines as they stand, so it must follow CNT, and UNZ closes the interchange
    // last.
    r.push_back(edi::UNT(r, ref));
    r.push_back(edi::UNZ(ref));
}

}  // namespace lessar
