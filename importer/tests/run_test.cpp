#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "importer/readers.h"
#include "importer/run.h"
#include "importer/run_settings.h"
#include "importer/services.h"
#include "importer/tests/importer_test_support.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/files.h"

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
// The end of the text about a file whose rows may or may not have been committed.
const std::string kUnknownInErrorFolder =
    "\rNelze zjistit, zda byly jeho odvolávky načteny: než soubor vrátíte k importu, zkontrolujte v tabulce importu "
    "odvolávek (TabOdvolavkyImp), zda tam nejsou.";
const std::string kUnknownReadAgain =
    "\rNelze zjistit, zda byly jeho odvolávky načteny: soubor se načte znovu, zkontrolujte v tabulce importu "
    "odvolávek (TabOdvolavkyImp), zda tam nejsou dvakrát.";

class RunTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string in = dir.sub("in");
    std::string zal = dir.sub("zal");
    std::string err = dir.sub("err");
    db::ScriptedConnection db;
    platform::ScriptedDialogs dialogs;
    RunOptions options;
    std::string iniWritten;  // where the INI file is written when not options.iniFile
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

    // Empty import, backup and error folders for the next case of a table.
    void freshFolders() {
        for (const auto& folder : {in, zal, err}) fs::remove_all(folder);
        in = dir.sub("in");
        zal = dir.sub("zal");
        err = dir.sub("err");
    }

    RunResult run() {
        WriteFile(iniWritten.empty() ? options.iniFile : iniWritten, "[Odvolavky]\r\nLogovani=1\r\nAdrOdvolavek=" + in + "\r\n" + ini +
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
    // The batches of Database Mail (the summary, the error mails), whole.
    std::vector<std::string> mails() const {
        std::vector<std::string> out;
        for (const auto& b : db.batches())
            if (b.find("sp_send_dbmail") != std::string::npos) out.push_back(b);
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

TEST_F(RunTest, FailureBeforeCommitNeverReachesTheBackupFolder) {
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
        if (c.sent) {
            EXPECT_NE(mails[0].find("@body = 'Došlo k chybě při načítání odvolávek.\r\n\r\nAdresář importu odvolávek \"" + in +
                                    "\" nenalezen."),
                      std::string::npos) << mails[0];
        }
    }
}

// The id of a process that has ended (a child that exited and was waited for).
long DeadPid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(RunTest, LeftoverOfAnOlderVersionGoesToTheErrorFolderAndIntoTheMail) {
    // An older version hid the file just before COMMIT, under a name without a state's mark:
    // whether its rows were committed cannot be known.
    ini = "AdrChyb=" + err + "\r\n";
    iniMail = "EMail=edi@firma.cz\r\nProfilDBMailu=Helios\r\nAdrPostovnihoServeru=127.0.0.1\r\n";
    const long dead = DeadPid();
    const std::string killed = ".a.txt.tamrok-" + std::to_string(dead);
    WriteFile(in + killed, "OK a\r\n");
    WriteFile(in + ".a.txt.tamrok-x1", "not ours\r\n");
    WriteFile(in + ".a.txt.tamrok-12.jinak", "not ours\r\n");
    WriteFile(err + "ERROR_PRERUSENO_a.txt", "OK older\r\n");  // never replaced

    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesFound, 0);
    EXPECT_EQ(files(in), (std::vector<std::string>{".a.txt.tamrok-12.jinak", ".a.txt.tamrok-x1"}));
    EXPECT_EQ(files(err), (std::vector<std::string>{"ERROR_2_PRERUSENO_a.txt", "ERROR_PRERUSENO_a.txt"}));
    EXPECT_EQ(ReadFile(err + "ERROR_2_PRERUSENO_a.txt"), "OK a\r\n");
    const std::string text = "Soubor importu přerušeného při potvrzení transakce (proces " + std::to_string(dead) +
                             ") přesunut.\r" + in + killed + " => " + err + "ERROR_2_PRERUSENO_a.txt" + kUnknownInErrorFolder;
    EXPECT_EQ(logWithoutTime(r), std::vector<std::string>{text});
    // No file was found, yet the summary goes: it tells of the file.
    ASSERT_EQ(mails().size(), 1u);
    EXPECT_NE(mails()[0].find("@body = '" + text + "',"), std::string::npos) << mails()[0];
}

TEST_F(RunTest, LeftoverOfUnknownFateWithoutAnErrorFolderIsKeptAndToldInEveryRun) {
    // Whether its rows are stored cannot be known, so no run reads it again, whatever the mask:
    // it waits under its own name in the kept folder, and every run tells of it, also one that
    // ends in a fatal error, until a person removes it or brings it back. An error folder that
    // refuses the file counts as none.
    iniMail = "EMail=edi@firma.cz\r\nProfilDBMailu=Helios\r\nAdrPostovnihoServeru=127.0.0.1\r\n";
    db.on("hp_OdvolavkyImportAll").fails(50000, "Import selhal");
    const std::string nowhere = dir.path() + "nowhere/";
    const std::string keptText = " čeká na kontrolu: nelze zjistit, zda byly jeho odvolávky načteny, proto ho žádný běh "
                                 "nenačte. Zkontrolujte v tabulce importu odvolávek (TabOdvolavkyImp), zda tam jeho "
                                 "odvolávky jsou; pokud ne, vraťte ho k importu přesunem do adresáře importu pod "
                                 "původním názvem, jinak ho smažte.";
    for (const std::string& errorFolder : {std::string(), nowhere}) {
        for (const std::string& mask : {std::string("*.*"), std::string("ODV*.*")}) {
            const std::string label = errorFolder + " " + mask;
            db.clearLog();
            freshFolders();
            ini = "AdrZaloh=" + zal + "\r\nAutoImport=1\r\nMaskaOdv=" + mask + "\r\n" +
                  (errorFolder.empty() ? "" : "AdrChyb=" + errorFolder + "\r\n");
            const long dead = DeadPid();
            const std::string hidden = in + WaitingFileName("ODVa.txt", dead, WaitingState::Committing);
            WriteFile(hidden, "OK a\r\n");
            const std::string kept = in + kKeptFolder + "/";

            RunResult r = run();
            EXPECT_EQ(r.exitCode, 1) << label;
            EXPECT_EQ(r.filesFound, 0) << label;
            EXPECT_EQ(files(in), std::vector<std::string>{kKeptFolder}) << label;
            EXPECT_EQ(files(kept), std::vector<std::string>{"ODVa.txt"}) << label;
            EXPECT_EQ(ReadFile(kept + "ODVa.txt"), "OK a\r\n") << label;
            EXPECT_EQ(files(zal), std::vector<std::string>{}) << label;
            const std::string text =
                "Soubor importu přerušeného při potvrzení transakce (proces " + std::to_string(dead) + ") přesunut.\r" +
                hidden + " => " + kept + "ODVa.txt\rNelze zjistit, zda byly jeho odvolávky načteny, proto ho žádný běh "
                "nenačte. Zkontrolujte v tabulce importu odvolávek (TabOdvolavkyImp), zda tam jeho odvolávky jsou; pokud "
                "ne, vraťte ho k importu přesunem do adresáře importu pod původním názvem \"ODVa.txt\", jinak ho smažte.";
            std::vector<std::string> expected;
            if (!errorFolder.empty())
                expected.push_back("Soubor nelze přesunout.\r" + hidden + " => " + nowhere + "ERROR_PRERUSENO_ODVa.txt");
            expected.push_back(text);
            expected.push_back("Import selhal");
            EXPECT_EQ(logWithoutTime(r), expected) << label;
            ASSERT_EQ(mails().size(), 1u) << label;
            EXPECT_NE(mails()[0].find("@body = 'Došlo k chybě při načítání odvolávek.\r\n\r\nImport selhal\r\n" + text + "',"),
                      std::string::npos) << mails()[0];

            // The next runs: nothing read, nothing moved, the file told of again.
            for (int again = 0; again < 2; ++again) {
                db.clearLog();
                r = run();
                EXPECT_EQ(r.filesFound, 0) << label;
                EXPECT_EQ(files(kept), std::vector<std::string>{"ODVa.txt"}) << label;
                EXPECT_EQ(logWithoutTime(r), (std::vector<std::string>{"Soubor " + kept + "ODVa.txt" + keptText,
                                                                       "Import selhal"})) << label;
                ASSERT_EQ(mails().size(), 1u) << label;
                EXPECT_NE(mails()[0].find("Import selhal\r\nSoubor " + kept + "ODVa.txt" + keptText + "',"),
                          std::string::npos) << mails()[0];
            }
        }
    }
}

// Runs a hook before a batch that contains the fragment reaches the scripted database.
class HookedConnection : public test::ForwardingConnection {
public:
    HookedConnection(db::ScriptedConnection& c, std::string fragment, std::function<void()> hook)
        : ForwardingConnection(c), fragment_(std::move(fragment)), hook_(std::move(hook)) {}
    std::int64_t execute(const std::string& b) override {
        if (b.find(fragment_) != std::string::npos) hook_();
        return ForwardingConnection::execute(b);
    }
private:
    std::string fragment_;
    std::function<void()> hook_;
};

TEST_F(RunTest, FileThatCannotGetItsNameBackDoesNotStayHidden) {
    // COMMIT fails after the file was hidden, and meanwhile a new file of the same name came.
    // The server refused COMMIT: nothing was committed, and the file is read again when the
    // mask takes its new name; when it does not, the text says how to bring it back instead.
    struct Case { std::string mask; std::string fate; };
    const Case cases[] = {
        {"*.*", "\rJeho odvolávky nebyly načteny, načte se znovu."},
        {"a*.*", "\rJeho odvolávky nebyly načteny; maska souborů (a*.*) ho nevybere, k importu ho vrátíte "
                 "přejmenováním na původní název \"a.txt\"."},
    };
    iniMail = "EMail=edi@firma.cz\r\nProfilDBMailu=Helios\r\nAdrPostovnihoServeru=127.0.0.1\r\n";
    options.connectionFactory = [this](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
        if (!db.isOpen()) db.reopen();
        return std::make_unique<HookedConnection>(db, "COMMIT TRAN", [this] { WriteFile(in + "a.txt", "OK second\r\n"); });
    };
    db.on("COMMIT TRAN").fails(3902, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    for (const auto& c : cases) {
        db.clearLog();
        fs::remove_all(in);
        in = dir.sub("in");
        ini = "MaskaOdv=" + c.mask + "\r\n";
        WriteFile(in + "a.txt", "OK first\r\n");

        const RunResult r = run();
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(files(in), (std::vector<std::string>{"PRERUSENO_a.txt", "a.txt"}));
        EXPECT_EQ(ReadFile(in + "a.txt"), "OK second\r\n");
        EXPECT_EQ(ReadFile(in + "PRERUSENO_a.txt"), "OK first\r\n");
        const std::string hidden = in + WaitingFileName("a.txt", getpid(), WaitingState::Committing);
        const std::string text = "Soubor, který nelze vrátit pod původním názvem, přesunut.\r" + hidden + " => " + in +
                                 "PRERUSENO_a.txt" + c.fate;
        const auto log = logWithoutTime(r);
        ASSERT_GE(log.size(), 3u);
        EXPECT_EQ(log[log.size() - 3], "Soubor nelze přesunout.\r" + hidden + " => " + in + "a.txt");
        EXPECT_EQ(log[log.size() - 2], text);
        EXPECT_EQ(log.back(), "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
        ASSERT_EQ(mails().size(), 2u);  // the file's error, then the summary
        EXPECT_NE(mails()[1].find("@body = 'Nebyly načteny žádné nové odvolávky.\r\nNepodařilo se načíst soubory (1x).\r\n" +
                                  text + "',"),
                  std::string::npos) << mails()[1];
    }
}

// The import table of a database that outlives the process that writes to it: the rows of a
// transaction are stored in a file when COMMIT arrives (before it is answered) and dropped at
// ROLLBACK or with a process that dies first, as the server drops a session's open transaction.
class StoredRows : public test::ForwardingConnection {
public:
    StoredRows(db::ScriptedConnection& c, std::string file, std::function<void()> afterCommit)
        : ForwardingConnection(c), file_(std::move(file)), afterCommit_(std::move(afterCommit)) {}
    std::int64_t execute(const std::string& b) override {
        const std::string insert = "INSERT INTO TabOdvolavkyImp (Poznamka) VALUES ('";
        if (b == "BEGIN TRAN" || b.find("ROLLBACK") != std::string::npos) {
            pending_.clear();
        } else if (b.rfind(insert, 0) == 0) {
            pending_.push_back(b.substr(insert.size(), b.find('\'', insert.size()) - insert.size()));
        } else if (b == "COMMIT TRAN") {
            std::ofstream out(file_, std::ios::app);
            for (const auto& row : pending_) out << row << "\n";
            out.close();
            pending_.clear();
            if (afterCommit_) afterCommit_();
        }
        return ForwardingConnection::execute(b);
    }
    static std::vector<std::string> In(const std::string& file) {
        std::vector<std::string> rows;
        std::istringstream text(ReadFile(file));
        for (std::string row; std::getline(text, row);) rows.push_back(row);
        std::sort(rows.begin(), rows.end());
        return rows;
    }
private:
    std::string file_;
    std::function<void()> afterCommit_;
    std::vector<std::string> pending_;
};

// A name of 250 bytes, the most a name may have but five, with letters of two bytes, so that
// no name the run gives it may simply add to it; read before "b.txt".
std::string LongName() {
    std::string stem = "a_";
    while (stem.size() + 5 + 4 <= 250) stem += "kůň";
    stem.resize(250 - 4, 'x');
    return stem + ".txt";
}

// What a listing of the import folder shows of a file under work: its hidden name, or the
// hidden folder it is in.
std::string WaitingEntry(const std::string& name, long pid, WaitingState state) {
    const std::string path = WaitingPath(name, pid, state, 255);
    return path.substr(0, path.find('/'));
}

TEST_F(RunTest, KilledRunLeavesNoFileLookingDoneAndNoneReadTwice) {
    // A run killed at each step of a file's way (a power cut, a kill by the operator), then the
    // next run and one more: every row is stored exactly once and every file ends in its place,
    // under its own name also when that name is too long to be given any other. Only a kill
    // between COMMIT and its answer leaves it unknown whether the rows are stored; the file then
    // goes to the error folder, or, without one, waits in the kept folder, never read again, and
    // the user is told either way (of the kept file in every run).
    using Step = std::optional<FileStep>;
    struct Case {
        const char* what;
        Step step;          // the child kills itself when the file reaches it; none: inside COMMIT
        bool backup;
        bool errorFolder;
        std::optional<WaitingState> left;  // the file's waiting state after the kill
        bool storedByKill;                 // its rows stored before the kill
        bool inZal;                        // in the backup folder after the next run
        bool inErr;                        // in the error folder after the next run
        bool kept;                         // in the kept folder after the next run
        std::string told;                  // the next run's text about it, up to the path
    };
    const std::string reading = "Soubor přerušeného importu (proces %), jehož odvolávky nebyly načteny, se načte znovu.\r";
    const std::string unknown = "Soubor importu přerušeného při potvrzení transakce (proces %) přesunut.\r";
    const std::string committedDeleted = "Soubor přerušeného importu (proces %), jehož odvolávky byly načteny, smazán.\r";
    const std::string committedMoved =
        "Soubor přerušeného importu (proces %), jehož odvolávky byly načteny, přesunut do adresáře záloh.\r";
    const Case cases[] = {
        {"before COMMIT", FileStep::Read, false, true, WaitingState::Reading, false, false, false, false, reading},
        {"before COMMIT", FileStep::Read, true, true, WaitingState::Reading, false, true, false, false, reading},
        {"inside COMMIT", std::nullopt, true, true, WaitingState::Committing, true, false, true, false, unknown},
        {"inside COMMIT", std::nullopt, false, false, WaitingState::Committing, true, false, false, true, unknown},
        {"inside COMMIT", std::nullopt, true, false, WaitingState::Committing, true, false, false, true, unknown},
        {"after COMMIT", FileStep::Committed, false, true, WaitingState::Committed, true, false, false, false, committedDeleted},
        {"after COMMIT", FileStep::Committed, true, true, WaitingState::Committed, true, true, false, false, committedMoved},
        {"after the move", FileStep::Archived, false, true, std::nullopt, true, false, false, false, ""},
        {"after the move", FileStep::Archived, true, true, std::nullopt, true, true, false, false, ""},
    };
    for (const std::string& a : {std::string("a.txt"), LongName()}) {
        for (const auto& c : cases) {
            const std::string label = std::string(c.what) + (c.backup ? ", backup folder" : ", no backup folder") +
                                      (c.errorFolder ? "" : ", no error folder") + ", " + std::to_string(a.size()) + " bytes";
            freshFolders();
            const std::string rows = dir.path() + "rows.txt";
            fs::remove(rows);
            ini = (c.backup ? "AdrZaloh=" + zal + "\r\n" : std::string()) + (c.errorFolder ? "AdrChyb=" + err + "\r\n" : std::string());
            WriteFile(in + a, "OK a\r\n");
            WriteFile(in + "b.txt", "OK b\r\n");
            auto storing = [&](std::function<void()> afterCommit) {
                return [this, rows, afterCommit](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
                    if (!db.isOpen()) db.reopen();
                    return std::make_unique<StoredRows>(db, rows, afterCommit);
                };
            };

            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (c.step) {
                    options.connectionFactory = storing({});
                    options.fileStepReached = [step = *c.step](FileStep s) {
                        if (s == step) raise(SIGKILL);
                    };
                } else {
                    options.connectionFactory = storing([] { raise(SIGKILL); });
                }
                run();
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << label;
            EXPECT_EQ(StoredRows::In(rows), c.storedByKill ? std::vector<std::string>{a} : std::vector<std::string>{}) << label;
            std::vector<std::string> left{"b.txt"};
            if (c.left) left.insert(left.begin(), WaitingEntry(a, child, *c.left));
            std::sort(left.begin(), left.end());
            EXPECT_EQ(files(in), left) << label;
            if (c.left && a.size() > 200) {
                // The file of a long name keeps it, inside a hidden folder.
                EXPECT_EQ(files(in + WaitingEntry(a, child, *c.left)), std::vector<std::string>{a}) << label;
            }
            // In the backup folder only once its rows are committed.
            EXPECT_EQ(files(zal), c.backup && c.step == FileStep::Archived ? std::vector<std::string>{a}
                                                                            : std::vector<std::string>{}) << label;

            std::vector<std::string> stored{a, "b.txt"};
            std::sort(stored.begin(), stored.end());
            std::vector<std::string> inZal{"b.txt"};
            if (c.inZal) inZal.insert(inZal.begin(), a);
            std::sort(inZal.begin(), inZal.end());
            const std::vector<std::string> inErr =
                c.inErr ? std::vector<std::string>{FittingName("ERROR_", "PRERUSENO_" + a, 255)} : std::vector<std::string>{};
            const std::vector<std::string> inImport = c.kept ? std::vector<std::string>{kKeptFolder} : std::vector<std::string>{};
            const std::string kept = in + kKeptFolder + "/";
            options.connectionFactory = storing({});
            for (int round = 0; round < 2; ++round) {
                const std::string when = label + (round == 0 ? ", next run" : ", the run after");
                const RunResult r = run();
                EXPECT_EQ(r.exitCode, 0) << when;
                EXPECT_EQ(StoredRows::In(rows), stored) << when;
                EXPECT_EQ(files(in), inImport) << when;
                if (c.kept) {
                    EXPECT_EQ(files(kept), std::vector<std::string>{a}) << when;
                }
                if (c.backup) {
                    EXPECT_EQ(files(zal), inZal) << when;
                }
                if (c.errorFolder) {
                    EXPECT_EQ(files(err), inErr) << when;
                }
                const auto log = logWithoutTime(r);
                if (round == 1) {
                    // Nothing left to do but to tell of a kept file.
                    EXPECT_EQ(log.size(), c.kept ? 1u : 0u) << when;
                    if (c.kept && !log.empty()) {
                        EXPECT_EQ(log[0].rfind("Soubor " + kept + a + " čeká na kontrolu", 0), 0u) << when;
                    }
                    continue;
                }
                ASSERT_FALSE(log.empty()) << when;
                if (c.told.empty()) {
                    EXPECT_EQ(log[0], std::string(40, '-')) << when;
                    continue;
                }
                std::string told = c.told;
                told.replace(told.find('%'), 1, std::to_string(child));
                EXPECT_EQ(log[0].substr(0, told.size()), told) << when;
                EXPECT_EQ(log[0].find(in + WaitingPath(a, child, *c.left, 255)), told.size()) << when << log[0];
            }
        }
    }
}

TEST_F(RunTest, CommitWhoseAnswerIsLostIsNeitherImportedNorFailed) {
    // The connection breaks while COMMIT is under way: the file must not look imported nor
    // like a file that was refused, nor be read again by a later run, and the run goes on with
    // the next file.
    for (const bool errorFolder : {true, false}) {
        db.clearLog();
        freshFolders();
        ini = "AdrZaloh=" + zal + "\r\n" + (errorFolder ? "AdrChyb=" + err + "\r\n" : std::string());
        WriteFile(in + "a.txt", "OK a\r\n");
        WriteFile(in + "b.txt", "OK b\r\n");
        db.on("COMMIT TRAN").losesConnection().thenNoMore();
        RunResult r = run();
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.filesLoaded, 1);
        EXPECT_EQ(r.filesFailed, 1);
        EXPECT_EQ(files(zal), std::vector<std::string>{"b.txt"});
        const std::string target = errorFolder ? err + "ERROR_PRERUSENO_a.txt" : in + kKeptFolder + "/a.txt";
        EXPECT_EQ(files(in), errorFolder ? std::vector<std::string>{} : std::vector<std::string>{kKeptFolder});
        EXPECT_EQ(ReadFile(target), "OK a\r\n");
        const std::string text =
            "Soubor, při jehož potvrzení se ztratilo spojení s SQL serverem, přesunut.\r" + in +
            WaitingFileName("a.txt", getpid(), WaitingState::Committing) + " => " + target +
            (errorFolder ? kUnknownInErrorFolder
                         : "\rNelze zjistit, zda byly jeho odvolávky načteny, proto ho žádný běh nenačte. Zkontrolujte v "
                           "tabulce importu odvolávek (TabOdvolavkyImp), zda tam jeho odvolávky jsou; pokud ne, vraťte ho "
                           "k importu přesunem do adresáře importu pod původním názvem \"a.txt\", jinak ho smažte.");
        auto log = logWithoutTime(r);
        EXPECT_NE(std::find(log.begin(), log.end(), text), log.end()) << errorFolder;
        EXPECT_EQ(batches(), (std::vector<std::string>{"BEGIN TRAN", insertOf("a.txt"), "COMMIT TRAN",
                                                       "BEGIN TRAN", insertOf("b.txt"), "COMMIT TRAN"}));

        db.clearLog();
        r = run();
        EXPECT_EQ(r.filesFound, 0);
        EXPECT_EQ(batches(), std::vector<std::string>{});
        log = logWithoutTime(r);
        EXPECT_EQ(log.size(), errorFolder ? 0u : 1u);
        if (!errorFolder && !log.empty()) {
            EXPECT_EQ(log[0].rfind("Soubor " + target + " čeká na kontrolu", 0), 0u) << log[0];
        }
    }
}

TEST_F(RunTest, BackupNameTakenAfterCommitKeepsBothFiles) {
    // Checked free before COMMIT, taken before the move (another file, or this very one copied
    // there by a move across file systems that was cut off): the rows stay committed and neither
    // file is lost or doubled.
    struct Case { std::string there; std::vector<std::string> zalFiles; std::string logged; };
    const Case cases[] = {
        {"OK other\r\n", {"2_a.txt", "a.txt"}, "Soubor přesunut do adresáře záloh jako %2_a.txt"},
        {"OK a\r\n", {"a.txt"}, ""},
    };
    for (const auto& c : cases) {
        fs::remove_all(zal);
        zal = dir.sub("zal");
        ini = "AdrZaloh=" + zal + "\r\n";
        WriteFile(in + "a.txt", "OK a\r\n");
        options.connectionFactory = [this, &c](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
            if (!db.isOpen()) db.reopen();
            return std::make_unique<HookedConnection>(db, "COMMIT TRAN", [this, &c] { WriteFile(zal + "a.txt", c.there); });
        };
        const RunResult r = run();
        EXPECT_EQ(r.filesLoaded, 1) << c.there;
        EXPECT_EQ(files(in), std::vector<std::string>{}) << c.there;
        EXPECT_EQ(files(zal), c.zalFiles) << c.there;
        EXPECT_EQ(ReadFile(zal + c.zalFiles.front()), "OK a\r\n");
        const auto log = logWithoutTime(r);
        std::string logged = c.logged;
        if (!logged.empty()) logged.replace(logged.find('%'), 1, zal);
        EXPECT_EQ(log.back(), logged.empty() ? "Soubor rozpoznán jako VDA 4905" : logged) << c.there;
    }
}

TEST_F(RunTest, CommittedFileThatCannotBeArchivedIsNeverReadAgain) {
    // The backup folder is gone when the file should get there: the file keeps its hidden name
    // and the next run, with the folder back, puts it there.
    ini = "AdrZaloh=" + zal + "\r\n";
    iniMail = "EMail=edi@firma.cz\r\nProfilDBMailu=Helios\r\nAdrPostovnihoServeru=127.0.0.1\r\n";
    WriteFile(in + "a.txt", "OK a\r\n");
    const std::string away = dir.path() + "zal-away";
    options.connectionFactory = [&](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
        if (!db.isOpen()) db.reopen();
        return std::make_unique<HookedConnection>(db, "COMMIT TRAN", [&] { fs::rename(zal, away); });
    };
    RunResult r = run();
    EXPECT_EQ(r.filesLoaded, 1);
    const std::string hidden = in + WaitingFileName("a.txt", getpid(), WaitingState::Committed);
    EXPECT_EQ(files(in), std::vector<std::string>{platform::fileNameOf(hidden)});
    const std::string text = "Soubor nelze přesunout.\r" + hidden + " => " + zal +
                             "a.txt\rOdvolávky souboru byly načteny; soubor zůstává skrytý v adresáři importu a příští běh "
                             "ho přesune do adresáře záloh.";
    EXPECT_EQ(logWithoutTime(r).back(), text);
    ASSERT_EQ(mails().size(), 1u);
    EXPECT_NE(mails()[0].find("@body = 'Byly načteny nové odvolávky (1x).\r\n" + text + "',"), std::string::npos) << mails()[0];

    fs::rename(away, zal);
    db.clearLog();
    options.connectionFactory = test::ScriptedFactory(db);
    r = run();
    EXPECT_EQ(r.filesFound, 0);
    EXPECT_EQ(files(in), std::vector<std::string>{});
    EXPECT_EQ(ReadFile(zal + "a.txt"), "OK a\r\n");
    EXPECT_EQ(logWithoutTime(r), std::vector<std::string>{
                                     "Soubor přerušeného importu (proces " + std::to_string(getpid()) +
                                     "), jehož odvolávky byly načteny, přesunut do adresáře záloh.\r" + hidden + " => " +
                                     zal + "a.txt"});
}

TEST_F(RunTest, CommittedFileTheFolderWillNotRenameIsFinishedBeforeTheRunEnds) {
    // COMMIT succeeded, but the folder refuses to rename the file (to its committed name, to
    // the backup folder, or to delete it). It must not be left under the name that says its
    // fate is unknown without a word: it is tried again after the other files, and when the
    // folder still refuses, the log and the mail say that its rows are stored.
    iniMail = "EMail=edi@firma.cz\r\nAdrPostovnihoServeru=127.0.0.1\r\nProfilDBMailu=Helios\r\n";
    const std::string committing = WaitingFileName("a.txt", getpid(), WaitingState::Committing);
    struct Case { bool backup; int refusals; };
    const Case cases[] = {{true, 2}, {false, 2}, {true, 1000}, {false, 1000}};
    for (const auto& c : cases) {
        const std::string label = std::string(c.backup ? "backup folder, " : "no backup folder, ") + std::to_string(c.refusals);
        db.clearLog();
        freshFolders();
        ini = c.backup ? "AdrZaloh=" + zal + "\r\n" : std::string();
        WriteFile(in + "a.txt", "OK a\r\n");
        WriteFile(in + "b.txt", "OK b\r\n");
        int left = c.refusals;
        std::vector<std::string> refused;
        options.refuseMove = [&](const std::string& from, const std::string& to) {
            if (platform::fileNameOf(from) != committing || left == 0) return false;
            --left;
            refused.push_back(to);
            return true;
        };
        RunResult r = run();
        options.refuseMove = nullptr;
        EXPECT_EQ(r.exitCode, 0) << label;
        EXPECT_EQ(r.filesLoaded, 2) << label;
        EXPECT_EQ(batches(), (std::vector<std::string>{"BEGIN TRAN", insertOf("a.txt"), "COMMIT TRAN",
                                                       "BEGIN TRAN", insertOf("b.txt"), "COMMIT TRAN", "MAIL"})) << label;
        const std::string target = c.backup ? zal + "a.txt" : std::string();
        const std::string committed = in + WaitingFileName("a.txt", getpid(), WaitingState::Committed);
        // First the committed name, then the final place; then again before the run ends.
        ASSERT_GE(refused.size(), 2u) << label;
        EXPECT_EQ(refused[0], committed) << label;
        EXPECT_EQ(refused[1], target) << label;
        const auto log = logWithoutTime(r);
        ASSERT_GE(log.size(), 4u) << label;
        EXPECT_EQ(log[3], "Soubor nelze přesunout.\r" + in + committing + " => " + committed) << label;
        EXPECT_EQ(log[4], std::string(40, '-')) << label;  // b.txt comes next, before the retry
        if (c.refusals == 2) {
            EXPECT_EQ(refused.size(), 2u) << label;
            EXPECT_EQ(files(in), std::vector<std::string>{}) << label;
            EXPECT_EQ(files(zal), c.backup ? (std::vector<std::string>{"a.txt", "b.txt"}) : std::vector<std::string>{}) << label;
            EXPECT_EQ(log.size(), 7u) << label;
            EXPECT_EQ(mails()[0].find("Odvolávky souboru"), std::string::npos) << mails()[0];
            continue;
        }
        EXPECT_EQ(refused.size(), 8u) << label;  // the first try and three rounds before the end
        EXPECT_EQ(files(in), std::vector<std::string>{committing}) << label;
        const std::string error = c.backup ? "Soubor nelze přesunout.\r" + in + committing + " => " + target
                                           : "Soubor nelze smazat.\r" + in + committing;
        const std::string text = error +
                                 "\rOdvolávky souboru byly načteny, soubor však nelze označit jako načtený ani přesunout "
                                 "a zůstává v adresáři importu jako " + in + committing +
                                 ". Příští běh nepozná, že byl načten: znovu ho nenačítejte, " +
                                 (c.backup ? "přesuňte ho do adresáře záloh, nebo ho smažte." : "smažte ho.");
        EXPECT_EQ(log.back(), text) << label;
        EXPECT_NE(mails()[0].find("@body = 'Byly načteny nové odvolávky (2x).\r\n" + text + "',"), std::string::npos)
            << mails()[0];

        // The next run cannot know any more, and keeps the file from being read again.
        db.clearLog();
        r = run();
        EXPECT_EQ(r.filesFound, 0) << label;
        EXPECT_EQ(files(in + kKeptFolder), std::vector<std::string>{"a.txt"}) << label;
        EXPECT_EQ(mails().size(), 1u) << label;
    }
}

TEST_F(RunTest, LeftoverOfRowsNotCommittedIsReadInThatRunWhateverTheMask) {
    // Killed while they were read: read again by the next run, before the files of the folder,
    // also when the mask does not take their names (changed since, or a name outside it) and
    // when a new file of the same name has come meanwhile.
    ini = "AdrChyb=" + err + "\r\nMaskaOdv=ODV*.*\r\n";
    const long dead = DeadPid();
    const std::string outside = in + WaitingFileName("a.txt", dead, WaitingState::Reading);
    const std::string again = in + WaitingFileName("ODV1.txt", dead, WaitingState::Reading);
    const std::string longName = LongName();
    const std::string longFolder = in + WaitingEntry(longName, dead, WaitingState::Reading);
    fs::create_directory(longFolder);
    WriteFile(outside, "OK a\r\n");
    WriteFile(again, "OK old\r\n");
    WriteFile(longFolder + "/" + longName, "OK long\r\n");
    WriteFile(in + "ODV1.txt", "OK new\r\n");
    WriteFile(in + "b.txt", "OK b\r\n");  // outside the mask

    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesFound, 4);
    EXPECT_EQ(r.filesLoaded, 4);
    EXPECT_EQ(files(in), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(batches(), (std::vector<std::string>{"BEGIN TRAN", insertOf("a.txt"), "COMMIT TRAN",
                                                   "BEGIN TRAN", insertOf("ODV1.txt"), "COMMIT TRAN",
                                                   "BEGIN TRAN", insertOf(longName), "COMMIT TRAN",
                                                   "BEGIN TRAN", insertOf("ODV1.txt"), "COMMIT TRAN"}));
    const std::string head = "Soubor přerušeného importu (proces " + std::to_string(dead) +
                             "), jehož odvolávky nebyly načteny, se načte znovu.\r";
    const auto log = logWithoutTime(r);
    ASSERT_GE(log.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 5),
              (std::vector<std::string>{head + outside, head + again, head + longFolder + "/" + longName,
                                        std::string(40, '-'), "Nahrávám soubor: " + in + "a.txt"}));
}

TEST_F(RunTest, LeftoverTheFolderWillNotRenameFailsItselfNotTheNewFileOfItsName) {
    // The folder refuses to give a leftover of a killed run this run's waiting name while a new
    // file of the same name waits in the import folder: the leftover fails and goes to the error
    // folder; the new file is read as any other.
    ini = "AdrChyb=" + err + "\r\n";
    const long dead = DeadPid();
    const std::string leftover = in + WaitingFileName("a.txt", dead, WaitingState::Reading);
    WriteFile(leftover, "OK old\r\n");
    WriteFile(in + "a.txt", "OK new\r\n");
    bool refused = false;
    options.refuseMove = [&](const std::string& from, const std::string&) {
        if (from != leftover || refused) return false;
        refused = true;
        return true;
    };
    const RunResult r = run();
    options.refuseMove = nullptr;
    EXPECT_TRUE(refused);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesFound, 2);
    EXPECT_EQ(r.filesFailed, 1);
    EXPECT_EQ(r.filesLoaded, 1);
    EXPECT_EQ(files(in), std::vector<std::string>{});
    EXPECT_EQ(files(err), std::vector<std::string>{"ERROR_a.txt"});
    EXPECT_EQ(ReadFile(err + "ERROR_a.txt"), "OK old\r\n");
    EXPECT_EQ(batches(), (std::vector<std::string>{"IF @@trancount>0 ROLLBACK TRAN", "BEGIN TRAN", insertOf("a.txt"),
                                                   "COMMIT TRAN"}));
    const auto log = logWithoutTime(r);
    const std::string refusal =
        "Soubor nelze přesunout.\r" + leftover + " => " + in + WaitingFileName("a.txt", getpid(), WaitingState::Reading);
    EXPECT_NE(std::find(log.begin(), log.end(), refusal), log.end());
}

