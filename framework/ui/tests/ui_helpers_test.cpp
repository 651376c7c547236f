/*
 * Tests the ui_helpers functions one at a time on bare Qt widgets, under one QApplication that
 * each test makes sure exists in SetUp. Message dialogs go through a scripted dialog double
 * installed for the test's scope, so no window opens and the request that would have been shown
 * can be read back. Attribute captions go through a host double over a scripted database
 * connection, which logs each call. Tests that change process-wide state, such as the application
 * display name or the minimise callback, put it back at the end so later tests start clean.
 */
#include "framework/ui/ui_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QWindowStateChangeEvent>

#include "db/scripted_connection.h"
#include "host/host_double.h"

namespace plg {
namespace {

// Returns the QApplication that other code may already have made; otherwise it makes one once.
// argc and argv are static because QApplication needs them valid for its whole life, and the
// object is never deleted.
QApplication& aplikace()
{
    static int argc = 1;
    static char name[] = "ui_helpers_test";
    static char* argv[] = {name, nullptr};
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *a;
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Exists only to make sure the application is there before any widget is built, since widgets
// cannot be made without it.
class UiTest : public testing::Test {
protected:
    void SetUp() override { aplikace(); }
};

using B = TlacitkoDialogu;
using platform::MessageButton;
using platform::MessageKind;

// Each row sets the display name and checks the caption built for one message kind. A blank title
// gives the kind's word alone. A padded title is trimmed before the " - " join. Kind None
// contributes an empty word, so a title still leaves the trailing separator.
TEST_F(UiTest, ZpravaDialogCaptionsByKindAndTitle)
{
    const struct { const char* title; MessageKind kind; const char* caption; } cases[] = {
        {"", MessageKind::Warning, "Upozornění"},
        {"", MessageKind::Error, "Chyba"},
        {"  Helios Orange  ", MessageKind::Information, "Helios Orange - Informace"},
        {"Helios", MessageKind::Confirmation, "Helios - Potvrzení"},
        {"Helios", MessageKind::None, "Helios - "},
        {"", MessageKind::None, ""},
    };
    for (const auto& c : cases) {
        // The display name belongs to the whole process, so it is cleared after the loop and other
        // tests see no title.
        QGuiApplication::setApplicationDisplayName(QString::fromUtf8(c.title));
        EXPECT_EQ(ZpravaDialogPozadavek("t", c.kind, {B::Ok}).caption, c.caption) << c.title;
    }
    QGuiApplication::setApplicationDisplayName({});
}

// The buttons are passed out of order (Cancel, No, Yes), yet the request lists them Yes, No,
// Cancel with Czech captions and Yes as the default. ZpravaDialog returns the scripted answer No.
TEST_F(UiTest, ZpravaDialogButtonsInFixedOrderWithCzechCaptions)
{
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    dialogs.answerMessage(platform::mr::No);
    EXPECT_EQ(ZpravaDialog("Přerušit akci ?", MessageKind::Confirmation, {B::Cancel, B::No, B::Yes}),
              platform::mr::No);
    ASSERT_EQ(dialogs.messages().size(), 1u);
    const platform::MessageRequest m = dialogs.messages()[0];
    EXPECT_EQ(m.text, "Přerušit akci ?");
    EXPECT_EQ(m.kind, MessageKind::Confirmation);
    EXPECT_EQ(m.buttons, (std::vector<MessageButton>{{"&Ano", 6}, {"&Ne", 7}, {"&Storno", 2}}));
    EXPECT_EQ(m.defaultResult, platform::mr::Yes);
    EXPECT_TRUE(dialogs.failures().empty());

    // An empty button list falls back to a single OK button, which is also the default result.
    const auto ok = ZpravaDialogPozadavek("x", MessageKind::Error, {});
    EXPECT_EQ(ok.buttons, (std::vector<MessageButton>{{"OK", 1}}));
    EXPECT_EQ(ok.defaultResult, platform::mr::Ok);
}

// Moving forward first sets one past the target and then the target, as the valueChanged log
// shows: going from 2 to 5 logs 6, then 5. Moving back, or to the value already shown, sets the
// value at most once.
TEST_F(UiTest, NastavPoziciPaintsForwardThroughOneStepPast)
{
    QProgressBar bar;
    bar.setRange(0, 10);
    bar.setValue(2);
    std::vector<int> seen;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { seen.push_back(v); });

    NastavPozici(&bar, 5);
    EXPECT_EQ(seen, (std::vector<int>{6, 5}));
    seen.clear();
    NastavPozici(&bar, 5);  // already there
    EXPECT_TRUE(seen.empty());
    NastavPozici(&bar, 3);  // backwards: directly
    EXPECT_EQ(seen, std::vector<int>{3});
    seen.clear();
    // 50 is clamped to the maximum of 10, but the one-past value 11 still appears. So the maximum
    // is widened for that step and is back at 10 afterwards.
    NastavPozici(&bar, 50);  // clamped to the maximum, raised for the moment
    EXPECT_EQ(seen, (std::vector<int>{11, 10}));
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_EQ(bar.value(), 10);
    seen.clear();
    // A negative target ends at the minimum, 0.
    NastavPozici(&bar, -4);
    EXPECT_EQ(bar.value(), 0);
}

// Buttons and check boxes are disabled rather than made read-only. Line edits stay enabled but
// become read-only, with their Base colour replaced by the palette's Button colour. Labels are
// untouched, and a null pointer is ignored.
TEST_F(UiTest, NastavReadOnlyByControlClass)
{
    QPushButton button;
    QCheckBox check;
    QLineEdit edit;
    QPlainTextEdit memo;
    QLabel label;
    NastavReadOnly(&button, true);
    NastavReadOnly(&check, true);
    NastavReadOnly(&edit, true);
    NastavReadOnly(&memo, true);
    NastavReadOnly(&label, true);
    NastavReadOnly(nullptr, true);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_FALSE(check.isEnabled());
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_TRUE(edit.isEnabled());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QApplication::palette(&edit).color(QPalette::Button));
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_TRUE(label.isEnabled());

