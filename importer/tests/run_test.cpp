#include <gtest/gtest.h>

#include <filesystem>

#include "importer/run.h"
#include "importer/services.h"
#include "importer/tests/importer_test_support.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"

namespace tamrok {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// Readers of the tests: "OK" files insert a row, "FAIL" files insert one and fail, "NB" files
// are of a type whose reader is not built.
bool DetectOk(const LoadedFile& f) { return f.beginsWith("OK"); }
bool DetectFail(const LoadedFile& f) { return f.beginsWith("FAIL"); }
bool DetectNotBuilt(const LoadedFile& f) { return f.beginsWith("NB"); }
void ReadOk(ReaderContext& ctx) {
    ctx.sql.ExecSQL("INSERT INTO TabOdvolavkyImp (Poznamka) VALUES (" + SqlText(ctx.fileName) + ")");
}
void ReadFail(ReaderContext& ctx) {
    ctx.sql.ExecSQL("INSERT INTO TabOdvolavkyImp (Poznamka) VALUES (" + SqlText(ctx.fileName) + ")");
    throw std::runtime_error("Chybná věta v souboru " + ctx.fileName);
}
const std::vector<ReaderEntry> kReaders = {
    {CallOffFormat::Vda4905, "Soubor rozpoznán jako VDA 4905", &DetectOk, -1, false, &ReadOk},
    {CallOffFormat::X12, "Soubor rozpoznán jako X12", &DetectFail, -1, false, &ReadFail},
    {CallOffFormat::DelinsV3, "Soubor rozpoznán jako DELINS V3", &DetectNotBuilt, -1, false, nullptr},
};

std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 8;
    t.tm_min = 5;
    t.tm_sec = 9;
    return t;
}

const std::string kLogPrefix = "5.3.2024 : 8:05:09 : ";

class RunTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string in = dir.sub("in");
    std::string zal = dir.sub("zal");
    std::string err = dir.sub("err");
    db::ScriptedConnection db;
    platform::ScriptedDialogs dialogs;
    RunOptions options;
    std::string ini;  // extra lines of [Odvolavky]
    std::string iniSql = "Server=srv\r\nDBName=Helios\r\n";
    std::string iniMail;

    RunTest() {
        options.silent = true;
        options.iniFile = dir.path() + "Tamrok.INI";
        options.connectionFactory = test::ScriptedFactory(db);
        options.driverInstalled = test::AllDriversInstalled;
        options.readers = &kReaders;
        options.logFile = dir.path() + "last_log.txt";
        options.clock = FixedTime;
        options.progressWindow = false;
    }

    RunResult run() {
        WriteFile(options.iniFile, "[Odvolavky]\r\nLogovani=1\r\nAdrOdvolavek=" + in + "\r\n" + ini +
                                       "[SQL]\r\n" + iniSql + "[Mail]\r\n" + iniMail);
        platform::ScopedDialogs scoped(dialogs);
        return RunImport(options);
    }

    // The batches after the after-connect batch, with the mail batches shortened.
    std::vector<std::string> batches() const {
        std::vector<std::string> out;
        for (const auto& b : db.batches()) {
            if (b == AfterConnectBatch()) continue;
            out.push_back(b.find("sp_send_dbmail") != std::string::npos ? "MAIL" : b);
        }
        return out;
    }
    std::vector<std::string> logWithoutTime(const RunResult& r) const {
        std::vector<std::string> out;
        for (const auto& l : r.logLines) out.push_back(l.rfind(kLogPrefix, 0) == 0 ? l.substr(kLogPrefix.size()) : "?" + l);
        return out;
    }
    std::vector<std::string> files(const std::string& folder) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string insertOf(const std::string& name) {
        return "INSERT INTO TabOdvolavkyImp (Poznamka) VALUES ('" + name + "')\r\n";
    }
};