TEST_F(RunTest, LongFileNameIsImportedUnderItsOwnName) {
    // A name that leaves no room for the run's waiting name: read, and in the backup folder
    // under its own name; failed, in the error folder under a name cut to fit, and the run goes
    // on; without an error folder, back in the import folder under its own name.
    const std::string longName = LongName();
    ASSERT_EQ(longName.size(), 250u);
    const std::string failing = "b" + longName.substr(1);
    for (const bool errorFolder : {true, false}) {
        db.clearLog();
        freshFolders();
        ini = "AdrZaloh=" + zal + "\r\n" + (errorFolder ? "AdrChyb=" + err + "\r\n" : std::string());
        WriteFile(in + longName, "OK long\r\n");
        WriteFile(in + failing, "FAIL long\r\n");
        WriteFile(in + "c.txt", "OK c\r\n");

        const RunResult r = run();
        EXPECT_EQ(r.exitCode, 0) << errorFolder;
        EXPECT_EQ(r.filesLoaded, 2) << errorFolder;
        EXPECT_EQ(r.filesFailed, 1) << errorFolder;
        EXPECT_EQ(files(zal), (std::vector<std::string>{longName, "c.txt"})) << errorFolder;
        EXPECT_EQ(ReadFile(zal + longName), "OK long\r\n");
        if (!errorFolder) {
            EXPECT_EQ(files(in), std::vector<std::string>{failing});
            continue;
        }
        EXPECT_EQ(files(in), std::vector<std::string>{});
        // "ERROR_", the name's start up to a whole letter, "~", 8 digits of its hash, ".txt": 255 bytes.
        const auto inErr = files(err);
        ASSERT_EQ(inErr.size(), 1u);
        const std::string& got = inErr[0];
        EXPECT_EQ(got.size(), 255u - 1u) << got;  // one byte short: a letter of two bytes does not fit
        EXPECT_EQ(got.rfind("ERROR_b_kůň", 0), 0u) << got;
        EXPECT_EQ(got.substr(got.size() - 13), "~" + platform::nameHash(failing).substr(0, 8) + ".txt") << got;
        EXPECT_EQ(failing.rfind(got.substr(6, got.size() - 6 - 13), 0), 0u) << got;
        EXPECT_EQ(ReadFile(err + got), "FAIL long\r\n");
        const auto log = logWithoutTime(r);
        EXPECT_NE(std::find(log.begin(), log.end(), "Soubor přesunut do adresáře chyb jako " + err + got), log.end());
    }
}

