// The importer's shared routines: file text tests, detectors, field readers, numbers, dates and
// SQL text forms.

#include <gtest/gtest.h>

#include <utility>

#include "calloff_export/vda4905/vda4905_records.h"
#include "db/tests/support/sql_variables.h"
#include "importer/radek_odvolavky.h"
#include "importer/run_log.h"
#include "importer/services.h"
#include "platform/variant.h"

using namespace tamrok;

namespace {

// Gives the day count that DateTime stores for a calendar date, so the date tests can compare
// whole-day values exactly with EXPECT_EQ.
double D(int y, int m, int d) { return platform::DateTime::fromDate(y, m, d).days; }

std::tm FixedTime()
{
    // The value-initialised tm leaves every other field zero; tm_year counts from 1900 and tm_mon
    // from 0, so 124, 2 and 1 make 1 March 2024, and the hour makes the "1.3.2024 : 8:00:00" stamp
    // expected in the log test.
    std::tm t{};
    t.tm_year = 124;
    t.tm_mon = 2;
    t.tm_mday = 1;
    t.tm_hour = 8;
    return t;
}

}  // namespace

TEST(ServicesText, FileContainsText)
{
    // Each case gives the file's lines, the text searched for and whether it should be found.
    struct Case { std::vector<std::string> lines; std::string text; bool expected; } cases[] = {
        {{"UNH+1+DELFOR:D:97A:UN"}, "DELFOR:D:97A", true},
        // Blanks around the colons are removed before the test.
        {{"UNH+1+DELFOR : D : 97A:UN"}, "DELFOR:D:97A", true},
        // Texts with a blank or a comma never occur; nor does the empty text.
        {{"ABC DEF"}, "ABC DEF", false},
        {{"ABC,DEF"}, "ABC,DEF", false},
        {{"ABC"}, "", false},
        // Line ends are commas, removed too: a text may run over a line break.
        {{"DELFOR:", "D:96A"}, "DELFOR:D:96A", true},
        // A line with a blank is quoted: its double quotes are doubled.
        {{"A \"B\""}, "A\"\"B", true},
        {{"A\"B"}, "A\"B", false},
    };
    // The first line and the text are printed with a failure so that the failing case can be told
    // apart.
    for (const auto& c : cases)
        EXPECT_EQ(FileContainsText(c.lines, c.text), c.expected) << c.lines[0] << " / " << c.text;
}

