/*
 * Tests the HE edit controls under the Czech locale. It checks the colours each control takes from
 * focus, read-only and enabled state, the Ctrl+Enter shortcut of the combo edit's button, its
 * automatic hint and input mask, and the calculator edit's rounding and limits on leaving. The
 * fixture lays the four controls and a plain QLineEdit into one window with a distinct background.
 * Moving the focus to that line edit counts as leaving a control, and the background makes the
 * parent's colour recognisable. The free helpers DesetinyFormatu, ZaokrouhliDleFormatu and
 * VlozTextDoSchranky are checked on their own.
 */
#include "framework/ui/ovladace_he.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QClipboard>
#include <QFocusEvent>
#include <typeinfo>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "framework/ui/tests/qt_app.h"
#include "framework/ui/ui_helpers.h"

namespace plg {
namespace {

using testqt::aktivuj;
using testqt::zaostri;

// Colour of a role in the application palette, against which the focused and plain control colours
// are compared.
QColor barva(QPalette::ColorRole role) { return QApplication::palette().color(role); }

// A window with a distinct colour, the controls under test and a plain edit to leave them to.
class OvladaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        testqt::aplikace();
        // Czech formatting uses a decimal comma and a no-break space between groups. The default
        // locale is process-wide, so TearDown resets it to C.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
        QPalette p = okno_.palette();
        // A colour no palette role has, so a control showing it has taken its parent's colour.
        p.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        okno_.setPalette(p);
        // The layout and all controls get okno_ as parent, which owns and deletes them.
        auto* l = new QVBoxLayout(&okno_);
        comboEdit_ = new TComboEditHE(&okno_);
        calc_ = new TRxCalcEditHe(&okno_);
        memo_ = new TMemoHe(&okno_);
        combo_ = new TComboBoxHe(&okno_);
        jinam_ = new QLineEdit(&okno_);
        for (QWidget* w : {static_cast<QWidget*>(comboEdit_), static_cast<QWidget*>(calc_),
                           static_cast<QWidget*>(memo_), static_cast<QWidget*>(combo_), static_cast<QWidget*>(jinam_)})
            l->addWidget(w);
        // Activates the window; the first control, comboEdit_, then holds the focus, as the colour
        // test asserts.
        aktivuj(okno_);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Types into the calculator edit and leaves it.
    QString napisAOpust(const std::string& format, const QString& text)
    {
        // Setting the text while focused and then moving the focus away triggers the rounding on
        // leaving.
        calc_->DisplayFormat = format;
        zaostri(calc_);
        calc_->setText(text);
        zaostri(jinam_);
        return calc_->text();
    }

