/*
 * Free helpers for plugin windows: the installer logo, read-only and focus handling for controls,
 * centring, rescaling a form laid out for another font, font substitution, minimising the host
 * together with a window, and captions taken from the host's attribute names. Shared state lives
 * in two places. One is a static callback, set by NastavMinimalizaciHelios and read by
 * MinimalizujHelios. The other is a pair of Qt dynamic properties, "Cancel" and "ModalResult",
 * written and read on widgets by paired functions. PrevezmiVzhledHostitele applies the host's font
 * through NahradniFont, and ZapojVzhledHostitele stores it in KrokyVolani.
 */
#include "framework/ui/ui_helpers.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>

#include "framework/core/plugin_konfig.h"
#include "framework/ui/ikony_helios.h"
#include "framework/ui/ovladace_he.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

// ---- the installer's logo ------------------------------------------------------------------

QPixmap ObrazekLogaInstalace()
{
    // Order of preference: the plugin's own logo when it exists and is not null; then the database
    // image from the global data module's 32x32 list, when that index is not negative; then the
    // style's drive icon at 32x32.
    if (const QPixmap* logo = PluginKonfig().PluginLogo(); logo && !logo->isNull()) return *logo;
    if (TDataModuleGlobPLG* dm = dmGlobPLG(); dm && dm->Idx().iiDatabase >= 0)
        return dm->ImageList32_32.obraz(dm->Idx().iiDatabase);
    return QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32);
}

// ---- controls ------------------------------------------------------------------------------

namespace {

// Sets Base to the application's Button colour when read-only and to the application's Base colour
// otherwise. Both come from the application palette for this widget's class, so a colour set
// earlier on the widget itself is not brought back.
void barvaPodkladu(QWidget* w, bool readOnly)
{
    QPalette p = w->palette();
    const QPalette app = QApplication::palette(w);
    p.setColor(QPalette::Base, readOnly ? app.color(QPalette::Button) : app.color(QPalette::Base));
    w->setPalette(p);
}

}  // namespace

// The host-styled classes are tried first, so their own setters handle them. After that, buttons
// and check boxes are disabled, and line and text edits are made read-only. Any other class, and
// null, is left unchanged.
void NastavReadOnly(QWidget* control, bool readOnly)
{
    if (!control)
        return;
    // Host-styled controls first: their own read-only setters recolour.
    if (auto* c = dynamic_cast<TRxCalcEditHe*>(control)) {
        c->setReadOnly(readOnly);
        return;
    }
    if (auto* c = dynamic_cast<TComboEditHE*>(control)) {
        c->setReadOnly(readOnly);
        barvaPodkladu(c, readOnly);
        return;
    }
    if (auto* m = dynamic_cast<TMemoHe*>(control)) {
        m->setReadOnly(readOnly);
        return;
    }
    if (qobject_cast<QPushButton*>(control) || qobject_cast<QCheckBox*>(control)) {
        control->setEnabled(!readOnly);
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setReadOnly(readOnly);
        barvaPodkladu(e, readOnly);
        return;
    }
    if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
        m->setReadOnly(readOnly);
        return;
    }
    if (auto* m = qobject_cast<QTextEdit*>(control)) {
        m->setReadOnly(readOnly);
        return;
    }
}

// repaint paints at once instead of queuing an update, and hidden windows are skipped.
void PrekresliFormulare()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
}

// Centres by the frame size, so the title bar and borders are included. Uses the primary screen
// when the form has none yet, and does nothing when no screen exists.
void VystredFormular(QWidget* form)
{
    if (!form)
        return;
    QScreen* screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = form->frameGeometry().size();
    // Halves toward zero, as integer division does.
    const int left = area.left() + (area.width() - size.width()) / 2;
    const int top = area.top() + (area.height() - size.height()) / 2;
    // For example, with an available area starting at 0 and 1920 wide and a frame 301 wide, left =
    // 0 + 1619 / 2 = 809.
    form->move(left, top);
}

