// The VDA 4915, DELJIT, DELINS and X12 files through the importer run: each recognised by the
// reader table, read, saved and moved to the backup folder; a DELINS file whose contract is
// missing fails, is rolled back and goes to the error folder; a file cut while it was written or
// uploaded, or holding a quantity that is not a number, fails the same way with a message that
// names what is wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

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

// A fixture changed by the test: the text before `at` (cut there), or `from` replaced by `to`.
std::string CutBefore(const std::string& name, const std::string& at)
{
    const std::string text = testing::ReadTestFile(name);
    const std::size_t pos = text.find(at);
    EXPECT_NE(pos, std::string::npos) << name << ": " << at;
    return text.substr(0, pos);
}
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    return pos == std::string::npos ? text : text.replace(pos, from.size(), to);
}
std::string Replaced(const std::string& name, const std::string& from, const std::string& to)
{
    return Replace(testing::ReadTestFile(name), from, to);
}

// One file through the run. fails: the message expected as the log's last line.
struct FileCase {
    const char* what;
    std::string name;
    std::string bytes;
    std::string fails;   // empty: the file loads
    // A failing file: rows of it were saved or updated before the failure (and must be rolled
    // back); else it is refused before anything of it touches the import table.
    bool savedFirst = false;
};

void RunFileCase(const FileCase& c)
{
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    db::ScriptedConnection db;
    db.on("FROM TabCisOrg").returns({"ICO"}, {{platform::Variant("12345678")}});
    db.on("FROM TabKmenZbozi KZ").returns({"ID"}, {{platform::Variant("-1")}});
    db.on("FROM TabDokladyZbozi dz").returns({"ParovaciZnak"}, {});
    const std::string in = dir.sub("in"), zal = dir.sub("zal"), err = dir.sub("err");
    test::WriteFile(in + c.name, c.bytes);
    const RunResult result = RunFolder(dir, db, "");

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(fs::is_empty(in));
    const std::string trace = db.logText();
    if (c.fails.empty()) {
        EXPECT_EQ(result.filesLoaded, 1);
        EXPECT_TRUE(fs::exists(zal + c.name));
        EXPECT_NE(trace.find("COMMIT TRAN"), std::string::npos);
        EXPECT_NE(trace.find("TabOdvolavkyImp"), std::string::npos);
        return;
    }
    EXPECT_EQ(result.filesFailed, 1);
    EXPECT_TRUE(fs::exists(err + "ERROR_" + c.name));
    EXPECT_TRUE(fs::is_empty(zal));
    const std::size_t rollback = trace.find("ROLLBACK TRAN");
    EXPECT_NE(rollback, std::string::npos);
    EXPECT_EQ(trace.find("COMMIT TRAN"), std::string::npos);
    if (c.savedFirst)
        EXPECT_LT(trace.find("TabOdvolavkyImp"), rollback);
    else
        EXPECT_EQ(trace.find("TabOdvolavkyImp"), std::string::npos);
    ASSERT_FALSE(result.logLines.empty());
    EXPECT_EQ(result.logLines.back(), "5.3.2024 : 8:00:00 : " + c.fails);
}

const std::string kIncomplete = ": soubor je neúplný (zkrácený, nebo se ještě nahrává). Soubor nelze načíst.";
const std::string kDamaged = ": soubor je neúplný nebo poškozený. Soubor nelze načíst.";

