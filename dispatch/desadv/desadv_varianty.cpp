/*
 * Maps export types to their DESADV writers and builds the messages' shared pieces from the
 * packaging structure. TBaleniPolozek indexes a TStrukturaPolozek once by item, by pallet and by
 * item on pallet. BalikyAPalety walks that index to write the loose packages and then the pallets
 * with their contents, handing each row to the variant's callbacks. Around these sit the
 * party-address and D.97A header writers, the Odette ID check, the call-off SQL, the choice
 * between the general and the Virek structure, the unpacked-items question and the label-range
 * segments.
 */
#include "dispatch/desadv/desadv_varianty.h"

#include <algorithm>
#include <stdexcept>

#include "platform/utf8.h"
#include "dispatch/structure/struktura_polozek_virek.h"

namespace lessar {

namespace {

// The variants by export type, in the order of the export-type list; a type of the DESADV
// family whose variant this version lacks has none here.
struct RadekVariant {
    std::uint8_t typ;
    TVariantaDESADV varianta;
};
// Several types share one writer: 10 and 29, 8 and 35, 13 and 22, and 9, 20, 21, 24 and 30 on the
// VDA4987 one. The lookup is linear, so a repeated type would resolve to its first entry.
const RadekVariant kVarianty[] = {
    {16, DESADV_D01B_EAN007_16},
    {17, DESADV_D96A_A01052_17},
    {18, DESADV_D97A_18},
    {13, DESADV_D96A_A01051_13},
    {14, DESADV_D07A_GMI021_14},
    {19, DESADV_D97A_19},
    {10, DESADV_D07A_10_29},
    {29, DESADV_D07A_10_29},
    {8, DESADV_D96A_8_35},
    {35, DESADV_D96A_8_35},
    {7, DESADV_D96A_7},
    {11, DESADV_D97A_11},
    {12, DESADV_D98A_12},
    {22, DESADV_D96A_A01051_13},
    {27, DESADV_D96A_A01051_27},
    {28, DESADV_D96A_A01051_28},
    {32, DESADV_D96A_A01051_32},
    {9, DESADV_VDA4987},
    {20, DESADV_VDA4987},
    {21, DESADV_VDA4987},
    {24, DESADV_VDA4987},
    {30, DESADV_VDA4987},
    {33, DESADV_D96A_33},
    {34, DESADV_D96A_A01051_34},
    {36, DESADV_D97A_36},
};

// The DESADV types that have a variant in the documented system (all but 37).
bool maVariantu(std::uint8_t t) {
    // Covers the ranges 7-14, 16-22, 24, 27-30 and 32-36. This only picks the wording of
    // ZpravaBezVarianty, not whether a writer exists.
    return (t >= 7 && t <= 14) || (t >= 16 && t <= 22) || t == 24 || (t >= 27 && t <= 30) ||
           (t >= 32 && t <= 36);
}

}  // namespace

// Returns nullptr for any type missing from kVarianty.
TVariantaDESADV VariantaDESADV(std::uint8_t typExport) {
    for (const RadekVariant& r : kVarianty)
        if (r.typ == typExport) return r.varianta;
    return nullptr;
}

std::string ZpravaBezVarianty(std::uint8_t typExport) {
    const std::string typ = std::to_string(typExport);
    // A type inside maVariantu's ranges gets the message that its DESADV is not available in this
    // version; any other type gets the message that it has no DESADV variant.
    if (maVariantu(typExport))
        return "Zpráva DESADV pro typ exportu " + typ + " není v této verzi k dispozici.";
    return "Typ exportu " + typ + " nemá žádnou variantu zprávy DESADV.";
}

// The first pass keeps the structure's order. It collects rows per item, S rows per (item, pallet
// ID), and pallet rows, both as a list with their positions and grouped by IDObalu, the value a
// row's IDPalety refers to. The second pass needs every pallet known, so it runs afterwards.
TBaleniPolozek::TBaleniPolozek(const TStrukturaPolozek& s) {
    std::unordered_map<std::int64_t, std::vector<const TBaleni*>> paletyPodleID;
    std::unordered_map<const TBaleni*, std::size_t> poradiPalety;
    for (const auto& b : s.Baleni) {
        radky_[b->IDPolozky].push_back(b.get());
        if (b->BalikTyp == "S" && !b->IDPalety.isNullOrEmpty())
            naPalete_[{b->IDPolozky, b->IDPalety.toInt64()}].push_back(b.get());
        if (b->JePaleta()) {
            poradiPalety.emplace(b.get(), palety_.size());
            palety_.push_back(b.get());
            paletyPodleID[b->IDObalu].push_back(b.get());
        }
    }
    for (const auto& p : s.Polozky) {
        std::vector<const TBaleni*> palety;
        std::unordered_set<const TBaleni*> videne;
        for (const TBaleni* b : Radky(p->IDPolozky)) {
            // An item counts as having loose packages when any of its rows is one.
            if (JeVolnyBalik(*b, p->IDPolozky)) volne_.insert(p->IDPolozky);
            if (b->IDPalety.isNullOrEmpty()) continue;
            auto it = paletyPodleID.find(b->IDPalety.toInt64());
            if (it == paletyPodleID.end()) continue;
            // Several pallet rows may share an IDObalu; videne ensures each is added only once per
            // item.
            for (const TBaleni* pal : it->second)
                if (videne.insert(pal).second) palety.push_back(pal);
        }
        // Sorting by the first pass's positions puts an item's pallets in structure order,
        // whatever order its rows reached them in.
        std::sort(palety.begin(), palety.end(),
                  [&](const TBaleni* x, const TBaleni* y) { return poradiPalety[x] < poradiPalety[y]; });
        // Items join a pallet's list in the order of s.Polozky.
        for (const TBaleni* pal : palety) polozkyNaPalete_[pal].push_back(p.get());
        paletyPolozky_[p->IDPolozky] = std::move(palety);
    }
}

// A missing key yields a shared static empty vector, so lookups never insert and the returned
// reference stays valid.
const std::vector<const TBaleni*>& TBaleniPolozek::Radky(std::int32_t idPolozky) const {
    static const std::vector<const TBaleni*> zadne;
    auto it = radky_.find(idPolozky);
    return it == radky_.end() ? zadne : it->second;
}

const std::vector<const TBaleni*>& TBaleniPolozek::PaletyPolozky(std::int32_t idPolozky) const {
    static const std::vector<const TBaleni*> zadne;
    auto it = paletyPolozky_.find(idPolozky);
    return it == paletyPolozky_.end() ? zadne : it->second;
}

const std::vector<const TBaleni*>& TBaleniPolozek::NaPalete(std::int32_t idPolozky, const TBaleni& paleta) const {
    static const std::vector<const TBaleni*> zadne;
    auto it = naPalete_.find({idPolozky, paleta.IDObalu});
    return it == naPalete_.end() ? zadne : it->second;
}

const std::vector<const TPolDokladu*>& TBaleniPolozek::PolozkyNaPalete(const TBaleni& paleta) const {
    static const std::vector<const TPolDokladu*> zadne;
    auto it = polozkyNaPalete_.find(&paleta);
    return it == polozkyNaPalete_.end() ? zadne : it->second;
}

// Rebuilds the index on each call. Loose packages are written item by item at the level
// urovenVolneho. Then each pallet is written at level 3, followed, item by item, by that item's S
// rows on it at level 1, naming the pallet's CPS number as parent. All CPS numbers come from one
// counter in writing order, and each callback runs right after its CPS.
void BalikyAPalety(TDESADVBeh& beh, const TStrukturaPolozek& s, const char* urovenVolneho,
                   const std::function<void(const TBaleni& B, const TPolDokladu& L)>& skupinaBaleni,
                   const std::function<void(const TBaleni& P)>& paleta) {
    using edi::Segment;
    edi::Radky& r = beh.Radky;
    const TBaleniPolozek index(s);
    edi::CPSCitac cps;
    for (const auto& L : s.Polozky)
        for (const TBaleni* B : index.Radky(L->IDPolozky))
            if (JeVolnyBalik(*B, L->IDPolozky)) {
                r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e("").e(urovenVolneho));
                skupinaBaleni(*B, *L);
            }
    for (const TBaleni* P : index.Palety()) {
        const int cisloPalety = cps.Dalsi();
        r.push_back(Segment("CPS").e(std::to_string(cisloPalety)).e("").e("3"));
        paleta(*P);
        for (const TPolDokladu* L : index.PolozkyNaPalete(*P))
            for (const TBaleni* B : index.NaPalete(L->IDPolozky, *P)) {
                r.push_back(Segment("CPS").e(std::to_string(cps.Dalsi())).e(std::to_string(cisloPalety)).e("1"));
                skupinaBaleni(*B, *L);
            }
    }
}

