/*
 * Builds the plug-in's dialog bases and the repeat-count dialog. The first show is where each
 * window finishes its setup: TfrmPlgPredek_Morvelan::setVisible runs poVytvoreni once, and it
 * restores the saved geometry, adjusts child controls and builds the action menu. Only after that
 * does TfrmPlgPredek lift the design limits, clear the modal result and centre the window. Every
 * show then refreshes texts, fills the bindings and assigns accelerator letters, in that order.
 * Closing records the modal result through done, and destroying the window stores its geometry in
 * the process-wide history keyed by its dynamic class name.
 */
#include "framework/ui/zakladni_okna.h"

#include <typeinfo>

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/binding/napoj.h"
#include "framework/core/hglob.h"
#include "framework/ui/ovladace_he.h"
#include "framework/ui/ui_helpers.h"

namespace plg {

// ---- TfrmPlgPredek -------------------------------------------------------------------------

TfrmPlgPredek::TfrmPlgPredek(QWidget* owner) : QDialog(owner) {}

void TfrmPlgPredek::setVisible(bool visible)
{
    // Runs only on the first show, so limits set later by code are kept.
    if (visible && !limityUpraveny_) {
        // Design-time limits of exactly 600 high or 800 wide are leftovers, not limits.
        limityUpraveny_ = true;
        if (maximumHeight() == 600)
            setMaximumHeight(QWIDGETSIZE_MAX);
        if (maximumWidth() == 800)
            setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // The modal result is cleared only on a hidden-to-shown transition; repeated show calls on a
    // visible window keep it.
    if (visible && !isVisible())
        NastavModalResult(this, platform::mr::None);
    QDialog::setVisible(visible);
}

void TfrmPlgPredek::done(int r)
{
    // Qt's two standard codes map to the platform values; any other code, e.g. one passed to
    // done(5), is stored unchanged.
    NastavModalResult(this, r == QDialog::Accepted   ? platform::mr::Ok
                            : r == QDialog::Rejected ? platform::mr::Cancel
                                                     : r);
    QDialog::done(r);
}

void TfrmPlgPredek::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Centring happens after the base show, so the geometry restored in poVytvoreni keeps its size
    // but loses its position unless the window is maximised.
    if (!isMaximized())
        VystredFormular(this);
}

void TfrmPlgPredek::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Minimising a plug-in window minimises the host; the window itself stays as it was.
    if (MinimalizujHelios(this, e))
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

// ---- window history ------------------------------------------------------------------------

TPrvekHistorie TPrvekHistorie::Create(const QWidget& form)
{
    TPrvekHistorie h;
    h.IsMax = form.isMaximized();
    // For a maximised window the restored geometry is saved, so the next non-maximised restore is
    // not screen-sized.
    const QRect g = form.isMaximized() ? form.normalGeometry() : form.geometry();
    h.hLeft = g.left();
    h.hTop = g.top();
    h.hHeight = g.height();
    h.hWidth = g.width();
    return h;
}

void TPrvekHistorie::NactiSe(QWidget& form) const
{
    // A maximised record applies no position or size; the window keeps its design geometry
    // underneath.
    if (IsMax) {
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
        return;
    }
    form.move(hLeft, hTop);
    form.resize(hWidth, hHeight);
}

std::map<std::string, TPrvekHistorie>& HistorieOken()
{
    // Function-local static: created on first use, lives until the process ends, shared by all
    // window classes.
    static std::map<std::string, TPrvekHistorie> historie;
    return historie;
}

// ---- TfrmPlgPredek_Morvelan ----------------------------------------------------------------

TfrmPlgPredek_Morvelan::TfrmPlgPredek_Morvelan(QWidget* owner, host::Helios helios)
    : TfrmPlgPredek(owner), Helios(std::move(helios))
{
    // The global host data is loaded before the binding manager is built over this dialog.
    HGlob().NactiHGlob(Helios);
    napojovatko = std::make_unique<TNapoj>(Helios, this);
    // Captures this; the check lives no longer than the dialog that owns napojovatko.
    kontrolaNapojeni = [this] { return napojovatko->AllDataOK(); };
    speedButtonAkce_ = new QToolButton(this);
    speedButtonAkce_->setAutoRaise(true);  // flat
    speedButtonAkce_->setArrowType(Qt::DownArrow);
    speedButtonAkce_->setFocusPolicy(Qt::NoFocus);
    speedButtonAkce_->setText(QStringLiteral("Akce"));
    // Stays hidden until poVytvoreni knows whether the menu has entries.
    speedButtonAkce_->hide();
    popupMenuEdit_ = new QMenu(this);
    QObject::connect(speedButtonAkce_, &QToolButton::clicked, this,
                     [this] { popupMenuEdit_->popup(QCursor::pos()); });
}

TfrmPlgPredek_Morvelan::~TfrmPlgPredek_Morvelan()
{
    // klic_ is set only in poVytvoreni, so a window never shown saves nothing.
    if (SaveHistory && !klic_.empty())
        HistorieOken()[klic_] = TPrvekHistorie::Create(*this);
    napojovatko.reset();  // the bindings go while their controls still exist
}

void TfrmPlgPredek_Morvelan::PridejAkci(QAction* akce, const QString& kategorie)
{
    if (!akce)
        return;
    // A parentless action is handed to the dialog, so it is deleted with it; an action with a
    // parent keeps it.
    if (!akce->parent())
        akce->setParent(this);
    ActionListEdit_.emplace_back(akce, kategorie);
}

void TfrmPlgPredek_Morvelan::setVisible(bool visible)
{
    // Must precede the base call so the restored geometry and menu exist before showEvent centres
    // and fills the window.
    if (visible && !vytvoreno_)
        poVytvoreni();
    TfrmPlgPredek::setVisible(visible);
}

void TfrmPlgPredek_Morvelan::poVytvoreni()
{
    vytvoreno_ = true;
    // Called at show time, typeid sees the most derived class; from a constructor it would name
    // the base.
    klic_ = typeid(*this).name();  // the complete class is known only now
    if (const auto i = HistorieOken().find(klic_); i != HistorieOken().end())
        i->second.NactiSe(*this);
    upravKomponenty();
    vytvorMenuAkci();
    speedButtonAkce_->setVisible(!popupMenuEdit_->actions().isEmpty());
    speedButtonAkce_->raise();
    umistiTlacitkoAkci();
}

void TfrmPlgPredek_Morvelan::vytvorMenuAkci()
{
    QString kategorie;
    QMenu* podmenu = nullptr;
    // Example: A(""), B("X"), C("X"), D("") gives A at top level, a submenu captioned B holding C,
    // then D at top level. A category with one action yields an empty submenu, and a category
    // reappearing after another starts a second submenu.
    for (const auto& [akce, kat] : ActionListEdit_) {
        // Skipped without touching the current category, so it does not split a submenu.
        if (kat == QLatin1String("NO_PopupMenu"))
            continue;
        if (kat != kategorie) {
            if (!kategorie.isEmpty() && podmenu)
                popupMenuEdit_->addMenu(podmenu);
            podmenu = nullptr;
            kategorie = kat;
            if (!kategorie.isEmpty()) {
                // The first action of a category captions its submenu and has no entry itself.
                podmenu = new QMenu(akce->text(), popupMenuEdit_);
                continue;
            }
        }
        if (kategorie.isEmpty())
            popupMenuEdit_->addAction(akce);
        else if (podmenu)
            podmenu->addAction(akce);
    }
    if (!kategorie.isEmpty() && podmenu)
        popupMenuEdit_->addMenu(podmenu);
}

void TfrmPlgPredek_Morvelan::umistiTlacitkoAkci()
{
    // Bottom left, following the window's left and bottom edges.
    const QSize s = speedButtonAkce_->sizeHint();
    // 4-pixel margin; with a height of 300 and a hint height of 22 the button sits at y = 274.
    speedButtonAkce_->setGeometry(4, height() - s.height() - 4, s.width(), s.height());
}

void TfrmPlgPredek_Morvelan::resizeEvent(QResizeEvent* e)
{
    TfrmPlgPredek::resizeEvent(e);
    umistiTlacitkoAkci();
}

void TfrmPlgPredek_Morvelan::showEvent(QShowEvent* e)
{
    TfrmPlgPredek::showEvent(e);
    // Texts are set before accelerators are assigned, so doplnLabely sees the final captions.
    NastaveniCtiOznamu();
    napojovatko->UpdateAndNaplnAll(true, false, false);
    doplnLabely();
}

void TfrmPlgPredek_Morvelan::NastaveniCtiOznamu()
{
    speedButtonAkce_->setText({});
}

bool TfrmPlgPredek_Morvelan::Validace(QAbstractButton* buttonOK)
{
    if (buttonOK && buttonOK->isEnabled() && buttonOK->isVisible() && buttonOK->focusPolicy() != Qt::NoFocus)
        buttonOK->setFocus(Qt::OtherFocusReason);
    // With no check set, validation passes.
    const bool ok = kontrolaNapojeni ? kontrolaNapojeni() : true;
    if (!ok) {
        // Both the Qt result and the platform result are cleared, since an earlier done may have
        // set either.
        setResult(QDialog::Rejected);  // no modal result: the dialog stays open
        NastavModalResult(this, platform::mr::None);
    }
    return ok;
}

void TfrmPlgPredek_Morvelan::PripojOK(QAbstractButton* ok)
{
    QObject::connect(ok, &QAbstractButton::clicked, this, [this, ok] {
        // accept runs done, so the modal result becomes Ok only after validation passes.
        if (Validace(ok))
            accept();
    });
}

void TfrmPlgPredek_Morvelan::PripojStorno(QAbstractButton* storno)
{
    OznacTlacitkoStorno(storno);
    QObject::connect(storno, &QAbstractButton::clicked, this, [this] { reject(); });
}

void TfrmPlgPredek_Morvelan::upravKomponenty()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        // The calc edit is tested first, so a control matching both types is treated as the calc
        // edit.
        if (auto* c = dynamic_cast<TRxCalcEditHe*>(w))
            c->CheckAutoSize();
        else if (auto* c = dynamic_cast<TComboEditHE*>(w))
            c->CheckAutoSize();
    }
}