TEST_F(RunTest, EveryFileInItsOwnTransactionAndItsPlace) {
    ini = "AdrZaloh=" + zal + "\r\nAdrChyb=" + err + "\r\n";
    iniMail = "EMail=edi@firma.cz\r\nProfilDBMailu=Helios\r\n";
    WriteFile(in + "a.txt", "OK\r\n");
    WriteFile(in + "b.txt", "FAIL\r\n");
    WriteFile(in + "c.txt", "nothing known\r\n");
    WriteFile(in + "d.txt", "NB\r\n");

    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesFound, 4);
    EXPECT_EQ(r.filesLoaded, 1);
    EXPECT_EQ(r.filesFailed, 3);
    const std::string rb = "IF @@trancount>0 ROLLBACK TRAN";
    EXPECT_EQ(batches(), (std::vector<std::string>{
                             "BEGIN TRAN", insertOf("a.txt"), "COMMIT TRAN",
                             "BEGIN TRAN", insertOf("b.txt"), rb, "MAIL",
                             "BEGIN TRAN", rb, "MAIL",
                             "BEGIN TRAN", rb, "MAIL"}));
    EXPECT_EQ(files(in), std::vector<std::string>{});
    EXPECT_EQ(files(zal), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(files(err), (std::vector<std::string>{"ERROR_b.txt", "ERROR_c.txt", "ERROR_d.txt"}));
    EXPECT_NE(db.batches().back().find("@body = 'Došlo k chybě při načítání odvolávek.\r\n\r\nNerozpoznán typ souboru: \r" + in + "d.txt',"),
              std::string::npos);
    const std::string dashes(40, '-');
    EXPECT_EQ(logWithoutTime(r), (std::vector<std::string>{
                                     dashes, "Nahrávám soubor: " + in + "a.txt", "Soubor rozpoznán jako VDA 4905",
                                     dashes, "Nahrávám soubor: " + in + "b.txt", "Soubor rozpoznán jako X12",
                                     "Chybná věta v souboru b.txt",
                                     dashes, "Nahrávám soubor: " + in + "c.txt", "Soubor nerozpoznán",
                                     "Nerozpoznán typ souboru: \r" + in + "c.txt",
                                     dashes, "Nahrávám soubor: " + in + "d.txt", "Soubor nerozpoznán",
                                     "Nerozpoznán typ souboru: \r" + in + "d.txt"}));
    // The log file: one line per entry, CR LF, in the ANSI code page.
    std::string expected;
    for (const auto& l : r.logLines) expected += l + "\r\n";
    EXPECT_EQ(ReadFile(dir.path() + "last_log.txt"), platform::toAnsi(expected));
}

