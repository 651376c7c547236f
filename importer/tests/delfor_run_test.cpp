// DELFOR files of each directory through the importer run: recognised by the reader table, read
// with the directory's rules, saved and moved to the backup folder.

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

// Three fixtures are read in one run against a scripted database, then checked through the
// counters, the folders, the log and the batches.
TEST(DelforRun, EachDirectoryIsRecognisedAndRead)
{
    test::TempDir dir;
    const std::string in = dir.sub("in"), zal = dir.sub("zal"), err = dir.sub("err");
    db::ScriptedConnection db;
    // The registration lookup always answers 12345678, so every file runs under the same firm
    // rules.
    db.on("FROM TabCisOrg").returns({"ICO"}, {{platform::Variant("12345678")}});
    db.on("FROM TabDokladyZbozi dz").returns({"ParovaciZnak"}, {{platform::Variant("DL0009001")}});
    for (const char* name : {"delfor_d04a.edi", "delfor_d96a.edi", "delfor_d97a.edi"})
        test::WriteFile(in + name, testing::ReadTestFile(name));

    const RunOptions options = test::SilentRunOptions(dir, db, in, zal, err, testing::FixedClock);
    platform::ScriptedDialogs dialogs;
    // Scripted dialogs are installed for the whole run, so no real dialog can open.
    platform::ScopedDialogs scoped(dialogs);
    const RunResult result = RunImport(options);

    EXPECT_EQ(result.filesLoaded, 3);
    EXPECT_EQ(result.filesFailed, 0);
    EXPECT_TRUE(fs::is_empty(in));
    // Loaded files move from the input folder to the backup folder.
    EXPECT_TRUE(fs::exists(zal + "delfor_d97a.edi"));
    std::string log;
    for (const auto& line : result.logLines)
        log += line + "\n";
    for (const char* text : {"Soubor rozpoznán jako DELFOR D04A", "Soubor rozpoznán jako DELFOR D96A",
                             "Soubor rozpoznán jako DELFOR D97A", "Číslo odvolávky: CO-555", "Konec souboru"})
        EXPECT_NE(log.find(text), std::string::npos) << text;
    const auto batches = db.batches();
    const auto inserts = std::count_if(batches.begin(), batches.end(), [](const std::string& b) {
        return b.find("  INSERT INTO TabOdvolavkyImp(") != std::string::npos;
    });
    // One, five and three inserted lines, in the name order of the D04A, D96A and D97A fixtures.
    EXPECT_EQ(inserts, 1 + 5 + 3);   // D97A without the difference line
}

}  // namespace
}  // namespace tamrok
