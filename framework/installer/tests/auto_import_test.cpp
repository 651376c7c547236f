/*
 * Tests the import offered after installation. They cover which file of a group counts as newer
 * than the day stored in TabPluginInfo, how the legislation picks a language file, when the dialog
 * opens, and which batches and host imports follow OK or Storno. The fixture installs a
 * KonfigAutoImport profile and configuration and points the environment at a temporary SYSTEM
 * folder. The database is scripted behind a host double, and its call log is the output the tests
 * check. File days are set with utimes, and the stored days are scripted per column. Dialog steps
 * run from a zero-delay timer once the modal dialog is active.
 */
#include "framework/installer/auto_import.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "db/scripted_connection.h"
#include "framework/core/plugin_konfig.h"
#include "framework/installer/tests/instalace_zkouska.h"
#include "framework/ui/ikony_helios.h"
#include "framework/ui/tests/ikony_data.h"
#include "framework/ui/tests/qt_app.h"
#include "host/host_double.h"
#include "platform/tests/temp_dir.h"
#include "platform/variant.h"

namespace plg {
namespace {

using platform::DateTime;
using platform::Variant;

// A plug-in that ships forms, filters and copies under the base name "Lessar"; the system name
// may be replaced after the validation (to feed the batches a hostile one).
class KonfigAutoImport : public zkouska::KonfigInstalace {
public:
    // With soubory false the three file names stay unset, so no group has a file to look for.
    explicit KonfigAutoImport(bool soubory = true) : soubory_(soubory) {}
    void NastavIdentituPluginu() override {
        KonfigInstalace::NastavIdentituPluginu();
        if (soubory_) {
            FPluginAutoImp_FileName_Formulare = "Lessar";
            FPluginAutoImp_FileName_Filtry = "Lessar";
            FPluginAutoImp_FileName_Opisy = "Lessar";
        }
    }
    void systemoveJmeno(std::string jmeno) { FPluginSystemoveJmeno = std::move(jmeno); }

private:
    bool soubory_;
};

// Three consecutive days; the tests set the file time within a day to show that only whole days
// are compared.
const DateTime den10 = DateTime::fromDate(2026, 3, 10);
const DateTime den11 = DateTime::fromDate(2026, 3, 11);
const DateTime den12 = DateTime::fromDate(2026, 3, 12);

class AutoImportTest : public testing::Test {
protected:
    void SetUp() override {
        testqt::aplikace();
        konfiguruj(true);
        // The folder ends with a slash because the tests append file names to it directly.
        std::filesystem::create_directory(tmp.path() + "/SYSTEM");
        prostredi.slozka = tmp.path() + "/SYSTEM/";
        // Legislation 0 selects the files without a language suffix, as the legislation test
        // shows.
        prostredi.legislativa = 0;
    }

    // Both the profile's factory and the current configuration are replaced, so any configuration
    // created later matches. The returned reference points into the object now held by
    // NahradPluginKonfig.
    KonfigAutoImport& konfiguruj(bool soubory) {
        PluginProfil p;
        p.vytvorKonfiguraci = [soubory] { return std::make_unique<KonfigAutoImport>(soubory); };
        NastavProfil(p);
        auto k = std::make_unique<KonfigAutoImport>(soubory);
        k->Create();
        KonfigAutoImport& ref = *k;
        NahradPluginKonfig(std::move(k));
        return ref;
    }