// A child process that holds the lock of files until it is stopped (killed), as a run that
// still works on them does.
class LockHolder {
public:
    explicit LockHolder(const std::vector<std::string>& paths) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<std::unique_ptr<platform::LockedFile>> held;
            for (const auto& p : paths) {
                held.push_back(std::make_unique<platform::LockedFile>());
                if (held.back()->lock(p) != platform::LockedFile::Status::Locked) _exit(1);
            }
            if (write(ready[1], "x", 1) != 1) _exit(1);
            for (;;) pause();
        }
        close(ready[1]);
        char c = 0;
        locked_ = read(ready[0], &c, 1) == 1;
        close(ready[0]);
    }
    ~LockHolder() { stop(); }
    bool locked() const { return locked_; }
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
private:
    pid_t pid_ = -1;
    bool locked_ = false;
};

TEST_F(RunTest, WaitingFolderLeftEmptyIsRemovedAndOthersStay) {
    // A run killed between making a long name's folder and moving the file into it, or between
    // moving it out and removing the folder, leaves the folder empty: the next run removes it.
    // A folder whose file a running run holds, the kept folder and folders not of the run stay.
    ini = "AdrZaloh=" + zal + "\r\n";
    const long dead = DeadPid();
    const std::string longName = LongName();
    std::vector<std::string> stay = {".jina", kKeptFolder};
    for (const auto state : {WaitingState::Reading, WaitingState::Committing, WaitingState::Committed})
        fs::create_directory(in + WaitingEntry(longName, dead, state));
    for (const auto& f : stay) fs::create_directory(in + f);
    const std::string held = WaitingEntry(longName, 77, WaitingState::Committing);
    fs::create_directory(in + held);
    WriteFile(in + held + "/" + longName, "OK long\r\n");
    stay.push_back(held);
    std::sort(stay.begin(), stay.end());
    LockHolder holder({in + held + "/" + longName});
    ASSERT_TRUE(holder.locked());

    RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(files(in), stay);
    EXPECT_EQ(logWithoutTime(r), std::vector<std::string>{});
    EXPECT_EQ(batches(), std::vector<std::string>{});

    // Let go, the held file is one of an unknown fate.
    holder.stop();
    r = run();
    EXPECT_EQ(files(in), (std::vector<std::string>{".jina", kKeptFolder}));
    EXPECT_EQ(files(in + kKeptFolder), std::vector<std::string>{longName});
}

