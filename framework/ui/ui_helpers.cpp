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
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>

#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

// ---- ZpravaDialog --------------------------------------------------------------------------

namespace {

platform::MessageButton tlacitko(TlacitkoDialogu t)
{
    using platform::MessageButton;
    namespace mr = platform::mr;
    switch (t) {
    case TlacitkoDialogu::Yes: return MessageButton{"&Ano", mr::Yes};
    case TlacitkoDialogu::No: return MessageButton{"&Ne", mr::No};
    case TlacitkoDialogu::Ok: return MessageButton{"OK", mr::Ok};
    case TlacitkoDialogu::Cancel: return MessageButton{"&Storno", mr::Cancel};
    case TlacitkoDialogu::Abort: return MessageButton{"&Abort", mr::Abort};
    case TlacitkoDialogu::Retry: return MessageButton{"&Retry", mr::Retry};
    case TlacitkoDialogu::Ignore: return MessageButton{"&Ignore", mr::Ignore};
    case TlacitkoDialogu::All: return MessageButton{"&All", 8};
    case TlacitkoDialogu::NoToAll: return MessageButton{"N&o to All", 9};
    case TlacitkoDialogu::YesToAll: return MessageButton{"Yes to &All", 10};
    }
    return MessageButton{"OK", mr::Ok};
}

const char* slovoDruhu(platform::MessageKind kind)
{
    switch (kind) {
    case platform::MessageKind::Warning: return "Upozornění";
    case platform::MessageKind::Error: return "Chyba";
    case platform::MessageKind::Information: return "Informace";
    case platform::MessageKind::Confirmation: return "Potvrzení";
    case platform::MessageKind::None: return "";
    }
    return "";
}

}  // namespace

platform::MessageRequest ZpravaDialogPozadavek(const std::string& text, platform::MessageKind kind,
                                               const std::vector<TlacitkoDialogu>& buttons)
{
    platform::MessageRequest r;
    const std::string titulek = utf8::trim(QGuiApplication::applicationDisplayName().toStdString());
    r.caption = titulek.empty() ? std::string() : titulek + " - ";
    r.caption += slovoDruhu(kind);
    r.text = text;
    r.kind = kind;

    // The buttons appear in their fixed order, each once.
    std::vector<TlacitkoDialogu> serazene = buttons;
    std::sort(serazene.begin(), serazene.end());
    serazene.erase(std::unique(serazene.begin(), serazene.end()), serazene.end());
    if (serazene.empty())
        serazene.push_back(TlacitkoDialogu::Ok);
    for (TlacitkoDialogu t : serazene)
        r.buttons.push_back(tlacitko(t));

    // The default button: OK, else Yes, else the first one.
    auto ma = [&](TlacitkoDialogu t) { return std::find(serazene.begin(), serazene.end(), t) != serazene.end(); };
    if (ma(TlacitkoDialogu::Ok))
        r.defaultResult = platform::mr::Ok;
    else if (ma(TlacitkoDialogu::Yes))
        r.defaultResult = platform::mr::Yes;
    else
        r.defaultResult = r.buttons.front().modalResult;
    return r;
}

int ZpravaDialog(const std::string& text, platform::MessageKind kind, const std::vector<TlacitkoDialogu>& buttons)
{
    return platform::dialogs().message(ZpravaDialogPozadavek(text, kind, buttons));
}

// ---- controls ------------------------------------------------------------------------------

namespace {

void barvaPodkladu(QWidget* w, bool readOnly)
{
    QPalette p = w->palette();
    const QPalette app = QApplication::palette(w);
    p.setColor(QPalette::Base, readOnly ? app.color(QPalette::Button) : app.color(QPalette::Base));
    w->setPalette(p);
}

}  // namespace

void NastavReadOnly(QWidget* control, bool readOnly)
{
    if (!control)
        return;
    // Host-styled controls first: they keep their own read-only setters.
    if (control->inherits("plg::TRxCalcEditHe") || control->inherits("TRxCalcEditHe")) {
        control->setProperty("readOnly", readOnly);
        return;
    }
    if (control->inherits("plg::TComboEditHE") || control->inherits("TComboEditHE")) {
        control->setProperty("readOnly", readOnly);
        barvaPodkladu(control, readOnly);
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

void NastavPozici(QProgressBar* bar, int value)
{
    if (!bar)
        return;
    value = std::clamp(value, bar->minimum(), std::max(bar->minimum(), bar->maximum()));
    if (value == bar->value())
        return;
    if (value > bar->value()) {
        // One step past the value first, so that the bar paints the new position at once.
        if (value == bar->maximum()) {
            bar->setMaximum(bar->maximum() + 1);
            bar->setValue(value + 1);
            bar->setValue(value);
            bar->setMaximum(bar->maximum() - 1);
        } else {
            bar->setValue(value + 1);
            bar->setValue(value);
        }
    } else {
        bar->setValue(value);
    }
}

void PrekresliFormulare()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->repaint();
}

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
    form->move(left, top);
}

namespace {

struct Kotvy {
    QWidget* w;
    QSizePolicy policy;
};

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
    const QSize client = form->size();
    preskaluj(form, fx, fy);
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

bool DostupnyFont(const std::string& family)
{
    const QString f = QString::fromStdString(family);
    for (const QString& installed : QFontDatabase::families())
        if (installed.compare(f, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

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
    QCheckBox* check = qobject_cast<QCheckBox*>(control);
    QLabel* label = nullptr;
    QString caption;
    if (check && !check->text().trimmed().isEmpty()) {
        caption = check->text();
    } else {
        check = nullptr;
        if (!form)
            return;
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
    caption.remove(QLatin1Char(':'));
    caption.remove(QLatin1Char('&'));
    const std::string nazev = helios.VratNazevAtributu(table + "." + caption.toStdString());
    if (utf8::trim(nazev).empty())
        return;
    if (check)
        check->setText(QString::fromStdString(nazev));
    else
        label->setText(QString::fromStdString(nazev));
}

std::function<void()> ZaostreniNa(QWidget* control)
{
    if (!control)
        return {};
    return [control] {
        if (control->isEnabled() && control->isVisible() && control->focusPolicy() != Qt::NoFocus)
            control->setFocus();
    };
}

}  // namespace plg