namespace {
// A name or street in components of at most 35 characters (two at most; the rest is dropped).
void jmeno35(edi::Segment& s, const std::string& text) {
    // Counts Unicode code points. An 80-character name gives components of 35 and 35 characters
    // and drops the last 10; a name of 35 or fewer gives a single component.
    s.e(edi::Prvnich(text, 35));
    const std::u32string u = platform::utf8::toU32(text);
    if (u.size() > 35) s.c(platform::utf8::fromU32(u.substr(35, 35)));
}
}  // namespace

// Element order: an empty element, the name and the street (one or two components each), the city
// cut to 35, an empty element, the postal code, then the country. With zemeJenNeprazdna set, an
// empty country adds no element at all.
void AdresaStrany(const TDESADVBeh& beh, edi::Segment& s, const char* jmeno, const char* ulice, const char* mesto,
                  const char* psc, const char* zeme, bool zemeJenNeprazdna) {
    const TDESADV& w = beh.Zapisovac;
    s.e("");
    jmeno35(s, w.HodnotaPoleEDI(beh.DotazDokladu, jmeno));
    jmeno35(s, w.HodnotaPoleEDI(beh.DotazDokladu, ulice));
    s.e(edi::Prvnich(w.HodnotaPoleEDI(beh.DotazDokladu, mesto), 35));
    s.e("").e(w.HodnotaPoleEDI(beh.DotazDokladu, psc));
    const std::string zemeText = w.HodnotaPoleEDI(beh.DotazDokladu, zeme);
    if (!zemeJenNeprazdna || !zemeText.empty()) s.e(zemeText);
}