TEST(ServicesText, FileContainsForbiddenText)
{
    // The list of forbidden texts is split at the "," given as the third argument; a single listed
    // text found anywhere in the file makes the result true.
    const std::vector<std::string> file{"UNB+UNOA:3+SENDER+ME", "TEST+ONLY"};
    // Lists that hold only blanks and separators name no text, so they find nothing, just like the
    // empty list.
    struct Case { std::string list; bool expected; } cases[] = {
        {"", false},
        {"   ", false},
        {"NOTHERE", false},
        {"NOTHERE,TEST", true},
        {"NOTHERE, TEST", true},    // compared without blanks and commas, as the file's text
        {"UNOA: 3", true},
        {"SENDER,", true},
        {",,SENDER", true},
        {" , ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileContainsForbiddenText(file, c.list, ","), c.expected) << "[" << c.list << "]";
}

TEST(ServicesText, DetectorsByBeginningOfFile)
{
    // Every detector has the same signature, so the lambda takes any of them by pointer and feeds
    // it the lines wrapped in a LoadedFile.
    auto is = [](bool (*detect)(const LoadedFile&), const std::vector<std::string>& lines) {
        return detect(LoadedFile(lines));
    };
    EXPECT_TRUE(is(IsVda4905, {"51102..."}));
    EXPECT_FALSE(is(IsVda4905, {"", "51102..."}));    // blank lines first: not recognised
    EXPECT_FALSE(is(IsVda4905, {" 51102"}));
    EXPECT_FALSE(is(IsVda4905, {"51", "1"}));           // CR LF between lines
    // A file with no lines is recognised as nothing.
    EXPECT_FALSE(is(IsVda4905, {}));
    EXPECT_TRUE(is(IsVda4915, {"55101"}));
    EXPECT_TRUE(is(IsX12, {"ISA*00*"}));
    EXPECT_FALSE(is(IsX12, {"IS", "A"}));
    EXPECT_TRUE(is(IsDelforD96A, {"UNH+1+DELFOR:D:96A:UN"}));
    EXPECT_TRUE(is(IsDelforD04A, {"UNH+1+DELFOR:D:04A:UN"}));
    EXPECT_TRUE(is(IsDeljitD96A, {"UNH+1+DELJIT:D:96A:UN"}));
    EXPECT_TRUE(is(IsDeljitD97A, {"UNH+1+DELJIT:D:97A:UN"}));
    EXPECT_TRUE(is(IsDelinsV3, {"UNH+1+DELINS:3"}));
    // The version is part of the test: a D96A header does not pass as D97A.
    EXPECT_FALSE(is(IsDelforD97A, {"UNH+1+DELFOR:D:96A:UN"}));
}

TEST(ServicesValues, AdjustDestination)
{
    // The mode picks the result: 0 and 3 keep the destination, 1 appends the unloading place to
    // it, and 2 uses the unloading place alone; only the two changing modes write a log line.
    TRadekOdvolavky r;
    r.MistoUrceni_ExtCislo = "P01";
    r.MistoVykladky = "T5";
    struct Case { int mode; std::string expected; bool logged; } cases[] = {
        {0, "P01", false}, {1, "P01T5", true}, {2, "T5", true}, {3, "P01", false},
    };
    for (const auto& c : cases) {
        // A fresh log for each case, so the line count belongs to that case alone; FixedTime makes
        // the timestamp in the expected text predictable.
        RunLog log(true, FixedTime);
        EXPECT_EQ(AdjustDestination(r, c.mode, log), c.expected);
        if (c.logged) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0],
                      "1.3.2024 : 8:00:00 : Uprava ext. mista určení. Nové místo určení=" + c.expected);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST(ServicesValues, ConvertCallOffNumber)
{
    // With konverze 1 each character becomes one digit and characters outside the converted set
    // become 0, so the length is kept; konverze 0 and 2 return the text unchanged.
    struct Case { std::string text; int konverze; std::string expected; } cases[] = {
        {"AB-12", 1, "40012"},
        {"*CHMNPSZ", 1, "95362187"},
        {"a1ž", 1, "010"},           // lower case and other letters become 0
        {"AB-12", 0, "AB-12"},
        {"AB-12", 2, "AB-12"},
    };
    for (const auto& c : cases) {
        TRadekOdvolavky r;
        EXPECT_EQ(ConvertCallOffNumber(c.text, r, c.konverze), c.expected) << c.text;
        // The text as given is stored on the row in every mode, converted or not.
        EXPECT_EQ(r.CisloOdvolavky_Original, c.text);
    }
}

// Splits the lines and copies each record's text into a string, so that the tests compare plain
// vectors; an empty types span checks no record types.
std::vector<std::string> Pieces(const std::vector<std::string>& lines, int length,
                                std::span<const std::string_view> types = {})
{
    const FixedRecords records = SplitFixedRecords(lines, length, types);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < records.size(); ++i)
        out.emplace_back(records[i].text());
    return out;
}

TEST(ServicesRecords, SplitFixedRecords)
{
    // One record a line and no line breaks read the same; the last piece may be shorter.
    EXPECT_EQ(Pieces({"ABCD", "EFGH", "IJ"}, 4), (std::vector<std::string>{"ABCD", "EFGH", "IJ"}));
    EXPECT_EQ(Pieces({"ABCDEFGHIJ"}, 4), (std::vector<std::string>{"ABCD", "EFGH", "IJ"}));
    // CR and LF bytes are dropped even when a CR ends one line and an LF begins the next.
    EXPECT_EQ(Pieces({"AB\r", "\nCD"}, 2), (std::vector<std::string>{"AB", "CD"}));
    // Empty lines add nothing, and the CR inside "IJ\rK" is dropped as well, so "IJ" and "K" join
    // into one record.
    EXPECT_EQ(Pieces({"ABC", "DEFGH", "", "IJ\rK"}, 4),
              (std::vector<std::string>{"ABCD", "EFGH", "IJK"}));
    // Characters, not bytes, also where a record runs over a line break.
    EXPECT_EQ(Pieces({"ŽluťoučkýKůň"}, 4), (std::vector<std::string>{"Žluť", "oučk", "ýKůň"}));
    // Here the first record takes "Žlu" from one line and "ť" from the next, still counted as four
    // characters.
    EXPECT_EQ(Pieces({"Žlu", "ťoučkýKů", "ň"}, 4),
              (std::vector<std::string>{"Žluť", "oučk", "ýKůň"}));
    // No lines give no records, whatever the length.
    EXPECT_TRUE(Pieces({}, 128).empty());

    // A malformed byte is one character and reads as U+FFFD in the fields. The records are views
    // of the lines, so the lines are kept for as long as the records are read.
    const std::vector<std::string> lines{"A\xC5" "Bx", "yz"};
    const FixedRecords records = SplitFixedRecords(lines, 3);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Field(1, 3), "A\uFFFDB");
    EXPECT_EQ(records[1].Field(1, 3), "xyz");
    // The second record (index 1) begins with "x" on the first line of the file, and lineOf
    // reports 1.
    EXPECT_EQ(records.lineOf(1), 1u);
}

