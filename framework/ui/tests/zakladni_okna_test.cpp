/*
 * Tests the base dialog classes of zakladni_okna on real, shown windows under the shared offscreen
 * application from qt_app.h. The window history is global, so the fixture clears it before and
 * after each test, and it also drops the host-minimise callback. The C locale makes '.' the
 * decimal separator for typed numbers. Two trivial subclasses exist because remembered size and
 * state are kept per window class. The modal count dialog is driven from inside its own event
 * loop: a zero-delay timer finds the active modal widget and runs the test's steps on it.
 */
#include "framework/ui/zakladni_okna.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/ui/ovladace_he.h"
#include "framework/ui/tests/qt_app.h"
#include "framework/ui/ui_helpers.h"

namespace plg {
namespace {

// Two dialog classes, so that each remembers its own state.
class DialogA : public TfrmPlgPredek_Morvelan {
public:
    // The fixed 300x200 starting size is what the history test expects for a class with nothing
    // remembered.
    DialogA() : TfrmPlgPredek_Morvelan(nullptr, {}) { resize(300, 200); }
};
class DialogB : public TfrmPlgPredek_Morvelan {
public:
    DialogB() : TfrmPlgPredek_Morvelan(nullptr, {}) { resize(300, 200); }
};

class OknaTest : public testing::Test {
protected:
    void SetUp() override
    {
        testqt::aplikace();
        QLocale::setDefault(QLocale::c());  // "." as the decimal separator of typed numbers
        HistorieOken().clear();
    }
    void TearDown() override
    {
        HistorieOken().clear();
        NastavMinimalizaciHelios({});
    }
};

// Gives the top-left corner that centring the frame in the screen's available area produces, using
// the same integer halving as VystredFormular. It is compared with pos(), which is also measured
// at the frame.
QPoint stred(const QWidget& w)
{
    const QRect a = w.screen()->availableGeometry();
    const QSize s = w.frameGeometry().size();
    return {a.left() + (a.width() - s.width()) / 2, a.top() + (a.height() - s.height()) / 2};
}

// A limit is lifted to QWIDGETSIZE_MAX only when it equals the design value exactly: 600 for
// height, 800 for width. So 601 and 801 stay. Height 599 stays while width 800 is still lifted,
// which shows the two are handled separately. The lifting is already done when show() returns.
TEST_F(OknaTest, DesignLimitsOf600And800AreLifted)
{
    const struct { int maxH; int maxW; int expH; int expW; } cases[] = {
        {600, 800, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX},
        {601, 801, 601, 801},
        {599, 800, 599, QWIDGETSIZE_MAX},
    };
    for (const auto& c : cases) {
        TfrmPlgPredek f;
        f.setMaximumSize(c.maxW, c.maxH);
        f.show();
        EXPECT_EQ(f.maximumHeight(), c.expH) << c.maxH;
        EXPECT_EQ(f.maximumWidth(), c.expW) << c.maxW;
    }
}

// The base form centres itself on show. Minimising it calls the host callback once, and the window
// itself is not left minimised, neither at once nor after queued events run.
TEST_F(OknaTest, ShownCentredAndMinimisingMinimisesTheHost)
{
    int hostitel = 0;
    NastavMinimalizaciHelios([&] { ++hostitel; });
    TfrmPlgPredek f;
    f.resize(320, 240);
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.pos(), stred(f));
    f.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(hostitel, 1);
    EXPECT_FALSE(f.isMinimized());
    QApplication::processEvents();
    EXPECT_FALSE(f.isMinimized());
}

// First block: the 420x310 size is kept once the DialogA goes away. Second block: a new DialogA
// takes that size and is centred, DialogB keeps its own 300x200, and the maximised state is kept.
// Third block: the maximised state comes back. The later restore and resize are not kept because
// SaveHistory is false, so the final DialogA opens maximised again. Two history entries remain,
// one per class.
TEST_F(OknaTest, SizeAndMaximizedStateAreRememberedPerWindowClass)
{
    {
        DialogA a;
        a.show();
        a.resize(420, 310);
        QApplication::processEvents();
    }
    {
        DialogA a;
        a.show();
        QApplication::processEvents();
        EXPECT_EQ(a.size(), QSize(420, 310));
        EXPECT_EQ(a.pos(), stred(a));  // remembered size, centred again
        DialogB b;  // another class keeps its own
        b.show();
        EXPECT_EQ(b.size(), QSize(300, 200));
        a.setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
    }
    {
        DialogA a;
        a.show();
        QApplication::processEvents();
        EXPECT_TRUE(a.isMaximized());
        a.setWindowState(Qt::WindowNoState);
        a.resize(350, 250);
        a.SaveHistory = false;  // not kept
    }
    DialogA a;
    a.show();
    EXPECT_TRUE(a.isMaximized());
    EXPECT_EQ(HistorieOken().size(), 2u);
}

// The accelerator letters of a dialog's captions, in the order of its parts.
TEST_F(OknaTest, AcceleratorLetters)
{
    // Letters are assigned on show, in layout order. Č, í and Ú are passed over. A letter already
    // taken is passed over too, compared without case: the s of Číslo blocks the S of Storno, and
    // the O of Ok blocks the o of Konec. So are a letter reserved by an existing '&' (the H of
    // Hotovo) and one listed in zakazaneZnaky (K). That gives S&torno, H&lavička and Ko&nec. A
    // label without a buddy, and a caption with no letter at all, keep their text.
    DialogA d;
    auto* l = new QVBoxLayout(&d);
    auto* cislo = new QLabel(QString::fromUtf8("Číslo dávky"), &d);
    auto* edit = new QLineEdit(&d);
    cislo->setBuddy(edit);
    auto* bezBuddy = new QLabel(QStringLiteral("Poznámka"), &d);  // takes no part
    auto* ok = new QPushButton(QStringLiteral("Ok"), &d);
    auto* storno = new QPushButton(QStringLiteral("Storno"), &d);
    auto* hotovo = new QCheckBox(QStringLiteral("&Hotovo"), &d);    // keeps its H and reserves it
    auto* tisk = new QPushButton(QString::fromUtf8("Hlavička"), &d);
    auto* tabs = new QTabWidget(&d);
    tabs->addTab(new QWidget, QString::fromUtf8("Údaje"));
    tabs->addTab(new QWidget, QStringLiteral("123"));                // no letter at all
    auto* zakazane = new QPushButton(QStringLiteral("Konec"), &d);
    d.zakazaneZnaky = {QLatin1Char('K')};
    for (QWidget* w : std::initializer_list<QWidget*>{cislo, edit, bezBuddy, ok, storno, hotovo, tisk, tabs, zakazane})
        l->addWidget(w);
    d.show();
    EXPECT_EQ(cislo->text(), QString::fromUtf8("Čí&slo dávky"));  // Č and í are skipped
    EXPECT_EQ(bezBuddy->text(), QString::fromUtf8("Poznámka"));
    EXPECT_EQ(ok->text(), "&Ok");
    EXPECT_EQ(storno->text(), "S&torno") << "S is taken";
    EXPECT_EQ(hotovo->text(), "&Hotovo");
    EXPECT_EQ(tisk->text(), QString::fromUtf8("H&lavička"));
    EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("Ú&daje"));
    EXPECT_EQ(tabs->tabText(1), "123");
    EXPECT_EQ(zakazane->text(), "Ko&nec");
}

