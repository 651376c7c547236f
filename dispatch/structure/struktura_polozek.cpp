/*
 * Loads the packaging rows and the lines of one goods document and turns them into a package
 * structure. Nacti is the required order: packaging rows are read and linked (parents of auxiliary
 * packages, the pallet each row lies on), repeated mixed-pallet rows are dropped, lines are read,
 * and then the packed quantities are checked and the weights computed. Lookups go through
 * PackageIndex and ItemIndex. These are built lazily and rebuilt when the list's address, buffer
 * or size changes. TObalKmenListWrapper sums package counts per catalog item and quantity per
 * package.
 */
#include "dispatch/structure/struktura_polozek.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include "framework/core/general/general.h"
#include "framework/core/sql_helpers.h"

namespace lessar {

using platform::Variant;

namespace {

// "S" rows are the unit packages. Only they carry goods in the quantity check, the weights and the
// label lists.
bool jeS(const TBaleni& b) { return b.BalikTyp == "S"; }
// Any type other than S, M and G counts as auxiliary, an empty type included.
bool jePomocny(const TBaleni& b) { return b.BalikTyp != "S" && b.BalikTyp != "M" && b.BalikTyp != "G"; }

}  // namespace

// ---- TBaleni ---------------------------------------------------------------------------------

bool TBaleni::JePaleta() const { return BalikTyp == "M" || BalikTyp == "G"; }

// Expands the inclusive label range. For example, 100 and 103 give 100, 101, 102, 103. A null end,
// a first label of 0 or less, or a last label below the first gives an empty list.
void TBaleni::NaplnStitky(const Variant& prvni, const Variant& posledni) {
    oStitky.clear();
    if (plg::JePrazdny(prvni) || plg::JePrazdny(posledni)) return;
    const std::int64_t od = prvni.toInt64();
    const std::int64_t po = posledni.toInt64();
    if (od <= 0) return;
    for (std::int64_t s = od; s <= po; ++s) oStitky.push_back(s);
}

// ---- the indexes ------------------------------------------------------------------------------

const PackageIndex& PackageIndex::For(const TBaleniList& list) {
    // The cached index is reused only when the list object, its buffer and its size all match. A
    // change that keeps all three is not seen here.
    if (list_ == &list && rows_ == list.data() && size_ == list.size()) return *this;
    items_.clear();
    pallets_.clear();
    withID_.clear();
    heldBy_.clear();
    ids_.clear();
    labels_.clear();
    for (const auto& b : list) {
        // Every row goes into the item map. Only rows with a pallet go into the pallet map, and
        // this includes pallet rows, which carry kIDPaletyPalety.
        items_[b->IDPolozky].push_back(b.get());
        if (!b->IDPalety.isNullOrEmpty()) pallets_[b->IDPalety.toInt64()].push_back(b.get());
        withID_[b->IDObalu].push_back(b.get());
        // Only auxiliary rows that have a parent are listed under that parent.
        if (jePomocny(*b) && !b->IDNadrizene.isNullOrEmpty()) heldBy_[b->IDNadrizene.toInt64()].push_back(b.get());
        // emplace does not replace an existing key, so First and FirstWithLabel give the earliest
        // row in list order. Rows without labels all share label key 0.
        ids_.emplace(b->IDObalu, b.get());
        labels_.emplace(b->StitekPrvni, b.get());
    }
    // The identity is stored after the rebuild, so the next call with the same list returns at
    // once.
    list_ = &list;
    rows_ = list.data();
    size_ = list.size();
    return *this;
}

namespace {
template <typename Map>
const std::vector<TBaleni*>& radkyKlice(const Map& map, typename Map::key_type key) {
    // A missing key gets this shared empty vector, so callers can iterate the result without
    // checking it.
    static const std::vector<TBaleni*> zadne;
    const auto it = map.find(key);
    return it == map.end() ? zadne : it->second;
}
template <typename Map>
TBaleni* prvniKlice(const Map& map, typename Map::key_type key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

const std::vector<TBaleni*>& PackageIndex::OfItem(std::int32_t idPolozky) const { return radkyKlice(items_, idPolozky); }
const std::vector<TBaleni*>& PackageIndex::OnPallet(std::int64_t idPalety) const { return radkyKlice(pallets_, idPalety); }
const std::vector<TBaleni*>& PackageIndex::WithID(std::int64_t idObalu) const { return radkyKlice(withID_, idObalu); }
const std::vector<TBaleni*>& PackageIndex::HeldBy(std::int64_t idNadrizene) const { return radkyKlice(heldBy_, idNadrizene); }
TBaleni* PackageIndex::First(std::int32_t idObalu) const { return prvniKlice(ids_, idObalu); }
TBaleni* PackageIndex::FirstWithLabel(std::int64_t stitekPrvni) const { return prvniKlice(labels_, stitekPrvni); }

// Maps each line ID to its first line. In batch mode a line can appear once per batch, and only
// the first of these is returned.
TPolDokladu* ItemIndex::First(const TPolozkyList& list, std::int32_t idPolozky) {
    if (list_ != &list || rows_ != list.data() || size_ != list.size()) {
        first_.clear();
        for (const auto& p : list) first_.emplace(p->IDPolozky, p.get());
        list_ = &list;
        rows_ = list.data();
        size_ = list.size();
    }
    const auto it = first_.find(idPolozky);
    return it == first_.end() ? nullptr : it->second;
}

// ---- TObalKmen and its list ------------------------------------------------------------------

TObalKmen TObalKmen::Create(std::int32_t AIDKZObal, std::string ABalikTyp, std::int32_t AMnozstvi,
                            double AMnozstviVObalu, std::string ANazevObaluBuyer) {
    return TObalKmen{AIDKZObal, std::move(ABalikTyp), AMnozstvi, AMnozstviVObalu, std::move(ANazevObaluBuyer)};
}

platform::ComPtr<IObalKmenListWrapper> TObalKmenListWrapper::Create() {
    return platform::ComPtr<IObalKmenListWrapper>(new TObalKmenListWrapper());
}

std::size_t TObalKmenListWrapper::HashKlice::operator()(const Klic& k) const {
    // 0 and -0 are one quantity: both hash as 0.
    const double m = k.MnozstviVObalu == 0.0 ? 0.0 : k.MnozstviVObalu;
    // Combines the item hash and the quantity hash as h(id)*31 + h(m).
    return std::hash<std::int32_t>{}(k.IDKZObal) * 31 + std::hash<double>{}(m);
}

// The key is the catalog item plus the quantity per package; -1 when that pair is not yet listed.
int TObalKmenListWrapper::IndexOf(const TBaleni& aBaleni) {
    const auto it = FIndex.find(Klic{aBaleni.IDKZObal, aBaleni.MnozstviVObalu});
    return it == FIndex.end() ? -1 : it->second;
}

// A known key only adds the row's package count. For example, two rows of item 5 with 10 per
// package and counts 3 and 2 give one entry with count 5.
void TObalKmenListWrapper::Add(const TBaleni& aBaleni) {
    const int i = IndexOf(aBaleni);
    if (i >= 0) {
        FList[static_cast<std::size_t>(i)].Mnozstvi += aBaleni.Mnozstvi;
        return;
    }
    // NaN never equals itself, so a NaN key could never be found again. Such rows are not indexed,
    // and each one becomes its own entry.
    if (!std::isnan(aBaleni.MnozstviVObalu))
        FIndex.emplace(Klic{aBaleni.IDKZObal, aBaleni.MnozstviVObalu}, static_cast<int>(FList.size()));
    FList.push_back(TObalKmen::Create(aBaleni.IDKZObal, aBaleni.BalikTyp, aBaleni.Mnozstvi,
                                      aBaleni.MnozstviVObalu, aBaleni.NazevObaluBuyer));
}

// ---- construction ----------------------------------------------------------------------------

TStrukturaPolozek::TStrukturaPolozek(const host::Helios& aHelios, std::int32_t aIDDoklad,
                                     std::uint8_t aTypExport)
    : Helios(aHelios), FIDDoklad(aIDDoklad), FPolozkyJsouSarze(aTypExport == 29), FTypExport(aTypExport) {}

TStrukturaPolozek::~TStrukturaPolozek() = default;

// The constructor only stores parameters; Create also runs Nacti, so the returned structure is
// loaded.
std::unique_ptr<TStrukturaPolozek> TStrukturaPolozek::Create(const host::Helios& aHelios,
                                                             std::int32_t aIDDoklad, std::uint8_t aTypExport) {
    std::unique_ptr<TStrukturaPolozek> s(new TStrukturaPolozek(aHelios, aIDDoklad, aTypExport));
    s->Nacti();
    return s;
}

// Packaging rows are read before lines. The check and the weights come last because they look up
// both lists by ID.
void TStrukturaPolozek::Nacti() {
    // New rows may sit where rows of an earlier load were, in a list of the same size: an index
    // knows its list only by where it lies and how long it is, so every index is made anew.
    FIndexBaleni.Forget();
    FIndexPolozek.Forget();
    Baleni = NactiBaleni();
    Polozky = NactiPolozky();
    FIndexBaleni.Forget();
    FIndexPolozek.Forget();
    ZpravaONezabaleni = KontrolaZabaleni();
    SpoctiHmotnosti();
}

// ---- the standard loaders --------------------------------------------------------------------

std::string TStrukturaPolozek::SqlBaleni(std::int32_t aIDDoklad) {
    // Returns one row per packaging row of the document's lines, ordered by line and then by the
    // row's own order, which the link pass in NactiBaleni relies on. For a G row, Mnozstvi is the
    // highest quantity among the document's G rows with the same first label. IDObalu is minus the
    // last nine characters of that label read as a number; for example, a label ending in
    // 000000123 gives -123, shared by all lines of that pallet.
    return plg::SpojCR({
        "SELECT BalikTyp=o.Lessar_715_13_LabelIndicator",
        ",StitekPrvni=o.StitekPrvni",
        ",StitekPosledni=o.StitekPosledni",
        ",Mnozstvi=CASE WHEN  o.Lessar_715_13_LabelIndicator=N'G' THEN ISNULL(mnozstviG.MnozstviG, o.Mnozstvi) ELSE o.Mnozstvi END",
        ",NazevObaluBuyer=kzobal.Nazev3",
        ",Sarze=vc.Nazev1",
        ",MnozstviVObalu=o.MnozstviVObalu",
        ",IDDoklad=pz.IDDoklad",
        ",ID=pz.ID",
        // A mixed pallet is one package over several lines, known by its first label; one
        // without labels is a pallet of its own and keeps its row ID.
        ",IDObalu=CASE WHEN o.Lessar_715_13_LabelIndicator=N'G' THEN ISNULL(-convert(int,right(o.StitekPrvni,9)), o.ID) ELSE o.ID END",
        ",_PackagingCode=ISNULL(kzobalE._PackagingCode,'AAA')",
        ",hmotnost=kzobal.hmotnost",
        ",Stohovatelnost=ISNULL(o.Stohovatelnost, 0)",
        ",_Lessar_PropertyCode_715015=isnull(kzobalE._Lessar_PropertyCode_715015,'')",
        ",_Lessar_PackagingCode_715014=isnull(kzobalE._Lessar_PackagingCode_715014,'')",
        ",IDKZObal=kzobal.ID",
        ",SarzeDatPorizeni=ISNULL(vc.DatPorizeni,0)",
        ",SarzeDatExpirace=ISNULL(vc.DatExpirace,0)",
        "FROM hvw_ExtTabObalyPZ o",
        "LEFT JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi",
        "OUTER APPLY (SELECT MnozstviG=MAX(O1.Mnozstvi)",
        "FROM hvw_ExtTabObalyPZ O1",
        "INNER JOIN TabPohybyZbozi pz1 on pz1.ID=O1.IDPohybyZbozi",
        "WHERE pz1.IDDoklad=pz.IDDoklad AND O1.Lessar_715_13_LabelIndicator='G' AND O1.StitekPrvni=O.StitekPrvni) mnozstviG",
        "LEFT JOIN TabVyrCS vc on vc.ID=o.IDVyrCS",
        "left join TabKmenZbozi kzobal on kzobal.ID=o.IDObalu",
        "left join TabKmenZbozi_EXT kzobalE on kzobalE.ID=kzobal.ID",
        "WHERE  pz.IDDoklad=" + std::to_string(aIDDoklad),
        "ORDER BY pz.ID ASC, o.Poradi ASC ",
    });
}

// The inner joins keep only lines that are linked to a call-off, a contract line and its contract;
// the pzK join also limits them to TypVyrobnihoDokladu 7. In batch mode a line appears once per
// batch row of positive quantity and takes that quantity. Otherwise "1=0" makes vcp0 match
// nothing, so the quantity falls back to the line's own and vyrCis takes the line's first batch.
// The ORDER BY puts lines by order number, then Poradi, then ID.
std::string TStrukturaPolozek::SqlPolozky(std::int32_t aIDDoklad, bool aPolozkyJsouSarze) {
    return plg::SpojCR({
        "SELECT Poradi=ISNULL(pze._Lessar_PoradoveCislo, pz.Poradi)",
        ",id=pz.id",
        ",ExtCisloZbozi=CASE WHEN COE._Lessar_VynechatMezeru714_03=1 THEN ' ' ELSE '' END + ppk.ExtCisloZbozi",
        ",CisloZbozi=pz.SkupZbo+pz.RegCis",
        ",Mnozstvi=ISNULL(vcp0.Mnozstvi, pz.Mnozstvi)",
        ",mj=ISNULL(mje._EDIFV_MJ, N'PCE')",
        ",PozadDatDod=ISNULL(pz.PozadDatDod, dz.Splatnost )",
        ",mistovykladky=o.mistovykladky",
        ",ExtCisloKontraktu=ISNULL( ParK.ExtCisloKontraktu, '' )",
        ",ObvyklaZemePuvodu=CASE WHEN RTRIM(ISNULL(kz.ObvyklaZemePuvodu,''))='' THEN 'CZ' ELSE upper(ISNULL(kz.ObvyklaZemePuvodu,'CZ')) END",
        ",Nazev1=kz.Nazev1",
        ",PoradovaCislo=ISNULL(ISNULL(pzke._Lessar_PoradoveCislo, pzk.Poradi ),0)",
        ",Lessar_CodeUsage_714015=ISNULL(pzke._Lessar_CodeUsage_714015,'')",
        ",VDA4987_CodeUsage=CASE ISNULL(pzke._Lessar_CodeUsage_714015,'') WHEN 'E' THEN '12' WHEN 'M' THEN '17' ELSE '11' END",
        ",hmotnost=kz.hmotnost",
        ",GenerationStatus=ISNULL(pze._Lessar_GenerationStatus, '')",
        ",ROHS=ISNULL(kze._ROHS, '2019/65/EU')",
        ",Batch1=ISNULL(vyrCis.VyrobiCislo, '')",
        ",Nazev2=kz.Nazev2",
        ",Batch1DatPorizeni=ISNULL(vyrCis.DatPorizeni,0)",
        ",Batch1DatExpirace=ISNULL(vyrCis.DatExpirace,0)",
        ",_DESADV_PoradoveCislo=ISNULL(pzke._DESADV_PoradoveCislo, '')",
        "FROM TabPohybyZbozi pz",
        "LEFT JOIN TabVyrCP vcp0 on vcp0.IDPolozkaDokladu = pz.id AND vcp0.Mnozstvi>0.0 " +
            plg::IIfText(aPolozkyJsouSarze, "", " AND 1=0 "),
        " LEFT JOIN TabVyrCS vcs0 on vcs0.ID = vcp0.IDVyrCis",
        " LEFT JOIN TabPohybyZbozi_EXT pze on pze.ID=pz.ID ",
        "OUTER APPLY (SELECT TOP 1 VyrobiCislo = vcs.nazev1, vcs.DatPorizeni, vcs.DatExpirace",
        "FROM TabVyrCP vcp",
        "inner join TabVyrCS vcs on vcs.ID = vcp.IDVyrCis",
        "WHERE (vcp.IDPolozkaDokladu = pz.id AND vcp0.ID IS NULL) OR (vcp.ID=vcp0.ID AND vcp0.ID IS NOT NULL)) vyrCis",
        " INNER JOIN TabStavSkladu ss on ss.ID=pz.IDZboSklad ",
        " INNER JOIN TabKmenZbozi kz on kz.ID=ss.IDKmenZbozi ",
        // Goods without an extension row are delivered too: their attributes take the defaults.
        " LEFT JOIN TabKmenZbozi_EXT kze on kze.ID=kz.ID",
        " INNER JOIN TabDokladyZbozi dz on dz.ID=pz.IDDoklad ",
        " LEFT JOIN TabCisOrg CO on CO.CisloOrg=dz.CisloOrg ",
        " LEFT JOIN TabCisOrg_EXT COE on COE.ID=CO.ID ",
        " INNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) ",
        "\t\t\t\t\t\t\tAND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  o.ID=pz.DokladPrikazu)",
        " LEFT JOIN TabMJ mj on mj.kod=pz.Mj ",
        " LEFT JOIN TabMJ_EXT mje on mje.id=mj.ID ",
        " INNER JOIN TabPohybyZbozi pzK on pzK.ID=pz.IDPrikaz and pz.TypVyrobnihoDokladu=7 ",
        " INNER JOIN TabDokladyZbozi dzK on dzK.ID=pzk.IDDoklad ",
        " INNER JOIN TabParKontr parK on parK.IDDoklad=CASE WHEN dzK.DruhPohybuZbo=11 THEN dzK.ID ELSE (SELECT CASE WHEN MIN(ISNULL(PK.IDDoklad,-1))=MAX(ISNULL(PK.IDDoklad,-2)) ",
        "THEN MAX(PK.IDDoklad) END FROM TabPohybyZbozi PZ LEFT OUTER JOIN TabPohybyZbozi PK ON (PK.ID=PZ.IDPrikaz ",
        "AND PZ.TypVyrobnihoDokladu IN (7,8)) WHERE PZ.IDDoklad=dzK.ID AND PZ.JeObal=0) END ",
        " INNER JOIN TabParPolKontr ppk on ppk.IDPolozka=CASE WHEN pzK.TypVyrobnihoDokladu IN (7,8) THEN pzK.IDPrikaz ELSE pzK.ID END",
        " LEFT JOIN TabPohybyZbozi_EXT pzke on pzke.ID=pzk.ID ",
        "WHERE  pz.IDDoklad=" + std::to_string(aIDDoklad),
        "ORDER BY ISNULL(pze._Lessar_PoradoveCislo, pz.Poradi) ASC, pz.ID ASC ",
    });
}

TBaleniList TStrukturaPolozek::NactiBaleni() {
    TBaleniList list;
    host::HeQuery q = Helios.OtevriSQL(SqlBaleni(FIDDoklad));
    while (!q.JeKonec()) {
        auto b = std::make_unique<TBaleni>();
        // Null columns take defaults here. The label range below is filled from the raw values, so
        // null ends give no labels even though StitekPrvni is stored as 0.
        b->IDPolozky = plg::SloupecNVL(q, "ID", std::int32_t(0)).toInt();
        b->IDDoklad = plg::SloupecNVL(q, "IDDoklad", std::int32_t(0)).toInt();
        b->IDObalu = plg::SloupecNVL(q, "IDObalu", std::int32_t(0)).toInt();
        b->IDKZObal = plg::SloupecNVL(q, "IDKZObal", std::int32_t(0)).toInt();
        b->BalikTyp = plg::SloupecNVL(q, "BalikTyp", "").toString();
        const Variant prvni = q.HodnotaPodleJmena("StitekPrvni");
        const Variant posledni = q.HodnotaPodleJmena("StitekPosledni");
        b->StitekPrvni = plg::NVL(prvni, std::int32_t(0)).toInt64();
        b->StitekPosledni = plg::NVL(posledni, std::int32_t(0)).toInt64();
        b->Mnozstvi = plg::SloupecNVL(q, "Mnozstvi", std::int32_t(0)).toInt();
        b->MnozstviVObalu = plg::SloupecNVL(q, "MnozstviVObalu", std::int32_t(0)).toDouble();
        b->NazevObaluBuyer = plg::SloupecNVL(q, "NazevObaluBuyer", "").toString();
        b->Sarze = plg::SloupecNVL(q, "Sarze", "").toString();
        b->SarzeDatPorizeni = q.HodnotaPodleJmena("SarzeDatPorizeni").toDateTime();
        b->SarzeDatExpirace = q.HodnotaPodleJmena("SarzeDatExpirace").toDateTime();
        b->PackagingCode = plg::SloupecNVL(q, "_PackagingCode", "").toString();
        b->hmotnost = plg::SloupecNVL(q, "Hmotnost", std::int32_t(0)).toDouble();
        b->Stohovatelnost = plg::SloupecNVL(q, "Stohovatelnost", std::int32_t(0)).toInt();
        b->Lessar_PropertyCode_715015 = q.HodnotaPodleJmena("_Lessar_PropertyCode_715015").toString();
        b->Lessar_PackagingCode_715014 = q.HodnotaPodleJmena("_Lessar_PackagingCode_715014").toString();
        b->NaplnStitky(prvni, posledni);
        list.push_back(std::move(b));
        q.Dalsi();
    }

    // Link pass: parents of auxiliary packaging and the pallet each row lies on.
    Variant paleta = Variant::null();
    Variant polozka = Variant::null();
    Variant jednotka = Variant::null();
    for (auto& r : list) {
        r->IDNadrizene = Variant::null();
        // The parent test runs before a new line resets the pallet, so the first row of a line
        // still sees the previous line's pallet. jednotka is never reset, and it can carry over
        // from an earlier line.
        if (jePomocny(*r) && !jednotka.isNull() && paleta.isNull())
            r->IDNadrizene = jednotka;
        else if (jeS(*r))
            jednotka = r->IDObalu;
        if (polozka.isNull() || polozka.toInt() != r->IDPolozky) {
            paleta = Variant::null();
            polozka = r->IDPolozky;
        }
        if (r->JePaleta()) {
            paleta = r->IDObalu;
            r->IDPalety = TBaleni::kIDPaletyPalety;
        } else {
            r->IDPalety = paleta;
        }
    }

    // A mixed pallet repeated on several lines stays once: its first row. Rows of unlabelled
    // mixed pallets each have their own identity and are no repetition of one another.
    struct HashSmisene {
        std::size_t operator()(const std::pair<std::int64_t, std::int32_t>& p) const {
            return std::hash<std::int64_t>{}(p.first) * 31 + std::hash<std::int32_t>{}(p.second);
        }
    };
    // Labelled G rows of one pallet share both the first label and IDObalu. Their S rows on later
    // lines keep pointing at that ID, so the one row kept collects them all.
    std::unordered_set<std::pair<std::int64_t, std::int32_t>, HashSmisene> smisene;
    std::size_t k = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TBaleni& r = *list[i];
        if (r.BalikTyp == "G" && !smisene.emplace(r.StitekPrvni, r.IDObalu).second) continue;
        // The rows are compacted in place, keeping their order; k never passes i, so each move
        // reads a row not yet moved.
        list[k++] = std::move(list[i]);
    }
    // Drops the moved-from tail.
    list.resize(k);
    return list;
}

TPolozkyList TStrukturaPolozek::NactiPolozky() {
    TPolozkyList list;
    host::HeQuery q = Helios.OtevriSQL(SqlPolozky(FIDDoklad, FPolozkyJsouSarze));
    while (!q.JeKonec()) {
        auto p = std::make_unique<TPolDokladu>();
        p->IDPolozky = plg::SloupecNVL(q, "ID", std::int32_t(0)).toInt();
        // The document ID is taken from the structure, not from the query.
        p->IDDoklad = FIDDoklad;
        p->Poradi = plg::SloupecNVL(q, "Poradi", std::int32_t(0)).toInt();
        p->ExtCisloZbozi = plg::SloupecNVL(q, "ExtCisloZbozi", "").toString();
        p->CisloZbozi = plg::SloupecNVL(q, "CisloZbozi", "").toString();
        p->Mnozstvi = plg::SloupecNVL(q, "Mnozstvi", std::int32_t(0)).toDouble();
        p->mj = plg::SloupecNVL(q, "mj", "").toString();
        p->PozadDatDod = plg::SloupecNVL(q, "PozadDatDod", std::int32_t(0)).toDateTime();
        p->mistovykladky = plg::SloupecNVL(q, "mistovykladky", "").toString();
        p->ExtCisloKontraktu = plg::SloupecNVL(q, "ExtCisloKontraktu", "").toString();
        p->ObvyklaZemePuvodu = plg::SloupecNVL(q, "ObvyklaZemePuvodu", "").toString();
        p->Nazev1 = plg::SloupecNVL(q, "Nazev1", "").toString();
        p->hmotnost = plg::SloupecNVL(q, "hmotnost", std::int32_t(0)).toDouble();
        // Columns read without NVL have ISNULL defaults in SqlPolozky.
        p->PoradovaCislo = q.HodnotaPodleJmena("PoradovaCislo").toInt();
        p->Lessar_CodeUsage_714015 = q.HodnotaPodleJmena("Lessar_CodeUsage_714015").toString();
        p->VDA4987_CodeUsage = q.HodnotaPodleJmena("VDA4987_CodeUsage").toString();
        p->GenerationStatus = q.HodnotaPodleJmena("GenerationStatus").toString();
        p->ROHS = q.HodnotaPodleJmena("ROHS").toString();
        p->Batch1 = q.HodnotaPodleJmena("Batch1").toString();
        p->Batch1DatPorizeni = q.HodnotaPodleJmena("Batch1DatPorizeni").toDateTime();
        p->Batch1DatExpirace = q.HodnotaPodleJmena("Batch1DatExpirace").toDateTime();
        // Goods without a second name come as Null: an empty name, not a failed note.
        p->Nazev2 = plg::SloupecNVL(q, "Nazev2", "").toString();
        p->PCPolkontraktu = q.HodnotaPodleJmena("_DESADV_PoradoveCislo").toString();
        list.push_back(std::move(p));
        q.Dalsi();
    }
    return list;
}

// ---- packing check and weights ---------------------------------------------------------------

std::string TStrukturaPolozek::KontrolaZabaleni() const {
    std::string text;
    const PackageIndex& index = IndexBaleni();
    for (const auto& p : Polozky) {
        double zabaleno = 0.0;
        for (const TBaleni* b : index.OfItem(p->IDPolozky))
            if (jeS(*b) && b->IDPolozky == p->IDPolozky && (!FPolozkyJsouSarze || b->Sarze == p->Batch1))
                zabaleno += b->Mnozstvi * b->MnozstviVObalu;
        // Sums of products: their binary form must not make equal quantities differ.
        const double mnozstvi = plg::ZaokrouhliNaPresne(p->Mnozstvi, 2);
        zabaleno = plg::ZaokrouhliNaPresne(zabaleno, 2);
        if (mnozstvi != zabaleno)
            text += "Položka " + p->CisloZbozi + " množství: " + plg::FloatNaTextTecka(mnozstvi) +
                    " množství zabaleno: " + plg::FloatNaTextTecka(zabaleno) + "\r";
    }
    return text;
}

// Two passes are needed because pallets sum the weights of the rows on them, so those rows must be
// done first. For an S row, net weight is the line's unit weight × count × quantity per package,
// and gross weight adds count × the package's own weight. For example, 0.5 kg per unit, 4 packages
// of 10 and 0.2 kg per package give 20 kg net and 20.8 kg gross. Without a matching line the net
// weight is 0.
void TStrukturaPolozek::SpoctiHmotnosti() {
    for (auto& b : Baleni) {
        if (jeS(*b)) {
            const TPolDokladu* p = PrvniPolozka(b->IDPolozky);
            const double jednotkova = p ? p->hmotnost : 0.0;
            b->HmotnostCista = jednotkova * b->Mnozstvi * b->MnozstviVObalu;
            b->HmotnostHruba = b->Mnozstvi * b->hmotnost + b->HmotnostCista;
        } else if (!b->JePaleta()) {
            b->HmotnostCista = 0.0;
            b->HmotnostHruba = b->Mnozstvi * b->hmotnost;
        }
    }
    for (auto& p : Baleni) {
        // A pallet starts from its own weight and adds the net and gross weights of every row
        // whose IDPalety is its ID.
        if (!p->JePaleta()) continue;
        p->HmotnostCista = 0.0;
        p->HmotnostHruba = p->Mnozstvi * p->hmotnost;
        for (const TBaleni* r : IndexBaleni().OnPallet(p->IDObalu))
            if (JeIDPalety(r->IDPalety, p->IDObalu)) {
                p->HmotnostCista += r->HmotnostCista;
                p->HmotnostHruba += r->HmotnostHruba;
            }
    }
}

// ---- queries ---------------------------------------------------------------------------------

bool TStrukturaPolozek::JeIDPalety(const Variant& aIDPalety, std::int32_t aID) {
    // A null or empty pallet ID never matches; otherwise the value is compared as a 64-bit
    // integer.
    return !aIDPalety.isNullOrEmpty() && aIDPalety.toInt64() == aID;
}

void TStrukturaPolozek::PridejStitkyBaleni(const TBaleni& aBaleni, std::vector<std::int64_t>& aList) {
    // Appends without removing duplicates.
    aList.insert(aList.end(), aBaleni.oStitky.begin(), aBaleni.oStitky.end());
}

// Throws where PrvniPolozka would return null.
TPolDokladu& TStrukturaPolozek::Polozka(std::int32_t aIDPolozky) const {
    if (TPolDokladu* p = PrvniPolozka(aIDPolozky)) return *p;
    throw std::runtime_error("Nenalezena položka s ID: " + std::to_string(aIDPolozky));
}

// The structure's own list (or none given) is searched through the index. Any other list is
// scanned for its first row with that IDObalu. In both cases no match throws.
TBaleni& TStrukturaPolozek::Balik(std::int32_t aIDBaleni, const TBaleniList* aBalList) const {
    if (!aBalList || aBalList == &Baleni) {
        if (TBaleni* b = IndexBaleni().First(aIDBaleni)) return *b;
    } else {
        // A list being built by a loader: it changes between calls.
        for (const auto& b : *aBalList)
            if (b->IDObalu == aIDBaleni) return *b;
    }
    throw std::runtime_error("Nenalezeno balení s ID: " + std::to_string(aIDBaleni));
}

// True when any row of the line lies on the given pallet.
bool TStrukturaPolozek::JePolozkaNaPalete(std::int32_t aIDPolozky, std::int32_t aIDPalety) const {
    const auto& radky = IndexBaleni().OfItem(aIDPolozky);
    return std::any_of(radky.begin(), radky.end(), [&](const TBaleni* b) {
        return b->IDPolozky == aIDPolozky && JeIDPalety(b->IDPalety, aIDPalety);
    });
}

// Returns the number of unit packages on a pallet. For example, S rows with counts 3 and 2 give 5.
// A non-pallet row gives 0, and the pallet's own row is skipped.
std::int32_t TStrukturaPolozek::PocetBaleniUvnitr(const TBaleni& aBaleni, const TBaleniList* aList) const {
    if (!aBaleni.JePaleta()) return 0;
    std::int32_t pocet = 0;
    auto pricti = [&](const TBaleni& b) {
        if (jeS(b) && b.IDObalu != aBaleni.IDObalu && JeIDPalety(b.IDPalety, aBaleni.IDObalu)) pocet += b.Mnozstvi;
    };
    if (!aList || aList == &Baleni) {
        for (const TBaleni* b : IndexBaleni().OnPallet(aBaleni.IDObalu)) pricti(*b);
    } else {
        // A list other than the structure's own has no index: it is read whole.
        for (const auto& b : *aList) pricti(*b);
    }
    return pocet;
}

// For an S row this is its own goods. For an M pallet it is the sum of the S rows on it. G pallets
// and auxiliary rows give 0.
double TStrukturaPolozek::MnozstviZboziVBaleni(const TBaleni& aBaleni) const {
    if (jeS(aBaleni)) return aBaleni.Mnozstvi * aBaleni.MnozstviVObalu;
    if (aBaleni.BalikTyp != "M") return 0.0;
    double soucet = 0.0;
    for (const TBaleni* b : IndexBaleni().OnPallet(aBaleni.IDObalu))
        if (jeS(*b) && JeIDPalety(b->IDPalety, aBaleni.IDObalu)) soucet += b->Mnozstvi * b->MnozstviVObalu;
    return soucet;
}

std::string TStrukturaPolozek::MJZboziVObalu(const TBaleni& aBaleni) const {
    const TPolDokladu* p = PrvniPolozka(aBaleni.IDPolozky);
    // Falls back to PCE, as the unit default does in SqlPolozky.
    return p ? p->mj : "PCE";
}

// An S row gives its own labels, and a pallet gives the labels of all S rows on it. Rows of other
// types add nothing.
void TStrukturaPolozek::StitkyObalu(const TBaleni& aBaleni, std::vector<std::int64_t>& ListKnaplneni,
                                    std::int64_t aStitek) const {
    if (jeS(aBaleni)) {
        PridejStitkyBaleni(aBaleni, ListKnaplneni);
        return;
    }
    if (!aBaleni.JePaleta()) return;
    for (const TBaleni* b : IndexBaleni().OnPallet(aBaleni.IDObalu))
        if (jeS(*b) && JeIDPalety(b->IDPalety, aBaleni.IDObalu)) PridejStitkyBaleni(*b, ListKnaplneni);

    // The share of one physical pallet of the row.
    if (aBaleni.Mnozstvi <= 0 || aStitek <= 0) return;
    std::size_t n = 0;
    for (std::size_t i = 0; i < aBaleni.oStitky.size(); ++i)
        if (aBaleni.oStitky[i] == aStitek) {
            n = i + 1;
            break;
        }
    // per is the number of labels that fall to one physical pallet, and n is the 1-based position
    // of aStitek among the pallet's labels; the share kept runs from (n-1)×per to n×per-1. For
    // example, a count of 2, labels 500 and 501, and 6 collected labels: label 500 keeps the first
    // 3, and 501 keeps the last 3. A label not in the range gives n = 0 and empties the list.
    const std::size_t per = ListKnaplneni.size() / static_cast<std::size_t>(aBaleni.Mnozstvi);
    if (per == 0) return;
    if (n * per < ListKnaplneni.size())
        ListKnaplneni.erase(ListKnaplneni.begin() + static_cast<std::ptrdiff_t>(n * per), ListKnaplneni.end());
    while (ListKnaplneni.size() > per) ListKnaplneni.erase(ListKnaplneni.begin());
}

// Returns false for an unknown line. naPalete picks rows with a pallet ID, and !naPalete rows
// without one. Batches are compared only in batch mode and only when a batch is given.
bool TStrukturaPolozek::ExistujeBalik(std::int32_t aIDPolozky, const std::string& aSarze, bool naPalete) const {
    if (!PrvniPolozka(aIDPolozky)) return false;
    const bool dleSarze = FPolozkyJsouSarze && !aSarze.empty();
    const auto& radky = IndexBaleni().OfItem(aIDPolozky);
    return std::any_of(radky.begin(), radky.end(), [&](const TBaleni* b) {
        return jeS(*b) && b->IDPolozky == aIDPolozky && b->IDPalety.isNullOrEmpty() != naPalete &&
               (!dleSarze || b->Sarze == aSarze);
    });
}

bool TStrukturaPolozek::ExistujeBalikBezPalety(std::int32_t aIDPolozky, const std::string& aSarze) const {
    return ExistujeBalik(aIDPolozky, aSarze, false);
}

bool TStrukturaPolozek::ExistujeBalikNaPalete(std::int32_t aIDPolozky, const std::string& aSarze) const {
    return ExistujeBalik(aIDPolozky, aSarze, true);
}

bool TStrukturaPolozek::ExistujePaleta() const {
    return std::any_of(Baleni.begin(), Baleni.end(), [](const auto& b) { return b->JePaleta(); });
}

// Adds only the packaging's own weight over all rows, pallets included; goods are not counted.
double TStrukturaPolozek::CelkovaHmotnostObalu() const {
    double soucet = 0.0;
    for (const auto& b : Baleni) soucet += b->Mnozstvi * b->hmotnost;
    return soucet;
}

// Sums the rows that the predicate chooses into a new wrapper, grouped by catalog item and
// quantity per package. The lambdas below have no captures and so convert to the function pointer.
platform::ComPtr<IObalKmenListWrapper> TStrukturaPolozek::DistBal(bool (*vyber)(const TBaleni&, std::int32_t),
                                                                   std::int32_t arg) const {
    platform::ComPtr<IObalKmenListWrapper> w = TObalKmenListWrapper::Create();
    for (const auto& b : Baleni)
        if (vyber(*b, arg)) w->Add(*b);
    return w;
}

platform::ComPtr<IObalKmenListWrapper> TStrukturaPolozek::GetDistBalPalety_IDKZObal() const {
    return DistBal([](const TBaleni& b, std::int32_t) { return b.JePaleta(); }, 0);
}

platform::ComPtr<IObalKmenListWrapper> TStrukturaPolozek::GetDistBalPomocne_IDKZObal() const {
    return DistBal([](const TBaleni& b, std::int32_t) { return jePomocny(b); }, 0);
}

// Lists only the unit packages of the given line, summed in the same way.
platform::ComPtr<IObalKmenListWrapper> TStrukturaPolozek::GetDistBalSPolozky_IDKZObal(std::int32_t aIDPohybZbozi) const {
    platform::ComPtr<IObalKmenListWrapper> w = TObalKmenListWrapper::Create();
    for (const TBaleni* b : IndexBaleni().OfItem(aIDPohybZbozi))
        if (jeS(*b) && b->IDPolozky == aIDPohybZbozi) w->Add(*b);
    return w;
}

}  // namespace lessar
