/*
 * Wraps Qt labels, combo edits, plain edits and calculator edits so their focus-out, key and
 * text-change events reach the callbacks of a TObjNapoj subclass. It also holds TObjNapoj's shared
 * machinery: the where conditions, the lookup SQL, read-only state and focus movement. The combo
 * and calculator wrappers own an event filter, which their destructors remove from the widget.
 * SetTextBezZmeny and SetValueBezZmeny detach the change callback while code sets a value.
 * TObjNapoj registers itself in its key field, and on destruction it deletes the field or
 * unregisters from it.
 */
#include "framework/binding/napoj_zaklad.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "framework/core/general/general.h"
#include "framework/core/general/sql_literals.h"
#include "framework/core/plugin_entry.h"
#include "framework/ui/ovladace_he.h"
#include "framework/ui/ui_helpers.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// The events of a wrapped control, seen before the control itself.
class FiltrUdalosti : public QObject {
public:
    explicit FiltrUdalosti(std::function<bool(QObject*, QEvent*)> f) : f_(std::move(f)) {}
    // Returning true stops the event before the widget sees it.
    bool eventFilter(QObject* o, QEvent* e) override { return f_(o, e); }

private:
    std::function<bool(QObject*, QEvent*)> f_;
};

// Runs the callback through SpustSHakem only when one is set.
void spust(const TNotifyEvent& e)
{
    if (e)
        SpustSHakem(e);
}

}  // namespace

// ---- wrappers ------------------------------------------------------------------------------

std::unique_ptr<TLabelN> TLabelN::Create(TObjNapoj* aObjNapoj, QWidget* control)
{
    // A null control gives a null wrapper, so callers can test a slot's presence.
    return control ? std::make_unique<TLabelN>(aObjNapoj, control) : nullptr;
}

std::string TLabelN::Text() const
{
    auto* l = qobject_cast<QLabel*>(Control());
    return l ? l->text().toStdString() : std::string();
}

void TLabelN::setText(const std::string& text)
{
    if (auto* l = qobject_cast<QLabel*>(Control()))
        l->setText(q(text));
}

bool TWinContrN::Enabled() const { return Control() && Control()->isEnabled(); }
void TWinContrN::setEnabled(bool v) { if (Control()) Control()->setEnabled(v); }
std::string TWinContrN::Hint() const { return Control() ? Control()->toolTip().toStdString() : std::string(); }
void TWinContrN::setHint(const std::string& v) { if (Control()) Control()->setToolTip(q(v)); }
bool TWinContrN::TabStop() const { return Control() && (Control()->focusPolicy() & Qt::TabFocus); }

// Adds or removes only the tab bit, keeping the widget's other focus ways.
void TWinContrN::setTabStop(bool v)
{
    if (!Control())
        return;
    Qt::FocusPolicy p = Control()->focusPolicy();
    Control()->setFocusPolicy(v ? Qt::FocusPolicy(p | Qt::TabFocus) : Qt::FocusPolicy(p & ~Qt::TabFocus));
}

bool TWinContrN::CanFocus() const
{
    QWidget* c = Control();
    return c && c->isEnabled() && c->isVisible() && c->focusPolicy() != Qt::NoFocus;
}

void TWinContrN::SetFocus()
{
    if (Control())
        Control()->setFocus(Qt::OtherFocusReason);
}

// Events are relayed only for a TComboEditHE; any other widget gets a wrapper that relays nothing.
// Focus-out returns false so the widget still handles its own focus-out. Ctrl+Return opens the
// browse through the button relay.
TComboContrN::TComboContrN(TObjNapoj* aObjNapoj, QWidget* control) : TWinContrN(aObjNapoj, control)
{
    auto* combo = dynamic_cast<TComboEditHE*>(control);
    if (!combo)
        return;
    filtr_ = std::make_unique<FiltrUdalosti>([this](QObject* o, QEvent* e) {
        if (e->type() == QEvent::FocusOut) {
            // Window deactivation or a popup (the host's browse) is no exit.
            if (!JenPrepnutiOkna(static_cast<QFocusEvent*>(e)))
                ExitRelay();
            return false;
        }
        if (e->type() == QEvent::KeyPress)
            return klavesa(o, static_cast<QKeyEvent*>(e));
        return false;
    });
    combo->installEventFilter(filtr_.get());
    combo->ClickKey = QKeySequence(Qt::CTRL | Qt::Key_Return);
    combo->OnButtonClick = [this] { ButtonRelay(); };
    // The filter object is the context, so the connection ends when the wrapper destroys its
    // filter.
    QObject::connect(combo, &QLineEdit::textChanged, filtr_.get(), [this] { ZmenaRelay(); });
}