// Actions with an empty category go straight into the popup menu. The first action of a category
// gives its submenu a caption and is not repeated inside it; the rest of that category fill the
// submenu. The NO_PopupMenu category keeps an action out of the menu entirely. The action button
// shows only when there are actions, has no text, and sits 4 pixels from the left with its bottom
// edge at the window height minus 5.
TEST_F(OknaTest, ActionMenuByCategories)
{
    DialogA d;
    auto akce = [&](const char* text, const char* kategorie) {
        auto* a = new QAction(QString::fromUtf8(text), &d);
        d.PridejAkci(a, QString::fromUtf8(kategorie));
        return a;
    };
    akce("Nový", "");
    akce("Tisk", "Tisky");      // captions the submenu
    akce("Štítek", "Tisky");
    akce("Dodací list", "Tisky");
    akce("Skrytá", "NO_PopupMenu");
    akce("Smazat", "");
    d.show();
    EXPECT_TRUE(d.SpeedButtonAkce()->isVisible());
    EXPECT_TRUE(d.SpeedButtonAkce()->text().isEmpty());
    const QList<QAction*> horni = d.PopupMenuEdit()->actions();
    ASSERT_EQ(horni.size(), 3);
    EXPECT_EQ(horni[0]->text(), QString::fromUtf8("Nový"));
    ASSERT_NE(horni[1]->menu(), nullptr);
    EXPECT_EQ(horni[1]->text(), "Tisk");
    const QList<QAction*> pod = horni[1]->menu()->actions();
    ASSERT_EQ(pod.size(), 2);
    EXPECT_EQ(pod[0]->text(), QString::fromUtf8("Štítek"));
    EXPECT_EQ(pod[1]->text(), QString::fromUtf8("Dodací list"));
    EXPECT_EQ(horni[2]->text(), "Smazat");
    const QRect g = d.SpeedButtonAkce()->geometry();
    EXPECT_EQ(g.left(), 4);
    EXPECT_EQ(g.bottom(), d.height() - 5);  // at the bottom left

    DialogB bez;
    bez.show();
    EXPECT_FALSE(bez.SpeedButtonAkce()->isVisible());
}

