#include "framework/ui/ovladace_he.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QPalette>
#include <QStyle>
#include <QToolButton>

#include "framework/core/general/zaokrouhleni.h"
#include "platform/number_text.h"

namespace plg {

// ---- colouring -----------------------------------------------------------------------------

void NastavBarvuOvladace(QWidget* control, bool readOnly)
{
    if (!control)
        return;
    QColor barva;
    QWidget* rodic = control->parentWidget();
    if (!control->isEnabled() || readOnly) {
        barva = rodic ? rodic->palette().color(rodic->backgroundRole())
                      : QApplication::palette(control).color(QPalette::Window);
    } else if (QApplication::focusWidget() == control) {
        barva = QApplication::palette(control).color(QPalette::ToolTipBase);
    } else {
        barva = QApplication::palette(control).color(QPalette::Base);
    }
    QPalette p = control->palette();
    if (p.color(QPalette::Base) == barva && control->testAttribute(Qt::WA_SetPalette))
        return;
    p.setColor(QPalette::Base, barva);
    control->setPalette(p);
}

QColor BarvaOvladace(const QWidget* control)
{
    return control ? control->palette().color(QPalette::Base) : QColor();
}

bool JenPrepnutiOkna(const QFocusEvent* event)
{
    return event && (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason);
}

bool TVstupOvladace::vstup(const QFocusEvent* e)
{
    if (uvnitr_ && JenPrepnutiOkna(e))
        return false;
    uvnitr_ = true;
    return true;
}

bool TVstupOvladace::vystup(const QFocusEvent* e)
{
    if (JenPrepnutiOkna(e))
        return false;
    uvnitr_ = false;
    return true;
}

// ---- display formats -----------------------------------------------------------------------

int DesetinyFormatu(const std::string& displayFormat)
{
    if (displayFormat.find('.') == std::string::npos)
        return 0;
    std::string sekce = displayFormat.substr(0, displayFormat.find(';'));
    const std::size_t tecka = sekce.find('.');
    if (tecka == std::string::npos)
        return 0;
    std::string za = sekce.substr(tecka + 1);
    za.erase(std::remove(za.begin(), za.end(), '.'), za.end());
    // Only the digit placeholders count: a suffix such as " Kč" adds no decimals (the host's
    // original counted every character and rounded "0.00 Kč" to 5 places).
    int n = 0;
    while (n < static_cast<int>(za.size()) && (za[n] == '0' || za[n] == '#'))
        ++n;
    return n;
}

double ZaokrouhliDleFormatu(double value, const std::string& displayFormat)
{
    if (displayFormat.empty())
        return value;
    return RoundByCode(DesetinyFormatu(displayFormat), 4, value);
}

QString TextCislaBezOddelovacu(double value)
{
    QString t = QString::fromStdString(platform::formatFloat15(value));
    t.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return t;
}

void VlozTextDoSchranky(const std::string& text)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(QString::fromStdString(text));
}

// ---- TComboBoxHe ---------------------------------------------------------------------------

TComboBoxHe::TComboBoxHe(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setCompleter(nullptr);  // automatic completion off
    NastavBarvuOvladace(this, false);
}

void TComboBoxHe::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    if (fokus_.vstup(e))
        NastavBarvuOvladace(this, false);
}

void TComboBoxHe::focusOutEvent(QFocusEvent* e)
{
    if (fokus_.vystup(e))
        NastavBarvuOvladace(this, false);
    QComboBox::focusOutEvent(e);
}

void TComboBoxHe::changeEvent(QEvent* e)
{
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        NastavBarvuOvladace(this, false);
}

// ---- TMemoHe -------------------------------------------------------------------------------

TMemoHe::TMemoHe(QWidget* parent) : QPlainTextEdit(parent)
{
    NastavBarvuOvladace(this, false);
}

void TMemoHe::setReadOnly(bool readOnly)
{
    QPlainTextEdit::setReadOnly(readOnly);
    NastavBarvuOvladace(this, readOnly);
}

