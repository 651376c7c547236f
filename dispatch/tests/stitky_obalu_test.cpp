// The labels browse: its batch-number action over the scripted host and database, and the
// batch-number dialog offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "db/scripted_connection.h"
#include "db/tests/scripted_expect.h"
#include "dispatch/definitions/definice_lessar.h"
#include "dispatch/packaging/stitky_obalu.h"
#include "dispatch/packaging/stitky_obalu_zmeny.h"
#include "dispatch/tests/prehled_test_support.h"
#include "framework/core/akce_dispatch.h"
#include "framework/ui/tests/qt_app.h"
#include "host/host_double.h"

namespace lessar {
namespace {

using platform::Variant;

// The batch-number action is looked up by this GUID. The registration test checks it, and every
// run through SpustAkciTabulky below names it.
const char* const kGuidZmenBatch = "{374A1BFA-133E-48ED-8D69-DE4A139509D9}";
// This creates #OznStitky, or empties it if the connection already holds one, so IDs from an
// earlier run never join the current one.
const std::string kVytvor =
    "IF OBJECT_ID('tempdb..#OznStitky')IS NULL CREATE TABLE #OznStitky(ID INT NOT NULL) ELSE TRUNCATE TABLE #OznStitky";
// Every path that got past the ID check ends with this drop, including cancel and a failing
// update.
const std::string kZrus = "IF OBJECT_ID('tempdb..#OznStitky') IS NOT NULL DROP TABLE #OznStitky";

// Runs the steps once the batch-number dialog is open.
void vOkne(std::function<void(TfrmStitkyObaluZmeny&)> kroky) {
    // A zero timer fires only once the event loop runs, which is inside the modal dialog's own
    // loop. So the steps must be queued before the call that opens the dialog, and
    // activeModalWidget is then that dialog.
    QTimer::singleShot(0, [kroky] {
        auto* d = dynamic_cast<TfrmStitkyObaluZmeny*>(QApplication::activeModalWidget());
        // A failed ASSERT here only leaves the lambda; the dialog stays open.
        ASSERT_NE(d, nullptr);
        kroky(*d);
    });
}

class StitkyObaluTest : public test::PrehledTest {
protected:
    // The Qt application is set up before the shared set-up, because the actions under test open
    // widgets.
    void SetUp() override {
        plg::testqt::aplikace();
        PrehledTest::SetUp();
    }
};

TEST_F(StitkyObaluTest, ModuleRegistersTheBatchChange) {
    TdmStitkyObalu m(helios_, bZTabStitkyObalu, nullptr);
    const plg::TplgAkctionContainer* akce = nullptr;
    for (const auto& a : m.SeznamAkci())
        if (a->NazevSys == "ActionZmenBatch") akce = a.get();
    ASSERT_NE(akce, nullptr);
    EXPECT_EQ(akce->Nazev, "Změna atributu \"Číslo dávky\"...");
    EXPECT_EQ(akce->GUID, kGuidZmenBatch);
    EXPECT_EQ(akce->HotKey, 123);
    EXPECT_EQ(akce->NazevPodmenu, "Hromadné změny");
    EXPECT_TRUE(akce->Verejna);
    EXPECT_EQ(akce->KdyZapsatParametry, plg::kzpNikdy);
    EXPECT_EQ(akce->Parametry, "");
}

// The typed batch number lands in one Unicode literal as typed (the server keeps its first 35
// characters); the marked labels, else the current one, go through #OznStitky, which is dropped.
TEST_F(StitkyObaluTest, BatchNumberOfTheMarkedLabels) {
    // The update gets no rows back. The base fixture's ExpectAllMatched still requires this rule
    // to be used.
    db_.on("UPDATE ExtStitkyObalu");
    const std::string ctyricet = "1234567890123456789012345678901234567890";
    struct Case { std::string oznacene; std::string zadano; std::string vlozeni; std::string literal; };
    const Case cases[] = {
        {"5, 6", "O'Brien 100% [A]_x", "INSERT #OznStitky(ID) VALUES(5)\rINSERT #OznStitky(ID) VALUES(6)\r",
         "N'O''Brien 100% [A]_x'"},
        {"", "", "INSERT #OznStitky(ID) VALUES(9)\r", "N''"},
        {"", ctyricet, "INSERT #OznStitky(ID) VALUES(9)\r", "N'" + ctyricet + "'"},
        {"", "Šarže'); DROP TABLE ExtStitkyObalu --", "INSERT #OznStitky(ID) VALUES(9)\r",
         "N'Šarže''); DROP TABLE ExtStitkyObalu --'"},
    };
    // Label 9 is the current row. It is the one inserted whenever nothing is marked (cases 2 to
    // 4).
    host_->setAktualniID(std::int32_t(9));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zadano);
        // Both logs are cleared per case, so davky() and count() see only this run.
        db_.clearLog();
        host_->clearLog();
        host_->setOznaceneID(c.oznacene);
        // c is captured by reference. That is enough because the steps run during
        // SpustAkciTabulky, within this iteration.
        vOkne([&c](TfrmStitkyObaluZmeny& d) {
            // The dialog opens empty each time and does not carry the previous number over.
            EXPECT_EQ(d.Edit1()->text(), "");
            d.Edit1()->setText(QString::fromStdString(c.zadano));
            d.Ok()->click();
        });
        plg::SpustAkciTabulky(helios_, bZTabStitkyObalu, kGuidZmenBatch);
        EXPECT_EQ(davky(),
                  (std::vector<std::string>{kVytvor, c.vlozeni,
                                            "UPDATE ExtStitkyObalu SET BatchNumber=LEFT(" + c.literal +
                                                ",35) WHERE ID IN (SELECT ID FROM #OznStitky)",
                                            kZrus}));
        // A successful update does not refresh the browse.
        EXPECT_EQ(host_->count("ObnovPrehled"), 0u);
    }
}