    // Clearing read-only restores the application palette's Base colour, not whatever colour the
    // edit had before.
    NastavReadOnly(&button, false);
    NastavReadOnly(&edit, false);
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(edit.palette().color(QPalette::Base), QApplication::palette(&edit).color(QPalette::Base));
}

// The expected corner uses the same integer halving as VystredFormular, applied to the frame size.
// The widget's own size must stay 301x201.
TEST_F(UiTest, VystredFormularCentresInTheAvailableArea)
{
    QWidget form;
    form.resize(301, 201);
    form.show();
    VystredFormular(&form);
    const QRect area = form.screen()->availableGeometry();
    const QSize size = form.frameGeometry().size();
    EXPECT_EQ(form.frameGeometry().left(), area.left() + (area.width() - size.width()) / 2);
    EXPECT_EQ(form.frameGeometry().top(), area.top() + (area.height() - size.height()) / 2);
    EXPECT_EQ(form.size(), QSize(301, 201));
}

// Only a window-state change while the form is minimised counts, and the callback runs once for
// it. A Resize event is refused without calling the callback. The callback is process-wide, so it
// is cleared at the end.
TEST_F(UiTest, MinimalizujHeliosOnlyForMinimising)
{
    int minimised = 0;
    NastavMinimalizaciHelios([&] { ++minimised; });
    QWidget form;
    QWindowStateChangeEvent fromNormal(Qt::WindowNoState);
    EXPECT_FALSE(MinimalizujHelios(&form, &fromNormal));  // not minimised
    form.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(MinimalizujHelios(&form, &fromNormal));
    EXPECT_EQ(minimised, 1);
    QEvent other(QEvent::Resize);
    EXPECT_FALSE(MinimalizujHelios(&form, &other));
    EXPECT_EQ(minimised, 1);
    NastavMinimalizaciHelios({});
}

// The result depends on the fonts installed on the machine, so the expectation follows the
// function's own order of preference: Microsoft Sans Serif, then Tahoma, then the name unchanged.
// The lower-case "ms sans serif" still matches, and other names such as Arial pass through as they
// are.
TEST_F(UiTest, NahradniFont)
{
    EXPECT_EQ(NahradniFont("Arial"), "Arial");
    const std::string n = NahradniFont("ms sans serif");
    if (DostupnyFont("Microsoft Sans Serif"))
        EXPECT_EQ(n, "Microsoft Sans Serif");
    else if (DostupnyFont("Tahoma"))
        EXPECT_EQ(n, "Tahoma");
    else
        EXPECT_EQ(n, "ms sans serif");
    EXPECT_FALSE(DostupnyFont("Žádné takové písmo"));
}

// The factors are the form's current measure over the given font's. A given font half the size
// gives factors above 1, so the child and the form grow. A given font twice the size gives factors
// below 1, so they shrink.
TEST_F(UiTest, PrepocitejFontFormulareScalesByCurrentOverGivenMeasure)
{
    // A layout made for a font half the size of the form's grows to the form's font ...
    QWidget form;
    form.resize(400, 300);
    QLineEdit child(&form);
    child.setGeometry(10, 20, 100, 30);
    QFont smaller = form.font();
    // std::max keeps the pixel size at 1 or more when the current size is 1.
    smaller.setPixelSize(std::max(1, QFontInfo(form.font()).pixelSize() / 2));
    PrepocitejFontFormulare(&form, smaller);
    EXPECT_GT(child.width(), 100);
    EXPECT_GT(child.height(), 30);
    EXPECT_GT(form.width(), 400);

    // ... and one made for a font twice as large shrinks.
    QWidget form2;
    form2.resize(400, 300);
    QLineEdit child2(&form2);
    child2.setGeometry(10, 20, 100, 30);
    QFont bigger = form2.font();
    bigger.setPixelSize(QFontInfo(form2.font()).pixelSize() * 2);
    PrepocitejFontFormulare(&form2, bigger);
    EXPECT_LT(child2.width(), 100);
    EXPECT_LT(child2.height(), 30);
    EXPECT_LT(form2.width(), 400);

    // A form with a font of its own is left alone.
    QWidget own;
    QFont ownFont = form.font();
    // pointSize() is -1 for a font set in pixels, hence the fallback to 10. Any explicit setFont
    // sets WA_SetFont, which the assertion checks.
    ownFont.setPointSize(ownFont.pointSize() > 0 ? ownFont.pointSize() + 1 : 10);
    own.setFont(ownFont);
    ASSERT_TRUE(own.testAttribute(Qt::WA_SetFont));
    QLineEdit c2(&own);
    c2.setGeometry(10, 20, 100, 30);
    // With WA_SetFont the function returns at once, so the child keeps its exact geometry.
    PrepocitejFontFormulare(&own, bigger);
    EXPECT_EQ(c2.geometry(), QRect(10, 20, 100, 30));
}

// The host double answers "Název firmy" for TabCisOrg.Firma. For an edit, the caption comes from
// the label whose buddy it is, with '&' and ':' stripped, so "&Firma:" gives "Firma". A non-blank
// check box uses its own text. An edit with no label and a blank check box with no label ask
// nothing, which is why the log holds exactly two calls.
TEST_F(UiTest, PrelozPopiskyAsksTheHostForTheAttributeName)
{
    db::ScriptedConnection db;
    auto hd = host::HostDouble::create(db);
    hd->setAtribut("TabCisOrg.Firma", "Název firmy");
    host::Helios helios(hd.get());

    QDialog form;
    QLineEdit edit(&form);
    QLabel label("&Firma:", &form);
    label.setBuddy(&edit);
    QCheckBox check("Firma", &form);
    QCheckBox blank("", &form);
    QLineEdit orphan(&form);

    PrelozPopisky(helios, &form, &edit, "TabCisOrg");
    EXPECT_EQ(label.text().toStdString(), "Název firmy");
    PrelozPopisky(helios, &form, &check, "TabCisOrg");
    EXPECT_EQ(check.text().toStdString(), "Název firmy");
    PrelozPopisky(helios, &form, &orphan, "TabCisOrg");  // no label: nothing asked
    PrelozPopisky(helios, &form, &blank, "TabCisOrg");   // blank check box without a label
    EXPECT_EQ(hd->firstArguments("VratNazevAtributu"),
              (std::vector<std::string>{"TabCisOrg.Firma", "TabCisOrg.Firma"}));

    // The host gives no name for TabCisOrg.Neznámý, and a blank answer leaves the label's text as
    // it was.
    hd->clearLog();
    QLabel other("Neznámý", &form);
    QLineEdit e2(&form);
    other.setBuddy(&e2);
    PrelozPopisky(helios, &form, &e2, "TabCisOrg");  // blank answer keeps the caption
    EXPECT_EQ(other.text().toStdString(), "Neznámý");
}

}  // namespace
}  // namespace plg