// A partner's upload still running when the run starts looks like this: a message, an
// interchange or a transmission opened and not closed. Such a file fails before anything of it is
// saved; a whole file loads, also without an interchange envelope, with a DOS end-of-file mark or
// with a VDA trailer whose trailing blanks an editor stripped.
TEST(ReadersRun, CutFilesAreRefusedWholeFilesLoad)
{
    const std::string vda4915 = testing::ReadTestFile("vda4915.vda");
    const std::string trailer = "559010000001";
    const std::size_t trailerAt = vda4915.find(trailer);
    ASSERT_NE(trailerAt, std::string::npos);
    const std::string delfor = testing::ReadTestFile("delfor_d96a.edi");
    const std::string stAroundUnh =
        Replace(Replaced("x12_delfor.x12", "UNH*1*", "ST*830*0001~UNH*1*"), "UNT*23*1~", "UNT*23*1~SE*25*0001~");
    const std::string gsAroundUnb =
        Replace(Replaced("x12_delfor.x12", "UNH*1*", "UNB*UNOC>3*BUYERX12*SUPPLIER*240301>0800*IC77~UNH*1*"),
                "UNT*23*1~", "UNT*23*1~UNZ*1*IC77~");
    const FileCase cases[] = {
        {"DELFOR cut just before a LIN", "d.edi", CutBefore("delfor_d96a.edi", "LIN+++B-777"),
         "Chybí segment UNT, který má uzavřít zprávu \"MSG001\" (segment UNH č. 3 souboru)" + kIncomplete},
        {"DELFOR cut in half", "d.edi", delfor.substr(0, delfor.size() / 2),
         "Chybí segment UNT, který má uzavřít zprávu \"MSG001\" (segment UNH č. 3 souboru)" + kIncomplete},
        {"DELFOR whose UNZ counts one message of two", "d.edi", Replaced("delfor_d97a.edi", "UNZ+2+", "UNZ+1+"),
         "Segment UNZ, který uzavírá výměnu dat \"IC0002\" (segment UNB č. 2 souboru), uvádí počet zpráv \"1\", "
         "výměna jich má 2" + kDamaged},
        {"DELFOR whose UNT counts a segment too few", "d.edi", Replaced("delfor_d04a.edi", "UNT+17+", "UNT+16+"),
         "Segment UNT, který uzavírá zprávu \"M3\" (segment UNH č. 3 souboru), uvádí počet segmentů \"16\", "
         "zpráva jich má 17" + kDamaged},
        {"DELJIT without its UNZ", "j.edi", CutBefore("deljit_d96a.edi", "UNZ"),
         "Chybí segment UNZ, který má uzavřít výměnu dat \"JIT0001\" (segment UNB č. 2 souboru)" + kIncomplete},
        {"DELJIT whose UNT names another message", "j.edi", Replaced("deljit_d97a.edi", "UNT+23+1", "UNT+23+2"),
         "Segment UNT, který uzavírá zprávu \"1\" (segment UNH č. 3 souboru), uvádí referenci \"2\"" + kDamaged},
        {"DELINS cut before its UNT", "i.edi", CutBefore("delins.edi", "UNT"),
         "Chybí segment UNT, který má uzavřít zprávu \"000001\" (segment UNH č. 2 souboru)" + kIncomplete},
        {"X12 cut before its IEA", "x.x12", CutBefore("x12_delfor.x12", "IEA"),
         "Chybí segment IEA, který má uzavřít výměnu dat \"000000001\" (segment ISA č. 1 souboru)" + kIncomplete},
        {"X12 cut before its GE", "x.x12", CutBefore("x12_delfor.x12", "GE*"),
         "Chybí segment GE, který má uzavřít skupinu zpráv \"1\" (segment GS č. 2 souboru)" + kIncomplete},
        {"VDA 4915 cut mid-record", "f.vda", vda4915.substr(0, 2 * 130 + 60),
         "Věta č. 3 (na řádku 3 souboru) je kratší než 128 znaků (délka 60)" + kIncomplete},
        {"VDA 4915 without its trailer 559", "f.vda", vda4915.substr(0, trailerAt),
         "Chybí závěrečná věta 559 přenosu, který začíná větou č. 1 (na řádku 1 souboru)" + kIncomplete},
        {"VDA 4915 trailer without its trailing blanks, a DOS end-of-file mark", "f.vda",
         vda4915.substr(0, trailerAt) + trailer + "\r\n\x1A", ""},
        {"DELJIT without an interchange envelope", "j.edi",
         Replace(Replaced("deljit_d97a.edi", "UNB+UNOA:3+BUYER97:ZZ+SUPPLIER:ZZ+240301:0900+JIT0002'", ""),
                 "UNZ+1+JIT0002'", ""),
         ""},
        {"DELFOR with a DOS end-of-file mark", "d.edi", delfor + "\x1A", ""},
        // X12 and EDIFACT envelopes nested inside one another, each closed by its own trailer.
        {"X12 with ST and SE around the message", "x.x12", stAroundUnh, ""},
        {"X12 whose group wraps a whole EDIFACT interchange", "x.x12", gsAroundUnb, ""},
        {"X12 with ST around the message, its SE missing", "x.x12", Replace(stAroundUnh, "SE*25*0001~", ""),
         "Chybí segment SE, který má uzavřít zprávu \"0001\" (segment ST č. 3 souboru)" + kIncomplete},
        {"X12 whose group wraps an EDIFACT interchange, its UNZ missing", "x.x12",
         Replace(gsAroundUnb, "UNZ*1*IC77~", ""),
         "Chybí segment UNZ, který má uzavřít výměnu dat \"IC77\" (segment UNB č. 3 souboru)" + kIncomplete},
        {"X12 whose group wraps an EDIFACT interchange, its GE missing", "x.x12",
         Replace(gsAroundUnb, "GE*1*1~", ""),
         "Chybí segment GE, který má uzavřít skupinu zpráv \"1\" (segment GS č. 2 souboru)" + kIncomplete},
    };
    for (const FileCase& c : cases)
        RunFileCase(c);
}

