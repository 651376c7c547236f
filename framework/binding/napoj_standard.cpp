/*
 * Links a host catalogue record, held by its key in fieldID, to up to three combos, three
 * read-only edits and three labels. Leaving a combo runs a lookup query; one unblocked match sets
 * the key, and otherwise the host browse opens. napln reads the keyed row's columns back into
 * every present control. Combo 1 can be a series whose value narrows the other combos' lookups and
 * browses. The Add methods fill slots in order and must come before napln, because napln fills
 * controls in the same order that SeznamSloupcu lists columns.
 */
#include "framework/binding/napoj_standard.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QMenu>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/sql_helpers.h"
#include "framework/ui/ovladace_he.h"
#include "framework/ui/ui_helpers.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;
using platform::Variant;

namespace {

// Column i of the current row as text, or an empty string for a null or empty value.
std::string text0(const host::HeQuery& q, int i)
{
    const Variant v = q.HodnotaPodleIndexu(i);
    return v.isNullOrEmpty() ? std::string() : v.toString();
}

// Whitespace-only text counts as empty, so it triggers no lookup and no refusal in dataOK.
bool prazdny(const std::string& s) { return utf8::trim(s).empty(); }

}  // namespace

// KeyIsInt is true when the key column is named ID in any letter case. It decides whether napln
// and JeBlokovano parse the key as an integer or quote it as text.
TObjNapojStandard::TObjNapojStandard(const TParametryNapoje& p)
    : TObjNapoj(p.helios, true, p.form, p.HlavniTabulka, p.browse, p.DoplnujiciUQWhereSys, p.whereSys,
                p.titulekPrenos, p.GetWhereSys, p.GetTitulekPrenos, p.fieldID),
      KeyIsInt(utf8::equalsIgnoreCase(p.SysNazevKey, "ID")), SysNazevKey(p.SysNazevKey),
      GetSoftWhereProPrenos(p.GetSoftWhereProPrenos)
{
    // This runs before any combo is added, so it only applies the base update. A virtual call in a
    // constructor reaches this class's override, never a subclass's.
    update(false);
}

TObjNapojStandard::~TObjNapojStandard() = default;

// Takes the first free of the three slots; a null widget or a fourth combo is ignored. The
// handlers capture the 0-based slot and pass it on as 1-based i. Returns *this so the Add calls
// can be chained.
TObjNapojStandard& TObjNapojStandard::AddCombo(QWidget* aCombo, const std::string& aSysNazev, TZarovnani aZarovnani)
{
    if (!aCombo)
        return *this;
    for (int i = 0; i < 3; ++i) {
        if (ComboX[i])
            continue;
        SysNazevComboX[i] = utf8::trim(aSysNazev);
        ZarovnaniComboX[i] = aZarovnani;
        ComboX[i] = TComboContrN::Create(this, aCombo);
        TComboContrN* c = ComboX[i].get();
        c->setOnButtonClick([this, i] { ComboButtonClick(i + 1); });
        c->setOnChange([this, i] { ComboChange(i + 1); });
        c->setOnExit([this, i] { ComboExit(i + 1); });
        c->PotlacLF();
        PrelozPopisek(c, HlavniTabulka);
        // Colours the combo and enables or disables its direct input from the current read-only
        // state.
        NastavRO(c);
        break;
    }
    return *this;
}

// Follows the same slot rule as AddCombo. The edit is made read-only and taken out of the tab
// order, so tabbing skips it.
TObjNapojStandard& TObjNapojStandard::AddROEdit(QWidget* aEdit, const std::string& aSysNazev)
{
    if (!aEdit)
        return *this;
    for (int i = 0; i < 3; ++i) {
        if (EditX[i])
            continue;
        SysNazevEditX[i] = utf8::trim(aSysNazev);
        EditX[i] = TEditContrN::Create(this, aEdit);
        NastavReadOnly(aEdit, true);
        EditX[i]->setTabStop(false);
        PrelozPopisek(EditX[i].get(), HlavniTabulka);
        break;
    }
    return *this;
}

