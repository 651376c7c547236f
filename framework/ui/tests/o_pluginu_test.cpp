/*
 * Checks the "about the plug-in" feature. It covers the table of rows that RadkyOPluginu builds
 * from the plug-in configuration and a scripted host, the copy-text and folder helpers, and the
 * TfrmAbout window that shows, marks, copies and opens those rows. Before each test, SetUp
 * installs KonfigOPluginu as the library's configuration. Its description, history and logo come
 * from three globals, so a test can change them before filling a window. The host is a HostDouble
 * over a ScriptedConnection that answers the TabPluginInfo query with the installed version and
 * its ZmenyOK flag. A window is filled by Napln before any of its rows, tabs or commands are
 * checked.
 */
#include "framework/ui/o_pluginu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "db/scripted_connection.h"
#include "framework/core/hlaseni.h"
#include "framework/core/plugin_entry.h"
#include "framework/core/plugin_konfig.h"
#include "framework/ui/tests/qt_app.h"
#include "framework/ui/ui_helpers.h"
#include "host/host_double.h"
#include "platform/dialogs.h"

namespace {

using platform::Variant;

// The configuration's getters read these at each call, so a test changes them before Napln. SetUp
// restores "Popis", "Historie" and no logo for every test.
std::string gPopis;
std::string gHistorie;
const QPixmap* gLogo = nullptr;

// Configuration whose identity fills the expected rows: the partner id becomes "Identifikace
// výrobce" and the system and class names become "SysName" and "ClassName".
class KonfigOPluginu : public plg::TPluginKonfigBase {
public:
    std::string GetPluginVerejneJmeno() const override { return "Zkušební plugin"; }
    std::string GetPluginTechnickyPopis() const override { return gPopis; }
    std::string GetPluginHistorieVerzi() const override { return gHistorie; }
    const QPixmap* GetPluginLogo() const override { return gLogo; }
    void NastavIdentituPluginu() override {
        FPluginClass_ID = platform::guid("{0F1B2C3D-4E5F-6071-8293-A4B5C6D7E8F4}");
        FPluginSystemoveJmeno = "Zkousky";
        FPluginClassName = "OPluginu";
        // Shown in the rows as "3.0.2017.0300"; a host Helios version below it marks that row -2.
        FPluginMinimalniPozadovanaVerzeHeliosu = 0x0000030020170300LL;
        // Shown in the rows as "MS SQL Server 2008"; an older host SQL Server marks that row -2.
        FPluginMinimalniPozadovanaVerzeSQLServeru = 0x0A000000;
        FPluginCopyrightVyrobce = "Výrobce s.r.o.";
    }
    std::string PartnerIdentification() const override { return "ID-42"; }
};

class OPluginu : public ::testing::Test {
protected:
    void SetUp() override {
        plg::testqt::aplikace();
        plg::PluginProfil p;
        p.vytvorKonfiguraci = [] { return std::make_unique<KonfigOPluginu>(); };
        // Shown as the "Verze" row "10.2.0260.3006 - UNICODE 12.0 (beta)", and compared with the
        // stored installed version.
        p.verzePluginu = 0x0000100202603006LL;
        plg::InicializaceKnihovny(p);
        plg::NastavProfil(p);
        // The configuration is library-wide and may still hold another test's type, so it is
        // replaced only when it isn't already a KonfigOPluginu.
        if (!dynamic_cast<KonfigOPluginu*>(&plg::PluginKonfig()))
            plg::NahradPluginKonfig(plg::VytvorKonfiguraci<KonfigOPluginu>());
        gPopis = "Popis";
        gHistorie = "Historie";
        gLogo = nullptr;
    }
    // Clears the call steps so the hook that ZapojOknoOPluginu wires in does not reach later
    // tests.
    void TearDown() override { plg::KrokyVolani() = {}; }

    // The host: its versions and the installed row.
    host::Helios hostitel(Variant verze, Variant zmenyOK, std::int64_t verzeHeliosu = 0x0000030020200000LL,
                          std::int32_t verzeSQL = 0x0A3209C4) {
        // Every query containing this text gets one row with these two columns, from which the
        // table builds its "Instalovaná verze" row.
        db.on("FROM TabPluginInfo WHERE NazevSys=").returns({"VerzePluginu", "ZmenyOK"}, {{verze, zmenyOK}});
        hd->setVerzeHeliosu(verzeHeliosu).setVerzeSQLServeru(verzeSQL);
        // With the default versions the host clears both the plug-in's and the core's floors, so
        // the rows keep mark 0 unless a test passes older versions.
        return host::Helios(hd.get());
    }

