// The installer window offscreen: its captions and gauge colour per plug-in, the unattended run
// that starts and ends by itself, a run that cannot be closed while it works, and an error that
// ends the run. With HELIOS_SNIMKY naming a folder, the window is saved there as instalace.png
// (before the run) and instalace_beh.png (during it).

#include "framework/installer/instalace_okno.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include "framework/core/kontroly_verzi.h"
#include "framework/core/plugin_entry.h"
#include "framework/installer/tests/instalace_zkouska.h"
#include "framework/ui/o_pluginu.h"
#include "framework/ui/tests/qt_app.h"
#include "platform/dialogs.h"

namespace plg {
namespace {

using testqt::snimek;

// Fixture for the installer window: the scripted database answers the run's queries, the
// definitions are empty, and `behemBehu` records what the window looked like from inside a running
// installation.
class Okno : public zkouska::InstalaceTest {
protected:
    void SetUp() override {
        // A Qt application object has to exist before any widget is built, so it comes before the
        // base set-up and before every window the tests create.
        testqt::aplikace();
        InstalaceTest::SetUp();
        Priprav([] { return PrazdneDefinice(); });
        // Each `on` registers an answer for the batches carrying its text, so the run meets a
        // legislation, a stored row for the plug-in, a database name and a column test without a
        // real server.
        db.on("SELECT Legislativa FROM TabHGlob").returns({"L"}, {{0}});
        db.on("FROM TabPluginInfo WHERE NazevSys=N'Lessar'").returns({"V", "Z"}, {{"100202603005", 1}});
        db.on("SELECT DB_NAME()").returns({"N"}, {{"Helios"}});
        db.on("IF COLUMNPROPERTY(").returns({"X"}, {{0}});
        // Any other SELECT of the run is answered with one column and no rows.
        db.on("SELECT").returns({"X"}, {});
    }
    void TearDown() override {
        // Unattended mode and the call steps filled by `ZapojInstalaci` are global, so they are
        // cleared here and a later test does not start with them.
        NastavBezObsluhy(false);
        KrokyVolani() = {};
        InstalaceTest::TearDown();
    }

    // Builds the window's dialogs and hooks the host double's `ProvedSQL`, so each statement the
    // run executes becomes a point at which the window is probed while it works.
    TDialogyInstalace dialogy(TfrmInstalace& okno) {
        TDialogyInstalace d;
        // A request to close the window while the run works has no effect.
        hd->onCall("ProvedSQL", [this, &okno](host::HostDouble&) {
            // Statements sent before or after the run leave the window alone.
            if (!okno.Pracuji()) return;
            // Taken at every statement once the gauge has moved, so the file ends up holding the
            // last such view.
            if (okno.ProcPruh()->value() > 0) snimek(okno, "instalace_beh.png");
            // The close attempt and its two records happen once, at the first statement of the
            // run.
            if (!behemBehu.empty()) return;
            // Both ways of closing are tried; the unattended test expects the window still visible
            // and both buttons disabled afterwards.
            okno.close();
            okno.reject();
            behemBehu.push_back(okno.isVisible() ? "viditelné" : "zavřené");
            behemBehu.push_back(okno.bOK()->isEnabled() || okno.bStorno()->isEnabled() ? "tlačítka" : "bez tlačítek");
        });
        // Stands in for the dialog of browses and actions: it runs every script through the host
        // and answers OK, so those scripts also pass through the hook above.
        d.prehledy = [](const host::Helios& h, const std::vector<std::string>&, std::vector<std::string>& skripty) {
            for (const std::string& s : skripty) h.ProvedSQL(s);
            return true;
        };
        // Only records the call; its place in `behemBehu` shows that the import came after the
        // probed statements.
        d.autoImport = [this](const host::Helios&) { behemBehu.push_back("import"); };
        return d;
    }