TEST_F(RunTest, WithoutABackupFolderTheFileGoesOnlyAfterCommit) {
    WriteFile(in + "a.txt", "OK\r\n");
    WriteFile(in + "b.txt", "OK\r\n");
    db.on("COMMIT TRAN").fails(3902, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.").thenNoMore();
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    // a.txt: COMMIT failed, so the file is back in the import folder; b.txt imported and deleted.
    EXPECT_EQ(files(in), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(r.filesLoaded, 1);
    EXPECT_EQ(batches(), (std::vector<std::string>{"BEGIN TRAN", insertOf("a.txt"), "COMMIT TRAN",
                                                   "IF @@trancount>0 ROLLBACK TRAN",
                                                   "BEGIN TRAN", insertOf("b.txt"), "COMMIT TRAN"}));
}

TEST_F(RunTest, FailureAfterTheMoveToBackupTakesTheFileFromThere) {
    ini = "AdrZaloh=" + zal + "\r\nAdrChyb=" + err + "\r\nSloucitStejnyTerminOd=1\r\n";
    WriteFile(in + "a.txt", "OK\r\n");
    db.on("ISNULL(MAX(ID),0)").returns({"ID"}, {{std::int32_t{41}}});
    db.on("@Skupiny").fails(2627, "Violation of PRIMARY KEY");
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(files(zal), std::vector<std::string>{});
    EXPECT_EQ(files(err), std::vector<std::string>{"ERROR_a.txt"});
    ASSERT_GE(batches().size(), 4u);
    EXPECT_EQ(batches()[0], "SELECT ISNULL(MAX(ID),0) FROM TabOdvolavkyImp");
    EXPECT_NE(batches()[3].find("SET @IDOd=41\r\n"), std::string::npos);
    EXPECT_EQ(batches().back(), "IF @@trancount>0 ROLLBACK TRAN");
}

TEST(MergeBatch, OnlyThisRunsRowsOfTheLastTwoMinutesWithNullKeysEqual) {
    const std::string b = MergeBatch(41);
    const std::string n = "\r\n";
    EXPECT_NE(b.find("SET @DateFrom=DATEADD(MINUTE,-2,GETDATE())" + n), std::string::npos) << b;
    EXPECT_NE(b.find("SET @IDOd=41" + n), std::string::npos) << b;
    // The groups and the deleted rows: both limited to the window and to this run's rows.
    EXPECT_NE(b.find("WHERE DatPorizeni>@DateFrom AND ID>@IDOd" + n +
                     "GROUP BY CisloOdv,DatumOdv,Zbozi_ExtCislo,Kontrakt_ExtCislo,Organizace_ExtCislo,"
                     "MistoUrceni_ExtCislo,PlanDodaniOd" + n + "HAVING COUNT(*)>1"),
              std::string::npos) << b;
    EXPECT_NE(b.find("WHERE d.DatPorizeni>@DateFrom AND d.ID>@IDOd" + n), std::string::npos) << b;
    // Keys compared by INTERSECT, where NULL equals NULL, never by "=".
    EXPECT_NE(b.find("AND EXISTS(SELECT d.CisloOdv,d.DatumOdv,d.Zbozi_ExtCislo,d.Kontrakt_ExtCislo,"
                     "d.Organizace_ExtCislo,d.MistoUrceni_ExtCislo,d.PlanDodaniOd INTERSECT SELECT "
                     "m.CisloOdv,m.DatumOdv,m.Zbozi_ExtCislo,m.Kontrakt_ExtCislo,m.Organizace_ExtCislo,"
                     "m.MistoUrceni_ExtCislo,m.PlanDodaniOd)"),
              std::string::npos) << b;
    EXPECT_EQ(b.find("d.CisloOdv=m.CisloOdv"), std::string::npos) << b;
    EXPECT_NE(b.find("Poznamka=ISNULL(CONVERT(nvarchar(max),i.Poznamka),N'')+"
                     "N' Sesumovány termíny se stejným datumem Od.'"),
              std::string::npos) << b;
}

TEST_F(RunTest, BackupNameTakenFailsTheFile) {
    ini = "AdrZaloh=" + zal + "\r\nAdrChyb=" + err + "\r\n";
    WriteFile(in + "a.txt", "OK new\r\n");
    WriteFile(zal + "a.txt", "OK old\r\n");
    const RunResult r = run();
    EXPECT_EQ(r.filesFailed, 1);
    EXPECT_EQ(ReadFile(zal + "a.txt"), "OK old\r\n");
    EXPECT_EQ(ReadFile(err + "ERROR_a.txt"), "OK new\r\n");
    EXPECT_EQ(logWithoutTime(r).back(), "Soubor nelze přesunout.\r" + in + "a.txt => " + zal + "a.txt");
    EXPECT_EQ(batches(), (std::vector<std::string>{"BEGIN TRAN", insertOf("a.txt"), "IF @@trancount>0 ROLLBACK TRAN"}));
}

TEST_F(RunTest, TakenErrorNameGetsAFreeOneAndTheRunGoesOn) {
    ini = "AdrChyb=" + err + "\r\n";
    WriteFile(in + "a.txt", "FAIL new\r\n");
    WriteFile(in + "b.txt", "OK\r\n");
    WriteFile(err + "ERROR_a.txt", "FAIL old\r\n");
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesLoaded, 1);
    EXPECT_EQ(ReadFile(err + "ERROR_a.txt"), "FAIL old\r\n");
    EXPECT_EQ(ReadFile(err + "ERROR_2_a.txt"), "FAIL new\r\n");
    EXPECT_EQ(files(in), std::vector<std::string>{});
}

TEST_F(RunTest, MissingErrorFolderEndsTheRunWithoutLosingTheFile) {
    ini = "AdrZaloh=" + zal + "\r\nAdrChyb=" + dir.path() + "nowhere/\r\n";
    WriteFile(in + "a.txt", "FAIL\r\n");
    WriteFile(in + "b.txt", "OK\r\n");
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(files(in), (std::vector<std::string>{"a.txt", "b.txt"}));
    const auto log = logWithoutTime(r);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Chybná věta v souboru a.txt");
    EXPECT_EQ(log.back(), "Soubor nelze přesunout.\r" + in + "a.txt => " + dir.path() + "nowhere/ERROR_a.txt");
}

TEST_F(RunTest, LostConnectionFailsOnlyThatFile) {
    ini = "AdrChyb=" + err + "\r\n";
    WriteFile(in + "a.txt", "OK\r\n");
    WriteFile(in + "b.txt", "OK\r\n");
    db.on("VALUES ('a.txt')").losesConnection();
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesLoaded, 1);
    EXPECT_EQ(files(err), std::vector<std::string>{"ERROR_a.txt"});
    EXPECT_EQ(batches(), (std::vector<std::string>{"BEGIN TRAN", insertOf("a.txt"), "BEGIN TRAN", insertOf("b.txt"), "COMMIT TRAN"}));
    EXPECT_EQ(db.reopenCount(), 1);
}

