#pragma once
// The host-styled edit controls of the plug-in's dialogs: a combo box, a memo, an edit with an
// ellipsis button and a calculator edit for numbers. One colouring rule sets them apart (the
// parent's colour when disabled or read-only, the tooltip background while focused, the window
// colour otherwise); the edit with a button presses it on Ctrl+Enter and shows a text that does
// not fit as its hint; the calculator edit rounds what was typed to the decimals of its display
// format when the user leaves it (rounding codes: framework/core/general/zaokrouhleni.h).
//
// Qt differs from the original toolkit in three ways that these controls absorb: focus leaving
// because the window was deactivated or a popup opened is no leaving (nothing is rounded and the
// colour stays); input masks are written in Qt's syntax (QLineEdit::setInputMask); and numbers
// are written back without group separators, as the host's default number format has none.

#include <functional>
#include <string>

#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>

class QFocusEvent;
class QToolButton;

namespace plg {

// The colouring rule: a disabled or read-only control takes its parent's colour; otherwise the
// tooltip background when it is the application's focus widget, else the window colour.
// The colour is the palette's Base role (the background of an edit).
void NastavBarvuOvladace(QWidget* control, bool readOnly);

// The colour NastavBarvuOvladace gave (the Base role of the control's palette).
QColor BarvaOvladace(const QWidget* control);

// Focus that moves because the window was deactivated or a popup opened: no entering or
// leaving for the controls' own logic.
bool JenPrepnutiOkna(const QFocusEvent* event);

// Entering and leaving as the user means them: a focus-out by window deactivation or a popup
// is no leaving, and the focus-in that returns after it is no new entering (the first focus a
// window gives when it is shown, with the same reason, is an entering).
class TVstupOvladace {
public:
    bool vstup(const QFocusEvent* e);   // true: run the entering logic
    bool vystup(const QFocusEvent* e);  // true: run the leaving logic
private:
    bool uvnitr_ = false;
};

// The number of decimals a display format asks for: 0 without "."; else the digit placeholders
// ("0" and "#") after the first "." of the first section (before the first ";"), with every
// "." removed, counted up to the first other character ("0.00 Kč" has 2).
int DesetinyFormatu(const std::string& displayFormat);

// The value rounded to the decimals of the display format with RoundByCode (code = decimals,
// threshold 4; more than 8 decimals round to 2 places). An empty format: the value unchanged.
double ZaokrouhliDleFormatu(double value, const std::string& displayFormat);

// A number in the system's default number format: up to 15 significant digits, the locale's
// decimal separator, no group separators.
QString TextCislaBezOddelovacu(double value);

// Puts the text on the clipboard as plain text.
void VlozTextDoSchranky(const std::string& text);

class TComboBoxHe : public QComboBox {
public:
    explicit TComboBoxHe(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    TVstupOvladace fokus_;
};

class TMemoHe : public QPlainTextEdit {
public:
    explicit TMemoHe(QWidget* parent = nullptr);

    // Read-only with recolouring (hides QPlainTextEdit's own setter).
    void setReadOnly(bool readOnly);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    TVstupOvladace fokus_;
};

class TComboEditHE : public QLineEdit {
public:
    explicit TComboEditHE(QWidget* parent = nullptr);

    // Read-only with recolouring (hides QLineEdit's own setter).
    void setReadOnly(bool readOnly);

    // The shortcut that presses the button (default Ctrl+Enter; Enter and Return alike).
    QKeySequence ClickKey = QKeySequence(Qt::CTRL | Qt::Key_Return);
    // The shortcut presses the button even when read-only.
    bool AlwaysEnable = false;
    // The hint shown when the text fits; part of the hint when it does not.
    std::string DefaultHint;
    // The hint follows the text (see the .cpp); on by default.
    bool AutoHint() const { return FAutoHint; }
    void setAutoHint(bool on) { FAutoHint = on; }
    // Height follows the font (on by default); CheckAutoSize recomputes it.
    bool AutoSize = true;
    void CheckAutoSize();

    // The button's click action.
    std::function<void()> OnButtonClick;
    QToolButton* tlacitko() const { return tlacitko_; }
    // 0 hides the button; the shortcut then does nothing.
    void setButtonWidth(int width);
    int ButtonWidth() const;
    // Runs the button's click action.
    void KlikniTlacitko();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void zmenaTextu();
    void umistiTlacitko();

    TVstupOvladace fokus_;
    QToolButton* tlacitko_ = nullptr;
    int sirkaTlacitka_ = 0;
    bool FAutoHint = true;
};

class TRxCalcEditHe : public QLineEdit {
public:
    explicit TRxCalcEditHe(QWidget* parent = nullptr);

    // Read-only with recolouring (hides QLineEdit's own setter).
    void setReadOnly(bool readOnly);

    // The display format whose decimals the typed value is rounded to ("#,##0.00", "0").
    std::string DisplayFormat;
    // Limits of the value, when MaxValue is above MinValue: the edit never yields a value
    // outside them (a value beyond a limit becomes that limit, as the calculator edit always did).
    double MinValue = 0;
    double MaxValue = 0;
    bool AutoSize = true;
    void CheckAutoSize();

    // The value of the text (the locale's decimal separator, non-breaking spaces ignored), the
    // same whether or not the edit was left: without limits a text that is no number is 0; with
    // limits a blank text stands for 0 and an unreadable one ("abc", "-", "nan", "inf") for the
    // last valid value, each kept within the limits. A number too large for a double ("1e400")
    // counts as the largest double of its sign. The value is always a finite number.
    double Value() const;
    // Sets the value, kept within the limits (NaN counts as 0).
    void setValue(double value);

    // The text when the control was entered.
    const QString& OldValue() const { return FOldValue; }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void priOpusteni();
    bool maMeze() const { return MaxValue > MinValue; }
    double vMezich(double value) const;
    TVstupOvladace fokus_;
    QString FOldValue;
    // The last value the edit held that was a number: set, found on entering or left with.
    double FPlatna = 0;
};

}  // namespace plg
