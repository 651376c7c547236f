// A whole VDA 4905 file through the importer run on the scripted database: the batches in
// order, the file's fate, a second sending of the same call-off refused and rolled back, files
// whose records are not 128 characters long or whose transmission is cut refused before anything
// is saved, and a quantity that is not a number failing the file.

#include <gtest/gtest.h>

#include <filesystem>

#include "importer/run.h"
#include "importer/tests/delfor_test_support.h"
#include "importer/tests/importer_test_support.h"
#include "importer/tests/radek_test_support.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/utf8.h"

namespace tamrok {
namespace {

namespace fs = std::filesystem;

std::string Pad(std::string record)
{
    // The test's records are ASCII except the note text; pad by characters.
    std::size_t chars = 0;
    for (unsigned char c : record)
        if ((c & 0xC0) != 0x80)
            ++chars;
    return record + std::string(128 - chars, ' ');
}

// Positions as the layout gives them: 512 destination 6, number 9, date 18, part 39, contract
// 83, unloading point 95, request code 109, stock location 117.
const std::vector<std::string> kFile = {
    Pad("51102ORG1     PARTNER  0004100042240301"),
    Pad("51201P01000004711240301000000000      000A12345             Držák levý            "
        "K-2024-17   T5       STL12S       O'SKL"),
    Pad("51301240227000008152402270000000125000000001200240304000000100240311000000250"
        "000000000000000      000000000      000000000"),
    Pad("51801Dodávky jen v pracovní dny"),
    Pad("5190200000010000001000000100000000000000000000000000010000000"),
};

RunOptions Options(const test::TempDir& dir, db::ScriptedConnection& db, const std::string& in,
                   const std::string& zal, const std::string& err)
{
    return test::SilentRunOptions(dir, db, in, zal, err, testing::FixedClock, "PrefixDodListu=DL\r\n");
}

// One file a.vda through the run, the call-off new to the import table.
struct OneFileRun {
    explicit OneFileRun(const std::string& bytes)
    {
        db.on("FROM TabCisOrg").returns({"ICO"}, {{"12345678"}});
        db.on("SELECT ok=CASE").returns({"ok"}, {{1}});
        test::WriteFile(in + "a.vda", bytes);
        platform::ScriptedDialogs dialogs;
        platform::ScopedDialogs scoped(dialogs);
        result = RunImport(Options(dir, db, in, zal, err));
    }
    test::TempDir dir;
    const std::string in = dir.sub("in"), zal = dir.sub("zal"), err = dir.sub("err");
    db::ScriptedConnection db;
    RunResult result;
};

TEST(VdaRun, WholeFileThroughTheRun)
{
    test::TempDir dir;
    const std::string in = dir.sub("in"), zal = dir.sub("zal"), err = dir.sub("err");
    db::ScriptedConnection db;
    db.on("FROM TabCisOrg").returns({"ICO"}, {{"12345678"}});
    // The first sending is new; the second finds the call-off in the import table.
    db.on("SELECT ok=CASE").returns({"ok"}, {{1}}).returns({"ok"}, {{0}});

    std::string text;
    for (const auto& r : kFile)
        text += r + "\r\n";
    test::WriteFile(in + "a.vda", platform::toAnsiStrict(text));
    test::WriteFile(in + "b.vda", platform::toAnsiStrict(text));

    const RunOptions options = Options(dir, db, in, zal, err);
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    const RunResult result = RunImport(options);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.filesLoaded, 1);
    EXPECT_EQ(result.filesFailed, 1);
    EXPECT_TRUE(fs::exists(zal + "a.vda"));
    EXPECT_TRUE(fs::exists(err + "ERROR_b.vda"));
    EXPECT_TRUE(fs::is_empty(in));

    std::string log;
    for (const auto& b : db.batches())
        if (b != AfterConnectBatch())
            log += b + "\r\n----\r\n";
    EXPECT_EQ(log, testing::ReadTestFile("vda_run_batches.txt"));
}

// A record cut short, or a UTF-8 file without byte-order mark (read in the ANSI code page, its
// letters take two characters each), would shift every later record: the file is refused with
// the record named, nothing of it is saved and it goes to the error folder.
TEST(VdaRun, FileWhoseRecordsAreNot128CharactersIsRefused)
{
    std::string sound, cutShort;
    for (const auto& r : kFile) {
        sound += r + "\r\n";
        cutShort += (r.compare(0, 3, "513") == 0 ? r.substr(0, 120) : r) + "\r\n";
    }
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"record 513 cut short", platform::toAnsiStrict(cutShort),
         "Věta č. 4 (na řádku 4 souboru) nezačíná typem věty 511 až 519, ale textem \"ávky jen v p\"."},
        // "Držák levý" in the part's second name: three characters too many.
        {"UTF-8 without byte-order mark", sound,
         "Věta č. 3 (na řádku 2 souboru) nezačíná typem věty 511 až 519, ale textem \"   513012402\"."},
    };
    for (const Case& c : cases) {
        OneFileRun run(c.bytes);
        const std::string &in = run.in, &zal = run.zal, &err = run.err;
        const db::ScriptedConnection& db = run.db;
        const RunResult& result = run.result;

        EXPECT_EQ(result.filesFailed, 1) << c.what;
        EXPECT_TRUE(fs::exists(err + "ERROR_a.vda")) << c.what;
        EXPECT_TRUE(fs::is_empty(in)) << c.what;
        EXPECT_TRUE(fs::is_empty(zal)) << c.what;
        for (const auto& b : db.batches())
            EXPECT_EQ(b.find("TabOdvolavkyImp"), std::string::npos) << c.what << ": " << b;
        const std::string message = c.message +
                                    " Věty souboru nemají přesně 128 znaků (zkrácená věta, nebo soubor "
                                    "v UTF-8 bez BOM). Soubor nelze načíst.";
        ASSERT_FALSE(result.logLines.empty()) << c.what;
        EXPECT_EQ(result.logLines.back(), "5.3.2024 : 8:00:00 : " + message) << c.what;
    }
}