TEST_F(RunTest, IdentifierAndForbiddenTextsWithBlanksAndCommas) {
    ini = "AdrZaloh=" + zal + "\r\nAdrChyb=" + err + "\r\nIdentifikator=FIRMA A\r\n"
          "NeimportovatOdvolavkyObsahujiciText=ZAKAZ1, ZAKAZ 2\r\n";
    WriteFile(in + "a.txt", "OK FIRMA A\r\n");
    WriteFile(in + "b.txt", "OK FIRMA B\r\n");
    WriteFile(in + "c.txt", "OK FIRMA A ZAKAZ 2\r\n");
    const RunResult r = run();
    EXPECT_EQ(r.filesLoaded, 2);  // a read, b passed over unread
    EXPECT_EQ(files(zal), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(files(err), std::vector<std::string>{"ERROR_c.txt"});
    const auto log = logWithoutTime(r);
    EXPECT_NE(std::find(log.begin(), log.end(), "Soubor \"b.txt\" neobsahuje \"FIRMA A\""), log.end());
    EXPECT_EQ(log.back(), "Soubor nelze zpracovat, z důvodu existence jednoho ze zakázaných řetězců (ZAKAZ1, ZAKAZ 2)");
    EXPECT_EQ(batches(), (std::vector<std::string>{"BEGIN TRAN", insertOf("a.txt"), "COMMIT TRAN",
                                                   "BEGIN TRAN", "COMMIT TRAN",
                                                   "BEGIN TRAN", "IF @@trancount>0 ROLLBACK TRAN"}));
}

TEST_F(RunTest, EmptyFolderRunsAutoImportAndShowsTheEnd) {
    options.silent = false;
    ini = "AutoImport=1\r\nPrednabizetPosledniDodaciListPriAutoimportu=0\r\n";
    iniMail = "EMail=edi@firma.cz\r\nProfilDBMailu=Helios\r\nAdrPostovnihoServeru=127.0.0.1\r\n";
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(batches(), std::vector<std::string>{"hp_OdvolavkyImportAll 0\r\n"});  // no summary mail
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, "Import odvolávek z adresáře " + in + " dokončen.");
    EXPECT_EQ(dialogs.messages()[0].caption, "Import odvolávek");
}

TEST_F(RunTest, SummaryMailDoesNotCallFailedFilesLoaded) {
    test::SmtpServer server(dir.path() + "mail.txt");
    ASSERT_GT(server.port(), 0);
    options.smtpPort = server.port();
    iniMail = "EMail=edi@firma.cz\r\nAdrPostovnihoServeru=127.0.0.1\r\n";
    WriteFile(in + "a.txt", "OK\r\n");
    WriteFile(in + "b.txt", "FAIL\r\n");
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    const std::string got = server.Received(1);
    EXPECT_NE(got.find("\r\n\r\nByly načteny nové odvolávky (1x).\r\nNepodařilo se načíst soubory (1x).\r\n"), std::string::npos) << got;
    // Only the summary: failed files go by Database Mail only.
    EXPECT_EQ(got.find("Došlo k chybě"), std::string::npos) << got;
    EXPECT_EQ(SummaryText(2, 0, 2), "Nebyly načteny žádné nové odvolávky.\r\nNepodařilo se načíst soubory (2x).");
    EXPECT_EQ(SummaryText(0, 0, 0), "");
}