TObjNapojStandard& TObjNapojStandard::AddLabel(QWidget* aLabel, const std::string& aSysNazev)
{
    if (!aLabel)
        return *this;
    for (int i = 0; i < 3; ++i) {
        if (LabelX[i])
            continue;
        SysNazevLabelX[i] = utf8::trim(aSysNazev);
        LabelX[i] = TLabelN::Create(this, aLabel);
        break;
    }
    return *this;
}

// Makes combo 1 a series: JeRada is true only when aRada_Browse is nonzero. An empty series column
// falls back to combo 1's column, so call this after adding the first combo.
TObjNapojStandard& TObjNapojStandard::SetCombo1AsRada(const std::string& aRada_Tabulka, int aRada_Browse,
                                                      const std::string& aRada_WhereSys,
                                                      const std::string& aRada_SysNazev, TGetWhereSys aRada_GetWhereSys)
{
    Rada_Browse = aRada_Browse;
    Rada_WhereSys = aRada_WhereSys;
    Rada_GetWhereSys = std::move(aRada_GetWhereSys);
    Rada_HlavniTabulka = aRada_Tabulka;
    Rada_SysNazev = utf8::trim(aRada_SysNazev);
    if (Rada_SysNazev.empty())
        Rada_SysNazev = SysNazevComboX[0];
    return *this;
}

std::string TObjNapojStandard::RadaWhereSys() const
{
    // A callback, when set, wins over the stored condition.
    return Rada_GetWhereSys ? Rada_GetWhereSys() : Rada_WhereSys;
}

// The condition that limits the main table to the series in combo 1. For example, table TabX,
// column Rada and text A1 give TabX.Rada= followed by the SqlNText literal of A1. It is empty when
// there is no series or combo 1 is blank.
std::string TObjNapojStandard::podminkaRady() const
{
    if (!JeRada() || !ComboX[0] || prazdny(ComboX[0]->Text()))
        return {};
    return HlavniTabulka + "." + SysNazevComboX[0] + "=" + SqlNText(ComboX[0]->Text());
}

// Typing clears the key and the other controls, so a stale key never stays beside edited text.
void TObjNapojStandard::ComboChange(int i) { VymazOstatni(ComboX[i - 1].get()); }

void TObjNapojStandard::ComboExit(int i)
{
    if (i == 1 && JeRada())
        HledejRadu();
    else
        HledejCombo(i);
}

void TObjNapojStandard::ComboButtonClick(int i)
{
    if (i == 1 && JeRada())
        VyberRadu();
    else
        VyberCombo(i);
}

// Clears every combo except `except`, plus all edits, labels and the key. Combo 1 is cleared only
// on a full clear (except is null) or when it is no series, so typing into combo 2 keeps the
// chosen series.
void TObjNapojStandard::VymazOstatni(TComboContrN* except)
{
    if (ComboX[0] && ComboX[0].get() != except && (!except || !JeRada()))
        SetTextBezZmeny(ComboX[0], "");
    for (int i = 1; i < 3; ++i)
        if (ComboX[i] && ComboX[i].get() != except)
            SetTextBezZmeny(ComboX[i], "");
    for (auto& e : EditX)
        if (e)
            e->setText("");
    for (auto& l : LabelX)
        if (l)
            l->setText("");
    fieldID->clear(true);
}