namespace {

struct Kotvy {
    QWidget* w;
    QSizePolicy policy;
};

// Walks every non-window child depth first: descendants are scaled before the child's own
// geometry. A child whose parent has a layout is not moved, since the layout places it. Each
// coordinate and size is multiplied and truncated toward zero; for example, width 100 becomes 150
// with fx 1.5 and 66 with fx 0.66. Scroll areas are scrolled back to 0,0 before their contents are
// scaled.
void preskaluj(QWidget* parent, double fx, double fy)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (auto* s = qobject_cast<QAbstractScrollArea*>(w)) {
            s->horizontalScrollBar()->setValue(0);
            s->verticalScrollBar()->setValue(0);
        }
        preskaluj(w, fx, fy);
        if (w->parentWidget() && w->parentWidget()->layout())
            continue;  // a layout places it
        const QRect g = w->geometry();
        w->setGeometry(static_cast<int>(std::trunc(g.left() * fx)), static_cast<int>(std::trunc(g.top() * fy)),
                       static_cast<int>(std::trunc(g.width() * fx)), static_cast<int>(std::trunc(g.height() * fy)));
    }
}

}  // namespace

// A form with a font of its own (WA_SetFont) is skipped. Both fonts are measured on the same
// sample text, for width and for line height. Nothing changes when either measure is not positive,
// or when both factors are exactly 1.
void PrepocitejFontFormulare(QWidget* form, const QFont& font)
{
    if (!form || form->testAttribute(Qt::WA_SetFont))
        return;  // only a form that takes its parent's font
    static const QString vzorek = QString::fromUtf8("oqiuwyrŽ566454");
    const QFontMetrics stary(form->font());
    const QFontMetrics novy(font);
    const int sw = stary.horizontalAdvance(vzorek);
    const int sh = stary.height();
    const int nw = novy.horizontalAdvance(vzorek);
    const int nh = novy.height();
    if (nw <= 0 || nh <= 0)
        return;
    // The factors are the current measure over the given one: a layout made for the given font
    // is brought to the font the form shows now.
    if (sw <= 0 || sh <= 0)
        return;
    const double fx = static_cast<double>(sw) / nw;
    const double fy = static_cast<double>(sh) / nh;
    if (fx == 1.0 && fy == 1.0)
        return;
    // The client size is read before the children are scaled. For example, 400x300 with fx 2 and
    // fy 1.8 becomes 800x540.
    const QSize client = form->size();
    preskaluj(form, fx, fy);
    // A maximised form keeps its size. Otherwise, after the resize the form is moved left or up so
    // its frame ends inside the available area. right() and bottom() are inclusive, hence the +1,
    // and the position never goes below 0.
    if (!form->isMaximized()) {
        const int dw = static_cast<int>(std::trunc(client.width() * fx)) - client.width();
        const int dh = static_cast<int>(std::trunc(client.height() * fy)) - client.height();
        form->resize(form->width() + dw, form->height() + dh);
        if (QScreen* screen = form->screen()) {
            const QRect area = screen->availableGeometry();
            QPoint pos = form->pos();
            if (pos.x() + form->frameGeometry().width() > area.right() + 1)
                pos.setX(std::max(0, area.right() + 1 - form->frameGeometry().width()));
            if (pos.y() + form->frameGeometry().height() > area.bottom() + 1)
                pos.setY(std::max(0, area.bottom() + 1 - form->frameGeometry().height()));
            form->move(pos);
        }
    }
}

