// The VDA 4915, DELJIT, DELINS and X12 files through the importer run: each recognised by the
// reader table, read, saved and moved to the backup folder; a DELINS file whose contract is
// missing fails, is rolled back and goes to the error folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "importer/run.h"
#include "importer/tests/delfor_test_support.h"
#include "importer/tests/importer_test_support.h"
#include "platform/dialogs.h"

namespace tamrok {
namespace {

namespace fs = std::filesystem;

RunResult RunFolder(test::TempDir& dir, db::ScriptedConnection& db, const std::string& extraIni)
{
    const std::string in = dir.sub("in"), zal = dir.sub("zal"), err = dir.sub("err");
    const RunOptions options = test::SilentRunOptions(dir, db, in, zal, err, testing::FixedClock, extraIni);
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    return RunImport(options);
}

std::string LogText(const RunResult& result)
{
    std::string log;
    for (const auto& line : result.logLines)
        log += line + "\n";
    return log;
}

TEST(ReadersRun, EachFormatIsRecognisedAndRead)
{
    test::TempDir dir;
    db::ScriptedConnection db;
    db.on("FROM TabCisOrg").returns({"ICO"}, {{platform::Variant("12345678")}});
    db.on("FROM TabKmenZbozi KZ").returns({"ID"}, {{platform::Variant("-1")}});
    const std::string in = dir.sub("in"), zal = dir.sub("zal");
    for (const char* name : {"vda4915.vda", "deljit_d96a.edi", "deljit_d97a.edi", "delins.edi", "x12_delfor.x12"})
        test::WriteFile(in + name, testing::ReadTestFile(name));
    const RunResult result = RunFolder(dir, db, "");

    EXPECT_EQ(result.filesLoaded, 5);
    EXPECT_EQ(result.filesFailed, 0);
    EXPECT_TRUE(fs::is_empty(in));
    EXPECT_TRUE(fs::exists(zal + "x12_delfor.x12"));
    const std::string log = LogText(result);
    for (const char* text : {"Soubor rozpoznán jako VDA 4915", "Soubor rozpoznán jako DELJIT D96A",
                             "Soubor rozpoznán jako DELJIT D97A", "Soubor rozpoznán jako DELINS V3",
                             "Soubor rozpoznán jako X12"})
        EXPECT_NE(log.find(text), std::string::npos) << text;
    const auto batches = db.batches();
    const auto count = [&](const std::string& text) {
        return std::count_if(batches.begin(), batches.end(),
                             [&](const std::string& b) { return b.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("SET @Jemna=1"), 6);                 // VDA 4915
    EXPECT_EQ(count("DATEADD(millisecond, 3,"), 5);      // DELJIT D96A
    EXPECT_EQ(count("mnozstvi=mnozstvi+@Mnozstvi"), 6 + 3);  // VDA 4915 and DELJIT D97A
    EXPECT_EQ(count("mnozstvi=@Mnozstvi"), 4);           // DELINS
    EXPECT_EQ(count("@DodListPoslDodavky_cislo=CASE WHEN ISNUMERIC"), 3);   // X12
}

TEST(ReadersRun, DelinsWithoutItsContractIsRolledBackAndSetAside)
{
    test::TempDir dir;
    db::ScriptedConnection db;
    db.on("FROM TabCisOrg").returns({"ICO"}, {{platform::Variant("12345678")}});
    db.on("FROM TabKmenZbozi KZ").returns({"ID"}, {{platform::Variant("-1")}});
    db.on("FROM TabParKontr PK").returns({"ExtCisloVlastOrg"}, {});
    const std::string in = dir.sub("in"), err = dir.sub("err");
    test::WriteFile(in + "delins.edi", testing::ReadTestFile("delins.edi"));
    const RunResult result = RunFolder(dir, db, "KontolovatExtCisloVlastniOrg=1\r\n");

    EXPECT_EQ(result.filesLoaded, 0);
    EXPECT_EQ(result.filesFailed, 1);
    EXPECT_TRUE(fs::exists(err + "ERROR_delins.edi"));
    EXPECT_NE(LogText(result).find("Kontrakt nebyl nalezen."), std::string::npos);
    const std::string trace = db.logText();
    EXPECT_NE(trace.find("ROLLBACK TRAN"), std::string::npos);
    EXPECT_EQ(trace.find("COMMIT TRAN"), std::string::npos);
    EXPECT_EQ(trace.find("INSERT INTO TabOdvolavkyImp"), std::string::npos);
}

}  // namespace
}  // namespace tamrok