// The widget may outlive the wrapper, so the filter and button callback are detached to stop calls
// into it.
TComboContrN::~TComboContrN()
{
    if (auto* combo = dynamic_cast<TComboEditHE*>(Control())) {
        combo->removeEventFilter(filtr_.get());
        combo->OnButtonClick = nullptr;
    }
}

std::unique_ptr<TComboContrN> TComboContrN::Create(TObjNapoj* aObjNapoj, QWidget* control)
{
    return control ? std::make_unique<TComboContrN>(aObjNapoj, control) : nullptr;
}

bool TComboContrN::ReadOnly() const
{
    auto* c = dynamic_cast<TComboEditHE*>(Control());
    return c && c->isReadOnly();
}

void TComboContrN::setReadOnly(bool v)
{
    if (auto* c = dynamic_cast<TComboEditHE*>(Control()))
        c->setReadOnly(v);
}

std::string TComboContrN::Text() const
{
    auto* c = dynamic_cast<TComboEditHE*>(Control());
    if (!c)
        return {};
    // A masked text keeps its positions (Qt's text() drops the mask's blanks).
    return (c->inputMask().isEmpty() ? c->text() : c->displayText()).toStdString();
}

void TComboContrN::setText(const std::string& text)
{
    if (auto* c = dynamic_cast<TComboEditHE*>(Control()))
        c->setText(q(text));
}

void TComboContrN::setEditMask(const std::string& mask)
{
    if (auto* c = dynamic_cast<TComboEditHE*>(Control()))
        c->setInputMask(q(mask));
}

// On the first change the automatic hint is turned off and a fixed tooltip naming the Ctrl+Enter
// and Ctrl+Del keys is set, once per wrapper.
void TComboContrN::ZmenaRelay()
{
    if (!FHintIsInit) {
        FHintIsInit = true;
        if (auto* c = dynamic_cast<TComboEditHE*>(Control())) {
            c->setAutoHint(false);
            c->setToolTip(QString::fromUtf8("Návazný číselník = Ctrl+Enter\rVymazat = Ctrl+Del"));
        }
    }
    spust(FOnChange);
}

void TComboContrN::ExitRelay() { spust(FOnExit); }
void TComboContrN::ButtonRelay() { spust(FOnButtonClick); }

// Without direct input, every key that would edit the text is consumed, including Delete, so
// Ctrl+Del does nothing there. Ctrl+Del clears an editable binding. Ctrl+Shift+Enter opens the
// browse with FFiltrovatNaLike set. The keypad modifier is masked so keypad Enter counts.
bool TComboContrN::klavesa(QObject*, QKeyEvent* e)
{
    const Qt::KeyboardModifiers mod = e->modifiers() & ~Qt::KeypadModifier;
    if (!FDirectInput) {
        const bool pise = (!e->text().isEmpty() && e->text()[0].isPrint()) || e->key() == Qt::Key_Backspace ||
                          e->key() == Qt::Key_Delete || e->matches(QKeySequence::Paste) ||
                          e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Undo) ||
                          e->matches(QKeySequence::Redo);
        if (pise)
            return true;
    }
    if (e->key() == Qt::Key_Delete && mod == Qt::ControlModifier) {
        if (!FObjNapoj->IsRO())
            setText({});
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && mod == (Qt::ControlModifier | Qt::ShiftModifier)) {
        FObjNapoj->FFiltrovatNaLike = true;
        // The guard resets the flag on any exit from this scope, exceptions included.
        struct Zpet { TObjNapoj* n; ~Zpet() { n->FFiltrovatNaLike = false; } } zpet{FObjNapoj};
        ButtonRelay();
        return true;
    }
    return FPotlacLF && e->text() == QLatin1String("\n");
}

std::unique_ptr<TEditContrN> TEditContrN::Create(TObjNapoj* aObjNapoj, QWidget* control)
{
    return control ? std::make_unique<TEditContrN>(aObjNapoj, control) : nullptr;
}