// Runs only while no key is set, so the text of a found record is not looked up again. The aligned
// text is written back without firing the change handler, which would otherwise clear the key.
void TObjNapojStandard::HledejCombo(int i)
{
    TComboContrN* c = ComboX[i - 1].get();
    if (!c || !fieldID->isNull())
        return;
    const std::string typed = c->Text();
    const std::string text = ZarovnejHodnotu(ZarovnaniComboX[i - 1], typed);
    SetTextBezZmeny(c, text);
    if (prazdny(text))
        return;
    // FiltrNapln returns its condition with a leading " AND ", ready to follow the exact-match
    // condition; the series condition is appended the same way.
    std::string filtr = FiltrNapln(true);
    if (const std::string rada = podminkaRady(); !rada.empty())
        filtr += " AND " + rada;
    const host::HeQuery q = Helios.OtevriSQL(SqlHledani(SysNazevKey, HlavniTabulka, ZarovnaniComboX[i - 1], typed,
                                                        filtr, text, SysNazevComboX[i - 1]));
    // The query returns at most two rows, so exactly one row means a unique match. A blocked
    // unique match returns here, leaving the aligned text and no key.
    if (q.PocetRadku() == 1) {
        const std::string klic = text0(q, 0);
        if (!JeBlokovano(klic, c)) {
            fieldID->SetAsString(klic);
            PoNalezeni(c);
        }
        return;
    }
    // Restores the user's own text before the browse, which aligns it again, and skips the browse
    // when the form is being cancelled.
    SetTextBezZmeny(c, typed);
    if (!JeZruseni())
        VyberCombo(i);
}

// Opens the host browse over combo i's column, returning the key column. shown and current are
// in/out values, and after a choice current holds the chosen key. The filter is the current where
// condition plus the series condition. If nothing is chosen or the choice is blocked, the typed
// text is restored and focus returns.
void TObjNapojStandard::VyberCombo(int i)
{
    TComboContrN* c = ComboX[i - 1].get();
    if (!c)
        return;
    const std::string typed = c->Text();
    // Aligns only while there is no key; otherwise the text is the record's own value.
    if (fieldID->isNull())
        SetTextBezZmeny(c, ZarovnejHodnotu(ZarovnaniComboX[i - 1], typed));
    Variant shown(c->Text());
    Variant current = fieldID->isNull() ? Variant::null() : Variant(fieldID->GetAsString());
    std::string podminka = AktualniWhereSys();
    if (const std::string rada = podminkaRady(); !rada.empty())
        podminka = podminka.empty() ? rada : podminka + " AND " + rada;
    const bool chosen = Helios.VyberZCiselniku(browse, SysNazevComboX[i - 1], SysNazevKey, shown, current, podminka,
                                               AktualniTitulek(), 0, 0, NastavRO(c), RezimVyberu());
    const std::string klic = current.isNullOrEmpty() ? std::string() : current.toString();
    if (chosen && !JeBlokovano(klic, c)) {
        fieldID->SetAsString(klic);
        nextControl();
        return;
    }
    SetTextBezZmeny(c, typed);
    VratFokus(c);
}

// Asks the host's blocking check, and a result of 2 counts as blocked. The series combo is checked
// against the series table, an integer key by its parsed value (default 0), and any other key by
// the key column; conditions use alias X.
bool TObjNapojStandard::JeBlokovano(const std::string& value, TWinContrN* w)
{
    const auto fokus = ZaostreniNa(w ? w->Control() : nullptr);
    if (JeRada() && w == ComboX[0].get())
        return KontrolaBlokovani(Helios, Rada_HlavniTabulka, "X." + Rada_SysNazev + "=" + SqlNText(value), true, fokus,
                                 0) == 2;
    if (KeyIsInt)
        return KontrolaBlokovaniID(Helios, HlavniTabulka, TextNaIntDef(value, "0"), true, fokus, 0) == 2;
    return KontrolaBlokovani(Helios, HlavniTabulka, "X." + SysNazevKey + "=" + SqlNText(value), true, fokus, 0) == 2;
}