void TMemoHe::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    if (fokus_.vstup(e))
        NastavBarvuOvladace(this, isReadOnly());
}

void TMemoHe::focusOutEvent(QFocusEvent* e)
{
    if (fokus_.vystup(e))
        NastavBarvuOvladace(this, isReadOnly());
    QPlainTextEdit::focusOutEvent(e);
}

void TMemoHe::changeEvent(QEvent* e)
{
    QPlainTextEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        NastavBarvuOvladace(this, isReadOnly());
}

// ---- TComboEditHE --------------------------------------------------------------------------

TComboEditHE::TComboEditHE(QWidget* parent) : QLineEdit(parent)
{
    tlacitko_ = new QToolButton(this);
    tlacitko_->setText(QStringLiteral("…"));
    tlacitko_->setCursor(Qt::ArrowCursor);
    tlacitko_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(tlacitko_, &QToolButton::clicked, this, [this] { KlikniTlacitko(); });
    QObject::connect(this, &QLineEdit::textChanged, this, [this] { zmenaTextu(); });
    setButtonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    NastavBarvuOvladace(this, false);
}

void TComboEditHE::setReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
    NastavBarvuOvladace(this, readOnly);
}

void TComboEditHE::CheckAutoSize()
{
    if (!AutoSize)
        return;
    updateGeometry();
    if (!parentWidget() || !parentWidget()->layout())
        resize(width(), sizeHint().height());
}

void TComboEditHE::setButtonWidth(int width)
{
    sirkaTlacitka_ = std::max(0, width);
    tlacitko_->setVisible(sirkaTlacitka_ > 0);
    setTextMargins(0, 0, sirkaTlacitka_, 0);
    umistiTlacitko();
}

int TComboEditHE::ButtonWidth() const { return sirkaTlacitka_; }

void TComboEditHE::KlikniTlacitko()
{
    if (OnButtonClick)
        OnButtonClick();
}

void TComboEditHE::umistiTlacitko()
{
    tlacitko_->setGeometry(width() - sirkaTlacitka_, 0, sirkaTlacitka_, height());
}

void TComboEditHE::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    umistiTlacitko();
}

void TComboEditHE::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (fokus_.vstup(e))
        NastavBarvuOvladace(this, isReadOnly());
}

void TComboEditHE::focusOutEvent(QFocusEvent* e)
{
    if (fokus_.vystup(e))
        NastavBarvuOvladace(this, isReadOnly());
    QLineEdit::focusOutEvent(e);
}

void TComboEditHE::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        NastavBarvuOvladace(this, isReadOnly());
}