    // A file of the folder SYSTEM last modified on the day at the local time given.
    std::string soubor(const std::string& nazev, DateTime den, int hodina = 12, int minuta = 0) {
        // The content is irrelevant; only the modification time set below is compared.
        const std::string cesta = tmp.write("SYSTEM/" + nazev, "definice");
        const platform::CivilDateTime c = den.civil();
        std::tm t{};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = hodina;
        t.tm_min = minuta;
        // A value of -1 lets mktime decide on daylight saving, so the local hour stays the one
        // given.
        t.tm_isdst = -1;
        // Both the access and the modification time are set to the same moment.
        const timeval tv[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
        if (::utimes(cesta.c_str(), tv) != 0) ADD_FAILURE() << "utimes " << cesta;
        return cesta;
    }

    // The stored day of a date column (Null: never imported); once: for the next read only.
    void ulozeno(const char* sloupec, Variant den, bool jednou = false) {
        // With jednou the answer is given once, so a loop can script the same column with a
        // different day for each case.
        auto& r = db.on(std::string("SELECT ") + sloupec + " FROM TabPluginInfo").returns({sloupec}, {{den}});
        if (jednou) r.thenNoMore();
    }

    // The host calls that reach the database or import, in order.
    std::vector<std::string> davky() const {
        std::vector<std::string> r;
        // Only calls that read, write or import are kept; other host calls are ignored.
        for (const host::HostCall& c : hd->calls())
            if (c.operation == "ProvedSQL" || c.operation == "OtevriSQL" || c.operation == "ImportujDefinici")
                r.push_back(c.toString());
        return r;
    }

    // Runs the steps in the modal dialog once it is open; records whether it opened.
    void vDialogu(std::function<void(TfrmPlgAutoImport&)> kroky) {
        // A zero-delay timer runs once the modal dialog's event loop is going, because the call
        // under test blocks while the dialog is shown.
        QTimer::singleShot(0, [this, kroky] {
            auto* d = dynamic_cast<TfrmPlgAutoImport*>(QApplication::activeModalWidget());
            // Another modal widget is closed so the test cannot hang, and otevreno stays
            // unchanged.
            if (!d) {
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
                return;
            }
            ++otevreno;
            kroky(*d);
            if (d->isVisible()) d->reject();  // a step that failed must not leave it open
        });
    }

    platform::testing::TempDir tmp;
    TAutoImportProstredi prostredi;
    db::ScriptedConnection db;
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
    host::Helios helios{hd.get()};
    int otevreno = 0;
};

TEST_F(AutoImportTest, NewerFileOfTheFormsGroupComparesWholeDays)
{
    const struct {
        const char* popis;
        Variant ulozeny;
        DateTime souborDen;
        int hodina;
        bool nabidnut;
    } cases[] = {
        {"same day, file later in the day", Variant(den11), den11, 23, false},
        {"same day, stored with a later time", Variant(DateTime{den11.days + 0.9}), den11, 1, false},
        {"one day later", Variant(den10), den11, 0, true},
        {"older file", Variant(den12), den11, 12, false},
        {"never imported (NULL)", Variant::null(), den10, 12, true},
    };
    for (const auto& c : cases) {
        ulozeno("DatumDistribTiskForm", c.ulozeny, true);
        const std::string cesta = soubor("Lessar.HFMX", c.souborDen, c.hodina, 30);
        EXPECT_EQ(NovejsiSouborSkupiny(helios, 0, prostredi), c.nabidnut ? cesta : "") << c.popis;
    }
    // With no file the answer is empty, even when the group was never imported.
    std::filesystem::remove(prostredi.slozka + "Lessar.HFMX");
    ulozeno("DatumDistribTiskForm", Variant::null(), true);
    EXPECT_EQ(NovejsiSouborSkupiny(helios, 0, prostredi), "") << "no file";

    // No row of the plug-in counts as never imported.
    db.on("SELECT DatumDistribTiskForm FROM TabPluginInfo").returns({"DatumDistribTiskForm"}, {});
    const std::string cesta = soubor("Lessar.HFMX", den10);
    EXPECT_EQ(NovejsiSouborSkupiny(helios, 0, prostredi), cesta);
}

TEST_F(AutoImportTest, TheSecondKindOfAGroupCountsWhenTheFirstIsNotNewer)
{
    ulozeno("DatumDistribFiltru", Variant(den11));
    ulozeno("DatumDistribOpisu", Variant(den11));
    // The filters group falls back to its N file when the first kind is missing.
    const std::string filtryN = soubor("LessarN.HFLX", den12);   // no Lessar.HFLX at all
    soubor("Lessar.HDOX", den11);                                 // same day: not newer
    const std::string opisyN = soubor("LessarN.HDOX", den12);
    EXPECT_EQ(NovejsiSouborSkupiny(helios, 1, prostredi), filtryN);
    EXPECT_EQ(NovejsiSouborSkupiny(helios, 2, prostredi), opisyN);
    // Once both kinds are newer, the first kind is returned.
    const std::string opisy = soubor("Lessar.HDOX", den12);       // both newer: the first kind
    EXPECT_EQ(NovejsiSouborSkupiny(helios, 2, prostredi), opisy);
}

TEST_F(AutoImportTest, LegislationChoosesTheLanguageFile)
{
    const std::string cesky = prostredi.slozka + "Lessar.HFMX";
    const std::string s04 = prostredi.slozka + "Lessar04.HFMX";
    const std::string s07 = prostredi.slozka + "Lessar07.HFMX";
    const std::string n04 = prostredi.slozka + "LessarN04.HFLX";
    const struct {
        int legislativa;
        std::vector<std::string> soubory;  // the files that exist
        std::string formulare;             // kind 0
        std::string filtryN;               // kind 2
    } cases[] = {
        {0, {"Lessar04.HFMX", "LessarN04.HFLX"}, cesky, prostredi.slozka + "LessarN.HFLX"},
        {1, {"Lessar04.HFMX", "LessarN04.HFLX"}, s04, n04},
        {1, {"Lessar07.HFMX"}, cesky, prostredi.slozka + "LessarN.HFLX"},
        {2, {"Lessar04.HFMX", "Lessar07.HFMX"}, s07, prostredi.slozka + "LessarN.HFLX"},
        {3, {"Lessar04.HFMX", "Lessar07.HFMX"}, cesky, prostredi.slozka + "LessarN.HFLX"},
    };
    for (const auto& c : cases) {
        // The folder is emptied for each case, so files from the previous case do not count.
        for (const auto& e : std::filesystem::directory_iterator(prostredi.slozka)) std::filesystem::remove(e.path());
        for (const std::string& nazev : c.soubory) soubor(nazev, den12);
        prostredi.legislativa = c.legislativa;
        EXPECT_EQ(SouborDruhu(0, prostredi), c.formulare) << c.legislativa;
        EXPECT_EQ(SouborDruhu(2, prostredi), c.filtryN) << c.legislativa;
    }

    // With legislation 1 the language file is the candidate even when only it exists, and the
    // Czech file is not looked at when the language file is older.
    for (const auto& e : std::filesystem::directory_iterator(prostredi.slozka)) std::filesystem::remove(e.path());
    ulozeno("DatumDistribTiskForm", Variant(den11));
    prostredi.legislativa = 1;
    const std::string jen04 = soubor("Lessar04.HFMX", den12);
    EXPECT_EQ(NovejsiSouborSkupiny(helios, 0, prostredi), jen04);
    // The language file is now older than the stored day, and the newer Czech file is ignored, so
    // nothing is offered.
    soubor("Lessar04.HFMX", den10);
    soubor("Lessar.HFMX", den12);
    EXPECT_EQ(NovejsiSouborSkupiny(helios, 0, prostredi), "");
}

TEST_F(AutoImportTest, WithoutConfiguredFilesNothingIsReadOrShown)
{
    konfiguruj(false);
    soubor("Lessar.HFMX", den12);
    for (int i = 0; i < PocetSkupinAutoImportu; ++i) EXPECT_EQ(NovejsiSouborSkupiny(helios, i, prostredi), "");
    vDialogu([](TfrmPlgAutoImport&) {});
    AutoImportPoInstalaci(nullptr, helios, prostredi);
    // The overload without an environment uses the process's own folder and legislation.
    AutoImportPoInstalaci(nullptr, helios);  // the process's own folder and legislation
    QApplication::processEvents();
    EXPECT_EQ(otevreno, 0);
    EXPECT_TRUE(hd->calls().empty()) << hd->calls().front().toString();
    EXPECT_TRUE(AutoImportProstrediProcesu().slozka.ends_with("/SYSTEM/"));
}

TEST_F(AutoImportTest, NothingNewerShowsNoDialog)
{
    ulozeno("DatumDistribTiskForm", Variant(den12));
    // A never-imported filters group with no filter file is not offered either.
    ulozeno("DatumDistribFiltru", Variant::null());
    ulozeno("DatumDistribOpisu", Variant(den12));
    soubor("Lessar.HFMX", den12);
    vDialogu([](TfrmPlgAutoImport&) {});
    AutoImportPoInstalaci(nullptr, helios, prostredi);
    QApplication::processEvents();
    EXPECT_EQ(otevreno, 0);
    // Only the three stored days are read, and nothing is written.
    EXPECT_EQ(davky().size(), 3u);  // the three stored days, nothing written
    EXPECT_EQ(hd->count("ProvedSQL"), 0u);
}

// Forms imported, filters declined, copies failing in the host; a system name with apostrophes
// long enough for the journal text to be cut.
TEST_F(AutoImportTest, DialogImportsTheTickedDeclinesTheUntickedAndRecordsTheDays)
{
    // The name has 263 characters, including two apostrophes; in the literal each apostrophe is
    // doubled.
    const std::string jmeno = "L'" + std::string(260, 'x') + "'";
    konfiguruj(true).systemoveJmeno(jmeno);
    const std::string jmenoSql = "N'L''" + std::string(260, 'x') + "'''";
    ulozeno("DatumDistribTiskForm", Variant(den10));
    ulozeno("DatumDistribFiltru", Variant(den10));
    ulozeno("DatumDistribOpisu", Variant::null());
    const std::string formulare = soubor("Lessar.HFMX", den11);
    const std::string filtry = soubor("LessarN.HFLX", den12);
    const std::string opisy = soubor("Lessar.HDOX", den12);
    // The host answers the first import with success and the second with failure.
    hd->answerImportujDefinici(true).answerImportujDefinici(false);

    vDialogu([&](TfrmPlgAutoImport& d) {
        EXPECT_EQ(d.windowTitle(), "Import - plugin Lessar EDI");
        EXPECT_EQ(d.size(), QSize(410, 295));
        EXPECT_TRUE(d.lbInfo()->text().startsWith("Byly nalezeny nové soubory pro import.\n\nPokud"));
        EXPECT_TRUE(d.lbInfo()->text().endsWith("kde se nachází plugin Lessar EDI."));
        EXPECT_EQ(d.bOK()->text(), "OK");
        EXPECT_EQ(d.bStorno()->text(), "Storno");
        EXPECT_TRUE(d.bOK()->isDefault());
        const char* popisky[] = {"Definované formuláře", "Definované filtry", "Definované opisy"};
        const std::string soubory[] = {formulare, filtry, opisy};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(d.chb(i)->text(), QString::fromUtf8(popisky[i]));
            EXPECT_TRUE(d.chb(i)->isEnabled()) << i;
            EXPECT_TRUE(d.chb(i)->isChecked()) << i;
            EXPECT_EQ(d.chb(i)->toolTip().toStdString(), soubory[i]);
        }
        EXPECT_EQ(d.findChild<QCheckBox*>("chbFiltry"), d.chb(1));
        // Unticking filters makes them declined instead of imported.
        d.chb(1)->setChecked(false);
        d.bOK()->click();
    });
    AutoImportPoInstalaci(nullptr, helios, prostredi);
    EXPECT_EQ(otevreno, 1);

