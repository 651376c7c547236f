// The message-writer base: INI settings, folder order, numbering, file names, saving the
// message, recording the export, computed attributes and the export log into the document.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db/tests/support/sql_variables.h"
#include "dispatch/export/edi_export.h"
#include "export_test_support.h"
#include "platform/files.h"

namespace lessar {
namespace {

using platform::Variant;
namespace fs = std::filesystem;

// Concrete writer whose ExportEDI does nothing. This lets the tests run the base class on its own:
// its constructor, which sends the settings query and reads the INI, and the helpers UlozSoubor,
// LogujExport, HodnotaDefSloupce and the folder setters.
class Zapisovac : public TEdiExport {
public:
    using TEdiExport::TEdiExport;
    // Left empty because every test calls UlozSoubor and LogujExport directly, in the order it
    // needs.
    void ExportEDI() override {}
};

// One row of the note's contract settings.
struct Nastaveni {
    // Organisation id 7, which LogujExport writes into the store batch as @IDOrg, as in
    // SqlLogujExport(7, 42, 31).
    Variant IDOrg = std::int32_t(7);
    Variant DirectoryMsg = "";
    // Last stored message number. The writer takes the next one, so by default every message gets
    // number 42.
    Variant NumMsg = std::int32_t(41);
    Variant Prefix = "";
    Variant Pripona = "";
    Variant PrefixKontrakt = "";
    // Zero keeps the final line break at the end of the saved file; one drops it (see the
    // UlozSoubor goldens).
    Variant Nedavat = std::int32_t(0);
    // CisloOrg 123 and ParovaciZnak "DL2024-5" form the default file name "123_00042_DL2024-5.",
    // which has an empty suffix after the dot.
    Variant CisloOrg = std::int32_t(123);
    Variant ParovaciZnak = "DL2024-5";
    // Empty, so the command's folder is not used; FolderOrder sets it to test the folder priority.
    Variant AdresarAkce = "";
};

// The writer's settings query answers with the note's and organisation's values.
void skriptujNastaveni(db::ScriptedConnection& db, const Nastaveni& n) {
    // The fragment keeps its trailing space because the settings query has "dz " before its \r.
    // The document-log batch has "dz" followed directly by \r, so it does not match. The column
    // names and the row follow the query's select list in the same order.
    db.on("FROM TabDokladyZbozi dz ").returns(
        {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
         "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak",
         "AdresarAkce"},
        {{n.IDOrg, n.DirectoryMsg, n.NumMsg, n.Prefix, n.Pripona, n.PrefixKontrakt, n.Nedavat,
          n.CisloOrg, n.ParovaciZnak, n.AdresarAkce}});
}

// Each test gets its own emptied folder holding Lessar.ini and an "out" subfolder, plus a host
// double over the scripted connection db_.
class ExportZapisovacTest : public ::testing::Test {
protected:
    // The host program folder must be set before any Zapisovac is built, because the constructor
    // reads Lessar.ini from beside it.
    void SetUp() override {
        dir_ = test::testFolder("export");
        out_ = dir_ / "out";
        fs::create_directories(out_);
        // Batches sent by writers built on helios_ are logged in db_, so tests can inspect them in
        // order.
        host_ = host::HostDouble::create(db_);
        // 55 is the command id: it shows up in the AdresarAkce subquery ("WHERE ID=55") and as the
        // first argument of SqlNastaveniDokladu.
        host_->setIDExterniAkce(55);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        test::setHostProgramFolder(dir_.string());
        // A wrong INI path would make every later ini() call write somewhere the writer never
        // reads; the ASSERT stops the test there.
        ASSERT_EQ(TEdiExport::CestaIni(), (dir_ / "Lessar.ini").string());
    }
    // Truncates the file, so each call replaces the whole INI. It must come before the writer it
    // should affect is constructed.
    void ini(const std::string& text) { test::writeBytes(TEdiExport::CestaIni(), text); }
    // Scripts only db_. Tests that make their own connection per case call skriptujNastaveni
    // directly.
    void nastaveni(const Nastaveni& n) { skriptujNastaveni(db_, n); }