// Browses the series catalogue in mode 1 with no key column, so the chosen series comes back in
// shown. On a choice the other controls are cleared (combo 1 is kept as except), the series is
// written and focus moves past it.
void TObjNapojStandard::VyberRadu()
{
    TComboContrN* c = ComboX[0].get();
    if (!c)
        return;
    const std::string typed = c->Text();
    SetTextBezZmeny(c, ZarovnejHodnotu(ZarovnaniComboX[0], typed));
    Variant shown(c->Text());
    Variant klic{std::string()};
    const bool chosen = Helios.VyberZCiselniku(Rada_Browse, Rada_SysNazev, "", shown, klic, RadaWhereSys(), "", 0, 0,
                                               NastavRO(c), 1);
    const std::string rada = shown.isNullOrEmpty() ? std::string() : shown.toString();
    if (chosen && !JeBlokovano(rada, c)) {
        VymazOstatni(c);
        SetTextBezZmeny(c, rada);
        FocusZa(c);
        return;
    }
    SetTextBezZmeny(c, typed);
    VratFokus(c);
}

// Uses the lookup pattern of HledejCombo against the series table, with the series column as both
// the returned column and the searched column. A unique unblocked row replaces the text with the
// catalogue's exact value and sets no key. A blocked row falls through to the browse.
void TObjNapojStandard::HledejRadu()
{
    TComboContrN* c = ComboX[0].get();
    if (!c || !fieldID->isNull())
        return;
    const std::string typed = c->Text();
    const std::string text = ZarovnejHodnotu(ZarovnaniComboX[0], typed);
    SetTextBezZmeny(c, text);
    if (prazdny(text))
        return;
    const std::string w = RadaWhereSys();
    const std::string filtr = w.empty() ? std::string() : " AND " + w;
    const host::HeQuery q =
        Helios.OtevriSQL(SqlHledani(Rada_SysNazev, Rada_HlavniTabulka, ZarovnaniComboX[0], typed, filtr, text, Rada_SysNazev));
    if (q.PocetRadku() == 1) {
        const std::string rada = text0(q, 0);
        if (!JeBlokovano(rada, c)) {
            SetTextBezZmeny(c, rada);
            return;
        }
    }
    SetTextBezZmeny(c, typed);
    if (!JeZruseni())
        VyberRadu();
}

// Joins the columns with commas: combos, then edits, then labels, each in slot order, skipping
// empty names. For example, combos RegCis and Nazev1 with edit MJ give RegCis,Nazev1,MJ.
std::string TObjNapojStandard::SeznamSloupcu() const
{
    std::string s;
    auto pridej = [&](const std::string& n) {
        if (!n.empty())
            s += (s.empty() ? "" : ",") + n;
    };
    for (int i = 0; i < 3; ++i)
        if (ComboX[i])
            pridej(SysNazevComboX[i]);
    for (int i = 0; i < 3; ++i)
        if (EditX[i])
            pridej(SysNazevEditX[i]);
    for (int i = 0; i < 3; ++i)
        if (LabelX[i])
            pridej(SysNazevLabelX[i]);
    return s;
}

void TObjNapojStandard::napln(bool sFiltrem)
{
    // The filter applies only when asked for and the binding is editable.
    const bool filtrovat = sFiltrem && !IsRO();
    const std::string hodnota = fieldID->GetAsString();
    std::string klic;
    if (KeyIsInt) {
        // An integer key enters SQL only as a parsed integer: a key that is none finds nothing.
        if (!KlicJakoCislo(hodnota, klic))
            klic.clear();
    } else {
        klic = SqlNText(hodnota);
    }
    // A null, blank or unparseable key, or no columns at all, clears every control instead of
    // querying.
    if (fieldID->isNull() || prazdny(hodnota) || klic.empty() || SeznamSloupcu().empty()) {
        VymazOstatni(nullptr);
        return;
    }
    const host::HeQuery q = Helios.OtevriSQL(FormatujText(
        "SELECT %s FROM %s WHERE %s=%s %s", {SeznamSloupcu(), HlavniTabulka, SysNazevKey, klic, FiltrNapln(filtrovat)}));
    if (q.PocetRadku() == 0) {
        VymazOstatni(nullptr);
        return;
    }
    // Column positions follow SeznamSloupcu's order. Combos are set without the change handler,
    // which would clear the key just filled.
    int sloupec = 0;
    for (auto& c : ComboX)
        if (c)
            SetTextBezZmeny(c, text0(q, sloupec++));
    for (auto& e : EditX)
        if (e)
            e->setText(text0(q, sloupec++));
    for (auto& l : LabelX)
        if (l)
            l->setText(text0(q, sloupec++));
}

