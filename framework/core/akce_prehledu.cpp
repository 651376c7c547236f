/*
 * Base of a browse's action module. The constructor registers the module with SpravceHeliosu for
 * its host context and adds New, Edit and Delete for each of those GUIDs the browse defines; the
 * destructor removes the registration. SpustAkci either runs the action with the matching GUID or,
 * for the registration GUID, hands the action list to a shared script. New and Edit build an
 * in-memory dataset from the table's attributes, fill it with a blank row or the stored one, lock
 * the row through BlokovaniEditoru and show the editor. Posting writes the row back and keeps its
 * ID in FLastID; cancelling releases the lock or deletes the new row. The low byte of the
 * dataset's Tag holds the editing mode.
 */
#include "framework/core/akce_prehledu.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/hlaseni.h"
#include "framework/core/spravce_heliosu.h"
#include "framework/core/sql_helpers.h"

namespace plg {

using platform::Variant;

namespace {

// A function-local static, so one script is shared by every module. It stays empty until
// NastavSkriptRegistraceAkci is called.
TSkriptRegistraceAkci& skriptRegistrace() {
    static TSkriptRegistraceAkci s;
    return s;
}

// Trims bytes up to and including the space from both ends. The unsigned cast keeps bytes above
// 0x7F, so they are not trimmed.
std::string_view orez(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

[[noreturn]] void neplatneID(std::string_view text) {
    throw std::runtime_error("Neplatné ID záznamu \"" + std::string(text) + "\".");
}

// Accepts one leading '+', which from_chars refuses, and throws with the trimmed text on any other
// failure. Example: " +42 " gives 42, while "4 2" stops at the inner space and throws, and so does
// a value beyond int64.
std::int64_t celeCislo(std::string_view text) {
    std::string_view t = orez(text);
    std::string_view cisla = t;
    if (!cisla.empty() && cisla.front() == '+') cisla.remove_prefix(1);
    std::int64_t v = 0;
    auto [konec, chyba] = std::from_chars(cisla.data(), cisla.data() + cisla.size(), v);
    if (cisla.empty() || chyba != std::errc() || konec != cisla.data() + cisla.size()) neplatneID(t);
    return v;
}

// A floating value in the shortest form that reads back as the same value.
std::string desetinneCisloSql(double d) {
    // NaN and infinities have no SQL literal, so they are refused here.
    if (!std::isfinite(d)) throw std::runtime_error("Hodnotu " + FloatNaTextTecka(d) + " nelze uložit.");
    char buf[64];
    // 64 characters exceed the longest shortest form of any double, so the error result is not
    // checked.
    auto [konec, chyba] = std::to_chars(buf, buf + sizeof buf, d);
    (void)chyba;
    return std::string(buf, konec);
}

std::string textVariantu(const Variant& v) { return v.isNullOrEmpty() ? std::string() : v.toString(); }

// The script with the ID literal in place of its first "%s".
std::string doplnID(const std::string& skript, const std::string& id) {
    std::string r = skript;
    if (auto p = r.find("%s"); p != std::string::npos) r.replace(p, 2, id);
    return r;
}

}  // namespace

// Replaces the script for all modules at once, including modules already created.
void NastavSkriptRegistraceAkci(TSkriptRegistraceAkci skript) { skriptRegistrace() = std::move(skript); }

// Turns the host's ID variant into an int64. Empty, null and blank text give nullopt. A double
// must be whole and within ±9e18, below the int64 limit, so the cast is defined: 12.0 gives 12,
// and 12.5 throws. Any other type throws with the type's name.
std::optional<std::int64_t> IDZHostitele(const Variant& id) {
    switch (id.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        return std::nullopt;
    case Variant::Type::Int32:
    case Variant::Type::Int64:
        return id.toInt64();
    case Variant::Type::Double: {
        const double d = id.toDouble();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18) neplatneID(FloatNaTextTecka(d));
        return static_cast<std::int64_t>(d);
    }
    case Variant::Type::Text: {
        const std::string t = id.toString();
        if (orez(t).empty()) return std::nullopt;
        return celeCislo(t);
    }
    default:
        neplatneID(Variant::typeName(id.type()));
    }
}

// Splits on commas and skips empty items. Example: "1, ,3," gives {1,3}. The `<=` bound also
// parses the piece after the last comma, and "" yields an empty vector.
std::vector<std::int64_t> IDZSeznamu(std::string_view seznam) {
    std::vector<std::int64_t> r;
    std::size_t od = 0;
    while (od <= seznam.size()) {
        std::size_t carka = seznam.find(',', od);
        if (carka == std::string_view::npos) carka = seznam.size();
        std::string_view polozka = orez(seznam.substr(od, carka - od));
        if (!polozka.empty()) r.push_back(celeCislo(polozka));
        od = carka + 1;
    }
    return r;
}

// ---- construction and registration --------------------------------------------------------------

TplgAkcePrehledu::TplgAkcePrehledu(const host::Helios& aHelios, TplgBrowse aBrowse, TplgFormClass aPlgEditorClass)
    : FBrowse(aBrowse), FHelios(aHelios), FPlgEditorClass(aPlgEditorClass) {
    // A browse without a definition leaves the module with table 0.
    const TplgVychoziNastaveniBrowse* browse = DefiniceBrowse(FBrowse);
    FTabulka = browse ? browse->HlavniTabulka : 0;
    // Registration lets GetIDHlavicky of a module in a child context find this module through its
    // host context.
    SpravceHeliosu().NastavAkce(FHelios.get(), this);
    FSetrideneAtributy = SetrideneAtributyTabulky(FTabulka);
    if (browse) {
        // An empty GUID in the definition leaves that action out. The lambdas capture this, and
        // the actions live in this module's own list.
        const std::string gNew = browse->GUID_ActionNew, gEdit = browse->GUID_ActionEdit,
                          gDelete = browse->GUID_ActionDelete;
        if (!gNew.empty())
            PridejAkci("ActionNew", 11, [this] { ActionNew(); }, gNew, 10, 113, kzpNikdy, "", false, 0, true);
        if (!gEdit.empty())
            PridejAkci("ActionEdit", 12, [this] { ActionEdit(); }, gEdit, 10, 13, kzpNikdy, "", false, 0, true);
        if (!gDelete.empty())
            PridejAkci("ActionDelete", 13, [this] { ActionDelete(); }, gDelete, 10, 46, kzpNikdy, "", false, 0,
                       true);
    }
}

// Passing nullptr clears the registration that the constructor made.
TplgAkcePrehledu::~TplgAkcePrehledu() { SpravceHeliosu().NastavAkce(FHelios.get(), nullptr); }

std::unique_ptr<TplgAkcePrehledu> TplgAkcePrehledu::CreateTab(TplgAkcePrehleduBaseClass trida,
                                                              const host::Helios& aHelios,
                                                              const TplgExtAkceDef& aExtAkceDef) {
    // Returns null instead of throwing when the class has no factory. The module is created with
    // browse 0, and its editor class comes from the binding.
    if (!trida || !trida->Vytvor) return nullptr;
    return trida->Vytvor(aHelios, 0, aExtAkceDef.EditorClass);
}

std::string TplgAkcePrehledu::NazevTridy() const { return FTrida ? FTrida->Jmeno : std::string(); }

void TplgAkcePrehledu::PridejAkci(const std::string& NazevSys, TplgTxt NazevTxt, TplgJednaAkce Akce,
                                  const std::string& GUID, TplgTxt NazevPodmenuTxt, std::int32_t HotKey,
                                  TKdyZapsatParametry KdyZapsatParametry, const std::string& Parametry,
                                  bool PridatOddelovacMenu, TplgTxt NapovedaTxt, bool Verejna) {
    // The GUID is checked before anything is built, so if the check throws, no container is added.
    KontrolaGUIDAkce(GUID);
    auto c = std::make_unique<TplgAkctionContainer>();
    c->NazevSys = NazevSys;
    c->Nazev = TextHlaseni(NazevTxt);
    c->NazevTxt = NazevTxt;
    c->Akce = std::move(Akce);
    c->GUID = GUID;
    c->HotKey = HotKey;
    c->Verejna = Verejna;
    c->NazevPodmenu = TextHlaseni(NazevPodmenuTxt);
    c->NazevPodmenuTxt = NazevPodmenuTxt;
    c->KdyZapsatParametry = KdyZapsatParametry;
    c->Parametry = Parametry;
    c->PridatOddelovacMenu = PridatOddelovacMenu;
    c->NapovedaTxt = NapovedaTxt;
    FSeznamAkci.push_back(std::move(c));
}

// Unlike PridejAkci, takes ready-made texts and leaves the text IDs, menu separator and help text
// at the container's defaults.
void TplgAkcePrehledu::PridejAkciText(const std::string& NazevSys, const std::string& Nazev, TplgJednaAkce Akce,
                                      const std::string& GUID, const std::string& NazevPodmenu, std::int32_t HotKey,
                                      TKdyZapsatParametry KdyZapsatParametry, const std::string& Parametry,
                                      bool Verejna) {
    KontrolaGUIDAkce(GUID);
    auto c = std::make_unique<TplgAkctionContainer>();
    c->NazevSys = NazevSys;
    c->Nazev = Nazev;
    c->Akce = std::move(Akce);
    c->GUID = GUID;
    c->HotKey = HotKey;
    c->Verejna = Verejna;
    c->NazevPodmenu = NazevPodmenu;
    c->KdyZapsatParametry = KdyZapsatParametry;
    c->Parametry = Parametry;
    FSeznamAkci.push_back(std::move(c));
}

// For the registration GUID, returns the shared script's answer, or an empty string when no script
// is set. Otherwise it runs only the first action with a matching GUID. An unknown GUID runs
// nothing and also returns an empty string.
std::string TplgAkcePrehledu::SpustAkci(const std::string& GUIDAkce) {
    if (JmenaShodna(GUIDAkce, GUIDRegistraceAkci))
        return skriptRegistrace() ? skriptRegistrace()(FHelios, FSeznamAkci, NazevTridy()) : std::string();
    for (const auto& c : FSeznamAkci)
        if (JmenaShodna(c->GUID, GUIDAkce)) {
            if (c->Akce) c->Akce();
            break;
        }
    return {};
}

// ---- current and marked rows ---------------------------------------------------------------------

std::optional<std::int64_t> TplgAkcePrehledu::AktualniID() const { return IDZHostitele(FHelios.VratAktualniID()); }

std::vector<std::int64_t> TplgAkcePrehledu::OznaceneID() const { return IDZSeznamu(FHelios.VratOznaceneID()); }

// Marked rows take precedence. The current row is used only when none is marked, and the result is
// empty when there is neither.
std::vector<std::int64_t> TplgAkcePrehledu::OznaceneNeboAktualni() const {
    std::vector<std::int64_t> ids = OznaceneID();
    if (ids.empty())
        if (auto id = AktualniID()) ids.push_back(*id);
    return ids;
}

// ---- services -----------------------------------------------------------------------------------------

bool TplgAkcePrehledu::GetIDHlavicky(std::int32_t& IDHlavicky) const {
    // The owner context is the one registered with SpravceHeliosu as owning this module's context.
    const host::Helios vlastnik = SpravceHeliosu().VratVlastnika(FHelios.get());
    if (!vlastnik) {
        FHelios.ZobrazChybu("NastavIDHlavickyDoRadku: Není přiřazen HeliosVlastnik!");
        return false;
    }
    // While the owner's module has an open editor, the header ID comes from the record being
    // edited. Otherwise it is the owner's current row, or 0 when that row has none.
    const TplgAkcePrehledu* modul = SpravceHeliosu().VratAkcePrehledu(vlastnik.get());
    if (modul && modul->PlgEditor() && modul->EditacniDataset()) {
        IDHlavicky = modul->EditacniDataset()->FieldByName("ID").Value().toInt();
    } else {
        const auto id = IDZHostitele(vlastnik.VratAktualniID());
        IDHlavicky = id ? static_cast<std::int32_t>(*id) : 0;
    }
    return true;
}

bool TplgAkcePrehledu::NastavIDHlavickyDoRadku(TplgPole& FieldNaRadku) const {
    std::int32_t id = 0;
    if (!GetIDHlavicky(id)) return false;
    FieldNaRadku.SetValue(Variant(id));
    return true;
}

int TplgAkcePrehledu::NajdiPrvniVolny(TplgTabulka ATabulka, const std::string& AAtribut, const std::string& AWHERE,
                                      int AMin, int AMax, bool APlnitMezery) const {
    // -1 means no free value: an empty range, a table without a name, no result, a NULL result or
    // a value outside [AMin, AMax].
    const std::string tabulka = NazevTabulky(ATabulka);
    if (AMax < AMin || tabulka.empty()) return -1;
    const host::HeQuery q = FHelios.OtevriSQL("EXEC dbo.hp_NajdiPrvniVolny " + SqlNText(tabulka) + "," +
                                              SqlNText(AAtribut) + "," + std::to_string(AMin) + "," +
                                              std::to_string(AMax) + "," + SqlNText(AWHERE) + ",0," +
                                              (APlnitMezery ? "1" : "0"));
    if (q.JeKonec()) return -1;
    const Variant v = q.HodnotaPodleIndexu(0);
    if (v.isNullOrEmpty()) return -1;
    const std::int64_t n = v.toInt64();
    return n >= AMin && n <= AMax ? static_cast<int>(n) : -1;
}

std::string TplgAkcePrehledu::SqlMazaniZaznamu(TplgTabulka tabulka, bool sKontrolouBlokovani) {
    // The returned batch keeps "%s" for the row ID, and DoplnIDDoSkriptu or doplnID fills it in
    // per row.
    const TplgTabulkaDef* def = DefiniceTabulky(tabulka);
    const std::string jmeno = def ? def->JmenoSys : std::string();
    std::string kontrola;
    // With the check, the batch raises message 121 and stops when an editor lock is set on the
    // row.
    if (sKontrolouBlokovani && AtributTabulky(tabulka, "BlokovaniEditoru"))
        kontrola = "IF EXISTS(SELECT*FROM " + jmeno + " WHERE ID=@ID AND BlokovaniEditoru IS NOT NULL)\rBEGIN\rRAISERROR(" +
                   SqlNText(TextHlaseni(121)) + ", 16, 1)\rRETURN\rEND\r";
    std::string s = "DECLARE @ID INT\rSET @ID = %s\r" + kontrola;
    // The before-delete trigger runs first and may set @Mazat to 0 to keep the row.
    if (def && !def->TriggerBeforeDelete.empty()) {
        // The trigger and the delete run in the statements' own transaction, which they end
        // before their RETURN: the unit adds the error handling only.
        s += "\rDECLARE @Mazat BIT\rSET @Mazat = 1\rBEGIN TRANSACTION\r" + def->TriggerBeforeDelete +
             "\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rIF @Mazat = 1\rBEGIN\rDELETE " + jmeno +
             " WHERE ID=@ID\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rEND\rIF @@TRANCOUNT <> 0 COMMIT\rRETURN\r"
             "CHYBAROLLBACK:\rIF @@TRANCOUNT <> 0 ROLLBACK";
        return SqlAsOneUnit(s, UnitTransaction::OfTheStatements);
    }
    return s + "\rDELETE " + jmeno + " WHERE ID=@ID";
}

std::string TplgAkcePrehledu::DoplnIDDoSkriptu(const std::string& skript, std::int64_t id) {
    return doplnID(skript, std::to_string(id));
}

// ---- generic actions ----------------------------------------------------------------------------------

bool TplgAkcePrehledu::JeVlastniPrehled() const { return JePohled(FHelios.VratJmenoPrehledu()); }

// Editing is allowed only on an own browse whose table has a definition and is not flagged
// tvNezamykatNovou's sibling tvNespravovana. When a row is required, the host must also report a
// non-empty current ID.
bool TplgAkcePrehledu::MuzeEditovat(bool sAktualnimRadkem) const {
    if (!JeVlastniPrehled()) return false;
    const TplgTabulkaDef* def = DefiniceTabulky(FTabulka);
    if (!def || (def->DalsiVlastnosti & tvNespravovana)) return false;
    if (sAktualnimRadkem && textVariantu(FHelios.VratAktualniID()).empty()) return false;
    return true;
}

void TplgAkcePrehledu::ActionDelete() {
    // Deletes the marked rows, or the current row when none is marked. The question is message 5
    // for one row, or message 6 with the count, e.g. "(3) ?", for three.
    if (!MuzeEditovat(true)) return;
    const std::vector<std::int64_t> ids = OznaceneNeboAktualni();
    try {
        if (!ids.empty()) {
            const std::string dotaz = ids.size() == 1
                                          ? TextHlaseni(5)
                                          : TextHlaseni(6) + " (" + std::to_string(ids.size()) + ") ?";
            if (FHelios.DotazAnoNe(dotaz, false)) {
                const std::string skript = SqlMazaniZaznamu(FTabulka, true);
                // Each ID runs its own batch, and a failure stops the rows after it.
                for (std::int64_t id : ids) FHelios.ProvedSQL(DoplnIDDoSkriptu(skript, id));
            }
        }
    } catch (...) {
        // The browse is refreshed on both paths. A failed refresh during error handling is
        // swallowed so that the original exception propagates.
        try {
            FHelios.ObnovPrehled(-1);
        } catch (...) {
        }
        throw;
    }
    FHelios.ObnovPrehled(-1);
}

void TplgAkcePrehledu::ActionNew() {
    if (!MuzeEditovat(false)) return;
    // The dataset is freed on both paths, so a later action always starts from a fresh one.
    VytvorEditacniDataset();
    try {
        if (PripravNovouVetu()) ZobrazEditor();
    } catch (...) {
        ZrusEditacniDataset();
        throw;
    }
    ZrusEditacniDataset();
}

void TplgAkcePrehledu::ActionEdit() {
    if (!MuzeEditovat(true)) return;
    VytvorEditacniDataset();
    try {
        if (PripravOpravu()) ZobrazEditor();
    } catch (...) {
        ZrusEditacniDataset();
        throw;
    }
    ZrusEditacniDataset();
}

// ---- the editing dataset ------------------------------------------------------------------------------

void TplgAkcePrehledu::VytvorEditacniDataset() {
    FMemDataSet = std::make_unique<TplgQuery>();
    if (const TplgTabulkaDef* def = DefiniceTabulky(FTabulka))
        for (const TplgAtributTabulky& a : def->Atributy) {
            // Computed, binary and view-only attributes get no field, so they are never read from
            // or written to the table.
            if (!a.Pocitany.empty() || a.Typ == taBinary || a.Typ == taVarBinary || a.Typ == taBlbe ||
                (a.DalsiVlastnosti & avJenVeView))
                continue;
            PridejPole(a);
        }
}

void TplgAkcePrehledu::ZrusEditacniDataset() { FMemDataSet.reset(); }

void TplgAkcePrehledu::PridejPole(const TplgAtributTabulky& a) {
    TplgTypPole typ = TplgTypPole::Float;
    int velikost = 0;
    bool cele = false;
    switch (a.Typ) {
    case taInt:
    case taIdentity: typ = TplgTypPole::Integer; cele = true; break;
    case taInt64:
    case taIdentity64: typ = TplgTypPole::LargeInt; cele = true; break;
    case taSmallInt: typ = TplgTypPole::SmallInt; cele = true; break;
    case taByte: typ = TplgTypPole::Byte; cele = true; break;
    case taBoolean: typ = TplgTypPole::Boolean; break;
    case taVarChar:
    case taChar:
        // A length of -1 gives a memo field of size 0 instead of a string of fixed size.
        typ = a.Delka == -1 ? TplgTypPole::Memo : TplgTypPole::String;
        velikost = a.Delka == -1 ? 0 : a.Delka;
        break;
    case taText: typ = TplgTypPole::Memo; break;
    case taNVarChar:
    case taNChar:
        typ = a.Delka == -1 ? TplgTypPole::WideMemo : TplgTypPole::WideString;
        velikost = a.Delka == -1 ? 0 : a.Delka;
        break;
    case taNText: typ = TplgTypPole::WideMemo; break;
    case taImage: typ = TplgTypPole::Blob; break;
    case taDateTime: typ = TplgTypPole::DateTime; break;
    case taTime: typ = TplgTypPole::Time; break;
    default: typ = TplgTypPole::Float; break;  // taFloat and the NUMERIC types
    }
    TplgPole& f = FMemDataSet->PridejPole(a.JmenoSys, typ, velikost);
    if (cele) {
        f.BezZnamenka = true;
        f.DisplayFormat = a.MaskaDisplay;
    } else if (typ == TplgTypPole::Boolean) {
        f.DisplayValues = "A;N";
    } else if (typ == TplgTypPole::Float) {
        f.DisplayFormat = a.MaskaDisplay;
        // NUMERIC types get precision 6, while taFloat keeps the field's default.
        if (a.Typ != taFloat) f.Precision = 6;
    }
    f.Required = false;
    f.Atribut = &a;
    f.Origin = NazevTabulky(FTabulka) + "." + a.JmenoSys;
    // OnChange marks a field only while BeforePost is attached; see OznacZmenuPole.
    f.OnChange = [this](TplgPole& p) { OznacZmenuPole(p); };
    if (!a.Konverze.empty()) {
        f.ZarovnatVlevo = true;
        // A field with a conversion shows the converted text and turns typed text back into a
        // value. Text that cannot be converted is stored as typed, and "NULL" clears the field.
        f.OnGetText = [](const TplgPole& p) { return TextKonverze(p.IsNull(), p.AsString(), p.Atribut->Konverze); };
        f.OnSetText = [](TplgPole& p, const std::string& text) {
            std::string hodnota;
            if (!HodnotaKonverze(text, p.Atribut->Konverze, hodnota)) hodnota = text;
            if (JmenaShodna(hodnota, "NULL"))
                p.Clear();
            else
                p.SetAsString(hodnota);
        };
    }
}

void TplgAkcePrehledu::OznacZmenuPole(TplgPole& pole) {
    // BeforePost is attached only after ZamkniVetu, so values loaded by NactiVetu or filled in as
    // defaults are not marked as changes.
    if (FMemDataSet && FMemDataSet->BeforePost) pole.ZmenaOznacena = true;
}

void TplgAkcePrehledu::VycistiZmeny() {
    // Detaching the handlers lets the next load and post run without marking changes or writing to
    // the database.
    FMemDataSet->BeforePost = nullptr;
    FMemDataSet->AfterCancel = nullptr;
    FMemDataSet->ReadOnly = false;
    for (const auto& f : FMemDataSet->Fields()) f->ZmenaOznacena = false;
}

void TplgAkcePrehledu::PrazdnaVeta() {
    // Leaves the dataset in insert state on one blank row.
    FMemDataSet->Open();
    FMemDataSet->SmazVsechnyRadky();
    FMemDataSet->Insert();
}

bool TplgAkcePrehledu::JeNovaVeta() const { return FMemDataSet && (FMemDataSet->Tag & 0xFF) == EditorNovaVeta; }

bool TplgAkcePrehledu::PripravNovouVetu() {
    TplgQuery& d = *FMemDataSet;
    // Only the low byte is replaced, so flags in the higher bits of Tag survive.
    d.Tag = (d.Tag & ~0xFF) | EditorNovaVeta;
    VycistiZmeny();
    PrazdnaVeta();
    const auto& pole = d.Fields();
    for (auto it = pole.rbegin(); it != pole.rend(); ++it) {
        TplgPole& f = **it;
        const TplgAtributTabulky* a = f.Atribut;
        // Only NOT NULL columns without a server default, and not already filled, get "" or 0.
        // Identity columns without a computed expression are skipped.
        if (!f.IsNull() || !a || a->NULL_ == nNULL || !a->ServerDEFAULT.empty()) continue;
        if ((a->Typ == taIdentity || a->Typ == taIdentity64) && orez(a->Pocitany).empty()) continue;
        if (f.JeRetezec())
            f.SetValue(Variant(std::string()));
        else if (f.JeCiselne())
            f.SetValue(Variant(std::int32_t{0}));
    }
    bool prerusit = false;
    OnNovaVeta(d, prerusit, true);
    if (prerusit) return false;
    // When the lock applies, ZamkniVetu(true) inserts the row at once and sets FLastID. The row is
    // then reloaded by that ID so the editor shows the stored values, and locked again without
    // saving.
    if (ZamkniVetu(true) && !FLastID.isNullOrEmpty()) {
        VycistiZmeny();
        NactiVetu(std::to_string(*IDZHostitele(FLastID)));
        ZamkniVetu(false);
    }
    return true;
}

bool TplgAkcePrehledu::PripravOpravu() {
    const std::string id = textVariantu(FHelios.VratAktualniID());
    // Without a current ID, the editor is not shown.
    if (orez(id).empty()) return false;
    TplgQuery& d = *FMemDataSet;
    d.Tag = (d.Tag & ~0xFF) | EditorOprava;
    VycistiZmeny();
    NactiVetu(id);
    ZamkniVetu(true);
    return true;
}

void TplgAkcePrehledu::NactiVetu(const std::string& id) {
    // The ID comes from the host or from the database: it enters the batch as a parsed integer.
    const auto cislo = IDZHostitele(Variant(id));
    if (!cislo) neplatneID(id);
    TplgQuery& d = *FMemDataSet;
    PrazdnaVeta();
    std::string sloupce;
    std::vector<TplgPole*> pole;
    // Only fields with an attribute are selected, in field order, so result column i belongs to
    // pole[i].
    for (const auto& f : d.Fields())
        if (f->Atribut) {
            sloupce += (sloupce.empty() ? "" : ",") + f->FieldName();
            pole.push_back(f.get());
        }
    const host::HeQuery q =
        FHelios.OtevriSQL("SELECT " + sloupce + " FROM " + NazevTabulky(FTabulka) + " WHERE ID=" + std::to_string(*cislo));
    // A missing row leaves the blank inserted row in place.
    if (q.JeKonec()) return;
    for (std::size_t i = 0; i < pole.size(); ++i) pole[i]->SetValue(q.HodnotaPodleIndexu(static_cast<int>(i)));
    d.Post();
    d.First();
    d.Edit();
}

// Returns whether the lock applies: the dataset has BlokovaniEditoru and, for a new row, the table
// is not flagged tvNezamykatNovou. A lock held elsewhere sets EditorZamceno instead of throwing.
bool TplgAkcePrehledu::ZamkniVetu(bool ulozit) {
    TplgQuery& d = *FMemDataSet;
    const auto predUlozenim = [this](TplgQuery& q) { PredUlozenimVety(q); };
    d.BeforePost = predUlozenim;
    TplgPole* blok = d.FindField("BlokovaniEditoru");
    const bool nova = JeNovaVeta();
    const TplgTabulkaDef* def = DefiniceTabulky(FTabulka);
    const bool plati = blok && (!nova || (def && !(def->DalsiVlastnosti & tvNezamykatNovou)));
    if (plati) {
        // An existing row already locked in the database is not taken over; only the flag is set.
        if (nova || blok->IsNull()) {
            const std::int16_t uzivatel = FHelios.VratCisloUzivatele();
            if (!nova && ulozit) {
                // One conditional UPDATE takes the lock; its row count tells whether it was free.
                const std::string id = HodnotaPoleSql(d.FieldByName("ID"));
                const host::HeQuery q = FHelios.OtevriSQL(
                    "UPDATE " + NazevTabulky(FTabulka) + " SET BlokovaniEditoru=" + std::to_string(uzivatel) +
                    " WHERE ID=" + id + " AND BlokovaniEditoru IS NULL\rSELECT @@ROWCOUNT");
                // A row count of 1 means the lock was free and is now held by this user.
                const bool zamceno = !q.JeKonec() && q.HodnotaPodleIndexu(0).toInt64() == 1;
                if (!zamceno) {
                    d.Tag |= EditorZamceno;
                    d.SetModified(false);
                    return plati;
                }
                // FLastID keeps the ID of the locked row.
                FLastID = d.FieldByName("ID").Value();
            }
            d.Tag &= ~EditorZamceno;
            blok->SetValue(Variant(static_cast<std::int32_t>(uzivatel)));
            blok->ZmenaOznacena = false;
            if (ulozit) {
                if (!nova) d.BeforePost = nullptr;  // the lock is written already
                // For a new row, this post runs PredUlozenimVety, which inserts the row with the
                // lock set and stores its new ID in FLastID.
                d.Post();
                d.BeforePost = predUlozenim;
                d.Edit();
            }
            // From here on, cancelling releases the lock or deletes the inserted row.
            d.AfterCancel = [this](TplgQuery& q) { PoZruseniEditace(q); };
            if (nova)
                if (TplgPole* id = d.FindField("ID")) id->SetValue(FLastID);
            // The local copy is posted with BlokovaniEditoru NULL and without writing. The final
            // save always writes BlokovaniEditoru, so saving releases the lock.
            d.BeforePost = nullptr;
            blok->Clear();
            d.Post();
            d.Edit();
            d.BeforePost = predUlozenim;
        } else {
            d.Tag |= EditorZamceno;
        }
    }
    d.SetModified(false);
    return plati;
}

bool TplgAkcePrehledu::StandardniEditorSeZmenami() const {
    return FPlgEditor && FPlgEditor->JeStandardniEditor() && FPlgEditor->EditorMaZmeny();
}

void TplgAkcePrehledu::PredUlozenimVety(TplgQuery& data) {
    // Zmenil and DatZmeny are filled in by the server only when a standard editor reports changes.
    const bool s = StandardniEditorSeZmenami();
    const std::string tabulka = NazevTabulky(FTabulka);
    std::string batch;
    if (data.State() == TplgQuery::Stav::Editace) {
        std::string polozky;
        for (const auto& f : data.Fields()) {
            const TplgAtributTabulky* a = f->Atribut;
            if (!a || a->Typ == taIdentity || a->Typ == taIdentity64) continue;
            std::string hodnota;
            if (s && JmenaShodna(f->FieldName(), "Zmenil"))
                hodnota = "SUSER_SNAME()";
            else if (s && JmenaShodna(f->FieldName(), "DatZmeny"))
                hodnota = "GETDATE()";
            else if (JmenaShodna(f->FieldName(), "BlokovaniEditoru") || f->ZmenaOznacena)
                hodnota = HodnotaPoleSql(*f);
            else
                continue;
            polozky += ",\r" + f->FieldName() + "=" + hodnota;
        }
        if (!polozky.empty()) {
            // Removes the leading comma. Example: ",\rA=1,\rB=2" becomes "\rA=1,\rB=2".
            polozky.erase(0, 1);
            const std::string id = HodnotaPoleSql(data.FieldByName("ID"));
            const std::string update = "UPDATE " + tabulka + " SET " + polozky + "\rWHERE ID=" + id;
            const std::string skript = s ? AfterUpdateSkript() : std::string();
            // With an after-update script, the update and script run in one transaction and the
            // batch returns @ID. Otherwise the batch returns the row's ID directly.
            if (!skript.empty())
                batch = SqlAsOneUnit("BEGIN TRANSACTION\rDECLARE @ID INT\r" + update +
                                         "\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rSET @ID=" + id + "\r" + skript +
                                         "\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO KONEC\r"
                                         "CHYBAROLLBACK:\rROLLBACK\rKONEC:");
            else
                batch = update + "\rSELECT " + id;
        }
    } else if (data.State() == TplgQuery::Stav::Vkladani) {
        std::string sloupce, hodnoty;
        for (const auto& f : data.Fields()) {
            const TplgAtributTabulky* a = f->Atribut;
            // Null fields are left out, so the columns take their server defaults.
            if (!a || f->IsNull() || a->Typ == taIdentity || a->Typ == taIdentity64) continue;
            sloupce += (sloupce.empty() ? "" : ",") + f->FieldName();
            hodnoty += (hodnoty.empty() ? "" : ",") + HodnotaPoleSql(*f);
        }
        bool velkeID = false;
        if (const TplgTabulkaDef* def = DefiniceTabulky(FTabulka))
            for (const auto& a : def->Atributy) velkeID = velkeID || a.Typ == taIdentity64;
        // A row with no value to write: "INSERT T()VALUES()" is no valid statement.
        const std::string insert = sloupce.empty() ? "INSERT " + tabulka + " DEFAULT VALUES"
                                                   : "INSERT " + tabulka + "(" + sloupce + ")VALUES(" + hodnoty + ")";
        const std::string skript = AfterInsertSkript();
        if (!skript.empty())
            batch = SqlAsOneUnit("BEGIN TRANSACTION\rDECLARE @ID " + std::string(velkeID ? "BIGINT" : "INT") + "\r" +
                                     insert + "\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rSET @ID=SCOPE_IDENTITY()\r" + skript +
                                     "\rIF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rSELECT @ID\rGOTO KONEC\r"
                                     "CHYBAROLLBACK:\rROLLBACK\rKONEC:");
        else
            batch = insert + "\rSELECT SCOPE_IDENTITY()";
    }
    // Nothing to write, or a dataset state other than insert or edit, leaves FLastID null.
    if (batch.empty()) {
        FLastID = Variant::null();
        return;
    }
    const host::HeQuery q = FHelios.OtevriSQL(batch);
    // The first column of the batch result is the row's ID in every batch built above.
    FLastID = q.JeKonec() ? Variant::null() : q.HodnotaPodleIndexu(0);
}

void TplgAkcePrehledu::PoZruseniEditace(TplgQuery& data) {
    const TplgPole* idPole = data.FindField("ID");
    // Without an ID field, the ID is "NULL", and "ID=NULL" matches no row.
    const std::string id = idPole ? HodnotaPoleSql(*idPole) : std::string("NULL");
    switch (data.Tag & 0xFF) {
    case EditorOprava:
        FHelios.ProvedSQL("UPDATE " + NazevTabulky(FTabulka) + " SET BlokovaniEditoru=NULL WHERE ID=" + id);
        break;
    case EditorNovaVeta:
        // The blocking check is off because the inserted row carries this user's own lock, which
        // the check would refuse.
        FHelios.ProvedSQL(doplnID(SqlMazaniZaznamu(FTabulka, false), id));
        break;
    default:
        break;
    }
}

std::string TplgAkcePrehledu::HodnotaPoleSql(const TplgPole& pole) {
    // Each type becomes an SQL literal. Example: 2.5 gives "2.5", and true gives "1". A type not
    // listed gives NULL.
    if (pole.IsNull()) return "NULL";
    const Variant& v = pole.Value();
    switch (pole.DataType()) {
    case TplgTypPole::String:
    case TplgTypPole::Memo:
        return "'" + UvozovkyText(v.toString()) + "'";
    case TplgTypPole::WideString:
    case TplgTypPole::WideMemo:
        return SqlNText(v.toString());
    case TplgTypPole::Integer:
    case TplgTypPole::LargeInt:
    case TplgTypPole::SmallInt:
    case TplgTypPole::Byte:
        return std::to_string(v.toInt64());
    case TplgTypPole::Boolean:
        return v.toBool() ? "1" : "0";
    case TplgTypPole::Float:
        return desetinneCisloSql(v.toDouble());
    case TplgTypPole::DateTime:
    case TplgTypPole::Time:
        return SqlDatumCas(true, v.toDateTime());
    case TplgTypPole::Blob:
        return SqlBinarniLiteral(v.toBytes());
    }
    return "NULL";
}

void TplgAkcePrehledu::ZobrazEditor() {
    if (!FPlgEditorClass || !FPlgEditorClass->Vytvor) return;
    // Frees the editor first. A dataset still in editing state is cancelled, which runs
    // AfterCancel and so releases the lock or deletes the new row.
    auto uklid = [this] {
        FPlgEditor.reset();
        if (FMemDataSet && FMemDataSet->VEditaci()) FMemDataSet->Cancel();
    };
    try {
        FPlgEditor = FPlgEditorClass->Vytvor(*FMemDataSet, *this, FHelios);
        FPlgEditor->ShowModal();
    } catch (...) {
        // Failures during cleanup are swallowed so that the editor's own exception propagates.
        try {
            uklid();
            ObnovPrehledPoEditaci();
        } catch (...) {
        }
        throw;
    }
    uklid();
    ObnovPrehledPoEditaci();
}

void TplgAkcePrehledu::ObnovPrehledPoEditaci() {
    const bool nova = JeNovaVeta();
    // After a new row, the browse is refreshed and then positioned on the inserted ID, when one is
    // known.
    FHelios.ObnovPrehled(nova ? -1 : 0);
    if (nova && !FLastID.isNullOrEmpty()) FHelios.NajdiZaznam("ID", FLastID);
}

}  // namespace plg