bool TEditContrN::ReadOnly() const
{
    auto* e = qobject_cast<QLineEdit*>(Control());
    return e && e->isReadOnly();
}

void TEditContrN::setReadOnly(bool v)
{
    if (auto* c = dynamic_cast<TRxCalcEditHe*>(Control()))
        c->setReadOnly(v);
    else if (auto* e = qobject_cast<QLineEdit*>(Control()))
        e->setReadOnly(v);
}

std::string TEditContrN::Text() const
{
    auto* e = qobject_cast<QLineEdit*>(Control());
    return e ? e->text().toStdString() : std::string();
}

void TEditContrN::setText(const std::string& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(Control()))
        e->setText(q(text));
}

// Events are relayed only for a TRxCalcEditHe. On focus-out the filter steps aside so the event
// reaches the widget without looping back. It is then reinstalled and the exit callback runs, and
// returning true stops a second delivery of the same event.
TCalcContrN::TCalcContrN(TObjNapoj* aObjNapoj, QWidget* control) : TWinContrN(aObjNapoj, control)
{
    auto* calc = dynamic_cast<TRxCalcEditHe*>(control);
    if (!calc)
        return;
    filtr_ = std::make_unique<FiltrUdalosti>([this](QObject*, QEvent* e) {
        if (e->type() == QEvent::FocusOut && !JenPrepnutiOkna(static_cast<QFocusEvent*>(e))) {
            // The calculator rounds what was typed when it is left: let it do so first.
            if (auto* c = dynamic_cast<TRxCalcEditHe*>(Control())) {
                c->removeEventFilter(filtr_.get());
                QCoreApplication::sendEvent(c, e);
                c->installEventFilter(filtr_.get());
            }
            spust(FOnExit);
            return true;
        }
        return false;
    });
    calc->installEventFilter(filtr_.get());
    QObject::connect(calc, &QLineEdit::textChanged, filtr_.get(), [this] { spust(FOnChange); });
}

TCalcContrN::~TCalcContrN()
{
    if (auto* c = dynamic_cast<TRxCalcEditHe*>(Control()))
        c->removeEventFilter(filtr_.get());
}

std::unique_ptr<TCalcContrN> TCalcContrN::Create(TObjNapoj* aObjNapoj, QWidget* control)
{
    return control ? std::make_unique<TCalcContrN>(aObjNapoj, control) : nullptr;
}

bool TCalcContrN::ReadOnly() const
{
    auto* c = dynamic_cast<TRxCalcEditHe*>(Control());
    return c && c->isReadOnly();
}

void TCalcContrN::setReadOnly(bool v)
{
    if (auto* c = dynamic_cast<TRxCalcEditHe*>(Control()))
        c->setReadOnly(v);
}

double TCalcContrN::Value() const
{
    auto* c = dynamic_cast<TRxCalcEditHe*>(Control());
    return c ? c->Value() : 0.0;
}

void TCalcContrN::setValue(double v)
{
    if (auto* c = dynamic_cast<TRxCalcEditHe*>(Control()))
        c->setValue(v);
}

void TCalcContrN::setBarva(bool readOnly)
{
    if (auto* c = dynamic_cast<TRxCalcEditHe*>(Control()))
        NastavBarvuOvladace(c, readOnly);
}

// textChanged still fires, but the relay then finds no callback. The guard puts the saved callback
// back even if setText throws.
void SetTextBezZmeny(TComboContrN* w, const std::string& text)
{
    if (!w)
        return;
    TNotifyEvent ulozena = w->OnChange();
    w->setOnChange({});
    struct Zpet { TComboContrN* w; TNotifyEvent& e; ~Zpet() { w->setOnChange(std::move(e)); } } zpet{w, ulozena};
    w->setText(text);
}

void SetTextBezZmeny(const std::unique_ptr<TComboContrN>& w, const std::string& text)
{
    SetTextBezZmeny(w.get(), text);
}

void SetValueBezZmeny(TCalcContrN* w, double value)
{
    if (!w)
        return;
    TNotifyEvent ulozena = w->OnChange();
    w->setOnChange({});
    struct Zpet { TCalcContrN* w; TNotifyEvent& e; ~Zpet() { w->setOnChange(std::move(e)); } } zpet{w, ulozena};
    w->setValue(value);
}

// ---- TObjNapoj -----------------------------------------------------------------------------

