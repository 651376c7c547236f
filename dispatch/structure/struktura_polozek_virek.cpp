#include "dispatch/structure/struktura_polozek_virek.h"

#include <cmath>

#include "framework/core/general/general.h"
#include "framework/core/sql_helpers.h"

namespace lessar {

using platform::Variant;

namespace {

// The packaging card of units whose card IDs of 1775 stand four to a layer, others eight.
constexpr std::int32_t kKartaCtyriNaVrstvu = 1775;

// Pieces of the batch used more than once.
const std::string kTextStitku =
    "CASE WHEN ISNUMERIC(e.LabelNumber+'e0')=1 THEN e.LabelNumber ELSE SUBSTRING(e.LabelNumber,2,LEN(e.LabelNumber)) END";
const std::string kDokladStitku =
    "(SELECT TOP 1 dz0.ID FROM TabDokladyZbozi dz0 WHERE dz0.ParovaciZnak=e.IDPicking ORDER BY dz0.DatPorizeni_X DESC)";
const std::string kKartaPalety =
    "CASE WHEN ISNULL(e.PalletTypeDPID,'')<>'' THEN CONVERT(INT,RIGHT(e.PalletTypeDPID,6)) "
    "ELSE (SELECT MAX(k.ID) FROM TabKmenZbozi k WHERE k.Nazev3=e.PackageType) END";

}  // namespace

TStrukturaPolozekVirek::TStrukturaPolozekVirek(const host::Helios& aHelios, std::int32_t aIDDoklad,
                                               std::uint8_t aTypExport)
    : TStrukturaPolozek(aHelios, aIDDoklad, aTypExport) {}

TStrukturaPolozekVirek::~TStrukturaPolozekVirek() = default;

std::unique_ptr<TStrukturaPolozekVirek> TStrukturaPolozekVirek::Create(const host::Helios& aHelios,
                                                                       std::int32_t aIDDoklad,
                                                                       std::uint8_t aTypExport) {
    std::unique_ptr<TStrukturaPolozekVirek> s(new TStrukturaPolozekVirek(aHelios, aIDDoklad, aTypExport));
    s->Nacti();
    return s;
}

std::string TStrukturaPolozekVirek::SqlBaleniVirek(std::int32_t aIDDoklad) {
    return plg::SpojCR({
        "DECLARE @IDDoklad INT = " + std::to_string(aIDDoklad),
        "DECLARE @POOmbre int = ISNULL((",
        "SELECT coe._EDIPomocneBalOmbrevar",
        "FROM TabDokladyZbozi dz ",
        "LEFT join TabCisOrg co on co.CisloOrg = dz.CisloOrg",
        "LEFT join TabCisOrg_ext coe on coe.ID = co.ID ",
        "WHERE dz.ID = @IDDoklad),0)",
        "IF OBJECT_ID('tempdb..#Input') IS NOT NULL DROP TABLE #Input",
        "IF OBJECT_ID('tempdb..#GroupBox') IS NOT NULL DROP TABLE #GroupBox",
        "CREATE Table #Input(ID INT)",
        "CREATE TABLE #GroupBox(ID1 INT, ID2 INT,LabelFirst bigint, LabelLast bigint, IDPalety INT)",
        // The labels of the note's picking.
        "INSERT INTO #Input(ID)",
        "SELECT e.ID FROM Ombre_Vydej_Etikety e",
        "WHERE e.IDPicking=(SELECT dz.ParovaciZnak FROM TabDokladyZbozi dz WHERE dz.ID=@IDDoklad)",
        // Consecutive labels of equal attributes form one group, taken in text order.
        "DECLARE @ID INT, @Label bigint, @ID1 INT",
        "WHILE EXISTS(SELECT * FROM #Input)",
        "BEGIN",
        // A label row the warehouse system deleted meanwhile is found no more: the loop ends
        // when no row is found, rather than taking the last one again.
        "  SET @ID=NULL",
        "  SELECT TOP 1 @ID=e.ID, @Label=CONVERT(bigint, " + kTextStitku + ")",
        "  FROM #Input i INNER JOIN Ombre_Vydej_Etikety e ON e.ID=i.ID",
        "  ORDER BY " + kTextStitku + " ASC, e.ID ASC",
        "  IF @ID IS NULL BREAK",
        "  SET @ID1=NULL",
        "  SELECT TOP 1 @ID1=g.ID1",
        "  FROM #GroupBox g",
        "  INNER JOIN Ombre_Vydej_Etikety f ON f.ID=g.ID1",
        "  INNER JOIN Ombre_Vydej_Etikety e ON e.ID=@ID",
        "  WHERE g.LabelLast+1=@Label AND f.PalletID=e.PalletID AND f.DistributionPackID=e.DistributionPackID",
        "    AND f.Lot=e.Lot AND f.DistributionPackQuantity=e.DistributionPackQuantity AND f.QuantityInDP=e.QuantityInDP",
        "    AND f.LabelType=e.LabelType AND f.IDPicking=e.IDPicking",
        "  IF @ID1 IS NULL",
        "    INSERT INTO #GroupBox(ID1, ID2, LabelFirst, LabelLast) VALUES(@ID, @ID, @Label, @Label)",
        "  ELSE",
        "    UPDATE #GroupBox SET ID2=@ID, LabelLast=@Label WHERE ID1=@ID1",
        "  DELETE FROM #Input WHERE ID=@ID",
        "END",
        // The pallet of each group of single units.
        "UPDATE g SET IDPalety=(SELECT MAX(p.ID) FROM Ombre_Vydej_Etikety p",
        "  WHERE p.PalletID=f.PalletID AND p.IDPicking=f.IDPicking AND p.LabelType IN ('MASTER','MIXED'))",
        "FROM #GroupBox g INNER JOIN Ombre_Vydej_Etikety f ON f.ID=g.ID1",
        "WHERE f.LabelType='SINGLE'",
        // Units.
        "SELECT BalikTyp=N'S', StitekPrvni=g.LabelFirst, StitekPosledni=g.LabelLast",
        "  ,Mnozstvi=e.QuantityInDP*(g.LabelLast-g.LabelFirst+1), NazevObaluBuyer=e.PackageType, Sarze=e.Lot",
        "  ,SarzeDatPorizeni=ISNULL(sar.DatPorizeni,0), SarzeDatExpirace=ISNULL(sar.DatExpirace,0)",
        "  ,MnozstviVObalu=e.DistributionPackQuantity, IDDoklad=pz.IDDoklad, ID=pz.ID, IDObalu=g.ID1",
        "  ,_PackagingCode=ISNULL(kzE._PackagingCode,'AAC'), IDPalety=g.IDPalety, Hmotnost=kz.Hmotnost",
        "  ,Vyska=kz.Vyska, Sirka=kz.Sirka, Hloubka=kz.Hloubka",
        "  ,_Lessar_PropertyCode_715015=ISNULL(kzE._Lessar_PropertyCode_715015,'')",
        "  ,_Lessar_PackagingCode_715014=ISNULL(kzE._Lessar_PackagingCode_715014,'')",
        "  ,IDKZObal=kz.ID, IDHlavniObal=0",
        "FROM #GroupBox g",
        "INNER JOIN Ombre_Vydej_Etikety e ON e.ID=g.ID1",
        "INNER JOIN TabPohybyZbozi pz ON pz.IDDoklad=" + kDokladStitku,
        "INNER JOIN TabStavSkladu ss ON ss.ID=pz.IDZboSklad AND ss.IDKmenZbozi=CONVERT(INT,LEFT(e.DistributionPackID,7))",
        "CROSS APPLY (SELECT TOP 1 vcs.DatPorizeni, vcs.DatExpirace FROM TabVyrCP vcp",
        "  INNER JOIN TabVyrCS vcs ON vcs.ID=vcp.IDVyrCis",
        "  WHERE vcp.IDPolozkaDokladu=pz.ID AND vcs.Nazev1=e.Lot) sar",
        "LEFT JOIN TabKmenZbozi kz ON kz.ID=CONVERT(INT,RIGHT(e.DistributionPackID,6))",
        "LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID",
        "WHERE @POOmbre<>3 AND e.LabelType IN ('SINGLE','VL')",
        "UNION ALL",
        // Pallets.
        "SELECT BalikTyp=CASE WHEN e.LabelType='MASTER' THEN N'M' ELSE N'G' END, StitekPrvni=g.LabelFirst, StitekPosledni=g.LabelLast",
        "  ,Mnozstvi=1, NazevObaluBuyer=e.CustomerPalletType, Sarze=e.Lot",
        "  ,SarzeDatPorizeni=CONVERT(datetime,0), SarzeDatExpirace=CONVERT(datetime,0)",
        "  ,MnozstviVObalu=0, IDDoklad=" + kDokladStitku + ", ID=0, IDObalu=g.ID1",
        "  ,_PackagingCode=ISNULL(kzE._PackagingCode,'AAC'), IDPalety=NULL, Hmotnost=kz.Hmotnost",
        "  ,Vyska=kz.Vyska, Sirka=kz.Sirka, Hloubka=kz.Hloubka",
        "  ,_Lessar_PropertyCode_715015=ISNULL(kzE._Lessar_PropertyCode_715015,'')",
        "  ,_Lessar_PackagingCode_715014=ISNULL(kzE._Lessar_PackagingCode_715014,'')",
        "  ,IDKZObal=kz.ID, IDHlavniObal=0",
        "FROM #GroupBox g",
        "INNER JOIN Ombre_Vydej_Etikety e ON e.ID=g.ID1",
        "LEFT JOIN TabKmenZbozi kz ON kz.ID=" + kKartaPalety,
        "LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID",
        "WHERE @POOmbre<>3 AND e.LabelType IN ('MASTER','MIXED')",
        "UNION ALL",
        // The picking's type-3 lines on each pallet.
        "SELECT BalikTyp=N'', StitekPrvni=0, StitekPosledni=0",
        "  ,Mnozstvi=p.Quantity, NazevObaluBuyer=kz.Nazev3, Sarze=N''",
        "  ,SarzeDatPorizeni=CONVERT(datetime,0), SarzeDatExpirace=CONVERT(datetime,0)",
        "  ,MnozstviVObalu=0, IDDoklad=" + kDokladStitku + ", ID=0, IDObalu=-p.ID",
        "  ,_PackagingCode=ISNULL(kzE._PackagingCode,'AAC'), IDPalety=g.ID1, Hmotnost=kz.Hmotnost",
        "  ,Vyska=kz.Vyska, Sirka=kz.Sirka, Hloubka=kz.Hloubka",
        "  ,_Lessar_PropertyCode_715015=ISNULL(kzE._Lessar_PropertyCode_715015,'')",
        "  ,_Lessar_PackagingCode_715014=ISNULL(kzE._Lessar_PackagingCode_715014,'')",
        "  ,IDKZObal=kz.ID, IDHlavniObal=g.ID1",
        "FROM #GroupBox g",
        "INNER JOIN Ombre_Vydej_Etikety e ON e.ID=g.ID1",
        "INNER JOIN ombre_vydej_pol p ON p.IDPicking=e.IDPicking AND p.PalletName=e.PalletID AND p.ArticleType=3",
        "LEFT JOIN TabKmenZbozi kz ON kz.ID=p.ArticleID",
        "LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID",
        "WHERE @POOmbre=0 AND e.LabelType IN ('MASTER','MIXED')",
        "UNION ALL",
        // The auxiliary card that goes with each pallet's card.
        "SELECT BalikTyp=N'', StitekPrvni=0, StitekPosledni=0",
        "  ,Mnozstvi=1, NazevObaluBuyer=kz.Nazev3, Sarze=N''",
        "  ,SarzeDatPorizeni=CONVERT(datetime,0), SarzeDatExpirace=CONVERT(datetime,0)",
        "  ,MnozstviVObalu=0, IDDoklad=" + kDokladStitku + ", ID=0",
        "  ,IDObalu=-CONVERT(INT,CONVERT(NVARCHAR(11),kzPal.ID)+CONVERT(NVARCHAR(11),kz.ID))",
        "  ,_PackagingCode=ISNULL(kzE._PackagingCode,'AAC'), IDPalety=g.ID1, Hmotnost=kz.Hmotnost",
        "  ,Vyska=kz.Vyska, Sirka=kz.Sirka, Hloubka=kz.Hloubka",
        "  ,_Lessar_PropertyCode_715015=ISNULL(kzE._Lessar_PropertyCode_715015,'')",
        "  ,_Lessar_PackagingCode_715014=ISNULL(kzE._Lessar_PackagingCode_715014,'')",
        "  ,IDKZObal=kz.ID, IDHlavniObal=g.ID1",
        "FROM #GroupBox g",
        "INNER JOIN Ombre_Vydej_Etikety e ON e.ID=g.ID1",
        "INNER JOIN TabKmenZbozi kzPal ON kzPal.ID=" + kKartaPalety,
        "INNER JOIN TabKmenZbozi_EXT kzPalE ON kzPalE.ID=kzPal.ID",
        "INNER JOIN TabKmenZbozi kz ON kz.ID=kzPalE._EdiPomObal",
        "LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID",
        "WHERE @POOmbre IN (0,1) AND e.LabelType IN ('MASTER','MIXED')",
        "  AND EXISTS(SELECT * FROM TabDokladyZbozi dz",
        "    INNER JOIN TabCisOrg co ON co.CisloOrg=dz.CisloOrg",
        "    INNER JOIN TabCisOrg_EXT coe ON coe.ID=co.ID",
        "    WHERE dz.ID=@IDDoklad AND coe._NactiPomObalyDoASN=1)",
        "UNION ALL",
        // The warehouse system's packaging rows.
        "SELECT BalikTyp=N'', StitekPrvni=0, StitekPosledni=0",
        "  ,Mnozstvi=COUNT(*), NazevObaluBuyer=MAX(o.CustomerDistributionPackID), Sarze=N''",
        "  ,SarzeDatPorizeni=CONVERT(datetime,0), SarzeDatExpirace=CONVERT(datetime,0)",
        "  ,MnozstviVObalu=0",
        "  ,IDDoklad=(SELECT TOP 1 dz0.ID FROM TabDokladyZbozi dz0 WHERE dz0.ParovaciZnak=o.IDPicking ORDER BY dz0.DatPorizeni_X DESC)",
        "  ,ID=0, IDObalu=-CONVERT(INT,CONVERT(NVARCHAR(11),kz.ID)+CONVERT(NVARCHAR(11),MAX(o.ID)))",
        "  ,_PackagingCode=ISNULL(MAX(kzE._PackagingCode),'AAC')",
        "  ,IDPalety=(SELECT MAX(p.ID) FROM Ombre_Vydej_Etikety p",
        "    WHERE p.IDPicking=o.IDPicking AND p.PalletID=o.PalletID AND p.LabelType IN ('MASTER','MIXED'))",
        "  ,Hmotnost=ISNULL(MAX(o.WeightNetto),MAX(kz.Hmotnost))",
        "  ,Vyska=MAX(kz.Vyska), Sirka=MAX(kz.Sirka), Hloubka=MAX(kz.Hloubka)",
        "  ,_Lessar_PropertyCode_715015=ISNULL(MAX(kzE._Lessar_PropertyCode_715015),'')",
        "  ,_Lessar_PackagingCode_715014=ISNULL(MAX(kzE._Lessar_PackagingCode_715014),'')",
        "  ,IDKZObal=kz.ID",
        "  ,IDHlavniObal=(SELECT MAX(h.ID) FROM Ombre_Vydej_Etikety h",
        "    WHERE h.IDPicking=o.IDPicking AND h.LabelNumber=o.LabelNumber AND h.PalletID=o.PalletID)",
        "FROM Ombre_Vydej_Obaly o",
        "LEFT JOIN TabKmenZbozi kz ON kz.ID=o.ArticleID",
        "LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID",
        "WHERE @POOmbre=2 AND o.IDPicking=(SELECT dz.ParovaciZnak FROM TabDokladyZbozi dz WHERE dz.ID=@IDDoklad)",
        "GROUP BY o.IDPicking, kz.ID, o.PalletID, o.LabelNumber",
    });
}

std::string TStrukturaPolozekVirek::SqlSlouceni(std::int32_t aIDDoklad) {
    return plg::SpojCR({
        "SELECT slouceni=ISNULL(coe._SlouceniBaleni,0) ",
        "FROM TabDokladyZbozi dz ",
        "INNER JOIN TabCisOrg co on co.CisloOrg=dz.CisloOrg ",
        "INNER JOIN TabCisOrg_EXT coe on coe.ID=co.ID ",
        "WHERE dz.ID=" + std::to_string(aIDDoklad),
        "  AND ISNULL(coe._SlouceniBaleni,0)=1 ",
    });
}

TBaleniList TStrukturaPolozekVirek::NactiBaleni() {
    FBaleniOld.clear();
    TBaleniList list;
    {
        host::HeQuery q = Helios.OtevriSQL(SqlBaleniVirek(FIDDoklad));
        while (!q.JeKonec()) {
            TBaleni b;
            b.IDPolozky = plg::SloupecNVL(q, "ID", std::int32_t(0)).toInt();
            b.IDDoklad = plg::SloupecNVL(q, "IDDoklad", std::int32_t(0)).toInt();
            b.IDObalu = plg::SloupecNVL(q, "IDObalu", std::int32_t(0)).toInt();
            b.IDNadrizene = plg::SloupecNVL(q, "IDHlavniObal", std::int32_t(0)).toInt();
            b.IDKZObal = plg::SloupecNVL(q, "IDKZObal", std::int32_t(0)).toInt();
            b.BalikTyp = plg::SloupecNVL(q, "BalikTyp", "").toString();
            const Variant prvni = q.HodnotaPodleJmena("StitekPrvni");
            const Variant posledni = q.HodnotaPodleJmena("StitekPosledni");
            b.StitekPrvni = plg::NVL(prvni, std::int32_t(0)).toInt64();
            b.StitekPosledni = plg::NVL(posledni, std::int32_t(0)).toInt64();
            b.Mnozstvi = plg::SloupecNVL(q, "Mnozstvi", std::int32_t(0)).toInt();
            b.MnozstviVObalu = plg::SloupecNVL(q, "MnozstviVObalu", std::int32_t(0)).toDouble();
            b.NazevObaluBuyer = plg::SloupecNVL(q, "NazevObaluBuyer", "").toString();
            b.Sarze = plg::SloupecNVL(q, "Sarze", "").toString();
            b.SarzeDatPorizeni = q.HodnotaPodleJmena("SarzeDatPorizeni").toDateTime();
            // The batch's expiry is selected with its date of making and belongs to the row.
            b.SarzeDatExpirace = q.HodnotaPodleJmena("SarzeDatExpirace").toDateTime();
            b.PackagingCode = plg::SloupecNVL(q, "_PackagingCode", "").toString();
            const Variant paleta = q.HodnotaPodleJmena("IDPalety");
            b.IDPalety = paleta.isNullOrEmpty() ? Variant::null() : Variant(paleta.toInt());
            b.hmotnost = plg::SloupecNVL(q, "Hmotnost", std::int32_t(0)).toDouble();
            b.RHloubka = plg::SloupecNVL(q, "Hloubka", std::int32_t(0)).toInt();
            b.RSirka = plg::SloupecNVL(q, "Sirka", std::int32_t(0)).toInt();
            b.RVyska = plg::SloupecNVL(q, "Vyska", std::int32_t(0)).toInt();
            b.Lessar_PropertyCode_715015 = q.HodnotaPodleJmena("_Lessar_PropertyCode_715015").toString();
            b.Lessar_PackagingCode_715014 = q.HodnotaPodleJmena("_Lessar_PackagingCode_715014").toString();
            b.NaplnStitky(prvni, posledni);
            list.push_back(std::make_unique<TBaleni>(b));
            FBaleniOld.push_back(std::make_unique<TBaleni>(std::move(b)));
            q.Dalsi();
        }
    }

    for (TBaleniList* l : {&FBaleniOld, &list}) {
        PriradPolozkyPaletam(*l);
        DoplnIDPolozky(*l);
    }
    if (FTypExport == 10 || FTypExport == 29) {
        SpoctiVyskyPalet(FBaleniOld);
        SpoctiVyskyPalet(list);
    }
    if (!Helios.OtevriSQL(SqlSlouceni(FIDDoklad)).JeKonec()) SloucitBaleni(list);
    return list;
}

void TStrukturaPolozekVirek::PriradPolozkyPaletam(TBaleniList& aList) const {
    // Only the pallets' items change below: what lies on each pallet stays as indexed.
    PackageIndex index;
    index.For(aList);
    for (auto& p : aList) {
        if (p->BalikTyp != "M") continue;
        p->IDPolozky = 0;
        for (const TBaleni* s : index.OnPallet(p->IDObalu))
            if (s->BalikTyp == "S" && JeIDPalety(s->IDPalety, p->IDObalu)) {
                p->IDPolozky = s->IDPolozky;
                break;
            }
    }
}

void TStrukturaPolozekVirek::DoplnIDPolozky(TBaleniList& aList) const {
    for (auto& r : aList) {
        if (!r->BalikTyp.empty()) continue;
        const std::int32_t nadrizene = plg::NVL(r->IDNadrizene, std::int32_t(0)).toInt();
        if (nadrizene > 0) r->IDPolozky = Balik(nadrizene, &aList).IDPolozky;
        const std::int32_t paleta = plg::NVL(r->IDPalety, std::int32_t(0)).toInt();
        if (r->IDPolozky == 0 && paleta > 0) r->IDPolozky = Balik(paleta, &aList).IDPolozky;
    }
}

void TStrukturaPolozekVirek::SpoctiVyskyPalet(TBaleniList& aList) {
    // Only the pallets' heights change below: what lies on each pallet stays as indexed.
    PackageIndex index;
    index.For(aList);
    for (auto& p : aList) {
        if (!p->JePaleta()) continue;
        std::int64_t vyska = p->RVyska;
        std::int64_t pocet1 = 0, pocet2 = 0;
        std::int64_t vyska1 = 0, vyska2 = 0;
        for (const TBaleni* r : index.OnPallet(p->IDObalu)) {
            if (!JeIDPalety(r->IDPalety, p->IDObalu)) continue;
            if (r->BalikTyp.empty()) {
                vyska += r->RVyska;
            } else if (r->BalikTyp == "S") {
                if (r->IDKZObal == kKartaCtyriNaVrstvu) {
                    pocet1 += r->Mnozstvi;
                    vyska1 = r->RVyska;
                } else {
                    pocet2 += r->Mnozstvi;
                    vyska2 = r->RVyska;
                }
            }
        }
        // Whole layers: integer division rounded up.
        if (pocet1 > 0 && vyska1 > 0) vyska += (pocet1 + 3) / 4 * vyska1;
        if (pocet2 > 0 && vyska2 > 0) vyska += (pocet2 + 7) / 8 * vyska2;
        p->RVyska = static_cast<std::int32_t>(vyska);
    }
}

void TStrukturaPolozekVirek::SloucitBaleni(TBaleniList& aList) const {
    if (aList.size() <= 1) return;
    auto podil = [&](const TBaleni& b) {
        return static_cast<double>(PocetBaleniUvnitr(b, &aList)) / (b.Mnozstvi == 0 ? 1 : b.Mnozstvi);
    };
    // The row that stands for both keeps its own first label (and range), so that writers that
    // name a package or pallet by its first label still name a real one; its labels are those of
    // both. Clearing the range would send label 0 to the partner.
    auto pripoj = [](TBaleni& s, const TBaleni& r) {
        s.Mnozstvi += r.Mnozstvi;
        s.Slouceno = true;
        s.oStitky.insert(s.oStitky.end(), r.oStitky.begin(), r.oStitky.end());
    };

    // Equal pallets.
    for (std::size_t r = aList.size() - 1; r >= 1 && r < aList.size(); --r) {
        TBaleni& br = *aList[r];
        for (std::size_t s = 0; s < r; ++s) {
            TBaleni& bs = *aList[s];
            if (br.IDPolozky != bs.IDPolozky || br.IDDoklad != bs.IDDoklad ||
                br.NazevObaluBuyer != bs.NazevObaluBuyer || br.BalikTyp != "M" || bs.BalikTyp != br.BalikTyp ||
                podil(br) != podil(bs))
                continue;
            pripoj(bs, br);
            // What lay on the merged pallet, or belonged to it, now lies on and belongs to the
            // one that stands for both: no row may point at a row that is gone.
            for (auto& x : aList) {
                if (x.get() == &br) continue;
                if (JeIDPalety(x->IDPalety, br.IDObalu)) x->IDPalety = bs.IDObalu;
                if (JeIDPalety(x->IDNadrizene, br.IDObalu)) x->IDNadrizene = bs.IDObalu;
            }
            aList.erase(aList.begin() + static_cast<std::ptrdiff_t>(r));
            break;
        }
    }

    // Equal packages (units, or rows of auxiliary packaging, each only with its own kind): units
    // of one lot, so that an item split by batch keeps its own packages and labels, and
    // auxiliary packaging of one card, so that no card's weight is lost.
    for (std::size_t r = aList.size() - 1; r >= 1 && r < aList.size(); --r) {
        TBaleni& br = *aList[r];
        if (br.BalikTyp != "S" && !br.BalikTyp.empty()) continue;
        for (std::size_t s = 0; s < r; ++s) {
            TBaleni& bs = *aList[s];
            const bool stejnaPaleta = br.IDPalety.isNullOrEmpty()
                                          ? bs.IDPalety.isNullOrEmpty()
                                          : JeIDPalety(bs.IDPalety, br.IDPalety.toInt());
            if (br.IDPolozky != bs.IDPolozky || br.IDDoklad != bs.IDDoklad || !stejnaPaleta ||
                br.NazevObaluBuyer != bs.NazevObaluBuyer || br.MnozstviVObalu != bs.MnozstviVObalu ||
                bs.BalikTyp != br.BalikTyp || br.Sarze != bs.Sarze ||
                (br.BalikTyp.empty() && br.IDKZObal != bs.IDKZObal))
                continue;
            pripoj(bs, br);
            // What belonged to the merged package now belongs to the one that stands for both.
            for (auto& x : aList)
                if (x.get() != &br && JeIDPalety(x->IDNadrizene, br.IDObalu)) x->IDNadrizene = bs.IDObalu;
            aList.erase(aList.begin() + static_cast<std::ptrdiff_t>(r));
            break;
        }
    }
}

void TStrukturaPolozekVirek::StitkyObalu(const TBaleni& aBaleni, std::vector<std::int64_t>& ListKnaplneni,
                                         std::int64_t aStitek) const {
    if (aBaleni.BalikTyp == "S") {
        PridejStitkyBaleni(aBaleni, ListKnaplneni);
        return;
    }
    if (!aBaleni.JePaleta()) return;
    const PackageIndex& index = FIndexBaleniOld.For(FBaleniOld);
    const TBaleni* puvodni = index.FirstWithLabel(aStitek);
    if (!puvodni || puvodni->IDObalu == 0) return;
    for (const TBaleni* b : index.OnPallet(puvodni->IDObalu))
        if (b->BalikTyp == "S" && JeIDPalety(b->IDPalety, puvodni->IDObalu)) PridejStitkyBaleni(*b, ListKnaplneni);
}

}  // namespace lessar