    // The journal text "<system name> - Definované filtry" cut to its first 255 characters.
    const std::string orezSql = "N'L''" + std::string(253, 'x') + "'";
    // After OK each group is read again. Forms are imported and their file's day is stored. The
    // declined filters get a journal entry, and the filters file's day is still stored. The failed
    // copies import stores nothing.
    const std::vector<std::string> ocekavane = {
        "OtevriSQL(SELECT DatumDistribTiskForm FROM TabPluginInfo WHERE NazevSys=" + jmenoSql + ")",
        "OtevriSQL(SELECT DatumDistribFiltru FROM TabPluginInfo WHERE NazevSys=" + jmenoSql + ")",
        "OtevriSQL(SELECT DatumDistribOpisu FROM TabPluginInfo WHERE NazevSys=" + jmenoSql + ")",
        // after "OK": each offered group sought again
        "OtevriSQL(SELECT DatumDistribTiskForm FROM TabPluginInfo WHERE NazevSys=" + jmenoSql + ")",
        "ImportujDefinici(1, " + formulare + ")",
        "ProvedSQL(UPDATE TabPluginInfo SET DatumDistribTiskForm='20260311' WHERE NazevSys=" + jmenoSql + ")",
        "OtevriSQL(SELECT DatumDistribFiltru FROM TabPluginInfo WHERE NazevSys=" + jmenoSql + ")",
        "ProvedSQL(EXEC dbo.hp_ZapisDoZurnalu 1,55," + orezSql + ")",
        "ProvedSQL(UPDATE TabPluginInfo SET DatumDistribFiltru='20260312' WHERE NazevSys=" + jmenoSql + ")",
        "OtevriSQL(SELECT DatumDistribOpisu FROM TabPluginInfo WHERE NazevSys=" + jmenoSql + ")",
        "ImportujDefinici(2, " + opisy + ")",  // failed: the day stays
    };
    EXPECT_EQ(davky(), ocekavane);
    // Every scripted host answer was used.
    EXPECT_EQ(hd->pendingAnswers(), 0u);
}

TEST_F(AutoImportTest, StornoImportsAndStoresNothing)
{
    ulozeno("DatumDistribTiskForm", Variant(den10));
    ulozeno("DatumDistribFiltru", Variant(den12));
    ulozeno("DatumDistribOpisu", Variant(den12));
    soubor("Lessar.HFMX", den11);
    soubor("Lessar.HFLX", den11);
    vDialogu([](TfrmPlgAutoImport& d) {
        EXPECT_TRUE(d.chb(0)->isChecked());
        // Filters are stored on a later day than the file, and there is no copies file, so both of
        // those boxes are disabled.
        EXPECT_FALSE(d.chb(1)->isEnabled());  // not newer: off and unticked
        EXPECT_FALSE(d.chb(1)->isChecked());
        EXPECT_FALSE(d.chb(2)->isEnabled());
        d.bStorno()->click();
    });
    AutoImportPoInstalaci(nullptr, helios, prostredi);
    EXPECT_EQ(otevreno, 1);
    EXPECT_EQ(davky().size(), 3u);
    EXPECT_EQ(hd->count("ImportujDefinici"), 0u);
    EXPECT_EQ(hd->count("ProvedSQL"), 0u);
}

TEST_F(AutoImportTest, OnlyOfferedGroupsAreHandledAndHostFailuresEndTheRun)
{
    ulozeno("DatumDistribTiskForm", Variant(den10));
    ulozeno("DatumDistribFiltru", Variant(den10));
    ulozeno("DatumDistribOpisu", Variant(den10));
    soubor("Lessar.HFMX", den11);
    soubor("Lessar.HDOX", den11);

    // Not offered (disabled) groups are passed over even when a newer file appeared since.
    hd->answerImportujDefinici(true);
    // Only the forms group's pair is all true, so only forms are imported, even though a newer
    // copies file exists.
    ProvedAutoImport(helios, prostredi, {{{true, true}, {false, false}, {false, true}}});
    EXPECT_EQ(hd->count("ImportujDefinici"), 1u);
    EXPECT_EQ(hd->firstArguments("ImportujDefinici"), std::vector<std::string>{"1"});

    // A failing host operation ends the procedure with the host's error.
    hd->clearLog();
    // The first import now throws. The run stops there with one read and no write.
    hd->failOn("ImportujDefinici", "Import selhal");
    EXPECT_THROW(ProvedAutoImport(helios, prostredi, {{{true, true}, {true, true}, {true, true}}}),
                 host::HostError);
    EXPECT_EQ(hd->count("ProvedSQL"), 0u);
    EXPECT_EQ(hd->count("OtevriSQL"), 1u);
}

// The dialog as it is shown, with the host's database-change picture; saved as a picture when
// HELIOS_SNIMKY names a folder.
TEST_F(AutoImportTest, DialogRendersOffscreen)
{
    platform::testing::TempDir ikony;
    const std::vector<std::uint8_t> ico = testikony::ikona4Bity();
    ikony.write("X_DBCHANGE.ico", std::string(ico.begin(), ico.end()));
    ::setenv("HELIOS_ICON_RESOURCES", ikony.path().c_str(), 0);  // read once per process
    // The data module exists only while the dialog is constructed, where the picture is loaded. It
    // is destroyed afterwards so later tests start without it.
    ZrusDmGlobPLG();
    VytvorDmGlobPLG();
    TfrmPlgAutoImport d(nullptr, helios);
    ZrusDmGlobPLG();
    EXPECT_FALSE(d.ikona()->pixmap().isNull());
    EXPECT_EQ(d.ikona()->geometry(), QRect(16, 1, 32, 32));
    d.NastavSkupinu(0, prostredi.slozka + "Lessar.HFMX");
    // An empty file name leaves that group's box disabled.
    d.NastavSkupinu(1, "");
    d.NastavSkupinu(2, prostredi.slozka + "LessarN.HDOX");
    d.show();
    QApplication::processEvents();
    const QPixmap obraz = d.grab();
    // The grabbed picture's size is in device pixels, so the expected size is scaled by the pixel
    // ratio.
    EXPECT_EQ(obraz.size(), QSize(410, 295) * obraz.devicePixelRatio());
    EXPECT_FALSE(d.chb(1)->isEnabled());
    if (testqt::snimkyZapnuty()) {
        EXPECT_TRUE(testqt::snimek(obraz, "auto_import.png"));
    }
}

}  // namespace
}  // namespace plg