// After the base update, each combo's colour and direct input are refreshed.
void TObjNapojStandard::update(bool WithProcZmena)
{
    TObjNapoj::update(WithProcZmena);
    for (auto& c : ComboX)
        if (c)
            NastavRO(c.get());
}

// A set key passes. With no key, any non-blank combo holds an unresolved entry: focus goes back to
// it and the check fails. All blank combos pass.
bool TObjNapojStandard::dataOK()
{
    if (!fieldID->isNull())
        return true;
    for (auto& c : ComboX)
        if (c && !prazdny(c->Text())) {
            VratFokus(c.get());
            return false;
        }
    return true;
}

// Focus moves past the highest-numbered present edit, or else past the highest-numbered present
// combo.
void TObjNapojStandard::nextControl()
{
    for (int i = 2; i >= 0; --i)
        if (EditX[i]) {
            FocusZa(EditX[i].get());
            return;
        }
    for (int i = 2; i >= 0; --i)
        if (ComboX[i]) {
            FocusZa(ComboX[i].get());
            return;
        }
}

// The binding is read-only only when every present combo is, and it is also true when there are no
// combos. Each NastavRO call also recolours the combo.
bool TObjNapojStandard::IsRO()
{
    for (auto& c : ComboX)
        if (c && !NastavRO(c.get()))
            return false;
    return true;
}

// ---- the order modification ---------------------------------------------------------------

void TObjNapojZakazModif::setGetIDKmeneZbozi(TGetIDKmeneZbozi f)
{
    // Replaces any soft condition given at construction; the lambda captures this, so it must not
    // outlive the binding.
    FGetIDKmeneZbozi = std::move(f);
    GetSoftWhereProPrenos = [this] { return SoftWhereKmenZbozi(); };
}

// An ID of 42 gives VZakazModifDilceZakazModif.IDKmenZbozi=42. A missing callback, or an ID of 0
// or below, gives no condition.
std::string TObjNapojZakazModif::SoftWhereKmenZbozi() const
{
    if (!FGetIDKmeneZbozi)
        return {};
    const int id = FGetIDKmeneZbozi();
    return id > 0 ? "VZakazModifDilceZakazModif.IDKmenZbozi=" + std::to_string(id) : std::string();
}

// ---- the goods card ------------------------------------------------------------------------

TObjNapojKmenZbozi::~TObjNapojKmenZbozi()
{
    delete FPopupMenu;
}

// Builds a popup menu whose one action, like the optional button, runs ZmenaVarianty;
// NastavZmenuVarianty sets its state just before it shows. The menu is attached only to combos
// present now, so call this after AddCombo. The button starts disabled until napln enables it.
void TObjNapojKmenZbozi::InitZbytek(QAbstractButton* aBtnZmenaVari, TJakZobrazitVarianty aZobrazVarianty)
{
    FZobrazVarianty = aZobrazVarianty;
    FPopupMenu = new QMenu(form.data());
    MenuZmenaVarianty_ = FPopupMenu->addAction(QString::fromUtf8("Změna varianty"));
    QObject::connect(MenuZmenaVarianty_, &QAction::triggered, FPopupMenu, SlotSHakem([this] { ZmenaVarianty(); }));
    QObject::connect(FPopupMenu, &QMenu::aboutToShow, FPopupMenu, SlotSHakem([this] { NastavZmenuVarianty(); }));
    for (auto& c : ComboX)
        if (c && c->Control()) {
            QWidget* w = c->Control();
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            QObject::connect(w, &QWidget::customContextMenuRequested, FPopupMenu,
                             [this, w](const QPoint& p) { FPopupMenu->popup(w->mapToGlobal(p)); });
        }
    BtnZmenaVari = aBtnZmenaVari;
    if (aBtnZmenaVari) {
        aBtnZmenaVari->setText(QString::fromUtf8("Změna varianty"));
        QObject::connect(aBtnZmenaVari, &QAbstractButton::clicked, FPopupMenu, SlotSHakem([this] { ZmenaVarianty(); }));
        aBtnZmenaVari->setEnabled(false);
    }
}