// Compares against every installed family name without regard to case.
bool DostupnyFont(const std::string& family)
{
    const QString f = QString::fromStdString(family);
    for (const QString& installed : QFontDatabase::families())
        if (installed.compare(f, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Only "MS Sans Serif", in any case, is replaced, by the first installed of Microsoft Sans Serif
// and Tahoma. Any other name, or no installed replacement, returns the name unchanged.
std::string NahradniFont(const std::string& name)
{
    if (!utf8::equalsIgnoreCase(name, "MS Sans Serif"))
        return name;
    if (DostupnyFont("Microsoft Sans Serif"))
        return "Microsoft Sans Serif";
    if (DostupnyFont("Tahoma"))
        return "Tahoma";
    return name;
}

// ---- minimising with the host --------------------------------------------------------------

namespace {

// A function-local static holds the host-minimise callback. It is empty until set, and setting {}
// empties it again.
std::function<void()>& minimalizace()
{
    static std::function<void()> f;
    return f;
}

}  // namespace

void NastavMinimalizaciHelios(std::function<void()> minimise)
{
    minimalizace() = std::move(minimise);
}

// Returns true only for a change into the minimised state, and the callback, if any, runs then. A
// state-change event whose old state was already minimised returns false, so the host is not
// minimised twice for one minimising. Other events, and null arguments, return false.
bool MinimalizujHelios(QWidget* form, QEvent* event)
{
    if (!form || !event || event->type() != QEvent::WindowStateChange)
        return false;
    if (!(form->windowState() & Qt::WindowMinimized))
        return false;
    if (auto* zmena = dynamic_cast<QWindowStateChangeEvent*>(event);
        zmena && (zmena->oldState() & Qt::WindowMinimized))
        return false;
    if (minimalizace())
        minimalizace()();
    return true;
}

// ---- captions through the host's attribute names -------------------------------------------

void PrelozPopisky(const host::Helios& helios, QWidget* form, QWidget* control, const std::string& table)
{
    if (!control)
        return;
    // A check box with non-blank text uses its own text. A blank one falls through to the label
    // search like any other control, and check is reset so the label gets the new text.
    QCheckBox* check = qobject_cast<QCheckBox*>(control);
    QLabel* label = nullptr;
    QString caption;
    if (check && !check->text().trimmed().isEmpty()) {
        caption = check->text();
    } else {
        check = nullptr;
        if (!form)
            return;
        // Takes the first QLabel anywhere under the form whose buddy is this control. With no such
        // label, or no form, the host is not asked.
        for (QLabel* l : form->findChildren<QLabel*>())
            if (l->buddy() == control) {
                label = l;
                break;
            }
        if (!label)
            return;
        caption = label->text();
    }
    caption = caption.trimmed();
    // Every ':' and '&' is removed, not only those at the ends. For example, "&Firma:" in table
    // TabCisOrg is asked as "TabCisOrg.Firma".
    caption.remove(QLatin1Char(':'));
    caption.remove(QLatin1Char('&'));
    const std::string nazev = helios.VratNazevAtributu(table + "." + caption.toStdString());
    // A blank answer keeps the old caption.
    if (utf8::trim(nazev).empty())
        return;
    if (check)
        check->setText(QString::fromStdString(nazev));
    else
        label->setText(QString::fromStdString(nazev));
}

void OznacTlacitkoStorno(QWidget* button)
{
    if (button)
        button->setProperty("Cancel", true);
}

// The widget must also be a QAbstractButton, so a non-button carrying the property is not treated
// as a cancel button.
bool JeTlacitkoStorno(const QWidget* widget)
{
    return widget && qobject_cast<const QAbstractButton*>(widget) && widget->property("Cancel").toBool();
}

void NastavModalResult(QWidget* form, int modalResult)
{
    if (form)
        form->setProperty("ModalResult", modalResult);
}

// An unset property reads as 0 through toInt, and a null form reads as mr::None.
int ModalResult(const QWidget* form)
{
    return form ? form->property("ModalResult").toInt() : platform::mr::None;
}

// The returned function checks enabled, visible and focusable when it is called, not when it is
// made. It holds a raw pointer, so the control must still exist at that time. A null control gives
// an empty function.
std::function<void()> ZaostreniNa(QWidget* control)
{
    if (!control)
        return {};
    return [control] {
        if (control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus();
    };
}

// ---- the host's look -----------------------------------------------------------------------

void PrevezmiVzhledHostitele(const TVzhledHostitele& vzhled)
{
    // Returns at once unless the running application is a QApplication.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QFont font = QApplication::font();
    if (!vzhled.nazevFontu.empty())
        font.setFamily(QString::fromStdString(NahradniFont(vzhled.nazevFontu)));
    // Height 0 leaves the size unchanged. A negative height is used by its absolute value in
    // pixels, so -13 and 13 both give 13 px.
    if (vzhled.vyskaFontu != 0)
        font.setPixelSize(vzhled.vyskaFontu < 0 ? -vzhled.vyskaFontu : vzhled.vyskaFontu);
    QApplication::setFont(font);
    // The same font is also set for QMenu and QMenuBar by class name.
    QApplication::setFont(font, "QMenu");
    QApplication::setFont(font, "QMenuBar");
}

void ZapojVzhledHostitele()
{
    // Only stores the function in the prevezmiVzhled slot; nothing is applied until that slot is
    // called.
    KrokyVolani().prevezmiVzhled = PrevezmiVzhledHostitele;
}

}  // namespace plg