// A DELJIT or DELINS file written with other separators (its UNA names "~" as the terminator or
// "*" as the element separator) holds no message the reader can find: it fails, nothing of it
// is saved and it waits in the error folder.
TEST(ReadersRun, FilesWithOtherSeparatorsFail)
{
    const std::string noMessage = "Soubor neobsahuje žádnou zprávu (segment UNH), nic z něj nebylo načteno.";
    std::vector<FileCase> cases;
    for (const char* name : {"deljit_d96a.edi", "deljit_d97a.edi", "delins.edi"}) {
        std::string tilde = testing::ReadTestFile(name), star = tilde;
        std::replace(tilde.begin(), tilde.end(), '\'', '~');
        std::replace(star.begin(), star.end(), '+', '*');
        cases.push_back({name, "o.edi", tilde, noMessage});
        cases.push_back({name, "o.edi", star, noMessage});
    }
    for (const FileCase& c : cases)
        RunFileCase(c);
}

// "?'", "?+", "?:" and "??" in a text are the separator or the "?" itself: the DELJIT and
// DELINS files load with the same rows as without that text, and the UNT counts the text as one
// segment.
TEST(ReadersRun, ReleasedSeparatorsInATextLoadTheSameRows)
{
    struct Case { const char* name; const char* after; } cases[] = {
        {"deljit_d96a.edi", "BGM+"}, {"deljit_d97a.edi", "BGM+"}, {"delins.edi", "MID+"}};
    const auto saves = [](const std::string& name, const std::string& bytes) {
        test::TempDir dir;
        db::ScriptedConnection db;
        db.on("FROM TabCisOrg").returns({"ICO"}, {{platform::Variant("12345678")}});
        db.on("FROM TabKmenZbozi KZ").returns({"ID"}, {{platform::Variant("-1")}});
        test::WriteFile(dir.sub("in") + name, bytes);
        const RunResult result = RunFolder(dir, db, "");
        EXPECT_EQ(result.filesLoaded, 1) << LogText(result);
        EXPECT_EQ(result.filesFailed, 0);
        std::vector<std::string> out;
        for (const std::string& b : db.batches())
            if (b.find("TabOdvolavkyImp") != std::string::npos)
                out.push_back(b);
        return out;
    };
    // The text's segments after the first segment with the tag; the UNT counts them.
    const auto withText = [](std::string file, const char* after, const std::string& text, int segments) {
        const std::size_t at = file.find('\'', file.find(after)) + 1;
        file.insert(at, text);
        const std::size_t unt = file.find("UNT+") + 4;
        const std::size_t plus = file.find('+', unt);
        file.replace(unt, plus - unt, std::to_string(std::stoi(file.substr(unt, plus - unt)) + segments));
        return file;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string plain = testing::ReadTestFile(c.name);
        const std::string released = withText(plain, c.after, "FTX+AAI+++DELIVER AT 8 O?'CLOCK ?+ GATE ?:3 ?\?'", 1);
        const std::vector<std::string> expected = saves(c.name, plain);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(saves(c.name, released), expected);

        // A UNA that names no release character (blank) or another one: a "?" before a
        // separator is the "?" itself and the separator splits.
        for (const char* una : {"UNA:+.  '", "UNA:+.! '"}) {
            SCOPED_TRACE(una);
            std::string ownUna = plain;
            if (ownUna.rfind("UNA:+.? '", 0) == 0)
                ownUna.erase(0, 9);
            ownUna.insert(0, una);
            EXPECT_EQ(saves(c.name, ownUna), expected);
            EXPECT_EQ(saves(c.name, withText(ownUna, c.after, "FTX+AAI+++WHY?'FTX+AAI+++A?+B?:C?\?'", 2)), expected);
        }
    }
}