void TComboEditHE::keyPressEvent(QKeyEvent* e)
{
    // Enter on the keypad counts as Return; the keypad flag itself is no modifier here.
    const int klic = e->key() == Qt::Key_Enter ? Qt::Key_Return : e->key();
    const Qt::KeyboardModifiers mod = e->modifiers() & ~Qt::KeypadModifier;
    if (!ClickKey.isEmpty() && QKeySequence(QKeyCombination(mod, static_cast<Qt::Key>(klic))) == ClickKey &&
        sirkaTlacitka_ > 0) {
        // The key's character comes with this event in Qt: skipping the inherited handling
        // keeps it out of the text.
        if (!isReadOnly() || AlwaysEnable)
            KlikniTlacitko();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TComboEditHE::zmenaTextu()
{
    if (!FAutoHint)
        return;
    const QString t = text();
    const bool nevejde = t.contains(QStringLiteral("\r\n")) ||
                         fontMetrics().horizontalAdvance(t) > width() - sirkaTlacitka_;
    if (nevejde)
        setToolTip(t + QLatin1Char('\r') + QLatin1Char('[') + QString::fromStdString(DefaultHint) + QLatin1Char(']'));
    else
        setToolTip(QString::fromStdString(DefaultHint));
}

// ---- TRxCalcEditHe -------------------------------------------------------------------------

TRxCalcEditHe::TRxCalcEditHe(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(QStringLiteral("0"));
    NastavBarvuOvladace(this, false);
}

void TRxCalcEditHe::setReadOnly(bool readOnly)
{
    QLineEdit::setReadOnly(readOnly);
    NastavBarvuOvladace(this, readOnly);
}

void TRxCalcEditHe::CheckAutoSize()
{
    if (!AutoSize)
        return;
    updateGeometry();
    if (!parentWidget() || !parentWidget()->layout())
        resize(width(), sizeHint().height());
}

namespace {

// A number in the locale's format. Qt also reads "nan" and "inf" as numbers: those are no
// entries a person means, so they are unreadable here. A number too large for a double (Qt
// answers "not converted" with an infinity) is read as the largest double of its sign, so that
// the limits take it, as they take any other large number.
bool prectiCislo(QString t, double& value)
{
    t.remove(QChar(0x00A0));  // the thousands separator of the Czech number format
    bool ok = false;
    const QLocale locale;
    const double v = locale.toDouble(t.trimmed(), &ok);
    if (!ok && std::isinf(v)) {
        value = std::copysign(std::numeric_limits<double>::max(), v);
        return true;
    }
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Blanks and control characters count as nothing.
bool jePrazdny(const QString& t)
{
    for (QChar c : t)
        if (c > QLatin1Char(' '))
            return false;
    return true;
}

}  // namespace

double TRxCalcEditHe::vMezich(double value) const
{
    // Only finite values: std::clamp would let NaN through, and an infinity would show as "INF".
    if (std::isnan(value))
        value = 0;
    else if (std::isinf(value))
        value = std::copysign(std::numeric_limits<double>::max(), value);
    if (maMeze())
        value = std::clamp(value, MinValue, MaxValue);
    return value == 0 ? 0.0 : value;  // never "-0"
}

double TRxCalcEditHe::Value() const
{
    double v = 0;
    if (prectiCislo(text(), v))
        return vMezich(v);
    if (!maMeze())
        return 0.0;
    // The dialog may read the edit before it was left (Enter presses the default button).
    return vMezich(jePrazdny(text()) ? 0.0 : FPlatna);
}

void TRxCalcEditHe::setValue(double value)
{
    FPlatna = vMezich(value);
    setText(TextCislaBezOddelovacu(FPlatna));
}

void TRxCalcEditHe::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (!fokus_.vstup(e))
        return;  // coming back to the window is no new entering
    FOldValue = text();
    double v = 0;
    if (prectiCislo(FOldValue, v))
        FPlatna = vMezich(v);
    NastavBarvuOvladace(this, isReadOnly());
}

void TRxCalcEditHe::focusOutEvent(QFocusEvent* e)
{
    if (fokus_.vystup(e)) {
        priOpusteni();
        NastavBarvuOvladace(this, isReadOnly());
    }
    QLineEdit::focusOutEvent(e);
}

void TRxCalcEditHe::priOpusteni()
{
    if (!isEnabled() || text() == FOldValue)
        return;
    if (jePrazdny(text())) {
        // A cleared edit holds 0; an edit whose limits exclude 0 takes the limit instead.
        if (maMeze())
            setValue(0);
        else
            setText(QStringLiteral("0"));
        return;
    }
    double v = 0;
    if (!prectiCislo(text(), v)) {
        // Without limits the text stays as typed, without a message; with limits the edit
        // takes back the last valid value, so it never shows what it would not yield.
        if (maMeze())
            setValue(FPlatna);
        return;
    }
    // Kept within the limits before rounding too: the largest double must not round to an infinity.
    v = vMezich(v);
    const double r = ZaokrouhliDleFormatu(v, DisplayFormat);
    setValue(std::isfinite(r) ? r : v);
}

void TRxCalcEditHe::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        NastavBarvuOvladace(this, isReadOnly());
}

}  // namespace plg