    // The row of the plug-in was written finished.
    bool dokonceno() const {
        for (const std::string& b : db.batches())
            if (b.find("ZmenyOK=1") != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> behemBehu;
};

// Builds one window per colour case and checks its captions, its gauge, its fixed frameless shape
// and its default button.
TEST_F(Okno, CaptionsAndTheGaugeColourOfEachPlugin) {
    struct Pripad {
        std::uint32_t barva;
        const char* qt;
    };
    // In each case the low byte of the profile's value comes first in the Qt colour: 0x949110
    // gives #109194 and 0x2B82F5 gives #f5822b.
    for (const Pripad& c : {Pripad{0x949110, "#109194"}, Pripad{0x2B82F5, "#f5822b"}}) {
        PluginProfil p = Profil();
        p.barvaPruhuInstalace = c.barva;
        NastavProfil(p);
        TfrmInstalace okno;
        EXPECT_EQ(okno.bOK()->text().toStdString(), "Spustit");
        EXPECT_EQ(okno.bStorno()->text().toStdString(), "Storno");
        // The public name comes from `KonfigInstalace`, and the version is the one the fixture's
        // profile sets.
        EXPECT_EQ(okno.LabelPrihlaseni()->text().toStdString(), "Kontrola pluginu Lessar EDI (10.2.0260.3006 - UNICODE 12.0)");
        EXPECT_TRUE(okno.LabelPrihlaseni()->font().bold());
        EXPECT_EQ(okno.LabelCoTestuji()->text().toStdString(), "");
        EXPECT_EQ(okno.ProcPruh()->minimum(), 0);
        // This is the range before any run; after a run with empty definitions the unattended test
        // finds it set to 4.
        EXPECT_EQ(okno.ProcPruh()->maximum(), 13);
        EXPECT_FALSE(okno.ProcPruh()->isTextVisible());
        EXPECT_NE(okno.ProcPruh()->styleSheet().toStdString().find(std::string("background-color: ") + c.qt),
                  std::string::npos);
        EXPECT_TRUE(okno.windowFlags() & Qt::FramelessWindowHint);
        // Equal minimum and maximum sizes make the window fixed in size.
        EXPECT_EQ(okno.minimumSize(), okno.maximumSize());
        EXPECT_TRUE(okno.bOK()->isDefault());
        // Only the first case is saved, so a single instalace.png is written.
        if (c.barva == 0x949110) {
            okno.show();
            snimek(okno, "instalace.png");
            okno.hide();
        }
    }
}

TEST_F(Okno, UnattendedRunStartsAndEndsByItselfAndCannotBeClosedMeanwhile) {
    NastavBezObsluhy(true);
    TfrmInstalace okno;
    okno.NastavDialogy(dialogy(okno));
    // Unattended, the modal call starts the run by itself and returns Ok once the window has
    // closed itself.
    EXPECT_EQ(okno.ShowModalEx(host::Helios(hd.get())), platform::mr::Ok);
    // The exact order shows that the close attempt during the run changed nothing and that the
    // import ran last.
    EXPECT_EQ(behemBehu, (std::vector<std::string>{"viditelné", "bez tlačítek", "import"}));
    EXPECT_FALSE(okno.isVisible());
    EXPECT_FALSE(okno.Pracuji());
    // No database holds a definition: the blocks have nothing to run, the gauge counts the three
    // single steps and the import.
    EXPECT_EQ(okno.ProcPruh()->maximum(), 4);
    EXPECT_EQ(okno.ProcPruh()->value(), 4);
    EXPECT_EQ(okno.LabelCoTestuji()->text().toStdString(), "===  hotovo  ===");
    EXPECT_TRUE(dokonceno());
}

TEST_F(Okno, ErrorOfTheRunClosesTheWindowAndReachesTheCaller) {
    NastavBezObsluhy(true);
    // The batch with this comment fails with server error 1205, and the failure has to come out of
    // `ShowModalEx` as an exception that carries the server's text.
    db.on("/* Kontrola externích atributů */").fails(1205, "Transaction was deadlocked.");
    TfrmInstalace okno;
    okno.NastavDialogy(dialogy(okno));
    try {
        okno.ShowModalEx(host::Helios(hd.get()));
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Transaction was deadlocked."), std::string::npos);
    }
    EXPECT_FALSE(okno.isVisible());
    // Even after the failure, the last batch sent records the error together with the plug-in's
    // version.
    EXPECT_NE(db.batches().back().find("Instalace ERROR - 10.2.0260.3006"), std::string::npos);
}

TEST_F(Okno, CancelBeforeTheRunChangesNothing) {
    TfrmInstalace okno;
    okno.NastavDialogy(dialogy(okno));
    // Prepares the window without running it; the legislation query is the only statement this
    // sends.
    okno.Priprav(host::Helios(hd.get()));
    okno.show();
    okno.bStorno()->click();
    EXPECT_EQ(okno.result(), platform::mr::Cancel);
    // The exact list shows that Storno sent nothing to the database.
    EXPECT_EQ(db.batches(), std::vector<std::string>{"SELECT Legislativa FROM TabHGlob"});
}

TEST_F(Okno, TheAboutWindowShowsTheInstallersLogoAndTheGaugeTakesThePluginsColour) {
    // The function is static because a member of a local class may refer to static variables of
    // the enclosing function but not to automatic ones.
    static QPixmap vlastni;
    vlastni = QPixmap(90, 40);
    vlastni.fill(Qt::darkCyan);
    struct KonfigSLogem : zkouska::KonfigInstalace {
        const QPixmap* GetPluginLogo() const override { return &vlastni; }
        std::uint32_t GetPluginProgressBarColor() const override { return 0x2B82F5; }
    };
    for (bool sLogem : {false, true}) {
        SCOPED_TRACE(sLogem ? "the plug-in's logo" : "the installer's own picture");
        // The first pass keeps the fixture's configuration; the second replaces it with one that
        // supplies a logo and a gauge colour.
        if (sLogem) NahradPluginKonfig(VytvorKonfiguraci<KonfigSLogem>());
        TfrmInstalace okno;
        TfrmAbout about;
        ASSERT_FALSE(okno.ImageLogo()->pixmap().isNull());
        // In both passes the About window shows the same picture as the installer window.
        EXPECT_EQ(about.ImageLogoAbout()->pixmap().toImage(), okno.ImageLogo()->pixmap().toImage());
        if (sLogem) {
            EXPECT_EQ(okno.ImageLogo()->pixmap().toImage(), vlastni.toImage());
        }
        // The overridden colour 0x2B82F5 goes through the same byte order as in the first test and
        // becomes #f5822b.
        EXPECT_NE(okno.ProcPruh()->styleSheet().toStdString().find(sLogem ? "#f5822b" : "#109194"), std::string::npos);
    }
}

TEST_F(Okno, InstallerCommandsOpenTheWindow) {
    // Fills the call steps that `KrokyVolani()` returns; `TearDown` empties them again.
    ZapojInstalaci();
    ASSERT_TRUE(KrokyVolani().instalace);
    NastavBezObsluhy(true);
    // The window's own dialogs are used here; the plug-in has nothing that needs one.
    KrokyVolani().instalace(host::Helios(hd.get()));
    EXPECT_TRUE(dokonceno());
}

}  // namespace
}  // namespace plg