    fs::path dir_, out_;
    // Records every batch in order; index 0 is always the constructor's settings query.
    db::ScriptedConnection db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
};

// The first writer runs with no INI file, because the folder was emptied, and shows the defaults.
// The second shows the parsing: values are trimmed, any non-zero number counts as true, and text
// that is not a number keeps the default. The section is written "[lessar]" here and "[Lessar]"
// elsewhere; both are read.
TEST_F(ExportZapisovacTest, IniSettingsAndDefaults) {
    nastaveni({});
    {
        // The note id 9 and export type 2 come back unchanged as IDDoklad and TypExport.
        Zapisovac z(helios_, 9, 2);
        EXPECT_FALSE(z.INI_OdradkovatVety);
        EXPECT_EQ(z.INI_AdresarOUT, "");
        EXPECT_FALSE(z.INI_Par_VynechatSarzi);
        EXPECT_FALSE(z.INI_Par_VynechatObal);
        EXPECT_FALSE(z.INI_JmenoSouboruDleMU);
        EXPECT_FALSE(z.INI_Par_VynechatMezeru714_03);
        EXPECT_EQ(z.INI_DatumProEDI, 0);
        EXPECT_EQ(z.INI_PrefixSouboru, "");
        EXPECT_EQ(z.INI_PriponaSouboru, "");
        // With no setting the origin country is "999", not empty.
        EXPECT_EQ(z.INI_ZemePuvodu, "999");
        EXPECT_EQ(z.INI_VDA4987_Nahradit0HmotnostTextem, "");
        EXPECT_TRUE(z.INI_VDA4987_PridatHmotnostiBaleni);
        EXPECT_FALSE(z.INI_DESADV_NahraditDatRealDatPor);
        EXPECT_FALSE(z.INI_PovolitNerealizovanyVydej);
        EXPECT_EQ(z.TypExport, 2);
        EXPECT_EQ(z.IDDoklad, 9);
    }
    // Values are padded with spaces and the lines end in \r\n, to show that both are removed.
    ini("[lessar]\r\n"
        "OdradkovatVety=1\r\n"
        "AdresarOUT=  /data/edi  \r\n"
        "VynechatSarzi=2\r\n"
        "VynechatObal=-1\r\n"
        "JmenoSouboruDleMU=0\r\n"
        "VynechatMezeru714_03=1\r\n"
        "DatumProEDI=3\r\n"
        "PrefixSouboru= VDA_ \r\n"
        "PriponaSouboru= .dat\r\n"
        "ZemePuvodu= CZ \r\n"
        "INI_VDA4987_Nahradit0HmotnostTextem= 0,001 \r\n"
        "VDA4987_PridatHmotnostiBaleni=ano\r\n"
        "DESADV_NahraditDatRealDatPor=1\r\n"
        "PovolitNerealizovanyVydej=1\r\n");
    Zapisovac z(helios_, 9, 2);
    EXPECT_TRUE(z.INI_OdradkovatVety);
    // "  /data/edi  " is trimmed and gets exactly one trailing slash.
    EXPECT_EQ(z.INI_AdresarOUT, "/data/edi/");
    EXPECT_TRUE(z.INI_Par_VynechatSarzi);
    // A negative number counts as true as well, just like 2 above.
    EXPECT_TRUE(z.INI_Par_VynechatObal);
    EXPECT_FALSE(z.INI_JmenoSouboruDleMU);
    EXPECT_TRUE(z.INI_Par_VynechatMezeru714_03);
    EXPECT_EQ(z.INI_DatumProEDI, 3);
    EXPECT_EQ(z.INI_PrefixSouboru, "VDA_");
    // The leading dot of " .dat" is dropped, so the file name is joined with a single dot.
    EXPECT_EQ(z.INI_PriponaSouboru, "dat");
    EXPECT_EQ(z.INI_ZemePuvodu, "CZ");
    // This key is spelled with the INI_ prefix in the file, unlike the other keys.
    EXPECT_EQ(z.INI_VDA4987_Nahradit0HmotnostTextem, "0,001");
    EXPECT_TRUE(z.INI_VDA4987_PridatHmotnostiBaleni);  // not a number: the default
    EXPECT_TRUE(z.INI_DESADV_NahraditDatRealDatPor);
    EXPECT_TRUE(z.INI_PovolitNerealizovanyVydej);
}

TEST_F(ExportZapisovacTest, SettingsQueryTextNamesTheCommandAndTheNote) {
    nastaveni({});
    Zapisovac z(helios_, 9, 0);
    // Constructing the writer sends exactly one batch.
    ASSERT_EQ(db_.batches().size(), 1u);
    EXPECT_EQ(db_.batches()[0], TEdiExport::SqlNastaveniDokladu(55, 9, false));
    // Each column is aggregated with MAX, so the note's many lines give a single row. The LEFT
    // JOINs keep that row even when no line has TypVyrobnihoDokladu 7; the ISNULL defaults then
    // give IDOrg 0 and NumMsg 0, the "note without contract lines" case below. Lines are separated
    // by a bare \r.
    const std::string expected =
        "SELECT IDOrg=MAX(ISNULL( HK_CO.ID, 0 )), _Lessar_DirectoryMsg= MAX(ISNULL(HK_CO_Ext._Lessar_DirectoryMsg,''))  , _Lessar_NumMsg= MAX(ISNULL(HK_CO_Ext._Lessar_NumMsg,0))     \r"
        ",PrefixSouboru=MAX(ISNULL(HK_CO_Ext._LessarExp_PrefixSouboru,'')), PriponaSouboru=MAX(ISNULL(HK_CO_Ext._LessarExp_PriponaSouboru,'')) \r"
        ",PrefixSouboruKontrakt=MAX(ISNULL(HK_E._LessarExp_PrefixSouboru,'')) \r"
        ",_EdiNedavatEnterNaKonecSouboru=MAX(CASE WHEN ISNULL(HK_CO_Ext._EdiNedavatEnterNaKonecSouboru,0)= 1 THEN 1 ELSE 0 END) \r"
        ",CisloOrg=MAX(ISNULL(dz.CisloOrg,-1)),ParovaciZnak=MAX(ISNULL(dz.ParovaciZnak,''))  \r"
        ",AdresarAkce=ISNULL((SELECT MAX(Parametry) FROM TabExtKom WHERE ID=55),'')  \r"
        "FROM TabDokladyZbozi dz \r"
        "LEFT OUTER JOIN TabPohybyZbozi PZ ON (PZ.IDDoklad=DZ.ID AND PZ.JeObal=0 AND PZ.TypVyrobnihoDokladu=7)\r"
        "LEFT OUTER JOIN TabPohybyZbozi PK ON (PZ.TypVyrobnihoDokladu=7 AND PK.ID=PZ.IDPrikaz )\r"
        "LEFT OUTER JOIN TabParPolKontr ParPK ON (ParPK.IDPolozka=PK.ID)\r"
        "LEFT OUTER JOIN TabDokladyZbozi HK ON (HK.ID=PK.IDDoklad)\r"
        "LEFT OUTER JOIN TabDokladyZbozi_Ext HK_E ON (HK_E.ID=HK.ID)\r"
        "LEFT OUTER JOIN TabCisOrg HK_CO ON (HK_CO.CisloOrg=HK.CisloOrg) \r"
        "LEFT OUTER JOIN TabCisOrg_Ext HK_CO_Ext ON (HK_CO_Ext.ID=HK_CO.ID) \r"
        "LEFT OUTER JOIN TabCisOrg HK_MU ON (HK_MU.CisloOrg=HK.MistoUrceni) \r"
        "LEFT OUTER JOIN TabCisOrg_Ext HK_MU_Ext ON (HK_MU_Ext.ID=HK_MU.ID) \r"
        "WHERE dz.ID=9";
    EXPECT_EQ(db_.batches()[0], expected);

    // With JmenoSouboruDleMU the prefix and suffix come from the destination.
    db_.clearLog();
    // Only the source table of the prefix and suffix changes, from HK_CO_Ext to HK_MU_Ext.
    ini("[Lessar]\nJmenoSouboruDleMU=1\n");
    Zapisovac mu(helios_, 9, 0);
    EXPECT_NE(db_.batches()[0].find(",PrefixSouboru=MAX(ISNULL(HK_MU_Ext._LessarExp_PrefixSouboru,'')), "
                                    "PriponaSouboru=MAX(ISNULL(HK_MU_Ext._LessarExp_PriponaSouboru,'')) \r"),
              std::string::npos);
}

// Folder priority, first to last: the command's folder (trimmed, used only if it exists), the
// organisation's DirectoryMsg (trimmed, not checked), the INI's AdresarOUT, and finally empty.
// Every non-empty result ends in one slash.
TEST_F(ExportZapisovacTest, FolderOrder) {
    const std::string existing = (dir_ / "akce").string();
    fs::create_directories(existing);
    struct Case {
        const char* name;
        std::string adresarAkce, directoryMsg, iniFolder, expected;
    };
    const Case cases[] = {
        {"the command's existing folder wins", " " + existing + " ", "/org/dir", "/ini/dir",
         existing + "/"},
        {"a missing command folder is skipped", existing + "/chybi", "/org/dir", "/ini/dir", "/org/dir/"},
        {"the organisation's folder is taken unchecked", "", " /org/nonexistent/ ", "/ini/dir",
         "/org/nonexistent/"},
        {"the INI folder last", "", "", "/ini/dir", "/ini/dir/"},
        {"nothing anywhere", "", "", "", ""},
    };
    // Each case gets a fresh connection and host, so the scripts and batches of different cases
    // never mix. The INI is rewritten every round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::ScriptedConnection db;
        auto h = host::HostDouble::create(db);
        Nastaveni n;
        n.AdresarAkce = c.adresarAkce;
        n.DirectoryMsg = c.directoryMsg;
        skriptujNastaveni(db, n);
        ini("[Lessar]\nAdresarOUT=" + c.iniFolder + "\n");
        Zapisovac z(host::Helios(platform::ComPtr<host::IHelios>(h)), 1, 0);
        EXPECT_EQ(z.AdresarOut(), c.expected);
    }
}

// The name is prefix + CisloOrg + "_" + five-digit number + "_" + ParovaciZnak + "." + suffix. For
// example, " ORG_ " and " txt " trimmed, with 123 and 41+1, give "ORG_123_00042_DL2024-5.txt". The
// number after 99999, or after NULL, is 1. An empty suffix still leaves the dot.
TEST_F(ExportZapisovacTest, MessageNumberAndFileName) {
    struct Case {
        const char* name;
        Nastaveni n;
        std::string ini;
        int cislo;
        std::string soubor;
    };
    // Starts from the default Nastaveni and changes only the fields a case needs.
    auto with = [](auto f) {
        Nastaveni n;
        f(n);
        return n;
    };
    const Case cases[] = {
        {"next number; organisation prefix and suffix", with([](Nastaveni& n) {
             n.Prefix = " ORG_ ";
             n.Pripona = " txt ";
         }),
         "", 42, "ORG_123_00042_DL2024-5.txt"},
        {"99999 gives 1", with([](Nastaveni& n) { n.NumMsg = std::int32_t(99999); }), "", 1,
         "123_00001_DL2024-5."},
        {"NULL gives 1", with([](Nastaveni& n) { n.NumMsg = Variant::null(); }), "", 1,
         "123_00001_DL2024-5."},
        {"99998 gives 99999", with([](Nastaveni& n) { n.NumMsg = std::int32_t(99998); }), "", 99999,
         "123_99999_DL2024-5."},
        {"contract prefix wins", with([](Nastaveni& n) {
             // Prefix priority is contract first, then organisation, then INI; here KON_ beats
             // both ORG_ and the INI's INI_.
             n.Prefix = "ORG_";
             n.PrefixKontrakt = "KON_";
         }),
         "PrefixSouboru=INI_\n", 42, "KON_123_00042_DL2024-5."},
        {"INI prefix and suffix when the organisation has none", Nastaveni{},
         "PrefixSouboru=INI_\nPriponaSouboru=.vda\n", 42, "INI_123_00042_DL2024-5.vda"},
        {"organisation suffix with a dot", with([](Nastaveni& n) { n.Pripona = ".txt"; }),
         "PriponaSouboru=dat\n", 42, "123_00042_DL2024-5.txt"},
        {"suffix of only a dot falls back to the INI's", with([](Nastaveni& n) { n.Pripona = "."; }),
         "PriponaSouboru=dat\n", 42, "123_00042_DL2024-5.dat"},
        {"note without contract lines", with([](Nastaveni& n) {
             // With no contract lines, IDOrg and NumMsg fall to 0 and numbering starts at 0+1. The
             // INI's prefix and suffix apply because the organisation has none.
             n.IDOrg = std::int32_t(0);
             n.NumMsg = std::int32_t(0);
             n.CisloOrg = std::int32_t(77);
             n.ParovaciZnak = "P1";
         }),
         "PrefixSouboru=X\nPriponaSouboru=edi\n", 1, "X77_00001_P1.edi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::ScriptedConnection db;
        auto h = host::HostDouble::create(db);
        const Nastaveni& n = c.n;
        skriptujNastaveni(db, n);
        ini("[Lessar]\n" + c.ini);
        Zapisovac z(host::Helios(platform::ComPtr<host::IHelios>(h)), 1, 0);
        EXPECT_EQ(z.CisloZpravy, c.cislo);
        EXPECT_EQ(z.FFileOut, c.soubor);
        // IDOrg is copied from the settings row as it is, 0 included.
        EXPECT_EQ(z.IDOrg, n.IDOrg.toInt());
    }
}

// Any part of the name taken from data must not contain "/", "\" or "..". Otherwise the
// constructor itself throws runtime_error with "Název souboru exportu", before anything is
// written.
TEST_F(ExportZapisovacTest, FileNameFromDataMustStayAPlainName) {
    struct Case { const char* name; Variant parovaci, prefix; };
    const Case cases[] = {
        {"slash in the document's pairing mark", "../../etc/x", ""},
        {"backslash in the pairing mark", "a\\b", ""},
        {"two dots", "a..b", ""},
        {"slash in the organisation's prefix", "P1", "sub/dir_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::ScriptedConnection db;
        auto h = host::HostDouble::create(db);
        Nastaveni n;
        n.ParovaciZnak = c.parovaci;
        n.Prefix = c.prefix;
        skriptujNastaveni(db, n);
        try {
            Zapisovac z(host::Helios(platform::ComPtr<host::IHelios>(h)), 1, 0);
            // Reached only when construction did not throw.
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Název souboru exportu"), std::string::npos) << e.what();
        }
    }
}

// The four combinations of one record a line and of the final line break.
TEST_F(ExportZapisovacTest, UlozSouborLineBreaks) {
    // Each case pairs OdradkovatVety and Nedavat with the golden file that holds the exact
    // expected bytes, and with how lines looks after the call.
    struct Case { bool odradkovat; int nedavat; const char* golden; std::vector<std::string> lines; };
    const Case cases[] = {
        {false, 0, "export_ulozsoubor_spojene.txt", {"711Čeština712 žluťoučký kůň719"}},
        {false, 1, "export_ulozsoubor_spojene_bez_konce.txt", {"711Čeština712 žluťoučký kůň719"}},
        {true, 0, "export_ulozsoubor_radky.txt", {"711Čeština", "712 žluťoučký kůň", "719"}},
        {true, 1, "export_ulozsoubor_radky_bez_konce.txt", {"711Čeština", "712 žluťoučký kůň", "719"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        db::ScriptedConnection db;
        auto h = host::HostDouble::create(db);
        Nastaveni n;
        n.Nedavat = std::int32_t(c.nedavat);
        n.AdresarAkce = out_.string();
        // The golden's name used as pairing mark gives each case its own file name.
        n.ParovaciZnak = c.golden;
        skriptujNastaveni(db, n);
        ini(std::string("[Lessar]\nOdradkovatVety=") + (c.odradkovat ? "1" : "0") + "\n");
        Zapisovac z(host::Helios(platform::ComPtr<host::IHelios>(h)), 1, 0);
        std::vector<std::string> lines{"711Čeština", "712 žluťoučký kůň", "719"};
        // UlozSoubor changes lines in place: without OdradkovatVety the records are joined into
        // one element.
        z.UlozSoubor(lines);
        EXPECT_EQ(lines, c.lines);
        // The file takes its name once the number is stored.
        EXPECT_EQ(platform::listFiles(out_.string(), "*").size(), 0u);
        // LogujExport stores the number and only then gives the staged file its name; that is why
        // the folder listing is empty before this call.
        z.LogujExport();
        EXPECT_EQ(test::readBytes(z.CestaSouboru()), test::golden(c.golden));
        // Nothing but the file itself is left in the folder.
        EXPECT_EQ(platform::listFiles(out_.string(), "*").size(), 1u);
        // Removed so that the next case again starts from an empty folder for its 0 and 1 counts.
        fs::remove(z.CestaSouboru());
    }
}

TEST_F(ExportZapisovacTest, UlozSouborFailures) {
    Nastaveni n;
    n.AdresarAkce = out_.string();
    nastaveni(n);
    Zapisovac z(helios_, 1, 0);

    // A character the ANSI code page cannot hold fails the note and writes nothing.
    std::vector<std::string> bad{"price 5 €", "snowman \xE2\x98\x83 here"};
    // Conversion fails before anything is written. fs::is_empty below also counts hidden files, so
    // not even a staged temporary is left behind.
    EXPECT_THROW(z.UlozSoubor(bad), std::runtime_error);
    EXPECT_TRUE(fs::is_empty(out_));

    // A folder that does not exist.
    for (std::string folder : {(dir_ / "chybi").string(), std::string()}) {
        z.SetAdresarOut(folder);
        try {
            std::vector<std::string> l{"A"};
            z.UlozSoubor(l);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      " Addresář pro export \"" + platform::withTrailingSlash(folder) + "\" nenalezen. ");
        }
    }
}

// SetAdresarOut adds a slash only when one is missing, and leaves empty as empty.
TEST_F(ExportZapisovacTest, SetAdresarOutAppendsOneSlash) {
    nastaveni({});
    Zapisovac z(helios_, 1, 0);
    for (auto [in, out] : std::vector<std::pair<std::string, std::string>>{
             {"/a/b", "/a/b/"}, {"/a/b/", "/a/b/"}, {"", ""}}) {
        z.SetAdresarOut(in);
        EXPECT_EQ(z.AdresarOut(), out);
    }
}

// The store batch inlines IDOrg 7, number 42 and note 31. It runs update-else-insert on both
// extension rows inside one TRY/CATCH transaction.
TEST_F(ExportZapisovacTest, LogujExportStoresNumberAndTime) {
    Nastaveni n;
    n.AdresarAkce = out_.string();
    nastaveni(n);
    Zapisovac z(helios_, 31, 0);
    std::vector<std::string> lines{"A"};
    z.UlozSoubor(lines);
    z.LogujExport();
    // The settings query plus the single store batch.
    ASSERT_EQ(db_.batches().size(), 2u);
    // Both upserts in one unit: the number is never stored without the export time.
    EXPECT_EQ(db_.batches()[1],
              "BEGIN TRY BEGIN TRANSACTION\r"
              "DECLARE @IDOrg int, @NumMsg int, @IDDoklad int \r"
              "SELECT @IDOrg=7, @NumMsg=42, @IDDoklad=31 \r"
              "UPDATE TabCisOrg_Ext SET _Lessar_NumMsg=@NumMsg WHERE ID=@IDOrg \r"
              "IF @@rowcount=0 INSERT INTO TabCisOrg_Ext(ID, _Lessar_NumMsg) VALUES(@IDOrg, @NumMsg) \r"
              "UPDATE TabDokladyZbozi_Ext SET _DatumExpEDI=GETDATE() WHERE ID=@IDDoklad \r"
              "IF @@rowcount=0 INSERT INTO TabDokladyZbozi_Ext(ID, _DatumExpEDI) VALUES(@IDDoklad, GETDATE()) "
              "\rCOMMIT END TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH");
    // Empty means every SQL variable in the batch is spelled the same way each time it is used.
    EXPECT_EQ(db::test_support::variablesSpelledDifferently(db_.batches()[1]), "");
    // The file exists under its final name only after the store has succeeded.
    EXPECT_TRUE(fs::exists(z.CestaSouboru()));
}

TEST_F(ExportZapisovacTest, FailedRecordLeavesNoFile) {
    Nastaveni n;
    n.AdresarAkce = out_.string();
    nastaveni(n);
    // Error 547 is scripted on the number update, which is the first statement of the store batch.
    db_.on("UPDATE TabCisOrg_Ext SET _Lessar_NumMsg").fails(547, "The INSERT statement conflicted");
    Zapisovac z(helios_, 31, 0);
    std::vector<std::string> lines{"A"};
    z.UlozSoubor(lines);
    // The staged message is not yet visible under its name after UlozSoubor.
    EXPECT_FALSE(fs::exists(z.CestaSouboru()));
    try {
        z.LogujExport();
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("conflicted"), std::string::npos);
    }
    // The staged temporary is removed as well when the store fails.
    EXPECT_TRUE(fs::is_empty(out_));
    // The failing upsert and the one after it went as one unit, which the server rolls back
    // whole: the note is not marked as exported, and nothing else was sent.
    ASSERT_EQ(db_.batches().size(), 2u);
    EXPECT_EQ(db_.batches()[1], TEdiExport::SqlLogujExport(7, 42, 31));
    EXPECT_TRUE(db_.batches()[1].starts_with("BEGIN TRY BEGIN TRANSACTION\r"));
    EXPECT_NE(db_.batches()[1].find("_DatumExpEDI=GETDATE()"), std::string::npos);
}

// Lowers the largest file this process may write, so that a write fails part-way as on a full
// disk (EFBIG instead of the signal); restores the limit on leaving.
class MalyLimitSouboru {
public:
    // getrlimit saves the current limit for the destructor. SIGXFSZ is ignored so that exceeding
    // the limit makes write fail with EFBIG instead of killing the test process.
    explicit MalyLimitSouboru(rlim_t bajty) {
        ::getrlimit(RLIMIT_FSIZE, &puvodni_);
        signal_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit maly = puvodni_;
        // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise
        // it back again.
        maly.rlim_cur = bajty;
        ::setrlimit(RLIMIT_FSIZE, &maly);
    }
    // The limit is restored before the signal handler, so while the handler is being restored
    // writes can no longer exceed the limit.
    ~MalyLimitSouboru() {
        ::setrlimit(RLIMIT_FSIZE, &puvodni_);
        ::signal(SIGXFSZ, signal_);
    }

private:
    // The limit as it was before; written back unchanged on leaving.
    rlimit puvodni_{};
    // The handler that SIGXFSZ had before; put back on leaving.
    sighandler_t signal_;
};

// Everything in the folder, hidden files included, with its content.
std::map<std::string, std::string> obsahSlozky(const fs::path& slozka) {
    // Keyed by file name, so the comparison does not depend on listing order. Folders map to
    // "<složka>" instead of being read.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(slozka))
        out[e.path().filename().string()] = fs::is_directory(e.path()) ? "<složka>" : test::readBytes(e.path());
    return out;
}

// An earlier file of the message's name (an earlier message, perhaps not yet sent) gives way
// only to the complete new message whose number is stored; every failure on the way leaves it as
// it was, and nothing else behind.
TEST_F(ExportZapisovacTest, AnEarlierFileOfTheSameNameIsReplacedOnlyOnceStored) {
    // The four ways an export can go, judged by the file name it would take: stored, store failed,
    // write failed part-way, writer dropped without LogujExport.
    enum class Krok { Ulozeno, UlozeniSelze, ZapisSelze, NeulozenoVubec };
    struct Case {
        const char* name;
        Krok krok;
        const char* soubor;  // the file of that name afterwards
    };
    const Case cases[] = {
        {"store succeeds", Krok::Ulozeno, "NEW MESSAGE 711\r\n"},
        {"store fails", Krok::UlozeniSelze, "earlier message"},
        {"write fails part-way", Krok::ZapisSelze, "earlier message"},
        {"writer dropped before the store", Krok::NeulozenoVubec, "earlier message"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is recreated so leftovers from one case cannot mask the next.
        fs::remove_all(out_);
        fs::create_directories(out_);
        db::ScriptedConnection db;
        auto h = host::HostDouble::create(db);
        Nastaveni n;
        n.AdresarAkce = out_.string();
        skriptujNastaveni(db, n);
        // A deadlock (1205) on the number update makes the store batch throw.
        if (c.krok == Krok::UlozeniSelze)
            db.on("UPDATE TabCisOrg_Ext SET _Lessar_NumMsg").fails(1205, "Transaction was deadlocked");
        std::string cesta;
        std::string chyba;
        {
            Zapisovac z(host::Helios(platform::ComPtr<host::IHelios>(h)), 31, 0);
            // The final path is known right after construction, before anything is written, so the
            // earlier file can be placed there.
            cesta = z.CestaSouboru();
            test::writeBytes(cesta, "earlier message");
            std::vector<std::string> lines{"NEW MESSAGE 711"};
            try {
                if (c.krok == Krok::ZapisSelze) {
                    // 8 bytes is less than "NEW MESSAGE 711\r\n", so the write stops part-way. The
                    // limit goes out of scope right after UlozSoubor, so the later reads are not
                    // limited.
                    MalyLimitSouboru limit(8);
                    z.UlozSoubor(lines);
                } else {
                    z.UlozSoubor(lines);
                }
                // After UlozSoubor the earlier file is still untouched; the new message is staged
                // under a different name.
                EXPECT_EQ(test::readBytes(cesta), "earlier message");
                // In the dropped case LogujExport is skipped, so the writer's destruction at the
                // closing brace must remove the staged file.
                if (c.krok != Krok::NeulozenoVubec) z.LogujExport();
            } catch (const std::exception& e) {
                chyba = e.what();
            }
        }
        // Exactly one entry remains in the folder: the final name, with either the new or the
        // earlier content.
        EXPECT_EQ(obsahSlozky(out_), (std::map<std::string, std::string>{{fs::path(cesta).filename(), c.soubor}}));
        switch (c.krok) {
        case Krok::Ulozeno:
        case Krok::NeulozenoVubec: EXPECT_EQ(chyba, ""); break;
        case Krok::UlozeniSelze: EXPECT_EQ(chyba, "Transaction was deadlocked"); break;
        case Krok::ZapisSelze:
            // rfind(..., 0) == 0 checks that the message starts with this prefix; the system's
            // error text follows it.
            EXPECT_EQ(chyba.rfind("Soubor nelze zapsat: " + cesta + ": ", 0), 0u) << chyba;
            break;
        }
        // The store went to the database only after a complete write.
        const bool ulozeniPoslano = c.krok == Krok::Ulozeno || c.krok == Krok::UlozeniSelze;
        // The settings query, plus the store batch only when the write was complete.
        EXPECT_EQ(db.batches().size(), ulozeniPoslano ? 2u : 1u);
    }
}

// The store succeeded but the name cannot be given (a folder took it meanwhile): the note's row
// says that the number and the export time are stored although no file came of them.
TEST_F(ExportZapisovacTest, NameTakenAfterTheStoreIsReported) {
    Nastaveni n;
    n.AdresarAkce = out_.string();
    nastaveni(n);
    Zapisovac z(helios_, 31, 0);
    std::vector<std::string> lines{"A"};
    z.UlozSoubor(lines);
    // A folder occupies the final name after the staged write, so the rename fails even though the
    // store succeeds.
    fs::create_directory(z.CestaSouboru());
    try {
        z.LogujExport();
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("Soubor nelze zapsat: " + z.CestaSouboru() + ": ", 0), 0u) << text;
        // The message tells that number 42 and the export time were already stored.
        EXPECT_TRUE(text.ends_with(". Číslo zprávy 42 a čas exportu již byly uloženy.")) << text;
    }
    EXPECT_EQ(db_.batches().back(), TEdiExport::SqlLogujExport(7, 42, 31));
    // The staged file is gone; only the blocking folder is left.
    EXPECT_EQ(obsahSlozky(out_), (std::map<std::string, std::string>{{fs::path(z.CestaSouboru()).filename(), "<složka>"}}));
}

// A database connection that kills its process when the export's number is being stored, as a
// power cut or a killed host would at that moment.
class SmrtPriUlozeni : public db::ScriptedConnection {
public:
    // SIGKILL cannot be caught, so no destructor or cleanup in the writer runs. This leaves the
    // folder exactly as it was at the moment of the store.
    std::int64_t execute(const std::string& batch) override {
        // This fragment appears only in the LogujExport batch, so the settings query still goes
        // through.
        if (batch.find("_Lessar_NumMsg=@NumMsg") != std::string::npos) ::raise(SIGKILL);
        return db::ScriptedConnection::execute(batch);
    }
};

// An export of note 31 in a child process that is killed while the number is being stored;
// true when it ended so.
bool exportZabityPriUlozeni(const Nastaveni& n, const std::string& zprava) {
    // Buffered output is flushed before fork so the child cannot print it a second time.
    std::fflush(nullptr);
    const pid_t dite = ::fork();
    // The child builds its own connection and writer. Nothing it does reaches the parent's db_.
    if (dite == 0) {
        SmrtPriUlozeni db;
        skriptujNastaveni(db, n);
        auto h = host::HostDouble::create(db);
        Zapisovac z(host::Helios(platform::ComPtr<host::IHelios>(h)), 31, 0);
        std::vector<std::string> lines{zprava};
        z.UlozSoubor(lines);
        z.LogujExport();
        ::_exit(3);  // not reached: the store kills the process
    }
    // Returns true only when the child was killed by SIGKILL. A failed fork (-1) or a normal exit
    // gives false.
    int stav = 0;
    return dite > 0 && ::waitpid(dite, &stav, 0) == dite && WIFSIGNALED(stav) && WTERMSIG(stav) == SIGKILL;
}

// Killed while the number is being stored: the earlier file of that name is there as it was and
// no file carries the new message's name; the new message is at most a hidden temporary file.
TEST_F(ExportZapisovacTest, KillDuringTheStoreKeepsTheEarlierFile) {
    Nastaveni n;
    n.AdresarAkce = out_.string();
    std::string cesta;
    {
        db::ScriptedConnection db;
        skriptujNastaveni(db, n);
        auto h = host::HostDouble::create(db);
        cesta = Zapisovac(host::Helios(platform::ComPtr<host::IHelios>(h)), 31, 0).CestaSouboru();
    }
    test::writeBytes(cesta, "earlier message");
    ASSERT_TRUE(exportZabityPriUlozeni(n, "NEW MESSAGE 711"));
    EXPECT_EQ(test::readBytes(cesta), "earlier message");
    // listFiles leaves out hidden files; the only visible file is the earlier one.
    EXPECT_EQ(platform::listFiles(out_.string()), std::vector<std::string>{fs::path(cesta).filename()});
    const std::vector<std::string> skryte = platform::listHiddenFiles(out_.string());
    // Exactly one hidden file: the staged new message, complete with its CRLF.
    ASSERT_EQ(skryte.size(), 1u);
    EXPECT_EQ(test::readBytes(out_ / skryte[0]), "NEW MESSAGE 711\r\n");
}

// The hidden names of the folder that are not among those it had before.
std::vector<std::string> noveSkryte(const fs::path& slozka, const std::vector<std::string>& predtim) {
    // Only the hidden names not in predtim, so that files already present are told apart from a
    // new staged file.
    std::vector<std::string> nove;
    for (const auto& s : platform::listHiddenFiles(slozka.string()))
        if (std::find(predtim.begin(), predtim.end(), s) == predtim.end()) nove.push_back(s);
    return nove;
}

// A child process that the test kills when it ends early.
struct Dite {
    pid_t pid = -1;
    ~Dite() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// The next export into the folder removes the message that a killed export left staged there
// (else the partner's transfer would send it), says so on the note's row, and leaves alone the
// file that another export, still running, has staged, and the partner's own hidden files.
TEST_F(ExportZapisovacTest, TheNextExportRemovesWhatAKilledExportLeft) {
    Nastaveni n;
    n.AdresarAkce = out_.string();
    // The partner's hidden files, including one ending in .tmp, must survive the cleanup.
    test::writeBytes(out_ / ".partner.txt", "partner");
    test::writeBytes(out_ / ".DL.tmp", "partner");
    std::fflush(nullptr);

    // An export, alive, has staged its message and waits for its store.
    int pripraven[2], dal[2];
    ASSERT_EQ(::pipe(pripraven), 0);
    ASSERT_EQ(::pipe(dal), 0);
    Nastaveni jina = n;
    // A different pairing mark and note 32 give the running export a name of its own.
    jina.ParovaciZnak = "DL2024-6";
    std::vector<std::string> predtim = platform::listHiddenFiles(out_.string());
    Dite bezici;
    bezici.pid = ::fork();
    ASSERT_GE(bezici.pid, 0);
    if (bezici.pid == 0) {
        db::ScriptedConnection db;
        skriptujNastaveni(db, jina);
        auto h = host::HostDouble::create(db);
        Zapisovac z(host::Helios(platform::ComPtr<host::IHelios>(h)), 32, 0);
        std::vector<std::string> lines{"RUNNING MESSAGE"};
        z.UlozSoubor(lines);
        char c = 0;
        // The child reports that its message is staged, then blocks until released. It exits with
        // 1 if either pipe fails.
        if (::write(pripraven[1], "x", 1) != 1 || ::read(dal[0], &c, 1) != 1) ::_exit(1);
        // Exit code 2 would mean the running export reported removing something.
        z.LogujExport();
        ::_exit(z.Poznamka.empty() ? 0 : 2);
    }
    ::close(pripraven[1]);
    ::close(dal[0]);
    char c = 0;
    // Blocks until the running export's message is staged, so vPraci below is surely present.
    ASSERT_EQ(::read(pripraven[0], &c, 1), 1);
    std::vector<std::string> nove = noveSkryte(out_, predtim);
    ASSERT_EQ(nove.size(), 1u);
    const std::string vPraci = nove[0];

    // Killed while its number was being stored: its message stays behind, staged.
    predtim = platform::listHiddenFiles(out_.string());
    // Uses the same settings as n, so the killed export would have taken the same name as the next
    // one.
    ASSERT_TRUE(exportZabityPriUlozeni(n, "KILLED MESSAGE"));
    nove = noveSkryte(out_, predtim);
    ASSERT_EQ(nove.size(), 1u);
    const std::string zbytek = nove[0];
    EXPECT_EQ(test::readBytes(out_ / zbytek), "KILLED MESSAGE\r\n");

    // Scripts db_, the connection behind helios_, for the writer below.
    nastaveni(n);
    std::string cesta;
    {
        Zapisovac z(helios_, 31, 0);
        cesta = z.CestaSouboru();
        std::vector<std::string> lines{"NEW MESSAGE"};
        z.UlozSoubor(lines);
        z.LogujExport();
        // Poznamka names the removed leftover exactly once, with a full stop.
        EXPECT_EQ(z.Poznamka, "Odstraněn nedokončený soubor přerušeného exportu: " + zbytek + ".");
    }
    EXPECT_EQ(test::readBytes(cesta), "NEW MESSAGE\r\n");
    // The running export's staged file and both partner files are left alone.
    std::vector<std::string> ocekavane{vPraci, ".DL.tmp", ".partner.txt"};
    EXPECT_EQ(platform::listHiddenFiles(out_.string()), ocekavane);

    // The running export goes on undisturbed.
    ASSERT_EQ(::write(dal[1], "x", 1), 1);
    int stav = 0;
    ASSERT_EQ(::waitpid(bezici.pid, &stav, 0), bezici.pid);
    // Already reaped, so Dite's destructor must not kill it.
    bezici.pid = -1;
    EXPECT_TRUE(WIFEXITED(stav) && WEXITSTATUS(stav) == 0) << stav;
    for (int fd : {pripraven[0], dal[1]}) ::close(fd);
    // Both messages have number 42, because each export read NumMsg 41 from its own scripted
    // settings.
    EXPECT_EQ(platform::listFiles(out_.string()),
              (std::vector<std::string>{"123_00042_DL2024-5.", "123_00042_DL2024-6."}));
    EXPECT_EQ(test::readBytes(out_ / "123_00042_DL2024-6."), "RUNNING MESSAGE\r\n");
    // The running export's staged file is gone after its rename.
    EXPECT_EQ(platform::listHiddenFiles(out_.string()), (std::vector<std::string>{".DL.tmp", ".partner.txt"}));

    // Nothing left to remove: nothing to say.
    nastaveni(n);
    // A fresh writer finds no leftovers, so Poznamka stays empty.
    Zapisovac z(helios_, 31, 0);
    std::vector<std::string> lines{"ONE MORE"};
    z.UlozSoubor(lines);
    z.LogujExport();
    EXPECT_EQ(z.Poznamka, "");
}

// A writer of several messages into one folder (a note split by contract) looks there for the
// leftovers of killed exports once, before its first message: what it finds goes and is told
// once; what an export killed meanwhile leaves waits for the next writer, which removes it.
TEST_F(ExportZapisovacTest, AWriterOfManyMessagesRemovesLeftoversOnceAFolder) {
    Nastaveni n;
    n.AdresarAkce = out_.string();
    std::vector<std::string> predtim = platform::listHiddenFiles(out_.string());
    // A leftover already exists before the writer of many messages is built.
    ASSERT_TRUE(exportZabityPriUlozeni(n, "KILLED BEFORE"));
    const std::vector<std::string> pred = noveSkryte(out_, predtim);
    ASSERT_EQ(pred.size(), 1u);
    const std::string odstraneno = "Odstraněn nedokončený soubor přerušeného exportu: " + pred[0] + ".";

    nastaveni(n);
    Zapisovac z(helios_, 31, 0);
    // Each message is staged and stored in turn by the same writer. Poznamka stays the same after
    // each one, because the leftover search ran only once.
    for (const char* zprava : {"FIRST", "SECOND", "THIRD"}) {
        std::vector<std::string> lines{zprava};
        z.UlozSoubor(lines);
        z.LogujExport();
        EXPECT_EQ(z.Poznamka, odstraneno) << zprava;
        if (std::string(zprava) == "FIRST") {
            predtim = platform::listHiddenFiles(out_.string());
            // After the first message, no hidden file remains.
            EXPECT_EQ(predtim, std::vector<std::string>{});
            // An export killed between the writer's messages leaves a leftover that this writer no
            // longer looks for.
            ASSERT_TRUE(exportZabityPriUlozeni(n, "KILLED MEANWHILE"));
        }
    }
    const std::vector<std::string> mezitim = noveSkryte(out_, predtim);
    ASSERT_EQ(mezitim.size(), 1u);
    // That leftover is the only hidden file, and it survives SECOND and THIRD.
    EXPECT_EQ(platform::listHiddenFiles(out_.string()), mezitim);

    nastaveni(n);
    Zapisovac dalsi(helios_, 31, 0);
    std::vector<std::string> lines{"NEXT"};
    dalsi.UlozSoubor(lines);
    dalsi.LogujExport();
    // The next writer finds that leftover, removes it, and reports it.
    EXPECT_EQ(dalsi.Poznamka, "Odstraněn nedokončený soubor přerušeného exportu: " + mezitim[0] + ".");
    EXPECT_EQ(platform::listHiddenFiles(out_.string()), std::vector<std::string>{});
}

TEST_F(ExportZapisovacTest, AFailingDocumentRecordIsReportedWhole) {
    // Without this setting ZapisLogExportu sends nothing; see the next test.
    ini("[Lessar]\nLogovatExportDoDokumentu=1\n");
    // The link insert is scripted to fail with a FOREIGN KEY error.
    db_.on("INSERT TabDokumVazba").fails(547, "The INSERT statement conflicted with the FOREIGN KEY constraint");
    try {
        TEdiExport::ZapisLogExportu(helios_, 5);
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("FOREIGN KEY"), std::string::npos);
    }
    // The document, its link and its release are one unit: no locked document is left behind.
    EXPECT_EQ(db_.batches(), (std::vector<std::string>{TEdiExport::SqlZapisLogExportu(5)}));
}

// The attribute's DefiniceAtr is looked up in TabUzivAtr. An empty definition returns false and
// leaves v as it was. Otherwise "SELECT <definition> FROM <table> WHERE ID = <id>" runs and its
// value goes into v, so 12 with ISNULL(Mnozstvi,0)*2 gives 84 here.
TEST_F(ExportZapisovacTest, HodnotaDefSloupce) {
    nastaveni({});
    db_.on("a.NazevAtrSys = 'BezDefinice'").returns({"x"}, {{""}});
    db_.on("a.NazevAtrSys = '_Vypocet'").returns({"x"}, {{"ISNULL(Mnozstvi,0)*2"}});
    db_.on("SELECT ISNULL(Mnozstvi,0)*2 FROM TabPohybyZbozi WHERE ID = 12").returns({"v"}, {{std::int32_t(84)}});
    Zapisovac z(helios_, 1, 0);
    Variant v = "unchanged";
    EXPECT_FALSE(z.HodnotaDefSloupce("TabPohybyZbozi", "BezDefinice", 12, v));
    EXPECT_EQ(v, Variant("unchanged"));
    EXPECT_TRUE(z.HodnotaDefSloupce("TabPohybyZbozi", "_Vypocet", 12, v));
    EXPECT_EQ(v, Variant(std::int32_t(84)));
    // Batch 0 is the settings query, 1 and 2 are the two definition lookups, and 3 is the value
    // query.
    EXPECT_EQ(db_.batches()[1],
              "DECLARE @DefAtr NVarchar(MAX) = '' \r"
              "SELECT @DefAtr =  DefiniceAtr  \r"
              "FROM TabUzivAtr a\r"
              "WHERE a.NazevTabulkySys = 'TabPohybyZbozi' AND a.NazevAtrSys = 'BezDefinice' \r"
              "SELECT ISNULL(@DefAtr, '')");
    EXPECT_EQ(db_.batches()[3], "SELECT ISNULL(Mnozstvi,0)*2 FROM TabPohybyZbozi WHERE ID = 12");
}

TEST_F(ExportZapisovacTest, ZapisLogExportuOnlyWhenAsked) {
    // No INI file exists yet, so the setting is off and nothing is sent.
    TEdiExport::ZapisLogExportu(helios_, 5);
    EXPECT_TRUE(db_.batches().empty());
    ini("[Lessar]\nLogovatExportDoDokumentu=1\n");
    TEdiExport::ZapisLogExportu(helios_, 5);
    TEdiExport::ZapisLogExportu(helios_, 5);
    // Each call sends its own batch, so each call makes a new document.
    ASSERT_EQ(db_.batches().size(), 2u);
    // The document is inserted with BlokovaniEditoru 1 and linked to the note with IdentVazby 9.
    // It is then updated with its description and unlocked, all in one transaction.
    EXPECT_EQ(db_.batches()[0],
              "BEGIN TRY BEGIN TRANSACTION\r"
              "DECLARE @IDDoklad int \r"
              "SELECT @IDDoklad=5 \r"
              "DECLARE @Popis NVarchar(255)\r"
              "SELECT @Popis=N'EDI;'+convert(NVarchar, GetDate(), 104)+';'+convert(NVarchar, GetDate(), 108)+';'+isnull(co.Nazev,'Organizace nezadána')\r"
              "FROM TabDokladyZbozi dz\r"
              "LEFT JOIN TabCisOrg co on co.CisloOrg=dz.CisloOrg\r"
              "where dz.id=@IDDoklad\r"
              "\r"
              "DECLARE @ID INT\r"
              "INSERT INTO TabDokumenty(Popis, JmenoACesta, VseobDok, SledovatHistorii, BlokovaniEditoru)\r"
              "SELECT N'', N'', 1,0,1\r"
              "\r"
              "SET @ID=SCOPE_IDENTITY()\r"
              "\r"
              "IF NOT EXISTS(SELECT*FROM TabDokumVazba WHERE IdentVazby=9 AND IdDok=@ID\r"
              "AND IdTab=@IDDoklad\r"
              ")INSERT TabDokumVazba(IdentVazby,IdDok,IdTab)VALUES(9,@ID /*dok*/,@IDDoklad /*faktuRa*/\r"
              ")\r"
              "\r"
              "UPDATE TabDokumenty\r"
              "SET\r"
              "  Popis = @Popis, BlokovaniEditoru =NULL\r"
              "WHERE ID=@ID"
              "\rCOMMIT END TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH");
    EXPECT_EQ(db::test_support::variablesSpelledDifferently(db_.batches()[0]), "");
}

}  // namespace
}  // namespace lessar