    // Members are initialised before SetUp, in declaration order, so this creates the QApplication
    // before okno_ is constructed.
    bool aplikace_ = (testqt::aplikace(), true);
    QWidget okno_;
    TComboEditHE* comboEdit_ = nullptr;
    TRxCalcEditHe* calc_ = nullptr;
    TMemoHe* memo_ = nullptr;
    TComboBoxHe* combo_ = nullptr;
    QLineEdit* jinam_ = nullptr;
};

TEST_F(OvladaceTest, ColoursFollowFocusReadOnlyAndEnabled)
{
    const QColor rodic(0x12, 0x34, 0x56);
    ASSERT_EQ(QApplication::focusWidget(), comboEdit_) << "the window must hold the focus";
    for (QWidget* w : {static_cast<QWidget*>(comboEdit_), static_cast<QWidget*>(calc_),
                       static_cast<QWidget*>(memo_), static_cast<QWidget*>(combo_)}) {
        SCOPED_TRACE(typeid(*w).name());
        zaostri(w);
        // Focused gives tool-tip base, unfocused gives base, disabled gives the parent's colour,
        // and re-enabled gives base again.
        EXPECT_EQ(BarvaOvladace(w), barva(QPalette::ToolTipBase));
        zaostri(jinam_);
        EXPECT_EQ(BarvaOvladace(w), barva(QPalette::Base));
        w->setEnabled(false);
        EXPECT_EQ(BarvaOvladace(w), rodic);
        w->setEnabled(true);
        EXPECT_EQ(BarvaOvladace(w), barva(QPalette::Base));
    }

    // A read-only edit keeps its parent's colour while focused; turning writable recolours.
    comboEdit_->setReadOnly(true);
    zaostri(comboEdit_);
    EXPECT_EQ(BarvaOvladace(comboEdit_), rodic);
    comboEdit_->setReadOnly(false);
    EXPECT_EQ(BarvaOvladace(comboEdit_), barva(QPalette::ToolTipBase));
    memo_->setReadOnly(true);
    EXPECT_EQ(BarvaOvladace(memo_), rodic);
    calc_->setReadOnly(true);
    EXPECT_EQ(BarvaOvladace(calc_), rodic);
}

TEST_F(OvladaceTest, ReadOnlySwitchOfTheGeneralHelpersUsesTheControlsSetters)
{
    NastavReadOnly(comboEdit_, true);
    EXPECT_TRUE(comboEdit_->isReadOnly());
    // Through this helper the combo edit takes the button colour while the calculator takes its
    // parent's. The memo's colour is not checked here.
    EXPECT_EQ(BarvaOvladace(comboEdit_), barva(QPalette::Button));
    NastavReadOnly(calc_, true);
    EXPECT_TRUE(calc_->isReadOnly());
    EXPECT_EQ(BarvaOvladace(calc_), QColor(0x12, 0x34, 0x56));
    NastavReadOnly(memo_, true);
    EXPECT_TRUE(memo_->isReadOnly());
}

TEST_F(OvladaceTest, CtrlEnterPressesTheButtonUnlessReadOnly)
{
    int kliky = 0;
    comboEdit_->OnButtonClick = [&] { ++kliky; };
    comboEdit_->setText("AB");
    auto stiskni = [&](Qt::Key key, Qt::KeyboardModifiers mod) {
        // The event carries a line feed as its text, so a character inserted by the key would show
        // in the text check.
        QKeyEvent e(QEvent::KeyPress, key, mod, QStringLiteral("\n"));
        QApplication::sendEvent(comboEdit_, &e);
    };
    // The button is pressed only when all of these hold: Ctrl with Return or keypad Enter, a
    // non-zero button width, and either a writable edit or AlwaysEnable set.
    const struct {
        bool readOnly;
        bool alwaysEnable;
        int buttonWidth;
        Qt::Key key;
        Qt::KeyboardModifiers mod;
        int clicks;
    } cases[] = {
        {false, false, 20, Qt::Key_Return, Qt::ControlModifier, 1},
        {false, false, 20, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 1},
        {true, false, 20, Qt::Key_Return, Qt::ControlModifier, 0},
        {true, true, 20, Qt::Key_Return, Qt::ControlModifier, 1},
        {false, false, 0, Qt::Key_Return, Qt::ControlModifier, 0},  // no button, no shortcut
        {false, false, 20, Qt::Key_Return, Qt::ShiftModifier, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.readOnly << c.alwaysEnable << c.buttonWidth << c.key);
        kliky = 0;
        comboEdit_->setReadOnly(c.readOnly);
        comboEdit_->AlwaysEnable = c.alwaysEnable;
        comboEdit_->setButtonWidth(c.buttonWidth);
        stiskni(c.key, c.mod);
        EXPECT_EQ(kliky, c.clicks);
        EXPECT_EQ(comboEdit_->text(), "AB");  // never a line feed in the text
    }
}

TEST_F(OvladaceTest, HintShowsATextThatDoesNotFit)
{
    // When the text fits, the tooltip is just the default hint. Sixty 'W's overflow the 80 px
    // width and give the text, a CR and the hint in brackets.
    comboEdit_->DefaultHint = "Zboží";
    comboEdit_->resize(80, comboEdit_->height());
    comboEdit_->setText("A");
    EXPECT_EQ(comboEdit_->toolTip(), QString::fromUtf8("Zboží"));
    const QString dlouhy(60, QLatin1Char('W'));
    comboEdit_->setText(dlouhy);
    EXPECT_EQ(comboEdit_->toolTip(), dlouhy + QString::fromUtf8("\r[Zboží]"));
    // With auto hint off the tooltip is no longer updated, so the long text's tooltip stays after
    // "B".
    comboEdit_->setAutoHint(false);
    comboEdit_->setText("B");
    EXPECT_EQ(comboEdit_->toolTip(), dlouhy + QString::fromUtf8("\r[Zboží]"));
}

TEST_F(OvladaceTest, CalcEditRoundsToItsDisplayFormatOnLeaving)
{
    // The Czech group separator, typed between the thousands in the first case.
    const QString nbsp(QChar(0x00A0));
    // Rounding is half away from zero: 2,5 with "0" gives 3, and -2,0005 with three places gives
    // -2,001. The result has no group separators, so 1 234,567 becomes "1234,57". Text that gives
    // no finite number stays as typed, and 1e400 becomes the largest double.
    const struct {
        const char* format;
        QString typed;
        QString shown;
    } cases[] = {
        {"#,##0.00", QStringLiteral("1") + nbsp + QStringLiteral("234,567"), QStringLiteral("1234,57")},
        {"0", QStringLiteral("2,5"), QStringLiteral("3")},
        {"", QStringLiteral("2,567"), QStringLiteral("2,567")},
        {"0.00 Kč", QStringLiteral("1,23456"), QStringLiteral("1,23")},  // the suffix adds no decimals
        {"#,##0.00", QStringLiteral("1234567,891"), QStringLiteral("1234567,89")},  // no group separators
        {"0.000;-0.000", QStringLiteral("-2,0005"), QStringLiteral("-2,001")},
        {"0.00", QStringLiteral("   "), QStringLiteral("0")},
        {"0.00", QStringLiteral("abc"), QStringLiteral("abc")},  // left as typed, no message
        {"0.00", QStringLiteral("1.5"), QStringLiteral("1.5")},  // not a number in Czech
        {"0.00", QStringLiteral("nan"), QStringLiteral("nan")},  // no finite number: as "abc"
        {"0.00", QStringLiteral("NAN"), QStringLiteral("NAN")},
        {"0.00", QStringLiteral("-inf"), QStringLiteral("-inf")},
        {"0", QStringLiteral("1e400"), QStringLiteral("1,79769313486232E308")},  // the largest double
        {"0.00", QStringLiteral("-1e400"), QStringLiteral("-1,79769313486232E308")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(napisAOpust(c.format, c.typed), c.shown) << c.typed.toStdString();
        // Whatever the text, Value stays finite.
        EXPECT_TRUE(std::isfinite(calc_->Value())) << c.typed.toStdString();
    }
    calc_->setText("nan");
    // Text the program sets without the focus is not rewritten, and with no limits Value reads
    // "nan" as 0.
    EXPECT_EQ(calc_->Value(), 0.0);  // without limits an unreadable text is 0

    // An unchanged text is not rewritten.
    calc_->DisplayFormat = "0";
    // The text is set before entering, so it equals the text at entry. Leaving with it unchanged
    // keeps "2,567" unrounded even under "0".
    calc_->setText("2,567");
    zaostri(calc_);
    zaostri(jinam_);
    EXPECT_EQ(calc_->text(), "2,567");
}

TEST_F(OvladaceTest, CalcEditWithLimitsNeverYieldsAValueOutsideThem)
{
    // Each entry is typed over a last valid value of 7; the value is read once while the edit
    // still has the focus (a dialog may take it on Enter) and once after leaving.
    const struct {
        double min, max;
        QString typed;
        double whileTyping;
        QString shown;
        double value;
    } cases[] = {
        {1, 999999999, QStringLiteral(""), 1, QStringLiteral("1"), 1},        // blank: 0, kept within
        {1, 999999999, QStringLiteral("  \t"), 1, QStringLiteral("1"), 1},
        {1, 999999999, QStringLiteral("abc"), 7, QStringLiteral("7"), 7},      // unreadable: the last valid value
        {1, 999999999, QStringLiteral("-"), 7, QStringLiteral("7"), 7},
        {1, 999999999, QStringLiteral("12abc"), 7, QStringLiteral("7"), 7},
        {1, 999999999, QStringLiteral("-5"), 1, QStringLiteral("1"), 1},       // beyond a limit: the limit
        {1, 999999999, QStringLiteral("0"), 1, QStringLiteral("1"), 1},
        {1, 999999999, QStringLiteral("0,4"), 1, QStringLiteral("1"), 1},
        {1, 999999999, QStringLiteral("1234567890"), 999999999, QStringLiteral("999999999"), 999999999},
        {1, 999999999, QStringLiteral("12"), 12, QStringLiteral("12"), 12},
        {1, 999999999, QStringLiteral("2,5"), 2.5, QStringLiteral("3"), 3},
        {0, 99999999999, QStringLiteral(""), 0, QStringLiteral("0"), 0},      // 0 within the limits
        {0, 99999999999, QStringLiteral("-0"), 0, QStringLiteral("0"), 0},
        {0, 99999999999, QStringLiteral("-3"), 0, QStringLiteral("0"), 0},
        {0, 99999999999, QStringLiteral("x"), 7, QStringLiteral("7"), 7},
        // Qt reads these as numbers; no finite number is unreadable.
        {1, 999999999, QStringLiteral("nan"), 7, QStringLiteral("7"), 7},
        {1, 999999999, QStringLiteral("NaN"), 7, QStringLiteral("7"), 7},
        {1, 999999999, QStringLiteral("NAN"), 7, QStringLiteral("7"), 7},
        {1, 999999999, QStringLiteral(" nan "), 7, QStringLiteral("7"), 7},
        {1, 999999999, QStringLiteral("-nan"), 7, QStringLiteral("7"), 7},
        {1, 999999999, QStringLiteral("inf"), 7, QStringLiteral("7"), 7},
        {1, 999999999, QStringLiteral("-inf"), 7, QStringLiteral("7"), 7},
        {0, 99999999999, QStringLiteral("INF"), 7, QStringLiteral("7"), 7},
        {0, 99999999999, QStringLiteral("nan"), 7, QStringLiteral("7"), 7},
        // Too large for a double: beyond the limit, as "1234567890" is.
        {1, 999999999, QStringLiteral("1e400"), 999999999, QStringLiteral("999999999"), 999999999},
        {1, 999999999, QStringLiteral("-1e400"), 1, QStringLiteral("1"), 1},
        {1, 999999999, QString(400, QLatin1Char('9')), 999999999, QStringLiteral("999999999"), 999999999},
        {1, 999999999, QLatin1Char('-') + QString(400, QLatin1Char('9')), 1, QStringLiteral("1"), 1},
        {0, 99999999999, QStringLiteral("1e400"), 99999999999, QStringLiteral("99999999999"), 99999999999},
    };
    // Format "0" rounds to whole numbers on leaving, so "2,5" reads 2.5 while typing and 3
    // afterwards.
    calc_->DisplayFormat = "0";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " '" << c.typed.toStdString() << "'");
        calc_->MinValue = c.min;
        calc_->MaxValue = c.max;
        // The last valid value that an unreadable text falls back to in each case.
        calc_->setValue(7);
        zaostri(calc_);
        calc_->setText(c.typed);
        // Read before leaving: a blank already counts as 0 kept within the limits, and a number
        // beyond a limit already reads as that limit.
        EXPECT_DOUBLE_EQ(calc_->Value(), c.whileTyping);
        zaostri(jinam_);
        EXPECT_EQ(calc_->text(), c.shown);
        EXPECT_DOUBLE_EQ(calc_->Value(), c.value);
    }