// Records split from a temporary would view lines already gone: only lines that outlive the call
// are taken.
namespace {
// The concept is true only when the call compiles for that kind of argument; the asserts below
// show that both lvalue forms are taken and that both rvalue forms, const or not, are refused.
template <class Lines>
concept SplitsRecordsOf = requires(Lines&& lines) { SplitFixedRecords(std::forward<Lines>(lines), 3); };
}  // namespace
static_assert(SplitsRecordsOf<const std::vector<std::string>&>);
static_assert(SplitsRecordsOf<std::vector<std::string>&>);
static_assert(!SplitsRecordsOf<std::vector<std::string>>);
static_assert(!SplitsRecordsOf<const std::vector<std::string>>);

// Records of ten characters: type and version, then text.
TEST(ServicesRecords, RecordsShiftedByACutOrByTwoByteLettersAreRefused)
{
    // The record type lists are viewed as spans, and an empty span stands for no type check.
    const std::span<const std::string_view> vda4905 = vda4905::kRecordTypes;
    const std::span<const std::string_view> vda4915 = kVda4915RecordTypes;
    // Each record is ten characters, but rec512 is eleven bytes because "á" takes two in UTF-8;
    // substr cuts bytes, so substr(0, 9) leaves "51201Hák" of eight characters, the next record
    // takes "51" and the third reads "301 0001".
    const std::string rec511 = "51102ORG1 ", rec512 = "51201Hák  ", rec513 = "51301 0001";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::span<const std::string_view> types;
        std::string refused;   // the start of the message, empty: read
    } cases[] = {
        {"sound, one record a line", {rec511, rec512, rec513}, vda4905, ""},
        {"sound, no line breaks", {rec511 + rec512 + rec513}, vda4905, ""},
        {"blank tail and a last record without its blanks", {rec511, rec512, "51301", "   "},
         vda4905, ""},
        {"types of VDA 4915", {"55101A    ", "55201B    ", "55901     "}, vda4915, ""},
        {"record cut short", {rec511, rec512.substr(0, 9), rec513}, vda4905,   // "51201Hák"
         "Věta č. 3 (na řádku 3 souboru) nezačíná typem věty 511 až 519, ale textem \"301 0001\"."},
        {"record too long", {rec511, rec512 + "X", rec513}, vda4905,
         "Věta č. 3 (na řádku 2 souboru) nezačíná typem věty 511 až 519, ale textem \"X51301 000\"."},
        {"UTF-8 letters read as two characters each", {rec511, "51201HÃ¡k  ", rec513}, vda4905,
         "Věta č. 3 (na řádku 2 souboru) nezačíná typem věty 511 až 519, ale textem \" 51301 000\"."},
        {"VDA 4915 record cut short", {"55101A    ", "55201B   ", "55901     "}, vda4915,
         "Věta č. 3 (na řádku 3 souboru) nezačíná typem věty 551 až 559, ale textem \"5901     \"."},
        {"no types: nothing checked", {rec511, rec512.substr(0, 9), rec513}, {}, ""},
    };
    // A case that is read runs on past Pieces and must expect no refusal; a refused case must
    // produce the given start followed by the fixed explanation.
    for (const Case& c : cases) {
        try {
            Pieces(c.lines, 10, c.types);
            EXPECT_EQ(c.refused, "") << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      c.refused + " Věty souboru nemají přesně 10 znaků (zkrácená věta, nebo soubor "
                                  "v UTF-8 bez BOM). Soubor nelze načíst.")
                << c.what;
        }
    }
}

