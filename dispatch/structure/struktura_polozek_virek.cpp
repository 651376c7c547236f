#include "dispatch/structure/struktura_polozek_virek.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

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
    // The new rows may be built where the old ones were: no index of the old ones may survive.
    FBaleniOld.clear();
    FIndexBaleniOld.Forget();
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
    // Only items change below: every row keeps the identity it is indexed by.
    PackageIndex index;
    index.For(aList);
    auto balik = [&](std::int32_t id) -> const TBaleni& {
        if (const TBaleni* b = index.First(id)) return *b;
        return Balik(id, &aList);  // fails as the look-up fails
    };
    for (auto& r : aList) {
        if (!r->BalikTyp.empty()) continue;
        const std::int32_t nadrizene = plg::NVL(r->IDNadrizene, std::int32_t(0)).toInt();
        if (nadrizene > 0) r->IDPolozky = balik(nadrizene).IDPolozky;
        const std::int32_t paleta = plg::NVL(r->IDPalety, std::int32_t(0)).toInt();
        if (r->IDPolozky == 0 && paleta > 0) r->IDPolozky = balik(paleta).IDPolozky;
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

namespace {

// What two rows must share to be merged, as one value: equal keys, equal rows for the merge.
struct KlicSlouceni {
    std::int32_t IDPolozky = 0;
    std::int32_t IDDoklad = 0;
    std::string BalikTyp;
    std::string NazevObaluBuyer;
    std::string Sarze;
    std::int32_t IDKZObal = 0;
    double MnozstviVObalu = 0.0;  // of a package; of a pallet its packages per pallet
    std::optional<std::int64_t> IDPalety;
    std::optional<std::int64_t> IDNadrizene;

    bool operator==(const KlicSlouceni&) const = default;
};

struct HashKlice {
    std::size_t operator()(const KlicSlouceni& k) const {
        std::size_t h = 0;
        auto pridej = [&h](std::size_t x) { h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        pridej(std::hash<std::int32_t>{}(k.IDPolozky));
        pridej(std::hash<std::int32_t>{}(k.IDDoklad));
        pridej(std::hash<std::string>{}(k.BalikTyp));
        pridej(std::hash<std::string>{}(k.NazevObaluBuyer));
        pridej(std::hash<std::string>{}(k.Sarze));
        pridej(std::hash<std::int32_t>{}(k.IDKZObal));
        // Equal numbers, equal hashes: 0.0 and -0.0 are one number.
        pridej(k.MnozstviVObalu == 0.0 ? 0 : std::hash<double>{}(k.MnozstviVObalu));
        pridej(k.IDPalety ? std::hash<std::int64_t>{}(*k.IDPalety) : 1);
        pridej(k.IDNadrizene ? std::hash<std::int64_t>{}(*k.IDNadrizene) : 1);
        return h;
    }
};

std::optional<std::int64_t> hodnotaOdkazu(const Variant& v) {
    if (v.isNullOrEmpty()) return std::nullopt;
    return v.toInt64();
}

// The rows of a list that may be merged, grouped by their keys, each group in list order: a row
// merges into the first row of its group. A merge can change the key of another row (a pallet's
// packages, a row's parent); such a row moves to its new group at its place in list order.
class SkupinySlouceni {
public:
    explicit SkupinySlouceni(std::size_t n) : klice_(n) {}

    bool Ma(std::size_t i) const { return klice_[i].has_value(); }
    const KlicSlouceni& Klic(std::size_t i) const { return *klice_[i]; }

    void Vloz(std::size_t i, KlicSlouceni k) {
        std::vector<std::size_t>& g = skupiny_[k];
        if (g.empty() || g.back() < i)
            g.push_back(i);
        else
            g.insert(std::lower_bound(g.begin(), g.end(), i), i);
        klice_[i] = std::move(k);
    }

    void Odeber(std::size_t i) {
        std::vector<std::size_t>& g = skupiny_.find(*klice_[i])->second;
        if (g.back() == i)
            g.pop_back();
        else
            g.erase(std::lower_bound(g.begin(), g.end(), i));
        klice_[i].reset();
    }

    // Takes row i out and returns the first row of the group it was in, if any.
    std::optional<std::size_t> OdeberAPrvni(std::size_t i) {
        const KlicSlouceni k = *klice_[i];
        Odeber(i);
        const std::vector<std::size_t>& g = skupiny_.find(k)->second;
        if (g.empty()) return std::nullopt;
        return g.front();
    }

    void Prerad(std::size_t i, KlicSlouceni k) {
        if (!Ma(i) || Klic(i) == k) return;
        Odeber(i);
        Vloz(i, std::move(k));
    }

private:
    std::unordered_map<KlicSlouceni, std::vector<std::size_t>, HashKlice> skupiny_;
    std::vector<std::optional<KlicSlouceni>> klice_;
};

// The rows of a list by the value of a reference they hold (IDPalety or IDNadrizene), so that
// the rows pointing at a merged row can be pointed at the row that stands for it.
class RadkyPodleOdkazu {
public:
    RadkyPodleOdkazu(const TBaleniList& list, platform::Variant TBaleni::*odkaz) : odkaz_(odkaz) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (const auto v = hodnotaOdkazu((*list[i]).*odkaz_)) radky_[*v].push_back(i);
    }

    // Every row that points at `z`, but `vynech` and the rows already gone, points at `na`; `zmena`
    // hears of each row so pointed anew.
    template <typename Zmena>
    void Presmeruj(TBaleniList& list, std::int32_t z, std::int32_t na, std::size_t vynech,
                   const std::vector<bool>& pryc, Zmena&& zmena) {
        const auto it = radky_.find(z);
        if (it == radky_.end()) return;
        std::vector<std::size_t> radky = std::move(it->second);
        radky_.erase(it);
        std::vector<std::size_t>& cil = radky_[na];
        for (const std::size_t x : radky) {
            if (x == vynech || pryc[x]) continue;
            (*list[x]).*odkaz_ = na;
            cil.push_back(x);
            zmena(x);
        }
    }

private:
    platform::Variant TBaleni::*odkaz_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> radky_;
};

// The row that stands for both keeps its own first label (and range), so that writers that name
// a package or pallet by its first label still name a real one; its labels are those of both.
// Clearing the range would send label 0 to the partner.
void pripoj(TBaleni& s, const TBaleni& r) {
    s.Mnozstvi += r.Mnozstvi;
    s.Slouceno = true;
    s.oStitky.insert(s.oStitky.end(), r.oStitky.begin(), r.oStitky.end());
}

// The list without the rows merged away, in its order; those are released.
void odstranSloucene(TBaleniList& aList, const std::vector<bool>& pryc) {
    std::size_t k = 0;
    for (std::size_t i = 0; i < aList.size(); ++i)
        if (!pryc[i]) aList[k++] = std::move(aList[i]);
    aList.resize(k);
}

}  // namespace

void TStrukturaPolozekVirek::SloucitBaleni(TBaleniList& aList) {
    if (aList.size() <= 1) return;
    SloucitPalety(aList);
    // Units first, then the auxiliary rows under them: auxiliary rows that belonged to units merged
    // into one belong to one parent.
    SloucitBalikyDruhu(aList, true);
    SloucitBalikyDruhu(aList, false);
}

// Equal pallets: each pallet (from the last) merges into the first earlier pallet of its item,
// note and name that holds as many packages per pallet.
void TStrukturaPolozekVirek::SloucitPalety(TBaleniList& aList) {
    const std::size_t n = aList.size();
    std::vector<bool> pryc(n, false);
    RadkyPodleOdkazu naPalete(aList, &TBaleni::IDPalety);
    RadkyPodleOdkazu podNadrizenym(aList, &TBaleni::IDNadrizene);
    // The packages on each pallet ID (PocetBaleniUvnitr): units lying on it, less any that is
    // the ID's own row.
    std::unordered_map<std::int64_t, std::int64_t> jednotek, vlastnich;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> paletySID;
    auto zapocti = [&](std::size_t i, int znamenko) {
        const TBaleni& b = *aList[i];
        const auto p = hodnotaOdkazu(b.IDPalety);
        if (b.BalikTyp != "S" || !p) return;
        jednotek[*p] += znamenko * std::int64_t(b.Mnozstvi);
        if (b.IDObalu == *p) vlastnich[*p] += znamenko * std::int64_t(b.Mnozstvi);
    };
    for (std::size_t i = 0; i < n; ++i) {
        zapocti(i, 1);
        if (aList[i]->BalikTyp == "M") paletySID[aList[i]->IDObalu].push_back(i);
    }
    auto klic = [&](std::size_t i) {
        const TBaleni& b = *aList[i];
        const std::int32_t pocet = static_cast<std::int32_t>(jednotek[b.IDObalu] - vlastnich[b.IDObalu]);
        KlicSlouceni k;
        k.IDPolozky = b.IDPolozky;
        k.IDDoklad = b.IDDoklad;
        k.NazevObaluBuyer = b.NazevObaluBuyer;
        k.MnozstviVObalu = static_cast<double>(pocet) / (b.Mnozstvi == 0 ? 1 : b.Mnozstvi);
        return k;
    };
    SkupinySlouceni skupiny(n);
    for (std::size_t i = 0; i < n; ++i)
        if (aList[i]->BalikTyp == "M") skupiny.Vloz(i, klic(i));

    for (std::size_t r = n - 1; r >= 1; --r) {
        if (!skupiny.Ma(r)) continue;
        const std::optional<std::size_t> s = skupiny.OdeberAPrvni(r);
        if (!s) continue;
        TBaleni& br = *aList[r];
        TBaleni& bs = *aList[*s];
        pripoj(bs, br);
        pryc[r] = true;
        // What lay on the merged pallet, or belonged to it, now lies on and belongs to the one
        // that stands for both: no row may point at a row that is gone.
        naPalete.Presmeruj(aList, br.IDObalu, bs.IDObalu, r, pryc, [&](std::size_t x) {
            if (aList[x]->BalikTyp != "S") return;
            const std::int64_t m = aList[x]->Mnozstvi;
            jednotek[br.IDObalu] -= m;
            jednotek[bs.IDObalu] += m;
            if (aList[x]->IDObalu == br.IDObalu) vlastnich[br.IDObalu] -= m;
            if (aList[x]->IDObalu == bs.IDObalu) vlastnich[bs.IDObalu] += m;
        });
        podNadrizenym.Presmeruj(aList, br.IDObalu, bs.IDObalu, r, pryc, [](std::size_t) {});
        // The pallets whose packages or count changed may hold other numbers per pallet now.
        for (const std::int32_t id : {br.IDObalu, bs.IDObalu})
            for (const std::size_t p : paletySID[id])
                if (!pryc[p]) skupiny.Prerad(p, klic(p));
    }
    odstranSloucene(aList, pryc);
}

// Equal packages of one kind, units or rows of auxiliary packaging: each (from the last) merges
// into the first earlier one of its item, note, pallet, name, quantity per package, lot and
// packaging card (so that an item split by batch keeps its own packages and labels, and no card's
// weight is lost); auxiliary rows only under one parent.
void TStrukturaPolozekVirek::SloucitBalikyDruhu(TBaleniList& aList, bool jednotky) {
    const std::size_t n = aList.size();
    if (n <= 1) return;
    auto jeDruhu = [&](const TBaleni& b) { return jednotky ? b.BalikTyp == "S" : b.BalikTyp.empty(); };
    auto klic = [&](std::size_t i) {
        const TBaleni& b = *aList[i];
        KlicSlouceni k;
        k.IDPolozky = b.IDPolozky;
        k.IDDoklad = b.IDDoklad;
        k.BalikTyp = b.BalikTyp;
        k.NazevObaluBuyer = b.NazevObaluBuyer;
        k.Sarze = b.Sarze;
        k.IDKZObal = b.IDKZObal;
        k.MnozstviVObalu = b.MnozstviVObalu;
        k.IDPalety = hodnotaOdkazu(b.IDPalety);
        if (!jednotky) k.IDNadrizene = hodnotaOdkazu(b.IDNadrizene);
        return k;
    };
    std::vector<bool> pryc(n, false);
    RadkyPodleOdkazu podNadrizenym(aList, &TBaleni::IDNadrizene);
    SkupinySlouceni skupiny(n);
    for (std::size_t i = 0; i < n; ++i)
        if (jeDruhu(*aList[i])) skupiny.Vloz(i, klic(i));

    for (std::size_t r = n - 1; r >= 1; --r) {
        if (!skupiny.Ma(r)) continue;
        const std::optional<std::size_t> s = skupiny.OdeberAPrvni(r);
        if (!s) continue;
        TBaleni& br = *aList[r];
        TBaleni& bs = *aList[*s];
        pripoj(bs, br);
        pryc[r] = true;
        // What belonged to the merged package now belongs to the one that stands for both.
        podNadrizenym.Presmeruj(aList, br.IDObalu, bs.IDObalu, r, pryc, [&](std::size_t x) {
            if (!jednotky) skupiny.Prerad(x, klic(x));
        });
    }
    odstranSloucene(aList, pryc);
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