TEST_F(RunTest, UnreachableServerIsAFatalErrorWithoutMail) {
    options.silent = false;
    options.connectionFactory = [](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
        throw db::DbError("Unable to connect: Adaptive Server is unavailable or does not exist", 20009, "08S01");
    };
    iniMail = "EMail=edi@firma.cz\r\nAdrPostovnihoServeru=127.0.0.1\r\n";
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 1);
    const std::string text = "Nelze se připojit k SQL serveru.\rUnable to connect: Adaptive Server is unavailable or does not exist";
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_EQ(dialogs.messages()[0].text, text);
    EXPECT_EQ(logWithoutTime(r), std::vector<std::string>{text});
    EXPECT_TRUE(db.batches().empty());
}

TEST_F(RunTest, MissingFolders) {
    struct Case { std::string ini; std::string text; };
    const std::string nowhere = dir.path() + "nowhere/";
    const Case cases[] = {
        {"", "Adresář importu odvolávek \"" + nowhere + "\" nenalezen. Zkontrolujte nastavení INI souboru(\"Tamrok.ini\"). "},
        {"AdrZaloh=" + nowhere + "\r\n", "Adresář záloh odvolávek \"" + nowhere + "\" nenalezen. Zkontrolujte nastavení INI souboru(\"Tamrok.ini\"). "},
    };
    for (const auto& c : cases) {
        in = c.ini.empty() ? nowhere : dir.sub("in");
        ini = c.ini;
        const RunResult r = run();
        EXPECT_EQ(r.exitCode, 1);
        // Logged by the check, and again as the fatal error.
        EXPECT_EQ(logWithoutTime(r), (std::vector<std::string>{c.text, c.text}));
    }
}

TEST_F(RunTest, FatalErrorMailNeedsTheSmtpServerSetting) {
    // The fatal-error mail goes when AdrPostovnihoServeru and EMail are set, by Database Mail
    // when a profile is set; a profile alone sends nothing.
    struct Case { std::string mail; bool sent; };
    const Case cases[] = {
        {"EMail=edi@firma.cz\r\nProfilDBMailu=Helios\r\nAdrPostovnihoServeru=127.0.0.1\r\n", true},
        {"EMail=edi@firma.cz\r\nProfilDBMailu=Helios\r\n", false},
    };
    in = dir.path() + "nowhere/";
    for (const auto& c : cases) {
        db.clearLog();
        iniMail = c.mail;
        const RunResult r = run();
        EXPECT_EQ(r.exitCode, 1);
        std::vector<std::string> mails;
        for (const auto& b : db.batches())
            if (b.find("sp_send_dbmail") != std::string::npos) mails.push_back(b);
        ASSERT_EQ(mails.size(), c.sent ? 1u : 0u) << c.mail;
        if (c.sent)
            EXPECT_NE(mails[0].find("@body = 'Došlo k chybě při načítání odvolávek.\r\n\r\nAdresář importu odvolávek \"" + in +
                                    "\" nenalezen."),
                      std::string::npos) << mails[0];
    }
}

TEST(CommandLine, Table) {
    struct Case { std::vector<std::string> args; bool silent; std::string ini; };
    const Case cases[] = {
        {{}, false, "/opt/tamrok/Tamrok.INI"},
        {{"/t"}, true, "/opt/tamrok/Tamrok.INI"},
        {{"/T", "firma.ini"}, true, "/opt/tamrok/firma.ini"},
        {{"a.INI", "/etc/tamrok/B.Ini"}, false, "/etc/tamrok/B.Ini"},
        {{"/TT", "x.txt"}, false, "/opt/tamrok/Tamrok.INI"},
    };
    for (const auto& c : cases) {
        const CommandLine cl = ParseCommandLine(c.args, "/opt/tamrok/");
        EXPECT_EQ(cl.silent, c.silent);
        EXPECT_EQ(cl.iniFile, c.ini);
    }
}