// A quantity that is not a number fails the file naming segment (record), field and value; the
// rows already saved from the file are rolled back.
TEST(ReadersRun, GarbageQuantityFailsTheFile)
{
    const std::string notANumber = "\" není číslo. Soubor nelze načíst.";
    const FileCase cases[] = {
        {"DELFOR D96A", "d.edi", Replaced("delfor_d96a.edi", "QTY+84:5:PCE", "QTY+84:1E400:PCE"),
         "Segment \"QTY+84:1E400:PCE\", množství (prvek 2, složka 2): \"1E400" + notANumber, true},
        {"DELFOR D97A", "d.edi", Replaced("delfor_d97a.edi", "QTY+1:70:PCE", "QTY+1:NaN:PCE"),
         "Segment \"QTY+1:NaN:PCE\", množství (prvek 2, složka 2): \"NaN" + notANumber, true},
        {"DELFOR D04A", "d.edi", Replaced("delfor_d04a.edi", "QTY+1:15:PCE", "QTY+1:inf:PCE"),
         "Segment \"QTY+1:inf:PCE\", množství (prvek 2, složka 2): \"inf" + notANumber, true},
        {"DELJIT D96A", "j.edi", Replaced("deljit_d96a.edi", "QTY+21:5:PCE", "QTY+21:5x:PCE"),
         "Segment \"QTY+21:5x:PCE\", množství (prvek 2, složka 2): \"5x" + notANumber, true},
        {"DELJIT D97A", "j.edi", Replaced("deljit_d97a.edi", "QTY+1:12:PCE", "QTY+1:1.2.0:PCE"),
         "Segment \"QTY+1:1.2.0:PCE\", množství (prvek 2, složka 2): \"1.2.0" + notANumber, true},
        {"DELINS schedule", "i.edi", Replaced("delins.edi", "DEL+240311::240315+40", "DEL+240311::240315+4O"),
         "Segment \"DEL+240311::240315+4O\", množství (prvek 3, složka 1): \"4O" + notANumber, true},
        {"DELINS cumulative quantity", "i.edi", Replaced("delins.edi", "DST+1+A:1500", "DST+1+A:1500-"),
         "Segment \"DST+1+A:1500-\", množství (prvek 3, složka 2): \"1500-" + notANumber},
        {"X12", "x.x12", Replaced("x12_delfor.x12", "QTY*113>40>PCE", "QTY*113>4e1>PCE"),
         "Segment \"QTY*113>4e1>PCE\", množství (prvek 2, složka 2): \"4e1" + notANumber, true},
        {"VDA 4915 schedule slot", "f.vda", Replaced("vda4915.vda", "2403041430000000080", "24030414300000000O0"),
         "Věta č. 4 typu 554 (na řádku 4 souboru), pole \"Planované množství k dodání\" termínu 2 "
         "(pozice 36 až 44): \"0000000O0" + notANumber, true},
        {"VDA 4915 last delivery", "f.vda", Replaced("vda4915.vda", "240228000000240000", "2402280000002400 0"),
         "Věta č. 3 typu 553 (na řádku 3 souboru), pole \"Množství poslední dodávky\" (pozice 36 až 47): "
         "\"0000002400 0" + notANumber},
    };
    for (const FileCase& c : cases)
        RunFileCase(c);
}

}  // namespace
}  // namespace tamrok