namespace {

// One caption that takes part in the accelerator letters.
struct Popisek {
    std::function<QString()> cti;
    std::function<void(const QString&)> zapis;
};

std::vector<Popisek> popiskyFormulare(QWidget* form)
{
    std::vector<Popisek> v;
    for (QWidget* w : form->findChildren<QWidget*>()) {  // in the order of the form's parts
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Only labels with a buddy take part; captions of plain labels get no letter.
            if (l->buddy())
                v.push_back({[l] { return l->text(); }, [l](const QString& t) { l->setText(t); }});
        } else if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            v.push_back({[b] { return b->text(); }, [b](const QString& t) { b->setText(t); }});
        } else if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
            if (tabs && tabs->indexOf(w) >= 0)  // a tab sheet
                v.push_back({[tabs, w] { return tabs->tabText(tabs->indexOf(w)); },
                             [tabs, w](const QString& t) { tabs->setTabText(tabs->indexOf(w), t); }});
        }
    }
    return v;
}

QChar velke(QChar c)
{
    // Only ASCII letters are upper-cased; other characters, such as accented ones, pass unchanged
    // and can never become accelerators.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 'a' + 'A') : c;
}

}  // namespace

void TfrmPlgPredek_Morvelan::doplnLabely()
{
    // Recomputed on every show; letters added on earlier shows are found again by the first pass.
    Pole_.clear();
    const std::vector<Popisek> popisky = popiskyFormulare(this);
    // Letters already given by the captions themselves are taken.
    for (const Popisek& p : popisky)
        for (const QString& radek : p.cti().split(QLatin1Char('\n'))) {
            const qsizetype i = radek.indexOf(QLatin1Char('&'));
            // A trailing '&' has no letter after it and is ignored.
            if (i >= 0 && i < radek.size() - 1)
                Pole_.insert(velke(radek[i + 1]));
        }
    for (const Popisek& p : popisky) {
        QString t = p.cti();
        // A caption with any '&' already has its letter or chose none; it is left alone.
        if (t.contains(QLatin1Char('&')))
            continue;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = velke(t[i]);
            // Example: "Storno" with S taken and T free becomes "S&torno"; a caption with no free
            // ASCII letter stays unchanged.
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z') && !Pole_.count(c) && !zakazaneZnaky.count(c)) {
                t.insert(i, QLatin1Char('&'));
                Pole_.insert(c);
                p.zapis(t);
                break;
            }
        }
    }
}