void TObjNapojKmenZbozi::NastavZmenuVarianty()
{
    if (!MenuZmenaVarianty_)
        return;
    // The action is visible only with a key, and only when the mode is always, or yes with an
    // editable binding.
    const bool viditelna =
        !fieldID->isNull() && (FZobrazVarianty == TJakZobrazitVarianty::jzvAnoVzdy ||
                               (FZobrazVarianty == TJakZobrazitVarianty::jzvAno && !IsRO()));
    MenuZmenaVarianty_->setVisible(viditelna);
    const std::string id = std::to_string(fieldID->GetAsInteger());
    // The action is enabled only when another goods card shares this card's IDKusovnik. For
    // example, cards 10 and 11 both with IDKusovnik 5 let card 10 change variant.
    const bool povolena =
        viditelna && !NeexistujeZaznam(Helios, "TabKmenZbozi KZ",
                                       "KZ.ID<>" + id + " AND KZ.IDKusovnik=(SELECT KZ2.IDKusovnik FROM TabKmenZbozi KZ2 WHERE KZ2.ID=" + id + ")");
    MenuZmenaVarianty_->setEnabled(povolena);
    if (BtnZmenaVari)
        BtnZmenaVari->setEnabled(povolena);
}

// Browses, by ID, the cards with this card's IDKusovnik and montaz, with the current ID shown. The
// browse is read-only when combo 1 is, unless the mode is always. A chosen value that does not
// parse as an integer leaves the key unchanged.
void TObjNapojKmenZbozi::ZmenaVarianty()
{
    if (fieldID->isNull())
        return;
    const std::string id = std::to_string(fieldID->GetAsInteger());
    std::string podminka = AktualniWhereSys();
    if (!podminka.empty())
        podminka += " AND ";
    podminka += "TabKmenZbozi.IDKusovnik=(SELECT KZ.IDKusovnik FROM TabKmenZbozi KZ WHERE KZ.ID=" + id +
                " AND KZ.montaz=TabKmenZbozi.montaz)";
    const bool ro = ComboX[0] && NastavRO(ComboX[0].get()) && FZobrazVarianty != TJakZobrazitVarianty::jzvAnoVzdy;
    Variant shown(static_cast<std::int32_t>(fieldID->GetAsInteger()));
    Variant klic{std::string()};
    if (Helios.VyberZCiselniku(browse, "ID", "", shown, klic, podminka, "", 0, 0, ro, 1)) {
        std::int32_t nove = 0;
        if (!shown.isNullOrEmpty() && TextNaInt(shown.toString(), nove))
            fieldID->SetAsInteger(nove);
    }
}

void TObjNapojKmenZbozi::napln(bool sFiltrem)
{
    TObjNapojStandard::napln(sFiltrem);
    // With a key and a button, the button's state is refreshed after the fill.
    if (!fieldID->isNull() && BtnZmenaVari)
        NastavZmenuVarianty();
}

void TObjNapojKmenZbozi::VymazOstatni(TComboContrN* except)
{
    TObjNapojStandard::VymazOstatni(except);
    // Clearing the key also disables the variant button, since it needs a key.
    if (BtnZmenaVari)
        BtnZmenaVari->setEnabled(false);
}

}  // namespace plg