TEST_F(RunTest, FilesLockedByARunningRunAreLeftAlone) {
    // Another run works on these (its lock is held, whatever process id its names hold): this
    // run touches none of them. Once that run is killed, the next one finishes each by its state.
    ini = "AdrZaloh=" + zal + "\r\nAdrChyb=" + err + "\r\n";
    const std::string a = WaitingFileName("a.txt", 77, WaitingState::Reading);
    const std::string b = WaitingFileName("b.txt", 77, WaitingState::Committing);
    const std::string c = WaitingFileName("c.txt", 77, WaitingState::Committed);
    WriteFile(in + a, "OK a\r\n");
    WriteFile(in + b, "OK b\r\n");
    WriteFile(in + c, "OK c\r\n");
    WriteFile(in + "d.txt", "OK d\r\n");  // locked by its writer, or by a run taking it just now
    LockHolder holder({in + a, in + b, in + c, in + "d.txt"});
    ASSERT_TRUE(holder.locked());

    RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesLoaded, 0);
    EXPECT_EQ(r.filesFailed, 0);
    EXPECT_EQ(files(in), (std::vector<std::string>{a, b, c, "d.txt"}));
    EXPECT_EQ(batches(), std::vector<std::string>{});
    EXPECT_EQ(logWithoutTime(r), (std::vector<std::string>{
                                     std::string(40, '-'), "Nahrávám soubor: " + in + "d.txt",
                                     "Soubor je zamčen jiným procesem, přeskočen; načte se příštím během."}));

    holder.stop();
    r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesLoaded, 2);  // a.txt read again, d.txt
    EXPECT_EQ(files(in), std::vector<std::string>{});
    EXPECT_EQ(files(zal), (std::vector<std::string>{"a.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(files(err), std::vector<std::string>{"ERROR_PRERUSENO_b.txt"});
}

TEST_F(RunTest, LeftoverNamedWithALiveProcessIdIsRecovered) {
    // After a restart the process id in a leftover's name may belong to any process, this run's
    // own included: only the lock counts.
    for (const long pid : {1L, static_cast<long>(getppid()), static_cast<long>(getpid())}) {
        db.clearLog();
        const std::string hidden = in + WaitingFileName("a.txt", pid, WaitingState::Reading);
        WriteFile(hidden, "OK a\r\n");
        const RunResult r = run();
        EXPECT_EQ(r.filesLoaded, 1) << pid;
        EXPECT_EQ(files(in), std::vector<std::string>{}) << pid;
        EXPECT_EQ(batches(), (std::vector<std::string>{"BEGIN TRAN", insertOf("a.txt"), "COMMIT TRAN"})) << pid;
        const auto log = logWithoutTime(r);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log[0], "Soubor přerušeného importu (proces " + std::to_string(pid) +
                              "), jehož odvolávky nebyly načteny, se načte znovu.\r" + hidden);
    }
}

TEST_F(RunTest, FileThatVanishesBeforeItIsOpenedIsPassedOver) {
    // Taken by another run or removed by its sender between the listing and the opening: not a
    // failed file, nothing is moved, and the run goes on.
    ini = "AdrChyb=" + err + "\r\n";
    iniMail = "EMail=edi@firma.cz\r\nProfilDBMailu=Helios\r\n";
    WriteFile(in + "a.txt", "OK a\r\n");
    WriteFile(in + "b.txt", "OK b\r\n");
    WriteFile(in + "c.txt", "OK c\r\n");
    options.connectionFactory = [this](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
        if (!db.isOpen()) db.reopen();
        return std::make_unique<HookedConnection>(db, "VALUES ('a.txt')", [this] { fs::remove(in + "b.txt"); });
    };
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesFound, 3);
    EXPECT_EQ(r.filesLoaded, 2);
    EXPECT_EQ(r.filesFailed, 0);
    EXPECT_EQ(files(in), std::vector<std::string>{});
    EXPECT_EQ(files(err), std::vector<std::string>{});
    EXPECT_EQ(batches(), (std::vector<std::string>{"BEGIN TRAN", insertOf("a.txt"), "COMMIT TRAN",
                                                   "BEGIN TRAN", insertOf("c.txt"), "COMMIT TRAN"}));
    const auto log = logWithoutTime(r);
    const std::vector<std::string> forB{std::string(40, '-'), "Nahrávám soubor: " + in + "b.txt",
                                        "Soubor již v adresáři importu není, přeskočen.", std::string(40, '-')};
    EXPECT_NE(std::search(log.begin(), log.end(), forB.begin(), forB.end()), log.end());
}

