/*
 * Describes each standard host catalogue binding in a static table, keyed by its DB and Fr factory
 * names. TNapoj owns the bindings of one form in a list. It finds them by field name or by
 * TLocalField identity, reloads and refills them in bulk, and checks that all their data is valid.
 * The generic factory napoj() looks up a catalogue entry, builds TParametryNapoje and picks the
 * binding class from the entry's Trida. It then adds the combos, read-only edits, label and series
 * that the entry lists. The special factories build a TZakladNapoje through the local zaklad()
 * helper and add their own binding classes.
 */
#include "framework/binding/napoj.h"

#include <stdexcept>

#include "framework/binding/napoj_specialni.h"
#include "framework/core/editacni_dataset.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

namespace {
using T = TKatalogNapoje::Trida;
}  // namespace

// The host catalogues a dialog can bind: factories, table, key column, the combos with their
// normalisation, read-only edits, label, and the series of combo 1 (table, host browse, column).
const std::vector<TKatalogNapoje>& KatalogyNapojeni()
{
    // The table is built once, on the first call. One entry serves both factory names. The same
    // table can appear twice with different key columns, as TabCZavad does with Kod and ID, and
    // the factory name tells the two apart. A nullptr combo or edit name leaves that slot unused.
    // An entry with a series table makes combo 1 a series picker; entries without one have nullptr
    // and 0 there.
    static const std::vector<TKatalogNapoje> katalogy = {
    {"napoj_CisOrgDB", "napoj_CisOrgFr", "TabCisOrg", "ID",
     {{{"CisloOrg", TZarovnani::zrNumber}, {"Firma", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_StromDB", "napoj_StromFr", "TabStrom", "Cislo",
     {{{"Cislo", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CisZamDB", "napoj_CisZamFr", "TabCisZam", "ID",
     {{{"Cislo", TZarovnani::zrNumber}, {"Prijmeni", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{"Jmeno", nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_KmenZboziDB", "napoj_KmenZboziFr", "TabKmenZbozi", "ID",
     {{{"SkupZbo", TZarovnani::zrTrimOnly}, {"RegCis", TZarovnani::zrRegCis}, {"Nazev1", TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, "MJEvidence", "TabSkupinyZbozi", 15, nullptr, T::KmenZbozi},
    {"napoj_KatVyrDokumDB", "napoj_KatVyrDokumFr", "TabKatVyrDokum", "ID",
     {{{"Kategorie", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_Postup_textDB", "napoj_PostupFr_textFr", "TabPostup", "Operace",
     {{{"Operace", TZarovnani::zrOperace}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_ZakazkaDB", "napoj_ZakazkaFr", "TabZakazka", "ID",
     {{{"CisloZakazky", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_ZakazModifDB", "napoj_ZakazModifFr", "TabZakazModif", "ID",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::ZakazModif},
    {"napoj_TarHDB", "napoj_TarHFr", "TabTarH", "ID",
     {{{"Tarif", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CKoopDB", "napoj_CKoopFr", "TabCKoop", "ID",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}}}, {{"KodMJ", nullptr, nullptr}}, nullptr, "TabRadyCKoop", 11149, nullptr, T::Standard},
    {"napoj_CPracoDB", "napoj_CPracoFr", "TabCPraco", "ID",
     {{{"IDTabStrom", TZarovnani::zrTrimOnly}, {"Pracoviste", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, "TabStrom", 11006, "Cislo", T::Standard},
    {"napoj_CSmenyDB", "napoj_CSmenyFr", "TabCSmeny", "ID",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_PrikazDB", "napoj_PrikazFr", "TabPrikaz", "ID",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Prikaz", TZarovnani::zrNumber}, {nullptr, TZarovnani::zrNic}}}, {{"EvidJednotka", nullptr, nullptr}}, nullptr, "TabRadyPrikazu", 11089, nullptr, T::Standard},
    {"napoj_CZavad_KodDB", "napoj_CZavad_KodFr", "TabCZavad", "Kod",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CZavad_IDDB", "napoj_CZavad_IDFr", "TabCZavad", "ID",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CZmenyDB", "napoj_CZmenyFr", "TabCZmeny", "ID",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"CisZmeny", TZarovnani::zrTrimOnly}, {"Navrh", TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, "TabRadyZmen", 11085, nullptr, T::Standard},
    {"napoj_CisNCDB", "napoj_CisNCFr", "TabCisNC", "CenovaUroven",
     {{{"CenovaUroven", TZarovnani::zrNumber}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_TypPostupDB", "napoj_TypPostupFr", "TabTypPostup", "Cislo",
     {{{"Cislo", TZarovnani::zrNumber}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_SchvalRoleDB", "napoj_SchvalRoleFr", "TabSchvalovaciRole", "ID",
     {{{"JmenoRole", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_SkPlanuDB", "napoj_SkPlanuFr", "TabSkPlanu", "Skupina",
     {{{"Skupina", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_BarCodeZboDB", "napoj_BarCodeZboFr", "TabBarCodeZbo", "BarCode",
     {{{"BarCode", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_RadyZmenDB", "napoj_RadyZmenFr", "TabRadyZmen", "Rada",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_RadyZakazModifDB", "napoj_RadyZakazModifFr", "TabRadyZakazModif", "Rada",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_RadyPrikazuDB", "napoj_RadyPrikazuFr", "TabRadyPrikazu", "Rada",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_RadyPlanuDB", "napoj_RadyPlanuFr", "TabRadyPlanu", "Rada",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_COdchylekDB", "napoj_COdchylekFr", "TabCOdchylek", "ID",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Odchylka", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, "TabRadyOdchylek", 11097, nullptr, T::Standard},
    {"napoj_SkupZboDB", "napoj_SkupZboFr", "TabSkupinyZbozi", "SkupZbo",
     {{{"SkupZbo", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_RadyOdchylekDB", "napoj_RadyOdchylekFr", "TabRadyOdchylek", "Rada",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CisMzSlDB", "napoj_CisMzSlFr", "TabCisMzSl", "ID",
     {{{"CisloMzSl", TZarovnani::zrTrimOnly}, {"NazevMS", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CisOPNDB", "napoj_CisOPNFr", "TabCisOPN", "ID",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, "KodMJ", nullptr, 0, nullptr, T::Standard},
    {"napoj_MaKarDB", "napoj_MaKarFr", "TabMaKar", "ID",
     {{{"CisloMaj", TZarovnani::zrTrimOnly}, {"Nazev1", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_MenyDB", "napoj_MenyFr", "TabKodMen", "Kod",
     {{{"Kod", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_MJDB", "napoj_MJFr", "TabMJ", "Kod",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_RadyKoopObjDB", "napoj_RadyKoopObjFr", "TabRadyKoopObj", "Rada",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_KoopObjDB", "napoj_KoopObjFr", "TabKoopObj", "ID",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Cislo", TZarovnani::zrNumber}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, "TabRadyKoopObj", 11142, nullptr, T::Standard},
    {"napoj_PolKoopObjDB", "napoj_PolKoopObjFr", "TabPolKoopObj", "ID",
     {{{"Polozka", TZarovnani::zrNumber}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_RadyCKoopDB", "napoj_RadyCKoopFr", "TabRadyCKoop", "Rada",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CisObrDB", "napoj_CisObrFr", "TabCisObr", "ID",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CVariantDB", "napoj_CVariantFr", "TabCVariant", "ID",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, "TabRadyVariant", 11160, nullptr, T::Standard},
    {"napoj_RadyVariantDB", "napoj_RadyVariantFr", "TabRadyVariant", "Rada",
     {{{"Rada", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_PlanKalendDB", "napoj_PlanKalendFr", "TabPlanKalendare", "ID",
     {{{"Oznaceni", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_PlanPrikazDB", "napoj_PlanPrikazFr", "TabPlanPrikaz", "ID",
     {{{"ID", TZarovnani::zrNumber}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CisStrojuDB", "napoj_CisStrojuFr", "TabCisStroju", "ID",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CVzorcuSpotMatDB", "napoj_CVzorcuSpotMatFr", "TabCVzorcuSpotMat", "ID",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_VyrCisPrKVDB", "napoj_VyrCisPrKVFr", "TabVyrCisPrKV", "ID",
     {{{"VyrCislo", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_VyrCisPrikaz_IDDB", "napoj_VyrCisPrikaz_IDFr", "TabVyrCisPrikaz", "ID",
     {{{"VyrCislo", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_VyrCisPrikaz_VyrCisloDB", "napoj_VyrCisPrikaz_VyrCisloFr", "TabVyrCisPrikaz", "VyrCislo",
     {{{"VyrCislo", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_VyrCSDB", "napoj_VyrCSFr", "TabVyrCS", "ID",
     {{{"Nazev1", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_VyrProfeseDB", "napoj_VyrProfeseFr", "TabVyrProfese", "ID",
     {{{"Profese", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_DruhDZDB", "napoj_DruhDZFr", "TabDruhDokZbo", "RadaDokladu",
     {{{"RadaDokladu", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CKalkVzorDB", "napoj_CKalkVzorFr", "TabCKalkVzor", "ID",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_UKodDB", "napoj_UKodFr", "TabUKod", "ID",
     {{{"ID", TZarovnani::zrNumber}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_UmisteniDB", "napoj_UmisteniFr", "TabUmisteni", "ID",
     {{{"Kod", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_DICOrgDB", "napoj_DICOrgFr", "TabDICOrg", "DIC",
     {{{"DIC", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_FormaUhradyDB", "napoj_FormaUhradyFr", "TabFormaUhrady", "FormaUhrady",
     {{{"FormaUhrady", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_FormaDopravyDB", "napoj_FormaDopravyFr", "TabFormaDopravy", "FormaDopravy",
     {{{"FormaDopravy", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_CisKOsDB", "napoj_CisKOsFr", "TabCisKOs", "ID",
     {{{"Cislo", TZarovnani::zrNumber}, {"Prijmeni", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{"Jmeno", nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_DokZbo_ParZnakDB", "napoj_DokZbo_ParZnakFr", "TabDokladyZbozi", "ID",
     {{{"ParovaciZnak", TZarovnani::zrTrimOnly}, {nullptr, TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_NOkruhDB", "napoj_NOkruhFr", "TabNakladovyOkruh", "ID",
     {{{"Cislo", TZarovnani::zrTrimOnly}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    {"napoj_FormDefDB", "napoj_FormDefFr", "TabFormDef", "ID",
     {{{"ID", TZarovnani::zrNumber}, {"Nazev", TZarovnani::zrNic}, {nullptr, TZarovnani::zrNic}}}, {{nullptr, nullptr, nullptr}}, nullptr, nullptr, 0, nullptr, T::Standard},
    };
    return katalogy;
}

// This is a linear scan that matches either of an entry's two names, and the first matching entry
// wins. It returns nullptr for an unknown name, which napoj() turns into an exception.
const TKatalogNapoje* KatalogNapoje(const std::string& jmenoFactory)
{
    for (const TKatalogNapoje& k : KatalogyNapojeni())
        if (jmenoFactory == k.jmenoDB || jmenoFactory == k.jmenoFr)
            return &k;
    return nullptr;
}

// aForm is the default parent that every factory uses when the caller passes no form.
TNapoj::TNapoj(host::Helios aHelios, QWidget* aForm) : Helios(std::move(aHelios)), form(aForm) {}

TNapoj::~TNapoj() = default;

// TNapoj takes ownership. The returned raw pointer stays valid for TNapoj's lifetime, because a
// growing vector moves the unique_ptrs but not the bindings they own.
TObjNapoj* TNapoj::Add(std::unique_ptr<TObjNapoj> N)
{
    seznam.push_back(std::move(N));
    return seznam.back().get();
}

// Field names are compared case-insensitively as UTF-8. When several bindings share a field name,
// only the first one added is returned. Returns nullptr when no binding matches.
TObjNapoj* TNapoj::GetObjNapojeniAtr(const std::string& atr) const
{
    for (const auto& n : seznam)
        if (utf8::equalsIgnoreCase(n->value().fieldName, atr))
            return n.get();
    return nullptr;
}

// Matches by the address of the binding's TLocalField, not by its value, so an equal value held in
// another field object does not match.
TObjNapoj* TNapoj::GetObjNapojeniField(const TLocalField* LField) const
{
    for (const auto& n : seznam)
        if (&n->value() == LField)
            return n.get();
    return nullptr;
}

// This is the shared loop behind every Update and UpdateAndNapln method. For each binding the
// predicate accepts, it reloads the value and then runs f, so a refill done by f shows the freshly
// loaded value.
template <class F>
void TNapoj::vybrane(F&& f, const std::function<bool(const TObjNapoj&)>& plati, bool UpdatovatFloatField,
                     bool WithProcZmena)
{
    for (const auto& n : seznam) {
        if (!plati(*n))
            continue;
        // Leaving out the number bindings reloads none of their values.
        if (UpdatovatFloatField || n->napojovatko)
            n->update(WithProcZmena);
        // f still runs for a binding whose reload was skipped, so such a binding is refilled from
        // the value it already holds.
        f(*n);
    }
}

// The action does nothing, so this only reloads values and refills no controls.
void TNapoj::UpdateAll(bool UpdatovatFloatField, bool WithProcZmena)
{
    vybrane([](TObjNapoj&) {}, [](const TObjNapoj&) { return true; }, UpdatovatFloatField, WithProcZmena);
}

// Every binding whose field name matches case-insensitively is processed, not just the first one
// GetObjNapojeniAtr would return.
void TNapoj::UpdateAtr(const std::string& atr, bool UpdatovatFloatField, bool WithProcZmena)
{
    vybrane([](TObjNapoj&) {}, [&](const TObjNapoj& n) { return utf8::equalsIgnoreCase(n.value().fieldName, atr); },
            UpdatovatFloatField, WithProcZmena);
}

// Selects by TLocalField identity, so at most the bindings that share this exact field object are
// processed.
void TNapoj::UpdateField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena)
{
    vybrane([](TObjNapoj&) {}, [&](const TObjNapoj& n) { return &n.value() == LField; }, UpdatovatFloatField,
            WithProcZmena);
}

// Each binding is reloaded and then refilled. naplnSFiltrem is passed unchanged to every napln
// call.
void TNapoj::UpdateAndNaplnAll(bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem)
{
    vybrane([&](TObjNapoj& n) { n.napln(naplnSFiltrem); }, [](const TObjNapoj&) { return true; }, UpdatovatFloatField,
            WithProcZmena);
}

// Same as UpdateAtr, with each selected binding refilled after its reload.
void TNapoj::UpdateAndNaplnAtr(const std::string& atr, bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem)
{
    vybrane([&](TObjNapoj& n) { n.napln(naplnSFiltrem); },
            [&](const TObjNapoj& n) { return utf8::equalsIgnoreCase(n.value().fieldName, atr); }, UpdatovatFloatField,
            WithProcZmena);
}

// Same as UpdateField, with each selected binding refilled after its reload.
void TNapoj::UpdateAndNaplnField(const TLocalField* LField, bool UpdatovatFloatField, bool WithProcZmena,
                                 bool naplnSFiltrem)
{
    vybrane([&](TObjNapoj& n) { n.napln(naplnSFiltrem); }, [&](const TObjNapoj& n) { return &n.value() == LField; },
            UpdatovatFloatField, WithProcZmena);
}

// Stops at the first binding whose dataOK fails and shows one generic message. Bindings after it
// are not checked. An empty list returns true.
bool TNapoj::AllDataOK()
{
    for (const auto& n : seznam)
        if (!n->dataOK()) {
            Helios.ZobrazInformaci("Údaje nejsou korektně zadány.");
            return false;
        }
    return true;
}

// Throws std::invalid_argument for an unknown factory name, or for an Fr factory given no fieldID.
// Both throws happen before anything is added to the list. Returns the new binding, which TNapoj
// owns.
TObjNapojStandard* TNapoj::napoj(const std::string& factory, const TNapojeni& p)
{
    const TKatalogNapoje* k = KatalogNapoje(factory);
    if (!k)
        throw std::invalid_argument("Neznámé napojení na číselník: " + factory);
    // The DB form is chosen only by an exact match with the entry's DB name. Any other match is
    // the Fr form.
    const bool db = factory == k->jmenoDB;
    const bool kmen = k->trida == T::KmenZbozi;
    const bool modif = k->trida == T::ZakazModif;
    // jmeno is always the entry's DB name, so a name test on it below holds for both factory names
    // of that entry unless it is also gated by db.
    const std::string jmeno = k->jmenoDB;

    TParametryNapoje n;
    n.helios = Helios;
    // A form given in the parameters overrides the form the TNapoj was built with.
    n.form = p.form ? p.form : form;
    n.HlavniTabulka = k->tabulka;
    n.browse = p.browse;
    n.whereSys = p.whereSys;
    n.titulekPrenos = p.titulekPrenos;
    n.SysNazevKey = k->klic;
    n.GetWhereSys = p.GetWhereSys;
    // KmenZbozi and ZakazModif bindings never get the title callback, even when the caller
    // supplies one.
    if (!kmen && !modif)
        n.GetTitulekPrenos = p.GetTitulekPrenos;
    n.DoplnujiciUQWhereSys = p.DoplnujiciUQWhereSys;
    // The DB form creates a dataset-mode field with autoDestroy on, which loads its value
    // immediately. The Fr form takes the caller's field object as it is.
    if (db) {
        // The order-operation DB factory takes no change callback.
        n.fieldID = new TLocalField(p.field_Name, p.DataSource,
                                    jmeno == "napoj_Postup_textDB" ? TProcZmena() : p.procZmena);
    } else {
        if (!p.fieldID)
            throw std::invalid_argument("Napojení " + factory + " nemá pole hodnoty.");
        n.fieldID = p.fieldID;
    }

    std::unique_ptr<TObjNapojStandard> b;
    // The binding class comes from the entry's Trida. Any entry marked Standard gets the plain
    // TObjNapojStandard.
    if (kmen)
        b = std::make_unique<TObjNapojKmenZbozi>(n);
    else if (modif)
        b = std::make_unique<TObjNapojZakazModif>(n);
    else
        b = std::make_unique<TObjNapojStandard>(n);
    // The cast only restores the static type of the object created just above, since Add returns
    // it as TObjNapoj.
    auto* napoj = static_cast<TObjNapojStandard*>(Add(std::move(b)));

    // Each combo slot that the entry names is paired with the caller's widget at the same index.
    // Example: TabCisOrg names slots 0 and 1 only, so p.combos[2] is ignored even when set.
    for (int i = 0; i < 3; ++i)
        if (k->combos[i].nazev)
            napoj->AddCombo(p.combos[i], k->combos[i].nazev, k->combos[i].zarovnani);
    // Read-only edits follow the same slot rule. Example: napoj_CisZamDB adds only p.edits[0],
    // showing Jmeno.
    for (int i = 0; i < 3; ++i)
        if (k->edits[i])
            napoj->AddROEdit(p.edits[i], k->edits[i]);
    if (k->label)
        napoj->AddLabel(p.label, k->label);
    // Only entries that name a series table reach this point. A missing series column becomes an
    // empty string.
    if (k->radaTabulka) {
        const std::string sloupec = k->radaSloupec ? k->radaSloupec : "";
        // Gated by db, so napoj_CPracoFr takes the else branch.
        if (db && jmeno == "napoj_CPracoDB") {
            // The DB form narrows the series by the cost-centre condition, and only with that
            // combo; the Fr form always has the series, without a condition.
            if (p.combos[0])
                napoj->SetCombo1AsRada(k->radaTabulka, k->radaBrowse, "", sloupec, p.GetWhereSysStrediska);
        } else {
            // Because jmeno is the DB name for both forms, napoj_CZmenyDB and napoj_CZmenyFr both
            // pass Rada_WhereSys. Every other entry passes an empty condition.
            napoj->SetCombo1AsRada(k->radaTabulka, k->radaBrowse, jmeno == "napoj_CZmenyDB" ? p.Rada_WhereSys : "",
                                   sloupec);
        }
    }
    // These subclass steps run after all the combos, edits, label and series have been attached.
    if (kmen)
        static_cast<TObjNapojKmenZbozi*>(napoj)->InitZbytek(p.BtnZmenaVari, p.ZobrazVarianty);
    if (modif)
        static_cast<TObjNapojZakazModif*>(napoj)->setGetIDKmeneZbozi(p.GetIDKmeneZbozi);
    return napoj;
}

// ---- the special factories -----------------------------------------------------------------

namespace {

// Copies the parameters shared by the special bindings into a TZakladNapoje. Every caller passes
// the binding's table name as a literal.
TZakladNapoje zaklad(const host::Helios& helios, QWidget* form, const char* tabulka, int browse,
                     TGetWhereSys doplnujici, const std::string& whereSys, const std::string& titulek,
                     TGetWhereSys getWhere, TGetTitulekPrenos getTitulek, TLocalField* field)
{
    TZakladNapoje z;
    z.helios = helios;
    z.form = form;
    z.HlavniTabulka = tabulka;
    z.browse = browse;
    z.DoplnujiciUQWhereSys = std::move(doplnujici);
    z.whereSys = whereSys;
    z.titulekPrenos = titulek;
    z.GetWhereSys = std::move(getWhere);
    z.GetTitulekPrenos = std::move(getTitulek);
    z.fieldID = field;
    return z;
}

}  // namespace

// The DB form creates a dataset-mode field that owns the callback, then delegates to the Fr form.
// The only difference between the two is where the field comes from.
void TNapoj::napoj_StromAllIn1DB(QWidget* f, int browse, const std::string& whereSys, const std::string& titulekPrenos,
                                 QWidget* ComboXY, const std::string& field_Name, TplgQuery* DataSource,
                                 TProcZmena procZmena, TGetWhereSys GetWhereSys, TGetTitulekPrenos GetTitulekPrenos)
{
    napoj_StromAllIn1Fr(f, browse, whereSys, titulekPrenos, ComboXY,
                        new TLocalField(field_Name, DataSource, std::move(procZmena)), std::move(GetWhereSys),
                        std::move(GetTitulekPrenos));
}

void TNapoj::napoj_StromAllIn1Fr(QWidget* f, int browse, const std::string& whereSys, const std::string& titulekPrenos,
                                 QWidget* ComboXY, TLocalField* fieldID, TGetWhereSys GetWhereSys,
                                 TGetTitulekPrenos GetTitulekPrenos)
{
    // The tree binding always has an empty DoplnujiciUQWhereSys, because this factory takes none.
    Add(std::make_unique<TObjectStromAllIn1>(
        zaklad(Helios, f ? f : form, "TabStrom", browse, {}, whereSys, titulekPrenos, std::move(GetWhereSys),
               std::move(GetTitulekPrenos), fieldID),
        ComboXY));
}

void TNapoj::napoj_MzdObdDB(QWidget* f, int browse, const std::string& whereSys, const std::string& titulekPrenos,
                            QWidget* ComboMesic_Rok, const std::string& field_Name, TplgQuery* DataSource,
                            TProcZmena procZmena, TGetWhereSys GetWhereSys, TGetTitulekPrenos GetTitulekPrenos)
{
    // Same pattern as the tree binding: a new dataset-mode field is created here and handed to the
    // Fr form.
    napoj_MzdObdFr(f, browse, whereSys, titulekPrenos, ComboMesic_Rok,
                   new TLocalField(field_Name, DataSource, std::move(procZmena)), std::move(GetWhereSys),
                   std::move(GetTitulekPrenos));
}

void TNapoj::napoj_MzdObdFr(QWidget* f, int browse, const std::string& whereSys, const std::string& titulekPrenos,
                            QWidget* ComboMesic_Rok, TLocalField* fieldID, TGetWhereSys GetWhereSys,
                            TGetTitulekPrenos GetTitulekPrenos)
{
    // Built on TabMzdObd with a single combo. As with the tree binding, no additional condition is
    // passed.
    Add(std::make_unique<TObjectMzdObd>(zaklad(Helios, f ? f : form, "TabMzdObd", browse, {}, whereSys, titulekPrenos,
                                               std::move(GetWhereSys), std::move(GetTitulekPrenos), fieldID),
                                        ComboMesic_Rok));
}

void TNapoj::napoj_PrPostupDB(QWidget* f, int browse, TGetWhereSys DoplnujiciUQWhereSys, const std::string& whereSys,
                              const std::string& titulekPrenos, QWidget* ComboDoklad, QWidget* ComboOperace,
                              QWidget* ComboAlt, QWidget* EditNazev, const std::string& field_NameDoklad,
                              const std::string& field_NameAlt, TplgQuery* DataSource, TProcZmena procZmena,
                              TGetWhereSys GetWhereSys, TGetTitulekPrenos GetTitulekPrenos)
{
    // The second field gets no callback, so only a change of the document field fires procZmena.
    auto* alt = new TLocalField(field_NameAlt, DataSource);
    Add(std::make_unique<TObjectPrPostup>(
        zaklad(Helios, f ? f : form, "TabPrPostup", browse, std::move(DoplnujiciUQWhereSys), whereSys, titulekPrenos,
               std::move(GetWhereSys), std::move(GetTitulekPrenos),
               new TLocalField(field_NameDoklad, DataSource, std::move(procZmena))),
        alt, ComboDoklad, ComboOperace, ComboAlt, EditNazev));
}

void TNapoj::napoj_PrPostupFr(QWidget* f, int browse, TGetWhereSys DoplnujiciUQWhereSys, const std::string& whereSys,
                              const std::string& titulekPrenos, QWidget* ComboDoklad, QWidget* ComboOperace,
                              QWidget* ComboAlt, QWidget* EditNazev, TLocalField* fieldIDDoklad, TLocalField* fieldAlt)
{
    // The Fr form passes empty condition and title callbacks, unlike the DB form, which forwards
    // the caller's GetWhereSys and GetTitulekPrenos.
    Add(std::make_unique<TObjectPrPostup>(zaklad(Helios, f ? f : form, "TabPrPostup", browse,
                                                 std::move(DoplnujiciUQWhereSys), whereSys, titulekPrenos, {}, {},
                                                 fieldIDDoklad),
                                          fieldAlt, ComboDoklad, ComboOperace, ComboAlt, EditNazev));
}

void TNapoj::napoj_PlanPrPostupDB(QWidget* f, int browse, TGetWhereSys DoplnujiciUQWhereSys,
                                  const std::string& whereSys, const std::string& titulekPrenos, QWidget* ComboDoklad,
                                  QWidget* ComboOperace, QWidget* EditNazev, const std::string& field_NameDoklad,
                                  TplgQuery* DataSource, TProcZmena procZmena, TGetWhereSys GetWhereSys,
                                  TGetTitulekPrenos GetTitulekPrenos)
{
    // Like the procedure binding, but with no alternative field and no alternative combo.
    Add(std::make_unique<TObjectPlanPrPostup>(
        zaklad(Helios, f ? f : form, "TabPlanPrPostup", browse, std::move(DoplnujiciUQWhereSys), whereSys,
               titulekPrenos, std::move(GetWhereSys), std::move(GetTitulekPrenos),
               new TLocalField(field_NameDoklad, DataSource, std::move(procZmena))),
        ComboDoklad, ComboOperace, EditNazev));
}

void TNapoj::napoj_PlanPrPostupFr(QWidget* f, int browse, TGetWhereSys DoplnujiciUQWhereSys,
                                  const std::string& whereSys, const std::string& titulekPrenos, QWidget* ComboDoklad,
                                  QWidget* ComboOperace, QWidget* EditNazev, TLocalField* fieldIDDoklad)
{
    // As with napoj_PrPostupFr, the condition and title callbacks are left empty.
    Add(std::make_unique<TObjectPlanPrPostup>(zaklad(Helios, f ? f : form, "TabPlanPrPostup", browse,
                                                     std::move(DoplnujiciUQWhereSys), whereSys, titulekPrenos, {}, {},
                                                     fieldIDDoklad),
                                              ComboDoklad, ComboOperace, EditNazev));
}

// Always uses the TNapoj's own form, because this factory takes no form parameter. The new field
// is returned so the caller can read and set the number directly.
TLocalField* TNapoj::napoj_floatDB(QWidget* Cislo, const std::string& field_Name, TplgQuery* DataSource,
                                   TProcZmena procZmena)
{
    auto* pole = new TLocalField(field_Name, DataSource, std::move(procZmena));
    Add(std::make_unique<TObjectFloat>(Helios, form, Cislo, pole));
    return pole;
}

}  // namespace plg