    // A value set beyond a limit is kept within; an unreadable text the program set reads as
    // the last valid value.
    calc_->MinValue = 1;
    calc_->MaxValue = 999999999;
    // 0 is below MinValue 1 and 5e9 is above MaxValue, so both are clamped. The "abc" set
    // afterwards reads as 999999999, the last valid value.
    calc_->setValue(0);
    EXPECT_EQ(calc_->text(), "1");
    calc_->setValue(5e9);
    EXPECT_EQ(calc_->text(), "999999999");
    calc_->setText("abc");
    EXPECT_DOUBLE_EQ(calc_->Value(), 999999999);
    calc_->setValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(calc_->text(), "1");  // NaN counts as 0, kept within
    // Infinity is clamped to the maximum just as 5e9 is.
    calc_->setValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(calc_->text(), "999999999");
}

TEST_F(OvladaceTest, DeactivatingTheWindowIsNoLeaving)
{
    calc_->DisplayFormat = "0.00";
    zaostri(calc_);
    calc_->setText("2,345");
    // Losing the focus to another window or to a popup is not leaving: the text stays unrounded
    // and the focused colour stays.
    for (Qt::FocusReason r : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent ven(QEvent::FocusOut, r);
        QApplication::sendEvent(calc_, &ven);
        EXPECT_EQ(calc_->text(), "2,345");
        EXPECT_EQ(BarvaOvladace(calc_), barva(QPalette::ToolTipBase));
        QFocusEvent zpet(QEvent::FocusIn, r);
        QApplication::sendEvent(calc_, &zpet);
        EXPECT_EQ(calc_->OldValue(), "0");  // the text when the user entered, not now
    }
    zaostri(jinam_);
    // A real leave rounds 2,345 half away from zero to two places.
    EXPECT_EQ(calc_->text(), "2,35");
}