TEST(WaitingFileName, OnlyTheRunsOwnHiddenNames) {
    EXPECT_EQ(WaitingFileName("a.vda", 4711, WaitingState::Reading), ".a.vda.tamrok-4711.nacita");
    EXPECT_EQ(WaitingFileName("a.vda", 4711, WaitingState::Committing), ".a.vda.tamrok-4711.potvrzuje");
    EXPECT_EQ(WaitingFileName("a.vda", 4711, WaitingState::Committed), ".a.vda.tamrok-4711.potvrzeno");
    using enum WaitingState;
    struct Case { std::string hidden; bool ours; std::string name; long pid; WaitingState state; };
    const Case cases[] = {
        {".a.vda.tamrok-4711.nacita", true, "a.vda", 4711, Reading},
        {".a.vda.tamrok-4711.potvrzuje", true, "a.vda", 4711, Committing},
        {".a.vda.tamrok-4711.potvrzeno", true, "a.vda", 4711, Committed},
        {".a.vda.tamrok-4711", true, "a.vda", 4711, Committing},  // an older version's name
        {".x.tamrok-1.nacita.tamrok-22.potvrzeno", true, "x.tamrok-1.nacita", 22, Committed},
        {".a.vda.tamrok-4711.", false, "", 0, Reading},
        {".a.vda.tamrok-4711.hotovo", false, "", 0, Reading},
        {".a.vda.tamrok-4711.nacita.nacita", false, "", 0, Reading},
        {".a.vda.tamrok-.nacita", false, "", 0, Reading},
        {".a.vda.tamrok-", false, "", 0, Reading},
        {".a.vda.tamrok-12x", false, "", 0, Reading},
        {".a.vda.tamrok-1234567890", false, "", 0, Reading},  // beyond any process id
        {"a.vda.tamrok-12.nacita", false, "", 0, Reading},
        {"..tamrok-12.nacita", false, "", 0, Reading},
        {"...tamrok-12.nacita", false, "", 0, Reading},   // would name "."
        {"....tamrok-12.nacita", false, "", 0, Reading},  // would name ".."
        {"..a.txt.tamrok-12.nacita", false, "", 0, Reading},
        {".a.vda.tmp0123456789ab", false, "", 0, Reading},  // a temporary file of a move
    };
    for (const auto& c : cases) {
        std::string name;
        long pid = 0;
        WaitingState state{};
        EXPECT_EQ(ParseWaitingFileName(c.hidden, name, pid, state), c.ours) << c.hidden;
        if (c.ours) {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(pid, c.pid);
            EXPECT_EQ(state, c.state) << c.hidden;
        }
    }
}

