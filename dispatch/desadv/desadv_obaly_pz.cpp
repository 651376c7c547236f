#include "dispatch/desadv/desadv_obaly_pz.h"

#include <initializer_list>

#include "dispatch/structure/struktura_polozek.h"
#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"

namespace lessar {

using edi::Segment;
using platform::Variant;

namespace {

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

const std::string kJednotky = radky({" LEFT JOIN TabMJ mj on mj.kod=pz.Mj ", " LEFT JOIN TabMJ_EXT mje on mje.id=mj.ID "});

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

const std::string kOdvolavka = radky({
    " INNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) ",
    "\t\t\t\t\t\t\tAND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 "
    "ELSE 0 END OR  o.ID=pz.DokladPrikazu)",
});

const std::string kPaleta = radky({
    "OUTER APPLY (",
    "\tSELECT TOP 1 *",
    "\tFROM hvw_ExtTabObalyPZ op ",
    "\tWHERE op.IDPohybyZbozi=o.IDPohybyZbozi AND op.Poradi<o.Poradi AND RTRIM( op.Lessar_715_13_LabelIndicator ) in "
    "('M', 'G')",
    "\tORDER BY op.Poradi DESC",
    ") as paleta",
});

const std::string kRadek = radky({"LEFT JOIN TabVyrCS vc on vc.ID=o.IDVyrCS", "left join TabKmenZbozi kzobal on kzobal.ID=o.IDObalu"});

const char* const kStitky =
    "StitekPrvni=ISNULL(o.StitekPrvni, ''), StitekPosledni=ISNULL(o.StitekPosledni,'')";

}  // namespace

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

std::string SqlObsahPalety(std::int64_t d, const host::HeQuery& paleta, bool typ7) {
    const std::string typ = plg::NVL(paleta.HodnotaPodleJmena("BalikTyp"), "").toString();
    std::string filtr;
    if (typ == "G")
        filtr = "\t   AND  pz.IDDoklad=" + std::to_string(d) + " AND RTRIM(paleta.Lessar_715_13_LabelIndicator)='G' " +
                "AND ISNULL(paleta.StitekPrvni,'')=" +
                plg::SqlNText(plg::NVL(paleta.HodnotaPodleJmena("StitekPrvni"), "").toString()) +
                " AND ISNULL(paleta.StitekPosledni,'') = " +
                plg::SqlNText(plg::NVL(paleta.HodnotaPodleJmena("StitekPosledni"), "").toString()) + " ";
    else
        filtr = "    AND  pz.ID=" + std::to_string(Cele(paleta.HodnotaPodleJmena("IDPZ"))) +
                " AND paleta.ID=" + std::to_string(Cele(paleta.HodnotaPodleJmena("IDPal")));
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
        filtr,
        "ORDER BY o.Poradi ASC",
    });
}

std::vector<std::int64_t> StitkyRadku(const Variant& prvni, const Variant& posledni) {
    // The label texts as numbers (empty or no number: 0); the rule of a row without labels is
    // the structure's.
    auto cislo = [](const Variant& v) {
        const std::string t = plg::NVL(v, "").toString();
        return t.empty() ? Variant::null() : Variant(std::int64_t(plg::TextNaIntDef(t, "0")));
    };
    TBaleni b;
    b.NaplnStitky(cislo(prvni), cislo(posledni));
    return b.oStitky;
}

std::int64_t Cele(const Variant& v) { return v.toInt64(); }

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
    if (beh.ExistujeMURN && !beh.Hodnota("_MURN").empty()) r.push_back(Segment("RFF").e("MA").c(beh.Hodnota("_MURN")));
    const std::string vlastni = beh.Hodnota("ExtCisloVlastOrg");
    r.push_back(Segment("NAD").e("CN").e(beh.Hodnota("ExtCisloOrg")).c("").c("92"));
    r.push_back(Segment("LOC").e("11").e(beh.Hodnota("ExtMistoUrceni")));
    r.push_back(Segment("NAD").e("CZ").e(vlastni).c("").c("92"));
    r.push_back(Segment("NAD").e("SE").e(vlastni).c("").c("92"));
    r.push_back(Segment("RFF").e("ADE").c(vlastni));
    if (!beh.Hodnota("PopisDodavky").empty())
        r.push_back(Segment("EQD").e("TE").e(w.HodnotaPoleEDI(beh.DotazDokladu, "PopisDodavky")));
}

}  // namespace lessar