// Cancel changes nothing, a failing update still drops the table, no current label asks nothing,
// and a marked ID that is no number stops before the dialog (the table is dropped all the same).
TEST_F(StitkyObaluTest, BatchNumberWaysOut) {
    host_->setAktualniID(std::int32_t(9));
    vOkne([](TfrmStitkyObaluZmeny& d) {
        d.Edit1()->setText("X1");
        d.Storno()->click();
    });
    plg::SpustAkciTabulky(helios_, bZTabStitkyObalu, kGuidZmenBatch);
    // Storno skips the update, but the table is still created, filled and dropped.
    EXPECT_EQ(davky(), (std::vector<std::string>{kVytvor, "INSERT #OznStitky(ID) VALUES(9)\r", kZrus}));

    db_.clearLog();
    db_.on("UPDATE ExtStitkyObalu").fails(229, "The UPDATE permission was denied.").thenNoMore();
    vOkne([](TfrmStitkyObaluZmeny& d) { d.Ok()->click(); });
    EXPECT_THROW(plg::SpustAkciTabulky(helios_, bZTabStitkyObalu, kGuidZmenBatch), host::HostError);
    // The four batches are create, insert, the failed update, and drop.
    ASSERT_EQ(davky().size(), 4u);
    EXPECT_EQ(davky().back(), kZrus);

    db_.clearLog();
    // With no current row, nothing is sent and no dialog opens, even though two labels are marked.
    host_->setAktualniID(Variant::null());
    host_->setOznaceneID("5,6");
    plg::SpustAkciTabulky(helios_, bZTabStitkyObalu, kGuidZmenBatch);
    EXPECT_TRUE(davky().empty());

    host_->setAktualniID(std::int32_t(9));
    // This marked ID is not a list of numbers. The action throws before the dialog, so no steps
    // are queued.
    host_->setOznaceneID("5,6) OR (1=1");
    EXPECT_THROW(plg::SpustAkciTabulky(helios_, bZTabStitkyObalu, kGuidZmenBatch), std::runtime_error);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Only the drop is sent, without kVytvor: the IDs are checked before the table is created.
    EXPECT_EQ(davky(), (std::vector<std::string>{kZrus}));
}

TEST_F(StitkyObaluTest, BatchNumberDialog) {
    // A non-empty starting value shows that cancel leaves the caller's string untouched.
    std::string batch = "beze změny";
    vOkne([](TfrmStitkyObaluZmeny& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Hromadná změna"));
        EXPECT_FALSE(d.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(d.windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(d.windowFlags() & Qt::WindowSystemMenuHint);
        EXPECT_FALSE(d.SpeedButtonAkce()->isVisible());
        const auto popisky = d.findChildren<QLabel*>();
        ASSERT_EQ(popisky.size(), 1);
        EXPECT_EQ(popisky[0]->text().remove('&'), QString::fromUtf8("Číslo dávky"));
        // The buddy links the label's mnemonic to the edit.
        EXPECT_EQ(popisky[0]->buddy(), d.Edit1());
        EXPECT_TRUE(d.Ok()->isDefault());
        EXPECT_EQ(d.Ok()->text().remove('&'), "Ok");
        EXPECT_EQ(d.Storno()->text().remove('&'), "Storno");
        d.Edit1()->setText("x");
        d.Storno()->click();
    });
    // go returns false on Storno, the same as on Escape below.
    EXPECT_FALSE(TfrmStitkyObaluZmeny::go(batch, {}));
    EXPECT_EQ(batch, "beze změny");

    vOkne([](TfrmStitkyObaluZmeny& d) {
        d.Edit1()->setText("x");
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
    });
    EXPECT_FALSE(TfrmStitkyObaluZmeny::go(batch, {}));
    EXPECT_EQ(batch, "beze změny");

    vOkne([](TfrmStitkyObaluZmeny& d) {
        d.Edit1()->setText(QString::fromUtf8("Šarže č. 5"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return goes to the edit, not the dialog, and still accepts it because Ok is the default
        // button. The typed text then comes back through batch.
        QApplication::sendEvent(d.Edit1(), &enter);
    });
    EXPECT_TRUE(TfrmStitkyObaluZmeny::go(batch, {}));
    EXPECT_EQ(batch, "Šarže č. 5");
}

}  // namespace
}  // namespace lessar