    // Declared before hd, so the connection already exists when the host double is created from
    // it.
    db::ScriptedConnection db;
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
};

TEST_F(OPluginu, RowsForAnInstalledPluginOnAHostThatFits) {
    // The stored version equals the plug-in's own and ZmenyOK is 1, so the installed row reads
    // "(OK)".
    const std::vector<plg::TRadekOPluginu> r = plg::RadkyOPluginu(hostitel(Variant("100202603006"), Variant(1)));
    ASSERT_EQ(r.size(), 22u);
    // The location row holds the library's file path, which the fixed table cannot know. After
    // checking its name, its file mark and a '/' in it, the copy gets "*" in its place.
    const std::vector<plg::TRadekOPluginu> bezUmisteni = [&] {
        auto k = r;
        EXPECT_EQ(k[16].nazev, "Umístění");
        EXPECT_EQ(k[16].znacka, plg::ZnackaSoubor);
        EXPECT_NE(k[16].hodnota.find('/'), std::string::npos);
        k[16].hodnota = "*";
        return k;
    }();
    // Marks: -1 is a section heading, 0 a plain row and -3 the file location. The rows with empty
    // text separate the sections.
    const std::vector<plg::TRadekOPluginu> ocekavane = {
        {"PLUGIN", "", -1},
        {"Název", "Zkušební plugin", 0},
        {"Verze", "10.2.0260.3006 - UNICODE 12.0 (beta)", 0},
        {"Min. verze Helios", "3.0.2017.0300", 0},
        {"Min. verze SQL Serveru", "MS SQL Server 2008", 0},
        {"Instalovaná verze", "10.2.0260.3006 (OK)", 0},
        {"", "", 0},
        {"VÝROBCE", "", -1},
        {"Výrobce", "Výrobce s.r.o.", 0},
        {"Identifikace výrobce", "ID-42", 0},
        {"", "", 0},
        {"PLUGIN (SYS)", "", -1},
        {"ClassID", "{0F1B2C3D-4E5F-6071-8293-A4B5C6D7E8F4}", 0},
        {"SysName", "Zkousky", 0},
        {"ClassName", "OPluginu", 0},
        {"Identifikátor", "<nepoužito>", 0},
        {"Umístění", "*", -3},
        {"", "", 0},
        {"JÁDRO", "", -1},
        {"Verze", "2.0.2025.0523 - UNICODE 12.0 / IHePlugin3 / 36.0", 0},
        {"Min. verze Helios", "2.0.2015.0300", 0},
        {"Podpora tiché instalace pluginů", "Ano", 0},
    };
    for (std::size_t i = 0; i < ocekavane.size(); ++i) {
        // Reports the failing row counted from one.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(bezUmisteni[i], ocekavane[i]);
    }
}

TEST_F(OPluginu, InstallationStateAndVersionProblems) {
    // radek4, radek5 and radek21 are the marks of rows 4, 5 and 21 counted from one. Those are
    // indexes 3, 4 and 20: the plug-in's Helios floor, its SQL floor and the core's Helios floor.
    struct Case {
        const char* name;
        Variant verze;
        Variant zmenyOK;
        std::int64_t verzeHeliosu;
        std::int32_t verzeSQL;
        plg::TRadekOPluginu instalace;
        int radek4, radek5, radek21;
    };
    // Stored "0A0102603006" with ZmenyOK 0 gives "1.1.0260.3006 (ERROR)" marked -2, and
    // "000000000000" gives "<neinstalováno>". The last case's host is below the plug-in's floor
    // but not the core's, so only the fourth row is marked.
    const Case cases[] = {
        {"installed", Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x0A3209C4,
         {"Instalovaná verze", "10.2.0260.3006 (OK)", 0}, 0, 0, 0},
        {"never installed", Variant("000000000000"), Variant(0), 0x0000030020200000LL, 0x0A3209C4,
         {"Instalovaná verze", "<neinstalováno>", 0}, 0, 0, 0},
        {"unfinished installation", Variant("0A0102603006"), Variant(0), 0x0000030020200000LL, 0x0A3209C4,
         {"Instalovaná verze", "1.1.0260.3006 (ERROR)", -2}, 0, 0, 0},
        {"a different installed version", Variant("090302503001"), Variant(1), 0x0000030020200000LL, 0x0A3209C4,
         {"Instalovaná verze", "9.3.0250.3001 (OK)", 0}, 0, 0, 0},
        {"host below both floors, old SQL Server", Variant("100202603006"), Variant(1), 0x0000020020150200LL,
         0x09000000, {"Instalovaná verze", "10.2.0260.3006 (OK)", 0}, -2, -2, -2},
        {"host below the plug-in's floor only", Variant("100202603006"), Variant(1), 0x0000030020170200LL,
         0x0A3209C4, {"Instalovaná verze", "10.2.0260.3006 (OK)", 0}, -2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh connection and host for each case, so no script from an earlier case answers.
        db::ScriptedConnection d;
        auto h = host::HostDouble::create(d);
        d.on("FROM TabPluginInfo WHERE NazevSys=").returns({"VerzePluginu", "ZmenyOK"}, {{c.verze, c.zmenyOK}});
        h->setVerzeHeliosu(c.verzeHeliosu).setVerzeSQLServeru(c.verzeSQL);
        const auto r = plg::RadkyOPluginu(host::Helios(h.get()));
        EXPECT_EQ(r[5], c.instalace);
        EXPECT_EQ(r[3].znacka, c.radek4);
        EXPECT_EQ(r[4].znacka, c.radek5);
        EXPECT_EQ(r[20].znacka, c.radek21);
    }
}

TEST_F(OPluginu, CopiedTextHasNoLeadingBreakAndEmptyRowsGiveATab) {
    // Each row is its name, a tab and its value. Rows are joined by CR LF with none before the
    // first or after the last, and an empty row still gives its tab.
    EXPECT_EQ(plg::TextRadku({{"PLUGIN", "", -1}, {"Název", "X", 0}, {}, {"A", "B", 0}}),
              "PLUGIN\t\r\nNázev\tX\r\n\t\r\nA\tB");
    EXPECT_EQ(plg::TextRadku({}), "");
}

TEST_F(OPluginu, FolderOfAFileLocation) {
    // The folder is everything before the last '/'. It is kept as "/" when that slash is the first
    // character, and is empty when there is no slash.
    EXPECT_EQ(plg::SlozkaSouboru("/opt/helios/liblessar.so"), "/opt/helios");
    EXPECT_EQ(plg::SlozkaSouboru("/liblessar.so"), "/");
    EXPECT_EQ(plg::SlozkaSouboru("liblessar.so"), "");
}

TEST_F(OPluginu, WindowShowsTheRowsMarksThemAndCopiesWithCtrlC) {
    plg::TfrmAbout okno;
    // An unfinished installation on a host below both Helios floors. Index 5 and index 20 are
    // marked -2, and the checks below find them red in the value column and the name column.
    okno.Napln(hostitel(Variant("0A0102603006"), Variant(0), 0x0000020020150200LL));
    EXPECT_EQ(okno.windowTitle().toStdString(), "O pluginu... [Zkušební plugin]");
    EXPECT_EQ(okno.LV_Info()->topLevelItemCount(), 22);
    // Row 0 is a heading (mark -1) and is shown bold.
    EXPECT_TRUE(okno.LV_Info()->topLevelItem(0)->font(0).bold());
    EXPECT_EQ(okno.LV_Info()->topLevelItem(5)->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(okno.LV_Info()->topLevelItem(20)->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(okno.LV_Info()->headerItem()->text(1).toStdString(), "Hodnota");
    EXPECT_EQ(okno.PageControlMain()->tabText(0).toStdString(), "1 - Základní informace");
    EXPECT_EQ(okno.MemoTechPopis()->toPlainText().toStdString(), "Popis");

    // The keys go to the list, which has the focus and a current row: the window takes them
    // first and copies all rows.
    plg::testqt::aktivuj(okno);
    plg::testqt::zaostri(okno.LV_Info());
    okno.LV_Info()->setCurrentItem(okno.LV_Info()->topLevelItem(2));
    const auto stiskni = [&](Qt::Key klavesa) {
        QApplication::clipboard()->clear();
        QKeyEvent stisk(QEvent::KeyPress, klavesa, Qt::ControlModifier);
        QApplication::sendEvent(okno.LV_Info(), &stisk);
        return QApplication::clipboard()->text().toStdString();
    };
    // Ctrl+C and Ctrl+Insert both give the text of every row, not just the current one. The
    // 7-character prefix shows the text starts at the first heading with no break before it.
    EXPECT_EQ(stiskni(Qt::Key_C), plg::TextRadku(okno.Radky()));
    EXPECT_EQ(stiskni(Qt::Key_C).substr(0, 7), "PLUGIN\t");
    EXPECT_EQ(stiskni(Qt::Key_Insert), plg::TextRadku(okno.Radky()));
    // On another tab the keys are the focused control's own.
    okno.VyberZalozku(3);
    plg::testqt::zaostri(okno.MemoTechPopis());
    okno.MemoTechPopis()->selectAll();
    QApplication::clipboard()->clear();
    QKeyEvent stisk(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(okno.MemoTechPopis(), &stisk);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Popis");
}

TEST_F(OPluginu, TheLogoTabShowsTheInstallersLogoCentred) {
    QPixmap vlastni(120, 60);
    vlastni.fill(Qt::darkCyan);
    // The first pass has no plug-in logo, and the tab shows the installer's picture.
    // ObrazekLogaInstalace is called after gLogo is set, so in both passes it must match what the
    // label shows.
    for (const QPixmap* logo : {static_cast<const QPixmap*>(nullptr), static_cast<const QPixmap*>(&vlastni)}) {
        SCOPED_TRACE(logo ? "the plug-in's logo" : "the installer's own picture");
        gLogo = logo;
        plg::TfrmAbout okno;
        okno.Napln(hostitel(Variant("100202603006"), Variant(1)));
        // The window is shown and events are processed so the tab has its final size before the
        // centring is measured.
        okno.resize(601, 421);
        okno.show();
        okno.VyberZalozku(2);
        QApplication::processEvents();
        const QLabel* obrazek = okno.ImageLogoAbout();
        ASSERT_FALSE(obrazek->pixmap().isNull());
        EXPECT_EQ(obrazek->pixmap().toImage(), plg::ObrazekLogaInstalace().toImage());
        if (logo) {
            EXPECT_EQ(obrazek->pixmap().toImage(), vlastni.toImage());
        }
        const QWidget* zalozka = obrazek->parentWidget();
        EXPECT_EQ(obrazek->size(), obrazek->pixmap().size());
        // Centring uses integer halving; for example, a 480 px wide tab and a 120 px label put x
        // at 180.
        EXPECT_EQ(obrazek->x(), (zalozka->width() - obrazek->width()) / 2);
        EXPECT_EQ(obrazek->y(), (zalozka->height() - obrazek->height()) / 2);
        if (logo) plg::testqt::snimek(okno, "o_pluginu_logo.png");
    }
}

TEST_F(OPluginu, EmptyDescriptionAndHistoryHideTheirTabs) {
    gPopis.clear();
    gHistorie.clear();
    plg::TfrmAbout okno;
    okno.Napln(hostitel(Variant("100202603006"), Variant(1)));
    // An empty description and history hide tab indexes 2 and 3.
    EXPECT_FALSE(okno.PageControlMain()->isTabVisible(2));
    EXPECT_FALSE(okno.PageControlMain()->isTabVisible(3));
    // VyberZalozku takes a 1-based number, so 2 selects index 1. Numbers 3 and 4 name hidden tabs
    // and leave the current tab as it was, and 1 selects index 0.
    okno.VyberZalozku(2);
    EXPECT_EQ(okno.PageControlMain()->currentIndex(), 1);
    okno.VyberZalozku(3);
    okno.VyberZalozku(4);
    EXPECT_EQ(okno.PageControlMain()->currentIndex(), 1);
    okno.VyberZalozku(1);
    EXPECT_EQ(okno.PageControlMain()->currentIndex(), 0);
}

TEST_F(OPluginu, DoubleClickOnTheLocationOpensItsFolderOnly) {
    platform::ScriptedDialogs dialogs;
    // While scoped is alive, dialogs go to the scripted object, which records each one it is asked
    // to show.
    platform::ScopedDialogs scoped(dialogs);
    plg::TfrmAbout okno;
    okno.Napln(hostitel(Variant("100202603006"), Variant(1)));
    okno.OtevriSlozkuRadku(1);   // the name: nothing
    // Row index 16 is the location. Only it opens a dialog, for the folder that SlozkaSouboru
    // takes from its value.
    okno.OtevriSlozkuRadku(16);  // the library's location
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, platform::ScriptedDialogs::Kind::OpenFolder);
    EXPECT_EQ(dialogs.shown()[0].folder, plg::SlozkaSouboru(okno.Radky()[16].hodnota));
}

TEST_F(OPluginu, CommandMinus2OpensTheWindowEvenWithAnOldSqlServer) {
    // Wires the window into the call steps that oProgramu runs.
    plg::ZapojOknoOPluginu();
    bool videno = false;
    // The zero timer fires once the modal loop processes events. It records whether the active
    // modal widget is a TfrmAbout and rejects it so oProgramu returns.
    QTimer::singleShot(0, [&] {
        auto* okno = dynamic_cast<plg::TfrmAbout*>(QApplication::activeModalWidget());
        videno = okno != nullptr;
        if (okno) okno->reject();
    });
    // The host SQL version 0x08000000 is below the plug-in's floor of 0x0A000000, yet the window
    // must still open.
    plg::KrokyVolani().oProgramu(hostitel(Variant("100202603006"), Variant(1), 0x0000030020200000LL, 0x08000000));
    EXPECT_TRUE(videno);
}

}  // namespace