// ---- TfrPocet ------------------------------------------------------------------------------

TfrPocet::TfrPocet(QWidget* owner, host::Helios helios) : TfrmPlgPredek_Morvelan(owner, std::move(helios))
{
    setWindowTitle(QString::fromUtf8("Generování řady štítků"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto* popis = new QLabel(QString::fromUtf8("Počet opakování"), this);
    cPocet_ = new TRxCalcEditHe(this);
    // Limits stay within int range, so the cast in go cannot overflow.
    cPocet_->DisplayFormat = "0";
    cPocet_->MinValue = 1;
    cPocet_->MaxValue = 999999999;
    cPocet_->setValue(1);
    popis->setBuddy(cPocet_);
    generuj_ = new QPushButton(QString::fromUtf8("Generuj"), this);
    // Default button: Enter presses Generuj, which goes through validation.
    generuj_->setDefault(true);
    storno_ = new QPushButton(QString::fromUtf8("Storno"), this);
    PripojOK(generuj_);
    PripojStorno(storno_);

    auto* radek = new QHBoxLayout;
    radek->addWidget(popis);
    radek->addWidget(cPocet_);
    auto* tlacitka = new QHBoxLayout;
    tlacitka->addStretch();
    tlacitka->addWidget(generuj_);
    tlacitka->addWidget(storno_);
    auto* hlavni = new QVBoxLayout(this);
    hlavni->addLayout(radek);
    hlavni->addLayout(tlacitka);
    // Fixed size constraint: the layout's size hint fixes the dialog, so it cannot be resized.
    hlavni->setSizeConstraint(QLayout::SetFixedSize);  // single border: no resizing
}

bool TfrPocet::go(host::Helios helios, int& pocet)
{
    // Ownerless stack dialog, so the destructor saves its geometry when go returns.
    TfrPocet dialog(nullptr, std::move(helios));
    // Seeded before exec, so the dialog opens with the caller's value, clamped to the control's
    // range by the edit.
    dialog.cPocet_->setValue(pocet);
    // Cancel, Escape or closing the window leaves pocet unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    pocet = static_cast<int>(dialog.cPocet_->Value());
    return true;
}

}  // namespace plg
