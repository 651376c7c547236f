/*
 * Tests the INI reader and writer against one shared profile in the windows-1250 code page,
 * covering lookup, numbers, booleans, byte order marks, in-place edits and rejected writes. Each
 * test builds an IniFile over a file in a fresh TempDir, so no test sees another's changes. Reads
 * go through value, readString, readInt and readBool, with the defaults used when the file, the
 * section or the key is absent. The write tests compare the whole file text byte for byte, which
 * checks line ends, encoding and the position of every new line.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace platform {
namespace {

using testing::TempDir;

// windows-1250 bytes, CR LF line ends.
const std::string kProfile =
    "; comment line\r\n"
    "Outside=before any section\r\n"
    "[Lessar]\r\n"
    "Cesta = /srv/edi/out/ \r\n"
    "cesta=second occurrence\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single='x'\r\n"
    "Mixed=\"abc'\r\n"
    "Inner=a \"b\" c\r\n"
    "Semicolon=a;b ; c\r\n"
    "Empty=\r\n"
    "Equals=a=b\r\n"
    "  ;Commented=1\r\n"
    "NoEquals line\r\n"
    "Jm\xE9no=\x8A\xE1rka\r\n"
    "  [ Second ]  \r\n"
    "Key=v2\r\n"
    "[lessar]\r\n"
    "Later=ignored\r\n"
    "[Numbers]\r\n"
    "Number= 42\r\n"
    "Hex=0x1F\r\n"
    "Dollar=$10\r\n"
    "Bad=12a\r\n"
    "Neg=-5\r\n"
    "Big=3000000000\r\n"
    "Real=1.5\r\n"
    "BoolZero=0\r\n"
    "BoolTwo=2\r\n"
    "BoolText=ano\r\n";

// One lookup with its expected result: nullopt means the key must count as absent, not as empty.
struct ReadCase {
    const char* section;
    const char* key;
    std::optional<std::string> value;
};

TEST(IniFile, ReadsWithWindowsProfileRules) {
    TempDir dir;
    IniFile ini(dir.write("a.ini", kProfile));
    const ReadCase cases[] = {
        {"Lessar", "Cesta", "/srv/edi/out/"},       // trimmed
        {"LESSAR", "CESTA", "/srv/edi/out/"},       // case-insensitive, first occurrence wins
        {"Lessar", "Quoted", "  padded  "},         // one pair of quotes removed, inside kept
        {"Lessar", "Single", "x"},
        {"Lessar", "Mixed", "\"abc'"},              // quotes that do not pair stay
        {"Lessar", "Inner", "a \"b\" c"},
        {"Lessar", "Semicolon", "a;b ; c"},         // no inline comments
        {"Lessar", "Empty", ""},
        {"Lessar", "Equals", "a=b"},
        {"Lessar", ";Commented", std::nullopt},     // a comment line
        {"Lessar", "Commented", std::nullopt},
        {"Lessar", "NoEquals line", std::nullopt},
        {"Lessar", "JMÉNO", "Šárka"},               // ANSI code page, Czech letters fold
        {"Lessar", "Later", std::nullopt},          // a later section of the same name is not read
        {"Lessar", "Outside", std::nullopt},
        {"second", "key", "v2"},
        {"Missing", "Cesta", std::nullopt},
    };
    // Streaming the section and key into the failure message shows which row of the table failed.
    for (const auto& c : cases) EXPECT_EQ(ini.value(c.section, c.key), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(ini.readString("Lessar", "Nothing", "default"), "default");
    EXPECT_EQ(ini.readString("Lessar", "Empty", "default"), "");
    // A name that appears again in another case is listed once, in its first spelling, and the
    // spaces around "[ Second ]" are not part of the name.
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Lessar", "Second", "Numbers"}));
    // Keys come only from the first "Lessar" block, in file order and first spelling, so "cesta",
    // "Later", comment lines and the line without "=" are all left out.
    EXPECT_EQ(ini.keys("lessar"), (std::vector<std::string>{"Cesta", "Quoted", "Single", "Mixed", "Inner",
                                                            "Semicolon", "Empty", "Equals", "Jméno"}));
    EXPECT_TRUE(ini.sectionExists("NUMBERS"));
    EXPECT_TRUE(ini.valueExists("Lessar", "Empty"));
    EXPECT_FALSE(ini.valueExists("Lessar", "Nothing"));
}

// readInt takes decimal, "0x" and "$" hex, so "$10" gives 16; text with trailing letters, a
// fraction, or a value past the 32-bit range like 3000000000 gives the default.
TEST(IniFile, ReadsNumbersAndBooleans) {
    TempDir dir;
    IniFile ini(dir.write("a.ini", kProfile));
    const std::pair<const char*, int> ints[] = {
        {"Number", 42}, {"Hex", 31}, {"Dollar", 16}, {"Bad", -99}, {"Neg", -5}, {"Big", -99},
        {"Real", -99}, {"Missing", -99},
    };
    for (auto [key, expected] : ints) EXPECT_EQ(ini.readInt("Numbers", key, -99), expected) << key;
    // Any number other than zero counts as true, as BoolTwo shows.
    EXPECT_FALSE(ini.readBool("Numbers", "BoolZero", true));
    EXPECT_TRUE(ini.readBool("Numbers", "BoolTwo", false));
    EXPECT_TRUE(ini.readBool("Numbers", "BoolText", true));    // not a number: the default
    EXPECT_FALSE(ini.readBool("Numbers", "BoolText", false));
    EXPECT_TRUE(ini.readBool("Numbers", "Missing", true));
}

// An absent file is not an error; every read falls back to its default, and no sections are
// listed.
TEST(IniFile, MissingFileGivesDefaults) {
    TempDir dir;
    IniFile ini(dir.file("none.ini"));
    EXPECT_EQ(ini.readString("Lessar", "Cesta", "x"), "x");
    EXPECT_EQ(ini.readInt("Lessar", "N", 7), 7);
    EXPECT_TRUE(ini.readBool("Lessar", "B", true));
    EXPECT_TRUE(ini.sections().empty());
}

// A UTF-8 byte order mark switches decoding away from the code page, so the text comes back
// unchanged.
TEST(IniFile, ByteOrderMarkSelectsTheEncoding) {
    TempDir dir;
    IniFile utf8(dir.write("u8.ini", "\xEF\xBB\xBF[S]\nK=Žluťoučký\n"));
    EXPECT_EQ(utf8.readString("s", "k"), "Žluťoučký");
    // The length is given explicitly because the UTF-16 bytes contain zero bytes, which would end
    // a plain C string early.
    IniFile utf16(dir.write("u16.ini", std::string("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\x61\x01\r\0\n\0", 22)));
    EXPECT_EQ(utf16.readString("S", "K"), "š");
}

// The first matching key keeps its spelling from the file and gets the new value with no spaces
// around "="; later duplicates and comments stay as they are.
TEST(IniFile, WritingChangesOnlyTheKeyLine) {
    TempDir dir;
    const std::string path = dir.write("w.ini",
                                       "; settings\r\n"
                                       "[Lessar]\r\n"
                                       "Cesta=/old/\r\n"
                                       "; keep me\r\n"
                                       "cesta=second\r\n"
                                       "Jiny = 1 \r\n"
                                       "\r\n"
                                       "[Other]\r\n"
                                       "A=1\r\n");
    IniFile ini(path);
    ini.writeString("LESSAR", "CESTA", "/nová cesta/");
    ini.writeString("Lessar", "Novy", "a;b");
    ini.writeString("Dalsi", "Klic", "Šárka");
    ini.writeInt("Other", "B", -3);
    // A new key goes after the last key line of its section, ahead of the blank line, and a new
    // section is added after an inserted blank line at the end.
    EXPECT_EQ(TempDir::read(path),
              "; settings\r\n"
              "[Lessar]\r\n"
              "Cesta=/nov\xE1 cesta/\r\n"
              "; keep me\r\n"
              "cesta=second\r\n"
              "Jiny = 1 \r\n"
              "Novy=a;b\r\n"
              "\r\n"
              "[Other]\r\n"
              "A=1\r\n"
              "B=-3\r\n"
              "\r\n"
              "[Dalsi]\r\n"
              "Klic=\x8A\xE1rka\r\n");
    // The same object sees its own writes, and a fresh IniFile reads the encoded value back.
    EXPECT_EQ(ini.readString("lessar", "cesta"), "/nová cesta/");
    EXPECT_EQ(IniFile(path).readString("dalsi", "klic"), "Šárka");
}

// A new file gets CR LF line ends and no byte order mark, and true is written as 1.
TEST(IniFile, WritingCreatesAMissingFileAndKeepsLineEndsAndEncoding) {
    TempDir dir;
    IniFile created(dir.file("new.ini"));
    created.writeBool("S", "Zapnuto", true);
    EXPECT_EQ(TempDir::read(dir.file("new.ini")), "[S]\r\nZapnuto=1\r\n");

    // The file has LF ends and no final line break, so the new line is joined with LF and none is
    // added at the end.
    const std::string lf = dir.write("lf.ini", "\xEF\xBB\xBF[S]\nK=1");
    IniFile(lf).writeString("S", "L", "中");
    EXPECT_EQ(TempDir::read(lf), "\xEF\xBB\xBF[S]\nK=1\nL=中");
}

// Each bad write is rejected before the file changes, and no extra file is left in the directory.
TEST(IniFile, FailedWriteLeavesTheFileUnchanged) {
    TempDir dir;
    const std::string content = "[S]\r\nK=1\r\n";
    const std::string path = dir.write("f.ini", content);
    IniFile ini(path);
    EXPECT_THROW(ini.writeString("S", "K", "中"), CodePageError);  // not in windows-1250
    // A line break in a value, "=" in a key or "]" in a section name would change how the file
    // reads back, so each one throws FileError.
    EXPECT_THROW(ini.writeString("S", "K", "a\r\nInjected=1"), FileError);
    EXPECT_THROW(ini.writeString("S", "K=", "1"), FileError);
    EXPECT_THROW(ini.writeString("S]", "K", "1"), FileError);
    EXPECT_EQ(TempDir::read(path), content);
    EXPECT_EQ(listFiles(dir.path(), "*"), std::vector<std::string>{"f.ini"});
}

}  // namespace
}  // namespace platform