TEST(WaitingFileName, ALongNameKeepsItselfInAFolder) {
    // The form is chosen by the longest state's mark, so that a file keeps it in every state.
    const std::string fits(255 - std::string(".").size() - std::string(".tamrok-4711.potvrzuje").size(), 'x');
    const std::string over = fits + "y";
    EXPECT_EQ(WaitingPath(fits, 4711, WaitingState::Reading, 255), "." + fits + ".tamrok-4711.nacita");
    EXPECT_EQ(WaitingPath(over, 4711, WaitingState::Reading, 255),
              "." + platform::nameHash(over) + ".tamrok-4711.nacita/" + over);
    EXPECT_EQ(WaitingPath(over, 4711, WaitingState::Committed, 255),
              "." + platform::nameHash(over) + ".tamrok-4711.potvrzeno/" + over);
    EXPECT_EQ(WaitingPath("a.txt", 4711, WaitingState::Committing, 20), "." + platform::nameHash("a.txt") + ".tamrok-4711.potvrzuje/a.txt");
    // The folder's name is a waiting name of its own: the hash stands for the name.
    std::string name;
    long pid = 0;
    WaitingState state{};
    EXPECT_TRUE(ParseWaitingFileName("." + platform::nameHash(over) + ".tamrok-4711.nacita", name, pid, state));
    EXPECT_EQ(name, platform::nameHash(over));
    // FNV-1a: the empty text gives the offset basis, "a" its first step.
    EXPECT_EQ(platform::nameHash(""), "cbf29ce484222325");
    EXPECT_EQ(platform::nameHash("a"), "af63dc4c8601ec8c");
    EXPECT_NE(platform::nameHash(over), platform::nameHash(fits + "z"));
    // The kept folder is no waiting name.
    EXPECT_FALSE(ParseWaitingFileName(kKeptFolder, name, pid, state));
}

