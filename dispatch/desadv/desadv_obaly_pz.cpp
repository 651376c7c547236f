/*
 * Builds the SQL text that the DESADV variants run against a note's packaging rows, and writes the
 * parts of their messages that they share. Each query is assembled by radky from fixed join blocks
 * (units, contract, call-off, pallet lookup, batch and packaging card) plus a WHERE on the note or
 * line ID. The current row of a pallet query is fed back into the pallet-content query through
 * filtrPalety, so a caller walks the loose packages first and then each pallet with its contents,
 * as BalikyAPalety97 does. NactiRadekDodaciho and PolozkaD96A turn one delivery line into LIN,
 * PIA, QTY, ALI and RFF segments, and HlavickaD96A_A01051 writes the message header.
 */
#include "dispatch/desadv/desadv_obaly_pz.h"

#include <cmath>
#include <initializer_list>

#include "dispatch/structure/struktura_polozek.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"

namespace lessar {

using edi::Segment;
using platform::Variant;

namespace {

// Joins the parts with a carriage return between each two and none at the end, so {"a","b"} gives
// "a\rb" and an empty list gives an empty string. An empty part still adds a separator, which is
// how some queries end in a trailing return.
std::string radky(std::initializer_list<std::string> casti) {
    std::string out;
    bool prvni = true;
    for (const std::string& c : casti) {
        if (!prvni) out += '\r';
        out += c;
        prvni = false;
    }
    return out;
}

// Unit join: the queries read mje._EDIFV_MJ as the EDI unit mj, and each query supplies its own
// default when the line's unit has none.
const std::string kJednotky = radky({" LEFT JOIN TabMJ mj on mj.kod=pz.Mj ", " LEFT JOIN TabMJ_EXT mje on mje.id=mj.ID "});

// Contract join. The contract header is dzK itself when its DruhPohybuZbo is 11. Otherwise the
// subquery takes the one document that every non-packaging line of dzK points to through IDPrikaz,
// and NULL when they differ or any is missing: lines pointing at 5 and 5 give 5, but 5 and nothing
// give MIN -1 against MAX 5, so NULL. Because these are INNER joins, a row with no matching
// contract header or contract line drops out of every query that uses this block.
const std::string kKontrakt = radky({
    " INNER JOIN TabPohybyZbozi pzK on pzK.ID=pz.IDPrikaz and pz.TypVyrobnihoDokladu=7 ",
    " INNER JOIN TabDokladyZbozi dzK on dzK.ID=pzk.IDDoklad ",
    " INNER JOIN TabParKontr parK on parK.IDDoklad=CASE WHEN dzK.DruhPohybuZbo=11 THEN dzK.ID ELSE (SELECT CASE "
    "WHEN MIN(ISNULL(PK.IDDoklad,-1))=MAX(ISNULL(PK.IDDoklad,-2)) THEN MAX(PK.IDDoklad) END FROM TabPohybyZbozi PZ "
    "LEFT OUTER JOIN TabPohybyZbozi PK ON (PK.ID=PZ.IDPrikaz AND PZ.TypVyrobnihoDokladu IN (7,8)) WHERE "
    "PZ.IDDoklad=dzK.ID AND PZ.JeObal=0) END ",
    " INNER JOIN TabParPolKontr ppk on ppk.IDPolozka=CASE WHEN pzK.TypVyrobnihoDokladu IN (7,8) THEN pzK.IDPrikaz ELSE "
    "pzK.ID END",
});

// Call-off join. AND binds tighter than OR. A line with DokladPrikazu NULL or 0 takes the active
// call-off with Jemna 0, and one with -1 takes the active call-off with Jemna 1. One with a
// positive value, e.g. 42, takes exactly the call-off with ID 42. A line with no such call-off has
// no row in any query that joins this block.
const std::string kOdvolavka = radky({
    " INNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) ",
    "\t\t\t\t\t\t\tAND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 "
    "ELSE 0 END OR  o.ID=pz.DokladPrikazu)",
});

// For the packaging row o, finds the nearest earlier row (lower Poradi) on the same delivery line
// whose indicator is M or G, i.e. the pallet row it sits under. paleta.ID is NULL when no such row
// precedes it, and the queries use that to tell loose packages from pallet contents.
const std::string kPaleta = radky({
    "OUTER APPLY (",
    "\tSELECT TOP 1 *",
    "\tFROM hvw_ExtTabObalyPZ op ",
    "\tWHERE op.IDPohybyZbozi=o.IDPohybyZbozi AND op.Poradi<o.Poradi AND RTRIM( op.Lessar_715_13_LabelIndicator ) in "
    "('M', 'G')",
    "\tORDER BY op.Poradi DESC",
    ") as paleta",
});

// Batch (vc) and packaging card (kzobal) of the row; these are LEFT joins, so a row lacking either
// still appears, with NULLs.
const std::string kRadek = radky({"LEFT JOIN TabVyrCS vc on vc.ID=o.IDVyrCS", "left join TabKmenZbozi kzobal on kzobal.ID=o.IDObalu"});

// The same lookup as kPaleta without the tab indentation, used by the queries of types 11 and 12.
const std::string kPaleta97 = radky({
    "OUTER APPLY (",
    "SELECT TOP 1 *",
    "FROM hvw_ExtTabObalyPZ op ",
    "WHERE op.IDPohybyZbozi=o.IDPohybyZbozi AND op.Poradi<o.Poradi AND RTRIM( op.Lessar_715_13_LabelIndicator ) in "
    "('M', 'G')",
    "ORDER BY op.Poradi DESC",
    ") as paleta",
});

const char* const kStitky =
    "StitekPrvni=ISNULL(o.StitekPrvni, ''), StitekPosledni=ISNULL(o.StitekPosledni,'')";

std::string filtrPalety(std::int64_t d, const host::HeQuery& paleta);

}  // namespace

// Loose packages are rows that are neither M nor G and have no pallet row before them on their
// line. The first branch's columns depend on sIDObalu. Without nezabaleno the text ends after that
// branch with a trailing return.
std::string SqlVolneBaliky(std::int64_t d, bool sIDObalu, bool nezabaleno) {
    const std::string D = std::to_string(d);
    std::string sql = radky({
        std::string("SELECT ") + (sIDObalu ? "IDObal=o.ID, " : "") +
            "IDPohyb=pz.ID, BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), " + kStitky +
            ", o.Mnozstvi, o.MnozstviVObalu, NazevObaluBuyer=kzobal.Nazev3, Sarze=vc.Nazev1",
        ",mj=ISNULL(mje._EDIFV_MJ, N'PCE') ",
        "FROM hvw_ExtTabObalyPZ o",
        "INNER JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi",
        kJednotky,
        kKontrakt,
        kRadek,
        kPaleta,
        "WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) not in ('M', 'G') /*AND o.MnozstviVObalu>0.0*/ and paleta.ID IS "
        "NULL and  pz.IDDoklad=" + D,
    });
    if (!nezabaleno) return sql + "\r";
    // Adds the unpacked rest of each goods line (JeObal 0) as an S row named UNBOXED, with one
    // piece per package. A line of 100 with packaging rows of 3×20 leaves 100-60=40, written as
    // Mnozstvi 40. A fully packed or overpacked line gives no row. The ISNULL keeps a line that
    // has no packaging rows at its full quantity.
    return sql + "\r" + radky({
        "UNION ALL ",
        "SELECT IDObal=NULL, IDPohyb=pz.ID, BalikTyp='S', StitekPrvni=NULL, StitekPosledni=NULL, "
        "Mnozstvi=nezabaleno.Mnozstvi, MnozstviVObalu=1, NazevObaluBuyer='UNBOXED', Sarze=''",
        ",mj=ISNULL(mje._EDIFV_MJ, N'PCE') ",
        "FROM  TabPohybyZbozi pz",
        kJednotky,
        "outer apply (",
        "\tselect Mnozstvi=",
        "\tpz.Mnozstvi",
        "\t-",
        "\tISNULL((",
        "\tSELECT SUM(o.Mnozstvi*o.MnozstviVObalu)",
        "\tFROM hvw_ExtTabObalyPZ o",
        "\tWHERE o.IDPohybyZbozi=pz.ID",
        "\t),0.0)",
        ") nezabaleno",
        kKontrakt,
        "WHERE  pz.IDDoklad=" + D + " AND nezabaleno.Mnozstvi>0.0 and pz.JeObal=0 ",
    });
}

// Returns one row for a delivery line, or none when the line lacks a call-off or contract (inner
// joins). A NULL Poradi reads as 0. A missing required date falls back to the note's Splatnost,
// and a missing EDI unit to an empty one.
std::string SqlRadekDodaciho(std::int64_t idPohyb) {
    return radky({
        " SELECT Poradi=ISNULL(pz.Poradi,0), pz.id, ppk.ExtCisloZbozi, CisloZbozi=pz.SkupZbo+pz.RegCis, pz.Mnozstvi, "
        "mj=ISNULL(mje._EDIFV_MJ, N''), PozadDatDod=ISNULL(pz.PozadDatDod, dz.Splatnost ), o.mistovykladky  ",
        " ,ExtCisloKontraktu=ISNULL( ParK.ExtCisloKontraktu, '' ), ObvyklaZemePuvodu=ISNULL(kz.ObvyklaZemePuvodu,'')  ",
        " FROM TabPohybyZbozi pz ",
        " INNER JOIN TabStavSkladu ss on ss.ID = pz.IDZboSklad  ",
        " INNER JOIN TabKmenZbozi kz on kz.ID = ss.IDKmenZbozi ",
        " INNER JOIN TabDokladyZbozi dz on dz.ID=pz.IDDoklad ",
        kOdvolavka,
        kJednotky,
        kKontrakt,
        " WHERE pz.ID=" + std::to_string(idPohyb),
    });
}

// Mixed (G) rows come out grouped, with IDPZ and IDPal 0 and IDObal set to their lowest ID. Each M
// row comes out on its own, with its line and row IDs in IDPZ and IDPal. filtrPalety relies on
// exactly these columns to select a pallet's content.
std::string SqlPalety(std::int64_t d, bool sIDObalu) {
    const std::string D = std::to_string(d);
    // A mixed pallet's rows on several delivery lines are one pallet: grouped by its kind and
    // label range, with the largest count among its rows.
    return radky({
        std::string("SELECT ") + (sIDObalu ? "IDObal=MIN(o.ID) ," : "") +
            "BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), " + kStitky +
            ", Mnozstvi=MAX(o.Mnozstvi), NazevObaluBuyer=MAX(kzobal.Nazev3), IDPZ=0, IDPal=0",
        "FROM hvw_ExtTabObalyPZ o",
        "LEFT JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi",
        kRadek,
        "WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) in ('G') AND pz.IDDoklad=" + D,
        "GROUP BY ISNULL(o.Lessar_715_13_LabelIndicator,''), ISNULL(o.StitekPrvni, ''), ISNULL(o.StitekPosledni,'')",
        "UNION ALL",
        std::string("SELECT ") + (sIDObalu ? "IDObal=o.ID ," : "") +
            "BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), " + kStitky +
            ", o.Mnozstvi, NazevObaluBuyer=kzobal.Nazev3 , IDPZ=pz.ID, IDPal=o.ID --, Sarze=vc.Nazev1",
        "FROM hvw_ExtTabObalyPZ o",
        "LEFT JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi",
        kRadek,
        "WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) in ('M' ) AND pz.IDDoklad=" + D,
        "",
    });
}

// Returns the rows under the pallet given by the current row of a SqlPalety result: non-pallet
// rows whose nearest earlier pallet row exists and matches filtrPalety. With typ7 the query adds
// IDObal and leaves Sarze NULL for a row without a batch; otherwise Sarze is empty for such a row.
std::string SqlObsahPalety(std::int64_t d, const host::HeQuery& paleta, bool typ7) {
    return radky({
        std::string("SELECT ") + (typ7 ? "IDObal=o.ID," : "") + "BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), " +
            kStitky + ", o.Mnozstvi, o.MnozstviVObalu, NazevObaluBuyer=kzobal.Nazev3, " +
            (typ7 ? "Sarze=vc.Nazev1" : "Sarze=ISNULL(vc.Nazev1,'')"),
        "       ,PaletaTyp=paleta.Lessar_715_13_LabelIndicator, PaletaStitekOd=paleta.StitekPrvni, "
        "PaletaStitekDo=paleta.StitekPosledni, IDPohyb=pz.ID ",
        ",mj=ISNULL(mje._EDIFV_MJ, N'PCE') ",
        "FROM hvw_ExtTabObalyPZ o",
        "INNER JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi",
        kJednotky,
        kRadek,
        kPaleta,
        "WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) not in ('M', 'G') and paleta.ID IS NOT NULL ",
        filtrPalety(d, paleta),
        "ORDER BY o.Poradi ASC",
    });
}

namespace {
// The filter of the rows under one pallet row of the pallet query: a mixed pallet gathers the
// rows under every mixed-pallet row of the note with its label range.
std::string filtrPalety(std::int64_t d, const host::HeQuery& paleta) {
    // A G row selects by note and label range rather than by row, because one mixed pallet's rows
    // sit on several lines. The range texts enter as literals built by plg::SqlNText, with NULL
    // read as empty on both sides. Labels 100..120, for example, match every G row of note d whose
    // StitekPrvni is 100 and StitekPosledni is 120.
    if (plg::NVL(paleta.HodnotaPodleJmena("BalikTyp"), "").toString() == "G")
        return "\t   AND  pz.IDDoklad=" + std::to_string(d) + " AND RTRIM(paleta.Lessar_715_13_LabelIndicator)='G' " +
               "AND ISNULL(paleta.StitekPrvni,'')=" +
               plg::SqlNText(plg::NVL(paleta.HodnotaPodleJmena("StitekPrvni"), "").toString()) +
               " AND ISNULL(paleta.StitekPosledni,'') = " +
               plg::SqlNText(plg::NVL(paleta.HodnotaPodleJmena("StitekPosledni"), "").toString()) + " ";
    // Any other pallet row is an M row: its contents are the rows on that one line (IDPZ) under
    // that one pallet row (IDPal), both read as whole numbers through Cele.
    return "    AND  pz.ID=" + std::to_string(Cele(paleta.HodnotaPodleJmena("IDPZ"))) +
           " AND paleta.ID=" + std::to_string(Cele(paleta.HodnotaPodleJmena("IDPal")));
}
}  // namespace

// Type 11/12 form of the loose packages plus the unpacked rest. Both branches have matching column
// lists for either value of typ12. typ12 adds OID (the row ID, or -1 for the rest row) and keeps
// only rows with MnozstviVObalu above 0, which leaves out the auxiliary rows. Type 11 instead
// carries the pallet columns (NULL in the rest row) and IDExtTabObalyPZ (0 in the rest row).
// Unlike SqlVolneBaliky there is no unit join, so no mj column.
std::string SqlVolneBaliky97(std::int64_t d, bool typ12) {
    const std::string D = std::to_string(d);
    return radky({
        std::string("SELECT ") + (typ12 ? "OID=o.ID, " : "") +
            "IDPohyb=pz.ID, BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), " + kStitky +
            ", o.Mnozstvi, o.MnozstviVObalu, NazevObaluBuyer=kzobal.Nazev3, Sarze=vc.Nazev1" +
            (typ12 ? "" : "\r,PaletaTyp=paleta.Lessar_715_13_LabelIndicator, PaletaStitekOd=paleta.StitekPrvni, "
                          "PaletaStitekDo=paleta.StitekPosledni, IDExtTabObalyPZ=o.ID"),
        "FROM hvw_ExtTabObalyPZ o",
        "INNER JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi",
        kKontrakt,
        kRadek,
        kPaleta97,
        std::string("WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) not in ('M', 'G') ") +
            (typ12 ? "AND o.MnozstviVObalu>0.0 " : "") + "and paleta.ID IS NULL and  pz.IDDoklad=" + D +
            (typ12 ? "" : "\r--ORDER BY o.Poradi ASC"),
        "UNION ALL ",
        std::string("SELECT ") + (typ12 ? "OID=-1, " : "") +
            "IDPohyb=pz.ID, BalikTyp='S', StitekPrvni=NULL, StitekPosledni=NULL, Mnozstvi=nezabaleno.Mnozstvi, "
            "MnozstviVObalu=1, NazevObaluBuyer='UNBOXED', Sarze=''" +
            (typ12 ? "" : "\r,PaletaTyp=NULL, PaletaStitekOd=NULL, PaletaStitekDo=NULL , IDExtTabObalyPZ=0"),
        "FROM  TabPohybyZbozi pz",
        "outer apply (",
        "select Mnozstvi=",
        "pz.Mnozstvi",
        "-",
        "ISNULL((",
        "SELECT SUM(o.Mnozstvi*o.MnozstviVObalu)",
        "FROM hvw_ExtTabObalyPZ o",
        "WHERE o.IDPohybyZbozi=pz.ID",
        "),0.0)",
        ") nezabaleno",
        kKontrakt,
        "WHERE  pz.IDDoklad=" + D + " AND nezabaleno.Mnozstvi>0.0 and pz.JeObal=0 ",
    });
}

// Groups the same way as SqlPalety. typ12 puts OID 0 on mixed-pallet rows and the row ID on M
// rows. Type 11 instead adds IDExtTabObalyPZ: the lowest row ID of a mixed pallet, or the M row's
// own ID.
std::string SqlPalety97(std::int64_t d, bool typ12) {
    const std::string D = std::to_string(d);
    // A mixed pallet's rows on several delivery lines are one pallet: grouped by its kind and
    // label range, with the largest count among its rows.
    return radky({
        std::string("SELECT ") + (typ12 ? "OID=0 ," : "") + "BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), " +
            kStitky + ", Mnozstvi=MAX(o.Mnozstvi), NazevObaluBuyer=MAX(kzobal.Nazev3), IDPZ=0, IDPal=0" +
            (typ12 ? "" : "\r, IDExtTabObalyPZ=MIN(o.ID)"),
        "FROM hvw_ExtTabObalyPZ o",
        "LEFT JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi",
        kRadek,
        "WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) in ('G') AND pz.IDDoklad=" + D,
        "GROUP BY ISNULL(o.Lessar_715_13_LabelIndicator,''), ISNULL(o.StitekPrvni, ''), ISNULL(o.StitekPosledni,'')",
        "UNION ALL",
        std::string("SELECT ") + (typ12 ? "OID=o.ID, " : "") + "BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), " +
            kStitky + ", o.Mnozstvi, NazevObaluBuyer=kzobal.Nazev3 , IDPZ=pz.ID, IDPal=o.ID --, Sarze=vc.Nazev1" +
            (typ12 ? "" : "\r, IDExtTabObalyPZ=o.ID"),
        "FROM hvw_ExtTabObalyPZ o",
        "LEFT JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi",
        kRadek,
        "WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) in ('M' ) AND pz.IDDoklad=" + D,
        "",
    });
}

// Returns the contents of one pallet for types 11 and 12. With typ12 the MnozstviVObalu filter
// drops the zero-quantity auxiliary rows from this result, leaving them to SqlPomocneObaly.
std::string SqlObsahPalety97(std::int64_t d, const host::HeQuery& paleta, bool typ12) {
    return radky({
        std::string("SELECT ") + (typ12 ? "oID=o.ID, " : "") + "BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), " +
            kStitky + ", o.Mnozstvi, o.MnozstviVObalu, NazevObaluBuyer=kzobal.Nazev3, Sarze=vc.Nazev1",
        std::string(",PaletaTyp=paleta.Lessar_715_13_LabelIndicator, PaletaStitekOd=paleta.StitekPrvni, "
                    "PaletaStitekDo=paleta.StitekPosledni, IDPohyb=pz.ID ") +
            (typ12 ? "" : "\r, IDExtTabObalyPZ=o.ID"),
        "FROM hvw_ExtTabObalyPZ o",
        "INNER JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi",
        kRadek,
        kPaleta97,
        std::string("WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) not in ('M', 'G') ") +
            (typ12 ? "AND o.MnozstviVObalu>0.0 " : "") + "and paleta.ID IS NOT NULL ",
        filtrPalety(d, paleta),
        "ORDER BY o.Poradi ASC",
    });
}

// With typ12 this is exactly the SqlRadekDodaciho row. Type 11 keeps Poradi as stored, defaults
// the unit to EA, and has neither ObvyklaZemePuvodu nor the stock and goods-card joins that column
// needs.
std::string SqlRadekDodaciho97(std::int64_t idPohyb, bool typ12) {
    return radky({
        typ12 ? " SELECT Poradi=ISNULL(pz.Poradi,0), pz.id, ppk.ExtCisloZbozi, CisloZbozi=pz.SkupZbo+pz.RegCis, "
                "pz.Mnozstvi, mj=ISNULL(mje._EDIFV_MJ, N''), PozadDatDod=ISNULL(pz.PozadDatDod, dz.Splatnost ), "
                "o.mistovykladky  "
              : " SELECT pz.Poradi, pz.id, ppk.ExtCisloZbozi, CisloZbozi=pz.SkupZbo+pz.RegCis, pz.Mnozstvi, "
                "mj=ISNULL(mje._EDIFV_MJ, N'EA'), PozadDatDod=ISNULL(pz.PozadDatDod, dz.Splatnost ), o.mistovykladky  ",
        typ12 ? " ,ExtCisloKontraktu=ISNULL( ParK.ExtCisloKontraktu, '' ), ObvyklaZemePuvodu=ISNULL(kz.ObvyklaZemePuvodu,'')  "
              : " ,ExtCisloKontraktu=ISNULL( ParK.ExtCisloKontraktu, '' )  ",
        std::string(" FROM TabPohybyZbozi pz ") +
            (typ12 ? "\r INNER JOIN TabStavSkladu ss on ss.ID = pz.IDZboSklad  \r INNER JOIN TabKmenZbozi kz on kz.ID = ss.IDKmenZbozi "
                   : ""),
        " INNER JOIN TabDokladyZbozi dz on dz.ID=pz.IDDoklad ",
        kOdvolavka,
        kJednotky,
        kKontrakt,
        " WHERE pz.ID=" + std::to_string(idPohyb),
    });
}

// Selects the rows that follow row x on its line, up to but not including the next M, G or S row,
// and have MnozstviVObalu 0. With x at Poradi 3 and the next package at 7, rows 4 to 6 qualify.
// When nothing follows, the ISNULL bound of 999999999 lets every later row qualify. Rows without a
// packaging card drop out through the inner join.
std::string SqlPomocneObaly(std::int64_t x) {
    // The name is the auxiliary row's own card (o2), not that of the row before it.
    return radky({
        "SELECT o2.Mnozstvi, NazevObaluBuyer = kzobal.Nazev3",
        "FROM hvw_ExtTabObalyPZ o",
        "OUTER APPLY (",
        "SELECT TOP 1 op.ID, op.Poradi, op.Lessar_715_13_LabelIndicator",
        "FROM hvw_ExtTabObalyPZ op",
        "WHERE op.IDPohybyZbozi=o.IDPohybyZbozi AND op.Poradi>o.Poradi AND op.Lessar_715_13_LabelIndicator IN (N'M', "
        "N'G', N'S')",
        "ORDER BY op.Poradi ASC",
        ") naslednaPaleta",
        "INNER JOIN hvw_ExtTabObalyPZ o2 on o2.IDPohybyZbozi=o.IDPohybyZbozi AND o2.Poradi>o.Poradi AND "
        "o2.Poradi<ISNULL(naslednaPaleta.Poradi,999999999) AND o2.MnozstviVObalu=0.0 ",
        "INNER JOIN TabKmenZbozi kzobal on kzobal.ID=o2.IDObalu",
        "WHERE o.ID=" + std::to_string(x),
    });
}

// Every CPS number comes from one counter, in the order the segments are written: loose packages
// first, then each pallet followed by its contents. Each callback gets the query positioned on its
// row and runs right after that row's CPS, so the segments it appends fall inside that group.
void BalikyAPalety97(TDESADVBeh& beh, bool typ12, bool rodic,
                     const std::function<void(const host::HeQuery& balik)>& baliky,
                     const std::function<void(const host::HeQuery& paleta)>& paleta) {
    host::Helios helios = beh.Zapisovac.Helios();
    const std::int64_t D = beh.Zapisovac.IDDoklad;
    edi::Radky& r = beh.Radky;
    edi::CPSCitac cps;
    for (host::HeQuery R = helios.OtevriSQL(SqlVolneBaliky97(D, typ12)); !R.JeKonec(); R.Dalsi()) {
        r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e("4"));
        baliky(R);
    }
    for (host::HeQuery T = helios.OtevriSQL(SqlPalety97(D, typ12)); !T.JeKonec(); T.Dalsi()) {
        // The pallet's own number is kept before its contents draw further numbers, so each
        // content row can name it as parent when rodic is set; otherwise the parent element stays
        // empty.
        const int skupina = cps.Dalsi();
        r.push_back(Segment("CPS").e(std::to_string(skupina)).e("").e("3"));
        paleta(T);
        // The content query is built from the current row of T, so it has to be opened before T
        // advances.
        for (host::HeQuery P = helios.OtevriSQL(SqlObsahPalety97(D, T, typ12)); !P.JeKonec(); P.Dalsi()) {
            r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e(rodic ? std::to_string(skupina) : "").e("1"));
            baliky(P);
        }
    }
}