TEST(RunSettings, DefaultsAndValues) {
    test::TempDir dir;
    const RunSettings d = ReadRunSettings(dir.path() + "missing.ini");
    EXPECT_EQ(d.MaskaOdv, "*.*");
    EXPECT_TRUE(d.NactiDodList);
    EXPECT_TRUE(d.NacitatBackOrder);
    EXPECT_TRUE(d.ExterniCisloZbozi_OrezavatNuly);
    EXPECT_TRUE(d.PrednabizetPosledniDodaciListPriAutoimportu);
    EXPECT_FALSE(d.AutoImport);
    EXPECT_EQ(d.AdrOdvolavek, "");
    EXPECT_EQ(d.UpravaExtMistaUrceni, 0);

    WriteFile(dir.path() + "t.ini",
              "[odvolavky]\r\nAdrOdvolavek= /data/in \r\nAdrZaloh=/data/zal/\r\nNactiDodList=0\r\nAutoImport=2\r\n"
              "NacitatBackOrder=ano\r\nUpravaExtMistaUrceni=1\r\nLogovani=1\r\nKonverzeCislaOdvolavky=1\r\n"
              "[SQL]\r\nServer=sql01\\HELIOS\r\nDBName=Helios001\r\nLogin=\r\nPassw=tajne;heslo\r\n"
              "[Mail]\r\nEMail=a@b.cz, c@d.cz\r\n");
    const RunSettings s = ReadRunSettings(dir.path() + "t.ini");
    EXPECT_EQ(s.AdrOdvolavek, "/data/in/");
    EXPECT_EQ(s.AdrZaloh, "/data/zal/");
    EXPECT_FALSE(s.NactiDodList);
    EXPECT_TRUE(s.AutoImport);
    EXPECT_TRUE(s.NacitatBackOrder);  // not a number: the default
    EXPECT_EQ(s.UpravaExtMistaUrceni, 1);
    EXPECT_EQ(s.Server, "sql01\\HELIOS");
    EXPECT_EQ(s.Passw, "tajne;heslo");
    EXPECT_EQ(s.EMail, "a@b.cz, c@d.cz");
    EXPECT_EQ(ReadKonverzeCislaOdvolavky(dir.path() + "t.ini"), 1);
}

// Read at each call-off: a change of the file between two calls counts, also one that keeps the
// file's size; another file and a file that is gone are read as they are.
TEST(RunSettings, KonverzeCislaOdvolavkyFollowsTheFile) {
    test::TempDir dir;
    const std::string ini = dir.path() + "t.ini";
    WriteFile(ini, "[Odvolavky]\r\nKonverzeCislaOdvolavky=1\r\n");
    EXPECT_EQ(ReadKonverzeCislaOdvolavky(ini), 1);
    EXPECT_EQ(ReadKonverzeCislaOdvolavky(ini), 1);
    WriteFile(ini, "[Odvolavky]\r\nKonverzeCislaOdvolavky=0\r\n");
    EXPECT_EQ(ReadKonverzeCislaOdvolavky(ini), 0);
    WriteFile(dir.path() + "u.ini", "[Odvolavky]\r\nKonverzeCislaOdvolavky=1\r\n");
    EXPECT_EQ(ReadKonverzeCislaOdvolavky(dir.path() + "u.ini"), 1);
    fs::remove(ini);
    EXPECT_EQ(ReadKonverzeCislaOdvolavky(ini), 0);
}

TEST(RunLog, FormsAndSwitch) {
    RunLog on(true, FixedTime);
    on.WriteLog("text");
    EXPECT_EQ(on.Lines(), std::vector<std::string>{"5.3.2024 : 8:05:09 : text"});
    std::tm t = FixedTime();
    t.tm_mday = 25;
    t.tm_mon = 11;
    t.tm_hour = 17;
    EXPECT_EQ(RunLog::DateText(t) + " " + RunLog::TimeText(t), "25.12.2024 17:05:09");

    test::TempDir dir;
    RunLog off(false, FixedTime);
    off.WriteLog("text");
    EXPECT_TRUE(off.Lines().empty());
    EXPECT_TRUE(off.SaveLog(dir.path() + "last_log.txt"));
    EXPECT_FALSE(fs::exists(dir.path() + "last_log.txt"));
}

}  // namespace
}  // namespace tamrok