void StranaNAD(const TDESADVBeh& beh, edi::Segment& s, const std::string& prefix, bool zemeJenNeprazdna) {
    // Field names are the prefix plus Jmeno, Ulice, Mesto, PSC and zeme (lower case); the c_str
    // temporaries live until AdresaStrany returns.
    AdresaStrany(beh, s, (prefix + "Jmeno").c_str(), (prefix + "Ulice").c_str(), (prefix + "Mesto").c_str(),
                 (prefix + "PSC").c_str(), (prefix + "zeme").c_str(), zemeJenNeprazdna);
}

std::string CisloDodavatele10(const std::string& cislo) {
    // Shorter numbers are left-padded with zeros to ten characters: "12345" becomes
    // "000000000"+"12345", 14 characters, of which the last 10 are "0000012345". Length counts
    // code points, not bytes.
    if (platform::utf8::length(cislo) >= 10) return cislo;
    const std::u32string u = platform::utf8::toU32("000000000" + cislo);
    return platform::utf8::fromU32(u.substr(u.size() > 10 ? u.size() - 10 : 0));
}

void HlavickaD97A(TDESADVBeh& beh, const char* verzeSyntaxe) {
    using edi::Segment;
    TDESADV& w = beh.Zapisovac;
    edi::Radky& r = beh.Radky;
    const std::string& ref = beh.ParovaciZnak;
    // The syntax identifier UNOA is fixed here; only its version comes from the caller.
    edi::UNBData unb{"UNOA", verzeSyntaxe, beh.Hodnota("OdetteIDDod"), "", beh.Hodnota("OdetteIDOdb"), "", beh.DatumAkt, ref, false};
    r.push_back(edi::UNB(unb));
    r.push_back(edi::UNH(ref, "DESADV", "D", "97A", "UN"));
    r.push_back(Segment("BGM").e("351").e(ref).e("9"));
    r.push_back(Segment("DTM").e("137").c(edi::YYYYMMDDHHNN(beh.DatumAkt)).c("203"));
    r.push_back(Segment("DTM").e("11").c(edi::YYYYMMDDHHNN(beh.Sloupec("DatumRealizace").toDateTime())).c("203"));
    // The handling-unit count, unit C62, goes through FormatujHmotnost like the weights.
    r.push_back(Segment("MEA").e("AAX").e("SQ").e("C62").c(w.FormatujHmotnost(beh.Sloupec("HandlingUnits"), 0)));
    r.push_back(Segment("MEA").e("AAX").e("G").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HrubaHmotnost"), 0)));
    r.push_back(Segment("MEA").e("AAX").e("N").e("KGM").c(w.FormatujHmotnost(beh.Sloupec("HmotnostNetto"), 0)));
}

void KontrolaOdetteID(const TDESADVBeh& beh, bool teckaNaKonciOdberatele) {
    // The supplier's ID is checked first, so with both missing only that error is raised. The flag
    // only adds a final period to the customer message.
    if (beh.Hodnota("OdetteIDDod").empty())
        throw std::runtime_error("Dodavatel nemá vyplněno identifikační číslo dodavatele v ext. atributech.");
    if (beh.Hodnota("OdetteIDOdb").empty())
        throw std::runtime_error(std::string("Odběratel nemá vyplněno identifikační číslo odběratele v ext. atributech") +
                                 (teckaNaKonciOdberatele ? "." : ""));
}

namespace {

// The note's lines with the active call-off of each (the one the line names, or the active one
// of its contract line).
std::string sqlOdvolavkyRadku(const char* select, const char* podminka, int id) {
    // Uses the same call-off rule as the line item query's call-off join, and counts only
    // call-offs with a non-empty mistovykladky. podminka is a column and operator that id
    // completes, e.g. "pz.ID=" with 17.
    return std::string(select) +
           "\rFROM TabPohybyZbozi pz"
           "\rINNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) "
           "\r\t\t\t\t\t\t\tAND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  o.ID=pz.DokladPrikazu)"
           "\rWHERE ISNULL(o.mistovykladky,'')<>'' AND " +
           podminka + std::to_string(id);
}

}  // namespace

std::string SqlMistaVykladky(int idDoklad, bool jenNejvyssi) {
    // With jenNejvyssi the query returns one row with the highest unloading point; otherwise one
    // row per distinct point.
    return sqlOdvolavkyRadku(jenNejvyssi ? "SELECT mistovykladky=MAX(o.mistovykladky)" : "SELECT DISTINCT o.mistovykladky",
                             "pz.IDDoklad=", idDoklad);
}

std::string SqlDodanoOdvolavky(int idPolozky) {
    // Returns the CelkemDodano of the call-off of one delivery line, or no row when that call-off
    // has no unloading point.
    return sqlOdvolavkyRadku("SELECT dodano = o.CelkemDodano ", "pz.ID=", idPolozky);
}

std::unique_ptr<TStrukturaPolozek> StrukturaDokladu(const TDESADVBeh& beh, bool virekMozny) {
    const TDESADV& w = beh.Zapisovac;
    // Uses the Virek structure only when it is allowed and the own registration number matches its
    // kICO. The Virek structure receives the export type; the general one receives 0.
    if (virekMozny && w.ICOVlastni == TStrukturaPolozekVirek::kICO)
        return TStrukturaPolozekVirek::Create(w.Helios(), w.IDDoklad, w.TypExport);
    return TStrukturaPolozek::Create(w.Helios(), w.IDDoklad, 0);
}

void OtazkaNezabaleni(const TDESADVBeh& beh, const TStrukturaPolozek& s) {
    // Asks only when the structure reported unpacked items; answering no aborts the export with an
    // exception.
    if (!s.ZpravaONezabaleni.empty() &&
        !beh.Zapisovac.Helios().DotazAnoNe("Některé položky nejsou zcela zabaleny. Pokračovat?\r" + s.ZpravaONezabaleni,
                                           true))
        throw std::runtime_error("Export přerušen uživatelem");
}

std::vector<std::vector<const TBaleni*>> PaletyDruhu(const TStrukturaPolozek& s, IObalKmenListWrapper& druhy) {
    // Creates one bucket per entry of druhy's list. Pallet rows whose kind IndexOf cannot place (a
    // negative index) are dropped, and each bucket keeps structure order.
    std::vector<std::vector<const TBaleni*>> palety(druhy.GetList().size());
    for (const auto& P : s.Baleni)
        if (P->JePaleta())
            if (const int i = druhy.IndexOf(*P); i >= 0) palety[static_cast<std::size_t>(i)].push_back(P.get());
    return palety;
}

void PridejRozsahStitku(edi::Radky& radky, const TBaleni& b,
                        const std::function<edi::Segment(const std::string& cislo)>& tvurce) {
    // A row whose first label is 0 or below writes nothing. Otherwise one segment is written per
    // number of oStitky, each formatted by edi::Cislo9 before tvurce builds the segment.
    if (b.StitekPrvni <= 0) return;
    for (std::int64_t n : b.oStitky) radky.push_back(tvurce(edi::Cislo9(n)));
}

}  // namespace lessar