// The file of kFile with record `index` replaced (positions from 1), as bytes in the ANSI code page.
std::string FileWith(std::size_t index, int position, const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < kFile.size(); ++i) {
        std::string r = kFile[i];
        if (i == index)
            r.replace(position - 1, text.size(), text);
        out += r + "\r\n";
    }
    return platform::toAnsiStrict(out);
}

// A transmission cut while it was written or uploaded is refused before anything of it is
// saved; a whole one loads, also when an editor stripped the trailer's trailing blanks and left a
// DOS end-of-file mark. A quantity that is not a number fails the file naming record, field and
// value, and the rows saved before it are rolled back.
TEST(VdaRun, CutTransmissionsAndGarbageQuantities)
{
    const std::string incomplete = ": soubor je neúplný (zkrácený, nebo se ještě nahrává). Soubor nelze načíst.";
    const std::string notANumber = "\" není číslo. Soubor nelze načíst.";
    auto records = [](std::size_t count, const std::string& tail) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text += kFile[i] + "\r\n";
        return platform::toAnsiStrict(text + tail);
    };
    const std::string trailer = platform::utf8::trimRight(kFile[4]);
    struct Case {
        const char* what;
        std::string bytes;
        std::string fails;       // empty: the file loads
        bool savedFirst = false; // rows were saved before the failure
    } cases[] = {
        {"whole", records(5, ""), ""},
        {"trailer without its trailing blanks, a DOS end-of-file mark", records(4, trailer + "\r\n\x1A"), ""},
        {"trailer without its trailing blanks, no line break", records(4, trailer), ""},
        {"cut mid-record", records(2, kFile[2].substr(0, 100)),
         "Věta č. 3 (na řádku 3 souboru) je kratší než 128 znaků (délka 100)" + incomplete},
        {"cut in the trailer's counts", records(4, trailer.substr(0, 40)),
         "Věta č. 5 (na řádku 5 souboru) je kratší než 128 znaků (délka 40)" + incomplete},
        {"no trailer", records(4, ""),
         "Chybí závěrečná věta 519 přenosu, který začíná větou č. 1 (na řádku 1 souboru)" + incomplete},
        {"quantity of the last delivery", FileWith(2, 26, "0000000125O0"),
         "Věta č. 3 typu 513 (na řádku 3 souboru), pole \"Množství poslední dodávky\" (pozice 26 až 37): "
         "\"0000000125O0" + notANumber},
        {"cumulative quantity", FileWith(2, 38, "  12.00.00"),
         "Věta č. 3 typu 513 (na řádku 3 souboru), pole \"Celkem dodáno\" (pozice 38 až 47): \"12.00.00" +
             notANumber},
        {"first slot", FileWith(2, 54, "0000001E2"),
         "Věta č. 3 typu 513 (na řádku 3 souboru), pole \"Planované množství k dodání\" termínu 1 (pozice 54 "
         "až 62): \"0000001E2" + notANumber},
        {"second slot, after the first is saved", FileWith(2, 69, "     -NaN"),
         "Věta č. 3 typu 513 (na řádku 3 souboru), pole \"Planované množství k dodání\" termínu 2 (pozice 69 "
         "až 77): \"-NaN" + notANumber, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneFileRun run(c.bytes);
        const std::string &in = run.in, &zal = run.zal, &err = run.err;
        const db::ScriptedConnection& db = run.db;
        const RunResult& result = run.result;

        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(fs::is_empty(in));
        const std::string trace = db.logText();
        if (c.fails.empty()) {
            EXPECT_EQ(result.filesLoaded, 1);
            EXPECT_TRUE(fs::exists(zal + "a.vda"));
            EXPECT_NE(trace.find("COMMIT TRAN"), std::string::npos);
            continue;
        }
        EXPECT_EQ(result.filesFailed, 1);
        EXPECT_TRUE(fs::exists(err + "ERROR_a.vda"));
        EXPECT_TRUE(fs::is_empty(zal));
        const std::size_t rollback = trace.find("ROLLBACK TRAN");
        EXPECT_NE(rollback, std::string::npos);
        EXPECT_EQ(trace.find("COMMIT TRAN"), std::string::npos);
        if (c.savedFirst)
            EXPECT_LT(trace.find("INSERT INTO TabOdvolavkyImp"), rollback);
        else
            EXPECT_EQ(trace.find("INSERT INTO TabOdvolavkyImp"), std::string::npos);
        ASSERT_FALSE(result.logLines.empty());
        EXPECT_EQ(result.logLines.back(), "5.3.2024 : 8:00:00 : " + c.fails);
    }
}

}  // namespace
}  // namespace tamrok