TEST(FittingName, CutsOnlyWhatDoesNotFit) {
    const std::string h = platform::nameHash("abcdefghijklmnop.txt").substr(0, 8);
    const std::string hz = platform::nameHash("žžžžžžžžžž.txt").substr(0, 8);
    const std::string hn = platform::nameHash("abcdefghijklmnopqrst").substr(0, 8);
    const std::string hx = platform::nameHash("abcdefgh.extension_too_long").substr(0, 8);
    struct Case { std::string head; std::string name; std::size_t max; std::string fitted; };
    const Case cases[] = {
        {"ERROR_", "abcdefghijklmnop.txt", 26, "ERROR_abcdefghijklmnop.txt"},  // fits exactly
        {"ERROR_", "abcdefghijklmnop.txt", 25, "ERROR_abcdef~" + h + ".txt"},
        {"ERROR_", "abcdefghijklmnop.txt", 19, "ERROR_~" + h + ".txt"},        // no room for the start
        {"E_", "žžžžžžžžžž.txt", 18, "E_ž~" + hz + ".txt"},                    // "ž" is two bytes: 17 of 18 used
        {"E_", "žžžžžžžžžž.txt", 19, "E_žž~" + hz + ".txt"},
        {"", "abcdefghijklmnopqrst", 12, "abc~" + hn},                         // no extension
        {"", "abcdefgh.extension_too_long", 20, "abcdefgh.ex~" + hx},          // not an extension: cut as the rest
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FittingName(c.head, c.name, c.max), c.fitted) << c.name << " " << c.max;
        EXPECT_LE(FittingName(c.head, c.name, c.max).size(), c.max) << c.name << " " << c.max;
    }
}