// A NULL value counts as 0. std::nearbyint follows the current rounding mode, so under the default
// 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
std::string Zaokrouhli(const Variant& v) {
    return std::to_string(static_cast<std::int64_t>(std::nearbyint(plg::NVL(v, 0.0).toDouble())));
}

std::vector<std::int64_t> StitkyRadku(const Variant& prvni, const Variant& posledni) {
    // The label texts as numbers (empty or no number: 0); the rule of a row without labels is
    // the structure's.
    auto cislo = [](const Variant& v) {
        const std::string t = plg::NVL(v, "").toString();
        // An empty text becomes NULL; any other text goes through TextNaIntDef with "0" as its
        // default.
        return t.empty() ? Variant::null() : Variant(std::int64_t(plg::TextNaIntDef(t, "0")));
    };
    TBaleni b;
    b.NaplnStitky(cislo(prvni), cislo(posledni));
    return b.oStitky;
}

std::int64_t Cele(const Variant& v) { return v.toInt64(); }

// Reads only the first row of SqlRadekDodaciho. When the line has no row, the default
// RadekDodaciho with nalezen false comes back, and PolozkaD96A then writes nothing for it. Each
// column is read as text, with NULL as empty.
RadekDodaciho NactiRadekDodaciho(const TDESADVBeh& beh, std::int64_t idPohyb) {
    RadekDodaciho l;
    host::HeQuery q = beh.Zapisovac.Helios().OtevriSQL(SqlRadekDodaciho(idPohyb));
    if (q.JeKonec()) return l;
    auto t = [&](const char* s) { return plg::NVL(q.HodnotaPodleJmena(s), "").toString(); };
    l.nalezen = true;
    l.ExtCisloZbozi = t("ExtCisloZbozi");
    l.CisloZbozi = t("CisloZbozi");
    l.mj = t("mj");
    l.ObvyklaZemePuvodu = t("ObvyklaZemePuvodu");
    l.ExtCisloKontraktu = t("ExtCisloKontraktu");
    return l;
}