TObjNapoj::TObjNapoj(host::Helios Helios_, bool napojovatko_, QWidget* form_, std::string HlavniTabulka_, int browse_,
                     TGetWhereSys DoplnujiciUQWhereSys_, const std::string& whereSys_, std::string titulekPrenos_,
                     TGetWhereSys GetWhereSys_, TGetTitulekPrenos GetTitulekPrenos_, TLocalField* fieldID_)
    : Helios(std::move(Helios_)), form(form_), napojovatko(napojovatko_), FtitulekPrenos(std::move(titulekPrenos_)),
      fieldID(fieldID_), browse(browse_), GetWhereSys(std::move(GetWhereSys_)),
      DoplnujiciUQWhereSys(std::move(DoplnujiciUQWhereSys_)), GetTitulekPrenos(std::move(GetTitulekPrenos_)),
      HlavniTabulka(std::move(HlavniTabulka_))
{
    // The condition is trimmed and wrapped in parentheses, so A=1 OR B=2 becomes (A=1 OR B=2) and
    // keeps its OR when AND-ed with others.
    const std::string w = utf8::trim(whereSys_);
    FwhereSys = w.empty() ? std::string() : "(" + w + ")";
    // fieldID must not be null; it is dereferenced here and in the destructor.
    fieldID->ObjectNapojTab = this;
}

TObjNapoj::~TObjNapoj()
{
    // The binding owns the field only when autoDestroy is set. Otherwise it unlinks only if the
    // field still points here, so another binding on the same field keeps its link.
    if (fieldID->autoDestroy)
        delete fieldID;
    else if (fieldID->ObjectNapojTab == this)
        fieldID->ObjectNapojTab = nullptr;
}

std::string TObjNapoj::AktualniWhereSys() const
{
    // A non-blank condition is parenthesised and the supplementary one comes first. For example,
    // A=1 with supplement B=2 gives (B=2) AND (A=1).
    std::string w = GetWhereSys ? GetWhereSys() : FwhereSys;
    if (!utf8::trim(w).empty())
        w = "(" + w + ")";
    if (DoplnujiciUQWhereSys) {
        const std::string d = "(" + utf8::trim(DoplnujiciUQWhereSys()) + ")";
        w = w.empty() ? d : d + " AND " + w;
    }
    return w;
}

std::string TObjNapoj::AktualniTitulek() const
{
    return GetTitulekPrenos ? GetTitulekPrenos() : FtitulekPrenos;
}

// The result starts with " AND " so it can follow a WHERE condition. Without the filter, only the
// supplementary condition applies.
std::string TObjNapoj::FiltrNapln(bool sFiltrem) const
{
    if (sFiltrem) {
        const std::string w = AktualniWhereSys();
        return w.empty() ? std::string() : " AND " + w;
    }
    return DoplnujiciUQWhereSys ? " AND (" + utf8::trim(DoplnujiciUQWhereSys()) + ")" : std::string();
}

std::string TObjNapoj::SqlHledani(const std::string& keyColumns, const std::string& table, TZarovnani zarovnani,
                                  std::string typedText, const std::string& filter, const std::string& text,
                                  const std::string& column)
{
    // An empty typed text falls back to the aligned text. The exact match uses the aligned text,
    // while the LIKE fallback uses the typed text.
    if (typedText.empty())
        typedText = text;
    const std::string presne = FormatujText("%s FROM %s WHERE %s=%s %s", {keyColumns, table, column, SqlNText(text), filter});
    // The exact rows win whenever one exists; otherwise the prefix rows are used. TOP 2 is enough
    // for callers to tell one match from many.
    return "IF EXISTS(SELECT " + presne + ") \r\n" + "  SELECT TOP 2 " + presne + " \r\n" + " ELSE \r\n" +
           FormatujText("  SELECT TOP 2 %s FROM %s WHERE %s %s ",
                        {keyColumns, table, PodminkaLike(column, typedText, zarovnani), filter});
}