TEST(Ovladace, DecimalsOfADisplayFormat)
{
    // The decimals are the '0' and '#' placeholders after the first '.' of the part before ';'. So
    // "0.00 Kč" gives 2, "0;0.00" gives 0, "0.0.0" gives 2 and a lone "." gives 0.
    const struct { const char* format; int decimals; } cases[] = {
        {"", 0},          {"0", 0},           {"#,##0", 0},        {"0.00", 2},
        {"#,##0.00", 2},  {"0.00 Kč", 2},     {"0.0#", 2},         {"0.000;-0.0", 3},
        {"0;0.00", 0},    {"0.0.0", 2},       {"0.000000000", 9},  {".", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesetinyFormatu(c.format), c.decimals) << c.format;
    // ZaokrouhliDleFormatu rounds to the format's decimals, and an empty format leaves the value
    // as it is.
    EXPECT_DOUBLE_EQ(ZaokrouhliDleFormatu(2.567, ""), 2.567);
    EXPECT_DOUBLE_EQ(ZaokrouhliDleFormatu(2.5, "0"), 3);
    EXPECT_DOUBLE_EQ(ZaokrouhliDleFormatu(1.23456, "0.000000000"), 1.23);  // beyond 8: 2 places
}

TEST_F(OvladaceTest, InputMasksInQtSyntaxShowTheHostsText)
{
    // The payroll-period mask (two digits, a blank, a backslash, a blank, four digits, blanks
    // for missing digits) written in Qt's syntax: "0" is an optional digit, "\\" a backslash.
    comboEdit_->setInputMask(QStringLiteral("00 \\\\ 0000; "));
    comboEdit_->clear();
    EXPECT_EQ(comboEdit_->displayText(), QStringLiteral("   \\     "));
    // Only the six digits are typed; the mask puts in the separator.
    comboEdit_->setText(QStringLiteral("052024"));
    EXPECT_EQ(comboEdit_->displayText(), QStringLiteral("05 \\ 2024"));
}

TEST_F(OvladaceTest, ClipboardTakesPlainText)
{
    // Accented text must arrive unchanged as plain clipboard text.
    VlozTextDoSchranky("Dodací list č. 5");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Dodací list č. 5"));
}

}  // namespace
}  // namespace plg