TEST(ServicesRecords, FixedField)
{
    // Positions count characters from 1: in "51201P01000004711", position 9 with length 9 is
    // "000004711", and strip then removes the leading zeros to give "4711".
    struct Case { std::string text; int pos, len; bool strip; std::string expected; } cases[] = {
        {"51201P01000004711", 9, 9, false, "000004711"},
        {"51201P01000004711", 9, 9, true, "4711"},
        {"ABC  00 D", 4, 4, true, ""},       // a field of zeros becomes empty
        {"ABC", 2, 10, false, "BC"},        // fewer at the end of the text
        {"ABC", 10, 3, false, ""},
        {"A  Žák  B", 2, 7, false, "Žák"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedField(c.text, c.pos, c.len, c.strip), c.expected) << c.text;
}

TEST(ServicesRecords, FixedDecimal)
{
    struct Case { std::string text; int decimals; std::string def; double expected; } cases[] = {
        {"000001234567", 3, "0", 1234.567},
        {"000000012345", 3, "0", 12.345},
        {"0000001234", 0, "0", 1234},
        {"        5", 3, "0", 0.005},           // blanks instead of leading zeros keep the scale
        {"       -5", 0, "0", -5},
        {"         ", 3, "0", 0},
        {"    12A45", 0, "0", 0},
        {"         ", 0, "7", 7},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FixedDecimal("X" + c.text, 2, static_cast<int>(c.text.size()), c.decimals, c.def),
                         c.expected) << c.text;
}

// A quantity field that holds anything but a number is no quantity (the reader names it); blank
// fields and signs read as before.
TEST(ServicesRecords, QuantityField)
{
    // Quantity returns whether the field is a number; a refused field leaves the value at 0, not
    // at the 99 it had before.
    struct Case { std::string text; int decimals; bool ok; double expected; } cases[] = {
        {"000001234567", 3, true, 1234.567},
        {"        5", 3, true, 0.005},
        {"       -5", 0, true, -5},
        {"-000000005", 0, true, -5},
        {"         ", 3, true, 0},
        {"    12A45", 0, false, 0},
        {"    12 45", 0, false, 0},
        {"        -", 3, false, 0},     // with its decimals put in it would read as -0.000
        {"      1.5", 3, false, 0},     // the implied decimals make it two points
        {"      1,5", 0, true, 1.5},
        {"    1E400", 0, false, 0},
        {"      NaN", 0, false, 0},
    };
    for (const auto& c : cases) {
        double value = 99;
        // The field again starts at position 2 behind an "X" and runs to the end of the text.
        EXPECT_EQ(FixedRecord("X" + c.text).Quantity(2, static_cast<int>(c.text.size()), c.decimals, "0", value),
                  c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text;
    }
}

// Records of 20 characters; the trailer's two counts reach position 19.
TEST(ServicesRecords, CutTransmissionsAreRefused)
{
    // Header type, trailer type, and the position that the trailer's counts reach; VDA 4915 uses a
    // trailer of one count that ends at 12.
    const VdaFrame frame{"511", "519", 19};
    // Each record is 20 characters; t is the trailer, whose two counts end at position 19.
    const std::string h = "51102ORG1           ", c = "51201CALLOFF        ", t = "5190200000010000001 ";
    // Every refusal ends with this text after the part that names the record.
    const std::string incomplete = ": soubor je neúplný (zkrácený, nebo se ještě nahrává). Soubor nelze načíst.";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        VdaFrame frame;
        std::string refused;   // empty: read
    } cases[] = {
        {"whole", {h, c, t}, frame, ""},
        {"two transmissions", {h, c, t, h, c, t}, frame, ""},
        {"no line breaks", {h + c + t}, frame, ""},
        {"trailer without its trailing blanks", {h, c, "5190200000010000001"}, frame, ""},
        {"and a DOS end-of-file mark", {h, c, "5190200000010000001", "\x1A"}, frame, ""},
        {"a blank tail", {h, c, t, "   "}, frame, ""},
        {"trailer cut in its counts", {h, c, "519020000001000"}, frame,
         "Věta č. 3 (na řádku 3 souboru) je kratší než 20 znaků (délka 15)" + incomplete},
        {"trailer cut after its type", {h, c, "519"}, frame,
         "Věta č. 3 (na řádku 3 souboru) je kratší než 20 znaků (délka 3)" + incomplete},
        {"a count that is not a number", {h, c, "51902000000100000X1"}, frame,
         "Věta č. 3 (na řádku 3 souboru) je kratší než 20 znaků (délka 19)" + incomplete},
        {"record cut mid-way", {h, c.substr(0, 12)}, frame,
         "Věta č. 2 (na řádku 2 souboru) je kratší než 20 znaků (délka 12)" + incomplete},
        {"no trailer", {h, c}, frame,
         "Chybí závěrečná věta 519 přenosu, který začíná větou č. 1 (na řádku 1 souboru)" + incomplete},
        {"first transmission without its trailer", {h, c, h, c, t}, frame,
         "Chybí závěrečná věta 519 přenosu, který začíná větou č. 1 (na řádku 1 souboru)" + incomplete},
        {"VDA 4915 trailer of one count", {"55101ORG1           ", "559010000001"}, {"551", "559", 12}, ""},
        {"VDA 4915 trailer cut in its count", {"55101ORG1           ", "55901000000"}, {"551", "559", 12},
         "Věta č. 2 (na řádku 2 souboru) je kratší než 20 znaků (délka 11)" + incomplete},
    };
    // A trailer of only 19 characters is read when its counts are digits, but "X" in a count makes
    // the same 19 characters a cut record.
    for (const Case& k : cases) {
        try {
            // The lines are split into 20-character records, and each header must be closed by its
            // trailer before the next header or the end of the file.
            CheckVdaTransmissions(SplitFixedRecords(k.lines, 20), 20, k.frame);
            EXPECT_EQ(k.refused, "") << k.what;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), k.refused) << k.what;
        }
    }
}