// At first the check hook returns false. Clicking OK moves the focus to the button, which finishes
// the edit (2.345 becomes 2.35 in the 0.00 format), but the dialog stays open with ModalResult
// None. Once the check passes, the same click accepts the dialog and ModalResult becomes Ok.
TEST_F(OknaTest, ValidationKeepsTheDialogOpenAndFinishesTheEditFirst)
{
    DialogA d;
    auto* l = new QVBoxLayout(&d);
    auto* castka = new TRxCalcEditHe(&d);
    castka->DisplayFormat = "0.00";
    auto* ok = new QPushButton(QStringLiteral("OK"), &d);
    auto* storno = new QPushButton(QStringLiteral("Storno"), &d);
    l->addWidget(castka);
    l->addWidget(ok);
    l->addWidget(storno);
    d.PripojOK(ok);
    d.PripojStorno(storno);
    bool platne = false;
    d.kontrolaNapojeni = [&] { return platne; };
    testqt::aktivuj(d);
    testqt::zaostri(castka);
    castka->setText(QStringLiteral("2.345"));
    ok->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(castka->text(), "2.35");  // rounded when the focus left for the OK button
    EXPECT_EQ(ModalResult(&d), platform::mr::None);
    platne = true;
    ok->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ModalResult(&d), platform::mr::Ok);

    // Escape and the cancel button both reject; the window holds the result Cancel, which the
    // catalogue bindings read while it closes, until it is shown again.
    testqt::aktivuj(d);
    // Showing the dialog again resets ModalResult to None.
    EXPECT_EQ(ModalResult(&d), platform::mr::None);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(ModalResult(&d), platform::mr::Cancel);
    testqt::aktivuj(d);
    storno->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(ModalResult(&d), platform::mr::Cancel);
}

// Runs the modal dialog's steps once it is open.
void vOknePocet(std::function<void(TfrPocet&)> kroky)
{
    // The zero-delay timer fires only once an event loop runs, which is the modal loop started by
    // TfrPocet::go, so the dialog is the active modal widget by then. The steps are captured by
    // value because this function returns before the timer fires.
    QTimer::singleShot(0, [kroky] {
        auto* d = dynamic_cast<TfrPocet*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        kroky(*d);
    });
}

// Cancelling returns false and leaves the count unchanged, even after 99 was typed.
TEST_F(OknaTest, RepeatCountDialog)
{
    int pocet = 7;
    vOknePocet([](TfrPocet& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Generování řady štítků"));
        EXPECT_EQ(d.cPocet()->text(), "7");
        EXPECT_EQ(d.Storno()->text(), "&Storno");
        d.cPocet()->setText("99");
        d.Storno()->click();
    });
    EXPECT_FALSE(TfrPocet::go({}, pocet));
    EXPECT_EQ(pocet, 7);

    // The count is always within 1 to 999999999, whatever was typed over the 7 the dialog
    // opened with, confirmed by the button or by Enter in the edit.
    const struct { const char* typed; int expected; } cases[] = {
        {"12", 12}, {"0", 1}, {"2000000000", 999999999}, {"3.5", 4},
        {"", 1}, {"-4", 1}, {"abc", 7}, {"-", 7},
        // no finite number: as "abc"; too large for a double: the maximum
        {"nan", 7}, {"NaN", 7}, {"NAN", 7}, {"-nan", 7}, {"inf", 7}, {"-inf", 7},
        {"1e400", 999999999}, {"-1e400", 1},
    };
    // Every row is tried twice: once with the Generuj button and once with Enter in the edit.
    // Values round to the nearest whole number (3.5 gives 4) and are clamped to 1..999999999, and
    // an empty edit gives 1. Text that is not a finite number keeps the starting 7. By contrast,
    // 1e400, which is beyond the double range, clamps by its sign, whereas a literal inf keeps 7.
    for (bool enter : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (enter ? "Enter " : "Generuj ") << "'" << c.typed << "'");
            pocet = 7;
            // Capturing c and enter by reference is fine here, because go does not return until
            // the timer has run.
            vOknePocet([&](TfrPocet& d) {
                EXPECT_EQ(d.Generuj()->text(), "&Generuj");
                testqt::zaostri(d.cPocet());
                d.cPocet()->setText(c.typed);
                if (enter) {
                    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(d.cPocet(), &e);
                } else {
                    d.Generuj()->click();
                }
            });
            EXPECT_TRUE(TfrPocet::go({}, pocet));
            EXPECT_EQ(pocet, c.expected);
        }
}

}  // namespace
}  // namespace plg