// A small file of each format, enough for its detector.
std::string SampleOf(CallOffFormat format) {
    switch (format) {
        case CallOffFormat::DelforD97A: return "UNB+UNOA:3+ODB+DOD+240301:1200+1'\r\nUNH+1+DELFOR:D:97A:UN'\r\n";
        case CallOffFormat::DelforD96A: return "UNB+UNOA:3+ODB+DOD+240301:1200+1'\r\nUNH+1+DELFOR:D:96A:UN'\r\n";
        case CallOffFormat::DeljitD96A: return "UNB+UNOA:3+ODB+DOD+240301:1200+1'\r\nUNH+1+DELJIT:D:96A:UN'\r\n";
        case CallOffFormat::DeljitD97A: return "UNB+UNOA:3+ODB+DOD+240301:1200+1'\r\nUNH+1+DELJIT:D:97A:UN'\r\n";
        case CallOffFormat::DelforD04A: return "UNB+UNOA:3+ODB+DOD+240301:1200+1'\r\nUNH+1+DELFOR:D:04A:UN'\r\n";
        case CallOffFormat::Vda4905: return "51102ORG1     PARTNER  0004100042240301\r\n";
        case CallOffFormat::Vda4915: return "55101ORG1     PARTNER  0004100042240301\r\n";
        case CallOffFormat::DelinsV3: return "UNB+UNOA:3+ODB+DOD+240301:1200+1'\r\nUNH+1+DELINS:3'\r\n";
        case CallOffFormat::X12: return "ISA*00*          *00*          *ZZ*ODB            *ZZ*DOD            *240301*1200*U*00401*000000001*0*P*>~\r\n";
    }
    return {};
}

TEST(ReaderTable, OrderTextsAndRunState) {
    struct Entry { CallOffFormat format; std::string logLine; int delforVariant; bool jemna; };
    const std::vector<Entry> expected = {
        {CallOffFormat::DelforD97A, "Soubor rozpoznán jako DELFOR D97A", 1, false},
        {CallOffFormat::DelforD96A, "Soubor rozpoznán jako DELFOR D96A", 0, false},
        {CallOffFormat::DeljitD96A, "Soubor rozpoznán jako DELJIT D96A", -1, false},
        {CallOffFormat::DeljitD97A, "Soubor rozpoznán jako DELJIT D97A", -1, false},
        {CallOffFormat::DelforD04A, "Soubor rozpoznán jako DELFOR D04A", 2, false},
        {CallOffFormat::Vda4905, "Soubor rozpoznán jako VDA 4905", -1, false},
        {CallOffFormat::Vda4915, "Soubor rozpoznán jako VDA 4915", -1, true},
        {CallOffFormat::DelinsV3, "Soubor rozpoznán jako DELINS V3", -1, false},
        {CallOffFormat::X12, "Soubor rozpoznán jako X12", -1, false},
    };
    ASSERT_EQ(Readers().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ReaderEntry& e = Readers()[i];
        EXPECT_EQ(e.format, expected[i].format) << i;
        EXPECT_EQ(e.logLine, expected[i].logLine) << i;
        EXPECT_EQ(e.delforVariant, expected[i].delforVariant) << i;
        EXPECT_EQ(e.jemna, expected[i].jemna) << i;
        // Each format's own sample is recognised as that format.
        const ReaderEntry* got = RecognizeFile(platform::splitLines(SampleOf(e.format)));
        ASSERT_NE(got, nullptr) << e.logLine;
        EXPECT_EQ(got->format, e.format) << e.logLine;
    }
}

TEST(ReaderTable, FirstMatchingDetectorWins) {
    struct Case { std::vector<std::string> lines; std::optional<CallOffFormat> format; };
    const Case cases[] = {
        {{"UNH+1+DELFOR:D:96A:UN'", "UNH+2+DELJIT:D:96A:UN'"}, CallOffFormat::DelforD96A},
        {{"UNH+1+DELJIT:D:96A:UN'", "UNH+2+DELFOR:D:96A:UN'"}, CallOffFormat::DelforD96A},
        {{"UNH+1+DELFOR:D:96A:UN'", "UNH+2+DELFOR:D:97A:UN'"}, CallOffFormat::DelforD97A},
        {{"UNH+1+DELJIT:D:97A:UN'", "UNH+2+DELJIT:D:96A:UN'"}, CallOffFormat::DeljitD96A},
        {{"UNH+1+DELFOR:D:04A:UN'", "UNH+2+DELJIT:D:97A:UN'"}, CallOffFormat::DeljitD97A},
        {{"511 DELFOR:D:04A"}, CallOffFormat::DelforD04A},  // "contains" before "begins with"
        {{"551 DELINS:3"}, CallOffFormat::Vda4915},
        {{"ISA DELINS:3"}, CallOffFormat::DelinsV3},
        {{"UNH+1+DELFOR : D : 97A : UN'"}, CallOffFormat::DelforD97A},  // blanks do not count
        {{"", "51102ORG1"}, std::nullopt},                                 // blank line before "511"
        {{"UNH+1+DELFOR:D:99B:UN'"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const ReaderEntry* got = RecognizeFile(c.lines);
        ASSERT_EQ(got != nullptr, c.format.has_value()) << c.lines.back();
        if (got) {
            EXPECT_EQ(got->format, *c.format) << c.lines.back();
        }
    }
}

TEST_F(RunTest, RealReaderTableRecognisesAndRefusesWhatIsNotBuilt) {
    // Every format of the table, and the DELFOR D96A file that names DELJIT D96A too: a format
    // with a reader is recognised by its log line; one without is refused as unrecognised and
    // goes to the error folder. Whether a built reader accepts the small sample does not matter.
    options.readers = nullptr;
    ini = "AdrZaloh=" + zal + "\r\nAdrChyb=" + err + "\r\n";
    struct File { std::string name; const ReaderEntry* entry; };
    std::vector<File> written;
    for (const auto& e : Readers()) {
        const std::string name = std::to_string(written.size()) + ".txt";
        WriteFile(in + name, SampleOf(e.format));
        written.push_back({name, &e});
    }
    WriteFile(in + "mixed.txt", "UNH+1+DELFOR:D:96A:UN'\r\nUNH+2+DELJIT:D:96A:UN'\r\n");
    const auto d96a = std::find_if(Readers().begin(), Readers().end(),
                                   [](const ReaderEntry& e) { return e.format == CallOffFormat::DelforD96A; });
    ASSERT_NE(d96a, Readers().end());
    written.push_back({"mixed.txt", &*d96a});

    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    const auto log = logWithoutTime(r);
    const auto inErrorFolder = files(err);
    for (const auto& f : written) {
        const auto at = std::find(log.begin(), log.end(), "Nahrávám soubor: " + in + f.name);
        ASSERT_NE(at, log.end()) << f.name;
        ASSERT_LT(at + 1, log.end()) << f.name;
        if (f.entry->read) {
            EXPECT_EQ(at[1], f.entry->logLine) << f.name;
            continue;
        }
        ASSERT_LT(at + 2, log.end()) << f.name;
        EXPECT_EQ(at[1], "Soubor nerozpoznán") << f.entry->logLine;
        EXPECT_EQ(at[2], "Nerozpoznán typ souboru: \r" + in + f.name) << f.entry->logLine;
        EXPECT_NE(std::find(inErrorFolder.begin(), inErrorFolder.end(), "ERROR_" + f.name), inErrorFolder.end())
            << f.entry->logLine;
    }
}

TEST_F(RunTest, IniFileNameInAnotherLetterCase) {
    // Written on Windows as "TAMROK.INI", asked for as the default "Tamrok.INI".
    iniWritten = dir.path() + "TAMROK.INI";
    WriteFile(in + "a.txt", "OK\r\n");
    const RunResult r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.filesLoaded, 1);
    EXPECT_EQ(ReadRunSettings(options.iniFile).IniFile, iniWritten);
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