// Matches the typed text as a prefix of the left-trimmed column. Registration numbers (alignment
// setting 2) and operations (setting 1) also get alternatives prefixed by ZnakyText(k, '0') for k
// up to the shortfall. For example, operation 5 against length 4 gives k = 1 to 3; text at or over
// the length adds none.
std::string TObjNapoj::PodminkaLike(const std::string& column, const std::string& text_, TZarovnani zarovnani)
{
    const std::string text = utf8::trim(text_);
    const int delka = static_cast<int>(utf8::length(text));
    int doplnit = 0;
    if (zarovnani == TZarovnani::zrRegCis && HGlob().ZarovnaniRegCislaZbozi == 2)
        doplnit = HGlob().DelkaRegCislaZbozi - delka;
    else if (zarovnani == TZarovnani::zrOperace && HGlob().ZarovnaniOperaceTechPos == 1)
        doplnit = 4 - delka;
    std::string varianty;
    for (int k = 1; k <= doplnit; ++k)
        varianty += FormatujText(" OR LTRIM(%s) LIKE %s ", {column, SqlNText(ZnakyText(k, U'0') + text + "%")});
    return FormatujText(" (LTRIM(%s) LIKE %s %s) ", {column, SqlNText(text + "%"), varianty});
}

bool TObjNapoj::NastavRO(TWinContrN* w)
{
    if (!w)
        return true;
    // A widget is read-only when the field is, or when the widget is disabled or read-only. Only
    // combo edits are recoloured here, and only combo wrappers switch direct input.
    const bool ro = fieldID->isRO() || !w->Enabled() || w->ReadOnly();
    if (auto* c = dynamic_cast<TComboEditHE*>(w->Control())) {
        NastavBarvuOvladace(c, ro);
        if (auto* combo = dynamic_cast<TComboContrN*>(w))
            combo->setDirectInput(!ro);
    }
    return ro;
}

void TObjNapoj::PrelozPopisek(TWinContrN* w, const std::string& table)
{
    if (w && w->Control())
        PrelozPopisky(Helios, form.data(), w->Control(), table.empty() ? HlavniTabulka : table);
}

bool TObjNapoj::JeZruseni() const
{
    // The form's modal result, a read-only field or focus on a cancel button all count as
    // cancelling, so no browse opens after a failed lookup.
    const int vysledek = ModalResult(form.data());
    if (vysledek == platform::mr::Cancel || vysledek == platform::mr::Abort)
        return true;
    if (fieldID->isRO())
        return true;
    return JeTlacitkoStorno(QApplication::focusWidget());
}

QWidget* TObjNapoj::DalsiControl(QWidget* control) const
{
    QWidget* f = form.data();
    if (!f)
        return nullptr;
    // Starts from the form itself when the control is outside it. The walk stops at the first
    // enabled, visible, tab-focusable descendant other than EditProFocusPredButtonOK, or returns
    // null after a full circle.
    QWidget* start = control && f->isAncestorOf(control) ? control : f;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (!f->isAncestorOf(w))
            continue;
        if (w->isEnabled() && w->isVisibleTo(f) && (w->focusPolicy() & Qt::TabFocus) &&
            w->objectName() != QLatin1String("EditProFocusPredButtonOK"))
            return w;
    }
    return nullptr;
}

void TObjNapoj::FocusZa(TWinContrN* w)
{
    if (!w)
        return;
    QWidget* dalsi = DalsiControl(w->Control());
    if (dalsi && dalsi->isEnabled() && dalsi->isVisible())
        dalsi->setFocus(Qt::TabFocusReason);
    ZnovuFokus();
}

void TObjNapoj::PoNalezeni(TWinContrN* w)
{
    if (!w)
        return;
    QWidget* dalsi = DalsiControl(w->Control());
    // When focus already sits on the next control, nextControl moves it past the binding's last
    // control.
    if (dalsi && dalsi == QApplication::focusWidget())
        nextControl();
    else
        ZnovuFokus();
}

// A control that cannot take focus leaves an editable binding with its key cleared and refilled,
// which in the standard binding empties its controls.
void TObjNapoj::VratFokus(TWinContrN* w)
{
    if (w && w->CanFocus()) {
        w->SetFocus();
        return;
    }
    if (!IsRO()) {
        fieldID->clear(false);
        napln(true);
    }
}

// The parsed integer is written back as plain decimal digits for the SQL. On failure sql is left
// untouched and false is returned.
bool KlicJakoCislo(const std::string& text, std::string& sql)
{
    std::int32_t v = 0;
    if (!TextNaInt(text, v))
        return false;
    sql = std::to_string(v);
    return true;
}

}  // namespace plg