TEST(ServicesRecords, FixedDateYYMMDD)
{
    // Years 00..50 fall in the 2000s and 51..99 in the 1900s; impossible dates, such as 29
    // February 2023 or month 13, give 0.
    struct Case { std::string field; double expected; } cases[] = {
        {"500101", D(2050, 1, 1)},
        {"510101", D(1951, 1, 1)},
        {"240229", D(2024, 2, 29)},
        {"230229", 0},
        {"000000", 0},
        {"241301", 0},
        {"24 101", D(2024, 1, 1)},     // each part is trimmed before it is read
        {"      ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FixedDateYYMMDD("513" + c.field, 4), c.expected) << c.field;
}

TEST(ServicesNumbers, TryParse)
{
    // An empty text takes the default; with an empty default it fails. Every failure leaves the
    // value 0.
    struct IntCase { std::string text, def; bool ok; int value; } ints[] = {
        {"42", "", true, 42}, {" -7 ", "", true, -7}, {"+3", "", true, 3}, {"", "0", true, 0},
        {"", "", false, 0}, {"12a", "0", false, 0}, {"1 2", "0", false, 0},
        {"99999999999", "0", false, 0}, {"0x1A", "0", false, 0},
    };
    for (const auto& c : ints) {
        int v = 99;
        EXPECT_EQ(TryParseInt(c.text, v, c.def), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
    // A comma or a point is the decimal sign, but both together, as in "1.234,5", fail.
    struct FloatCase { std::string text, def; bool ok; double value; } floats[] = {
        {"1.5", "", true, 1.5}, {"1,5", "", true, 1.5}, {" -0,25 ", "", true, -0.25},
        {"", "2,5", true, 2.5}, {"1.234,5", "", false, 0}, {"abc", "0", false, 0}, {"", "", false, 0},
    };
    for (const auto& c : floats) {
        double v = 99;
        EXPECT_EQ(TryParseFloat(c.text, v, c.def), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(StripLeadingZeros("000120"), "120");
    EXPECT_EQ(StripLeadingZeros("0000"), "");
    // Only the characters of the given set are kept, in their order.
    EXPECT_EQ(KeepChars(kDigits, "A-12/3b"), "123");
}

// A quantity is blanks, one leading sign, digits and one decimal sign, with a finite value.
TEST(ServicesNumbers, ReadQuantity)
{
    // Exponents, hexadecimal forms and the names of infinities and NaN are refused; a refused text
    // writes 0.
    struct Case { std::string text, def; bool ok; double value; } cases[] = {
        {"42", "0", true, 42}, {" -7 ", "0", true, -7}, {"+3", "0", true, 3}, {"1,5", "", true, 1.5},
        {".5", "", true, 0.5}, {"5.", "", true, 5}, {"", "0", true, 0}, {"   ", "", true, 0},
        {"1E400", "0", false, 0}, {"1e5", "0", false, 0}, {"NaN", "0", false, 0}, {"inf", "0", false, 0},
        {"-inf", "0", false, 0}, {"12A", "0", false, 0}, {"1.2,3", "0", false, 0}, {"+-1", "0", false, 0},
        {"-", "0", false, 0}, {".", "0", false, 0}, {"1-", "0", false, 0}, {"0x1A", "0", false, 0},
        {std::string(400, '9'), "0", false, 0},   // beyond the range of a double
    };
    for (const auto& c : cases) {
        double v = 99;
        EXPECT_EQ(ReadQuantity(c.text, c.def, v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

TEST(ServicesDates, IsoWeekStart)
{
    // Week 1 starts on the Monday of the week that holds 4 January, so it can begin in the year
    // before.
    struct Case { int year, week; double expected; } cases[] = {
        {2021, 1, D(2021, 1, 4)},     // 1 January a Friday
        {2015, 1, D(2014, 12, 29)},   // 1 January a Thursday
        {2015, 53, D(2015, 12, 28)},  // 52 weeks after week 1
        {2023, 1, D(2023, 1, 2)},     // a Sunday
        {2024, 1, D(2024, 1, 1)},     // a Monday
        {2019, 1, D(2018, 12, 31)},   // a Tuesday
        {2025, 1, D(2024, 12, 30)},   // a Wednesday
        {2022, 1, D(2022, 1, 3)},     // a Saturday
        {2024, 12, D(2024, 3, 18)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsoWeekStart(c.year, c.week), c.expected) << c.year << "/" << c.week;
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    // 2100 is divisible by 100 but not by 400, so it is no leap year.
    EXPECT_EQ(DaysInMonth(2100, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 13), 0);
    // An impossible date, such as 31 April, gives 0, just like a month out of range.
    EXPECT_EQ(DateOf(2024, 4, 31), 0);
    EXPECT_EQ(ShortDateText(D(2024, 3, 1)), "1.3.2024");
}

TEST(ServicesSql, TextForms)
{
    // Every apostrophe is doubled, ones already doubled included, and no outer quotes are added.
    EXPECT_EQ(QuoteSql("O'Brien''s"), "O''Brien''''s");
    EXPECT_EQ(SqlText("a'b"), "'a''b'");
    // "%", "_" and "[" are put in brackets so that LIKE takes them literally, the apostrophe is
    // doubled, and the text is wrapped in % and quotes.
    EXPECT_EQ(SqlLikeContains("50%_[x]'"), "'%50[%][_][[]x]''%'");
    EXPECT_EQ(FloatToSqlText(1234.5), "1234.5");
    // Small values come out in exponent form, and whole numbers have no decimal point.
    EXPECT_EQ(FloatToSqlText(-0.000001), "-1E-6");
    EXPECT_EQ(FloatToSqlText(100), "100");
    EXPECT_EQ(DateToSqlText(D(2024, 3, 1)), "20240301");
    // The fraction of a day is the time: 0.75 of 24 hours is 18:00.
    EXPECT_EQ(DateToIsoText(D(2024, 3, 1) + 0.75), "2024-03-01T18:00:00");
    EXPECT_EQ(DateToSqlOrNull(D(2024, 3, 1)), "'20240301'");
    // A date of 0 is no date and becomes NULL without quotes.
    EXPECT_EQ(DateToSqlOrNull(0), "NULL");
}

TEST(ServicesSql, UpdateCallOffNoteBatch)
{
    // The apostrophe in the goods code must come out doubled, and the CR in the note stays as it
    // is inside the N'' literal.
    TRadekOdvolavky r;
    r.Kontrakt_ExtCislo = "K1";
    r.Organizace_ExtCislo = "ORG";
    r.Zbozi_ExtCislo = "Z'1";
    r.CisloOdv = 4711;
    r.PoznamkaOdvolavky = "\rPrvní řádek";
    EXPECT_EQ(UpdateCallOffNoteSql(r, "P01", false),
              "DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(20), "
              "@Zbozi_ExtCislo varchar(40), @MistoUrceni varchar(35), @poznamka nvarchar(4000), "
              "@CisloOdv int\r\n"
              "SELECT @Kontrakt_ExtCislo='K1', @Organizace_ExtCislo='ORG', @Zbozi_ExtCislo='Z''1', "
              "@MistoUrceni='P01', @CisloOdv=4711, @poznamka=N'\rPrvní řádek'\r\n"
              "UPDATE TabOdvolavkyImp SET poznamka=@poznamka WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo "
              "AND Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni "
              "AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv");
    // An empty result means that each variable is spelled the same in every place it is used.
    EXPECT_EQ(db::test_support::variablesSpelledDifferently(UpdateCallOffNoteSql(r, "P01", false)), "");
    // Passing true leaves out the call-off number condition, while the other conditions stay.
    const std::string hostNumbers = UpdateCallOffNoteSql(r, "P01", true);
    EXPECT_EQ(hostNumbers.find("CisloOdv=@CisloOdv"), std::string::npos);
    EXPECT_NE(hostNumbers.find("Zbozi_ExtCislo=@Zbozi_ExtCislo"), std::string::npos);
    // With no call-off number, or below with no goods code, the text is empty, so there is nothing
    // to run.
    r.CisloOdv = 0;
    EXPECT_EQ(UpdateCallOffNoteSql(r, "P01", false), "");
    r.CisloOdv = 1;
    r.Zbozi_ExtCislo.clear();
    EXPECT_EQ(UpdateCallOffNoteSql(r, "P01", false), "");
}