// Writes the segments after LIN in a fixed order. PIA is written only when pia is set, and its
// batch pair only when the batch is not empty. QTY gets its unit, and ALI is written, only when
// their texts are not empty. RFF+ON is always written, even with an empty contract number.
void PolozkaD96A(TDESADVBeh& beh, const RadekDodaciho& l, double mnozstvi, bool pia, const std::string& sarze) {
    if (!l.nalezen) return;
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    r.push_back(Segment("LIN").e("").e("").e(l.ExtCisloZbozi).c("IN"));
    if (pia) {
        Segment s("PIA");
        s.e("1").e(w.UpravTextEDI(l.CisloZbozi)).c("SA");
        if (!sarze.empty()) s.e(w.UpravTextEDI(sarze)).c("NB");
        r.push_back(s);
    }
    Segment qty("QTY");
    qty.e("12").c(plg::FloatNaTextTecka(mnozstvi));
    if (!l.mj.empty()) qty.c(l.mj);
    r.push_back(qty);
    if (!l.ObvyklaZemePuvodu.empty()) r.push_back(Segment("ALI").e(l.ObvyklaZemePuvodu).e("1"));
    r.push_back(Segment("RFF").e("ON").c(l.ExtCisloKontraktu));
}

// The interchange reference ParovaciZnak serves as the UNB reference, the UNH message reference
// and the BGM document number. Dates go out through YYYYMMDDHHNN with format 203: the run date,
// the note's DatumRealizace, and DatumDodani only when it is not empty.
void HlavickaD96A_A01051(TDESADVBeh& beh, const char* syntax, TEncoding kodovani) {
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    r.push_back(edi::UNB({syntax, "3", beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt, ref,
                          false}));
    w.Encoding = kodovani;
    r.push_back(edi::UNH(ref, "DESADV", "D", "96A", "UN", "A01051"));
    r.push_back(Segment("BGM").e("351").e(ref));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDDHHNN(beh.DatumAkt)).c("203"));
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumRealizace").toDateTime())).c("203"));
    const Variant dodani = beh.Sloupec("DatumDodani");
    if (!plg::JePrazdny(dodani)) r.push_back(Segment("DTM").e("132").c(edi::YYYYMMDDHHNN(dodani.toDateTime())).c("203"));
    r.push_back(Segment("MEA").e("AAX").e("AAD").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    // RFF+MA needs both the switch and a non-empty _MURN value.
    if (beh.ExistujeMURN && !beh.Hodnota("_MURN").empty()) r.push_back(Segment("RFF").e("MA").c(beh.Hodnota("_MURN")));
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    // NAD+CN takes ExtCisloOrg, while NAD+CZ, NAD+SE and RFF+ADE all take the own
    // ExtCisloVlastOrg, read once above.
    r.push_back(Segment("NAD").e("CN").e(beh.Hodnota("ExtCisloOrg")).c("").c("92"));
    r.push_back(Segment("LOC").e("11").e(beh.Hodnota("ExtMistoUrceni")));
    r.push_back(Segment("NAD").e("CZ").e(vlastni).c("").c("92"));
    r.push_back(Segment("NAD").e("SE").e(vlastni).c("").c("92"));
    r.push_back(Segment("RFF").e("ADE").c(vlastni));
    // EQD is written only when PopisDodavky is not empty, and its value is then read again through
    // HodnotaPoleEDI rather than taken from Hodnota.
    if (!beh.Hodnota("PopisDodavky").empty())
        r.push_back(Segment("EQD").e("TE").e(w.HodnotaPoleEDI(beh.DotazDokladu, "PopisDodavky")));
}

}  // namespace lessar
