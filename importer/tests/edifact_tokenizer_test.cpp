// The EDIFACT tokenizer sets of the separator-based readers: release characters, empty elements,
// positions past the end, the segment split of a whole file, every date format, the envelopes a
// file must close and the quantities of its segments.

#include <gtest/gtest.h>

#include "importer/edifact_tokenizer.h"
#include "importer/run_log.h"
#include "platform/variant.h"

using namespace tamrok;
using namespace tamrok::edifact;

namespace {

// Returns the day number of a calendar date in the same DateTime day count the decoders produce,
// so expected values can be written as dates; a time of day is added as a fraction of a day, e.g.
// 10:30 is 630/1440.
double D(int y, int m, int d) { return platform::DateTime::fromDate(y, m, d).days; }

// One row of the tokenizer table: a segment, which element and component to read (both counted
// from 1, element 1 being the tag), and the text expected under the given syntax.
struct ValueCase {
    const char* name;
    const Syntax* syntax;
    std::string segment;
    int element;
    int component;          // 0: GetElement
    std::string expected;
};

// Lets gtest print a failing row by its name instead of a byte dump of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

// Holds no state: every row of the table below is read by the one parameterized test.
class TokenizerValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TokenizerValues, GivesTheValue)
{
    const ValueCase& c = GetParam();
    const std::string got = c.component == 0
                                ? GetElement(*c.syntax, c.segment, c.element)
                                : GetElementComponent(*c.syntax, c.segment, c.element, c.component);
    EXPECT_EQ(got, c.expected);
}

// The name lambda turns each row's name into its test name, so names must stay unique and be valid
// identifiers. Reading past the last element or component gives "" rather than an error: "NAD+ST"
// has no element 9, and "SCC+1++W+" has nothing after its trailing "+". In "NAD+ST++X" element 3
// is the empty one between the two pluses and element 4 is "X".
INSTANTIATE_TEST_SUITE_P(
    Sets, TokenizerValues,
    ::testing::Values(
        // DELFOR: "?" + separator released at the level it is split on; "??" kept in the element
        // and one "?" in the value.
        ValueCase{"DelforReleasedPlusElement", &kDelfor, "RFF+ON:AB?+12", 2, 0, "ON:AB+12"},
        ValueCase{"DelforReleasedPlusComponent", &kDelfor, "RFF+ON:AB?+12", 2, 2, "AB+12"},
        ValueCase{"DelforReleasedColon", &kDelfor, "RFF+ON:A?:B:3", 2, 2, "A:B"},
        ValueCase{"DelforReleasedColonThird", &kDelfor, "RFF+ON:A?:B:3", 2, 3, "3"},
        ValueCase{"DelforDoubledKeptInElement", &kDelfor, "FTX+AAI+++A??B", 5, 0, "A??B"},
        ValueCase{"DelforDoubledIsOneInValue", &kDelfor, "FTX+AAI+++A??B", 5, 1, "A?B"},
        ValueCase{"DelforDoubledBeforePlus", &kDelfor, "FTX+A??+B", 2, 1, "A?"},
        ValueCase{"DelforDoubledThenReleased", &kDelfor, "FTX+A???+B", 2, 1, "A?+B"},
        ValueCase{"DelforQuestionBeforeOther", &kDelfor, "FTX+A?B", 2, 1, "A?B"},
        ValueCase{"DelforTag", &kDelfor, "QTY+1:5", 1, 1, "QTY"},
        ValueCase{"DelforEmptyElement", &kDelfor, "NAD+ST++X", 3, 1, ""},
        ValueCase{"DelforAfterEmptyElement", &kDelfor, "NAD+ST++X", 4, 1, "X"},
        ValueCase{"DelforPastTheEnd", &kDelfor, "NAD+ST", 9, 1, ""},
        ValueCase{"DelforComponentPastTheEnd", &kDelfor, "NAD+ST:1", 2, 7, ""},
        ValueCase{"DelforTrailingSeparator", &kDelfor, "SCC+1++W+", 5, 0, ""},
        ValueCase{"DelforDecimalCommaKept", &kDelfor, "QTY+1:1,5:PCE", 2, 2, "1,5"},
        // X12 framing: "*", no components, "??" not protected.
        ValueCase{"X12Element", &kX12, "LIN*1*BP*PART", 4, 0, "PART"},
        ValueCase{"X12AnyComponentIsTheElement", &kX12, "LIN*1*BP*PA:RT", 4, 3, "PA:RT"},
        ValueCase{"X12Released", &kX12, "REF*ZZ*A?*B", 3, 1, "A*B"},
        ValueCase{"X12DoubledNotProtected", &kX12, "REF*ZZ*A??*B", 3, 1, "A?*B"},
        // DELJIT and DELINS: the release character as in DELFOR; a "?" before any other
        // character (a partner's bare question mark in a text) stays as written.
        ValueCase{"DeljitReleasedPlus", &kDeljit, "RFF+ON:AB?+12", 2, 2, "AB+12"},
        ValueCase{"DeljitReleasedPlusKeepsTheElement", &kDeljit, "RFF+ON:AB?+12", 3, 1, ""},
        ValueCase{"DeljitReleasedColon", &kDeljit, "RFF+ON:A?:B:3", 2, 2, "A:B"},
        ValueCase{"DeljitReleasedColonThird", &kDeljit, "RFF+ON:A?:B:3", 2, 3, "3"},
        ValueCase{"DeljitDoubledIsOneInValue", &kDeljit, "FTX+AAI+++A??B", 5, 1, "A?B"},
        ValueCase{"DeljitDoubledBeforePlus", &kDeljit, "NAD+ST+A??+B", 3, 1, "A?"},
        ValueCase{"DeljitQuestionBeforeOther", &kDeljit, "FTX+AAI+++WHY? NOT?1", 5, 1, "WHY? NOT?1"},
        ValueCase{"DeljitQuestionAtTheEnd", &kDeljit, "NAD+ST+PLANT?", 3, 1, "PLANT?"},
        ValueCase{"DelinsDoubledIsOne", &kDelins, "FTX+A??B", 2, 1, "A?B"},
        ValueCase{"DelinsReleasedPlus", &kDelins, "CSG+WERK?+1:NAME+TOR", 2, 1, "WERK+1"},
        ValueCase{"DelinsReleasedColon", &kDelins, "CSG+WERK?:1:NAME+TOR", 2, 2, "NAME"},
        ValueCase{"DelinsQuestionBeforeOther", &kDelins, "ARD+PART?1++K", 2, 1, "PART?1"}),
    [](const auto& info) { return std::string(info.param.name); });

// SegmentTag throws EmptySegmentError for an empty segment under DELFOR, X12 and DELJIT, while
// under DELINS it returns an empty tag instead.
TEST(Tokenizer, EmptySegmentIsAnErrorExceptInDelins)
{
    EXPECT_THROW(SegmentTag(kDelfor, ""), EmptySegmentError);
    EXPECT_THROW(SegmentTag(kX12, ""), EmptySegmentError);
    EXPECT_THROW(SegmentTag(kDeljit, ""), EmptySegmentError);
    EXPECT_EQ(SegmentTag(kDelins, ""), "");
    // Only a wholly empty segment throws: one that starts with a separator has the empty tag
    // before that separator.
    EXPECT_EQ(SegmentTag(kDelfor, "+A"), "");
}

// SplitEdifact appends pieces to the list without clearing it, so "kept" stays first; an inner
// empty piece is kept but a trailing separator adds none, so "a++b+" gives "a", "" and "b".
TEST(Tokenizer, SplitEdifactPieces)
{
    std::vector<std::string> list{"kept"};
    SplitEdifact(kDelfor, "a++b+", '+', list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "a", "", "b"}));
    list.clear();
    // An empty string adds nothing at all, while a lone "+" adds the one empty piece in front of
    // it.
    SplitEdifact(kDelfor, "", '+', list);
    EXPECT_TRUE(list.empty());
    SplitEdifact(kDelfor, "+", '+', list);
    EXPECT_EQ(list, (std::vector<std::string>{""}));
}

// SplitSegments joins the lines with nothing between them and replaces them in place by one entry
// per segment; "DEL" at the end of the first line and "FOR" at the start of the second become
// "DELFOR".
TEST(Tokenizer, SplitSegmentsOfAFile)
{
    // Lines break inside segments; a released terminator stays in its segment; double quotes go,
    // commas stay; UNA declares other separators, which change nothing.
    std::vector<std::string> lines = {"UNA*+.? 'UNB+UNOA:3+S+R+240301:1200+7'UNH+1+DEL",
                                      "FOR:D:96A:UN'FTX+AAI+++it?'s \"fine\"'QTY+1:1,5'",
                                      "UNT+4+1'UNZ+1+7'"};
    SplitSegments(kDelfor, lines);
    // Seven segments: the UNA keeps its reserved trailing blank, and the release character before
    // the terminator in "it?'s" is gone from the segment text.
    EXPECT_EQ(lines, (std::vector<std::string>{"UNA*+.? ", "UNB+UNOA:3+S+R+240301:1200+7",
                                               "UNH+1+DELFOR:D:96A:UN", "FTX+AAI+++it's fine",
                                               "QTY+1:1,5", "UNT+4+1", "UNZ+1+7"}));
    // Element 5 of the FTX reads back with its apostrophe and without the quotes.
    EXPECT_EQ(GetElementComponent(kDelfor, lines[3], 5, 1), "it's fine");
    // The message type read from the UNH is whole again although the file broke it across two
    // lines.
    EXPECT_EQ(GetElementComponent(kDelfor, lines[2], 3, 1), "DELFOR");

    // DELJIT and DELINS release the terminator as DELFOR does; "??" before a terminator is a
    // literal "?" and the terminator ends the segment. A UNA without its reserved blank ends at
    // its own terminator: the "?" it declares releases nothing.
    for (const Syntax* syntax : {&kDelfor, &kDeljit, &kDelins}) {
        std::vector<std::string> released = {"UNA:+.?'UNB+UNOA:3+S+R+240301:1200+7'UNH+1+DELJIT:D:96A:UN'",
                                             "FTX+AAI+++O?'CLOCK?\?'FTX+AAI+++WHY? 8?+9'UNT+4+1'UNZ+1+7'"};
        // SplitSegments returns the syntax the file is to be read with; the UNA here declares "?",
        // so the release stays the caller's.
        EXPECT_EQ(SplitSegments(*syntax, released).release, syntax->release);  // "?" declared: it releases
        EXPECT_EQ(released, (std::vector<std::string>{"UNA:+.?", "UNB+UNOA:3+S+R+240301:1200+7",
                                                      "UNH+1+DELJIT:D:96A:UN", "FTX+AAI+++O'CLOCK??",
                                                      "FTX+AAI+++WHY? 8?+9", "UNT+4+1", "UNZ+1+7"}));
        EXPECT_EQ(GetElementComponent(*syntax, released[3], 5, 1), "O'CLOCK?");
        // "? " stays as written while "?+" is released to "+", so "WHY? 8?+9" reads "WHY? 8+9".
        EXPECT_EQ(GetElementComponent(*syntax, released[4], 5, 1), "WHY? 8+9");
    }

    // A UNA that names a blank release character (none) or another one: "?" is an ordinary
    // character, every separator splits, and a "?" reads as itself.
    for (const char* una : {"UNA:+.  '", "UNA:+.! '", "UNA:+. '"}) {
        for (const Syntax* syntax : {&kDelfor, &kDeljit, &kDelins}) {
            SCOPED_TRACE(una);
            // With no release, "WHY?'" ends its segment at the terminator, giving five segments:
            // the UNA, the UNH, two FTX and the UNT.
            std::vector<std::string> plain = {std::string(una) + "UNH+1+DELJIT:D:96A:UN'",
                                              "FTX+AAI+++WHY?'FTX+AAI+++A?+B?:C?\?'UNT+4+1'"};
            const Syntax file = SplitSegments(*syntax, plain);
            EXPECT_EQ(file.release, Release::None);
            ASSERT_EQ(plain.size(), 5u);
            EXPECT_EQ(GetElementComponent(file, plain[2], 5, 1), "WHY?");
            EXPECT_EQ(GetElementComponent(file, plain[3], 5, 1), "A?");
            EXPECT_EQ(GetElementComponent(file, plain[3], 6, 1), "B?");
            EXPECT_EQ(GetElementComponent(file, plain[3], 6, 2), "C??");
            EXPECT_EQ(ElementText(file, plain[3], 6, 2), "C??");
            EXPECT_EQ(plain[4], "UNT+4+1");
        }
    }

    // Two terminators in a row leave an empty segment at index 2 rather than being merged, so the
    // count stays five; the ASSERT guards that index.
    std::vector<std::string> twoTerminators = {"UNB+UNOA:3+A+B+240301:0800+1'UNH+1''UNT+3+1'UNZ+1+1'"};
    SplitSegments(kDelfor, twoTerminators);
    ASSERT_EQ(twoTerminators.size(), 5u);
    EXPECT_EQ(twoTerminators[2], "");
}

// EdifactText drops every comma and double quote; StripTrailingColons drops only colons at the
// end, keeps inner ones, and turns an all-colon value into "".
TEST(Tokenizer, TextValuesDropCommasAndQuotes)
{
    EXPECT_EQ(EdifactText("A,B\"C\""), "ABC");
    EXPECT_EQ(StripTrailingColons("SENDER:ZZ::"), "SENDER:ZZ");
    EXPECT_EQ(StripTrailingColons(":::"), "");
    EXPECT_EQ(StripTrailingColons("A:B"), "A:B");
}

// One row of the date table: the DTM value and its format code, the expected start and end of the
// period (0 where none is decoded), the single result when one variable takes both, and the log
// text expected.
struct DateCase {
    const char* name;
    const Syntax* syntax;
    std::string value;
    std::string format;
    double start;
    double end;
    double sameVariable;     // start and end passed as one variable
    std::string logLine;     // "" none
};

// Lets gtest name a failing date row instead of dumping its bytes.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

class DtmDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(DtmDates, Decode)
{
    const DateCase& c = GetParam();
    // Logging on, with a clock that always returns an empty std::tm, so the log lines do not
    // depend on when the test runs.
    RunLog log(true, [] { return std::tm{}; });
    // Starting both at -1 shows that a failed decode writes 0 instead of leaving the old value.
    double start = -1, end = -1;
    DecodeDtmDate(*c.syntax, c.value, c.format, start, end, log);
    EXPECT_DOUBLE_EQ(start, c.start);
    EXPECT_DOUBLE_EQ(end, c.end);
    double one = -1;
    // With one variable the value left is the end when the format decodes one and the start
    // otherwise: 102 leaves the day, 616 leaves the Sunday, and a 716 range with an unreadable end
    // leaves its first Monday rather than 0.
    DecodeDtmDate(*c.syntax, c.value, c.format, one, one, log);
    EXPECT_DOUBLE_EQ(one, c.sameVariable);
    if (c.logLine.empty()) {
        EXPECT_TRUE(log.Lines().empty());
    } else {
        // Two lines, one from each of the two decode calls; the first must hold " : " followed by
        // the expected message.
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_NE(log.Lines()[0].find(" : " + c.logLine), std::string::npos) << log.Lines()[0];
    }
}

const double kMon = D(2024, 1, 15);   // ISO week 3 of 2024
const double kWk51 = D(2024, 12, 16); // ISO week 51 of 2024
// Sunday of ISO week 2 of 2025, the end of a 716 range whose second week, 02, falls in the next
// year.
const double kWk2Of2025Sun = D(2025, 1, 12);
// Sunday of ISO week 52 of 2024, the end of a range whose second week lies later in the same year.
const double kWk52Sun = D(2024, 12, 29);

// Format codes are trimmed before matching, but the log quotes them as given, as " 999" shows.
// Format 203 drops the time under DELFOR and adds it under DELJIT. A 616 week runs Monday to
// Sunday, kMon to kMon+6; a second piece keeps only the first week's Monday, a third piece or week
// 00 gives nothing, and DELJIT logs 616 as unknown. In 716 a second week lower than the first
// moves into the next year: 202451-202402 ends on 12 January 2025.
INSTANTIATE_TEST_SUITE_P(
    Formats, DtmDates,
    ::testing::Values(
        DateCase{"Day102", &kDelfor, "20240304", "102", D(2024, 3, 4), 0, D(2024, 3, 4), ""},
        DateCase{"Day102Trimmed", &kDelfor, "20240304", " 102 ", D(2024, 3, 4), 0, D(2024, 3, 4), ""},
        DateCase{"Day102TooShort", &kDelfor, "202403", "102", 0, 0, 0, ""},
        DateCase{"Day102NotNumeric", &kDelfor, "2024MA04", "102", 0, 0, 0, ""},
        DateCase{"Time203DelforMidnight", &kDelfor, "202403041030", "203", D(2024, 3, 4), 0, D(2024, 3, 4), ""},
        DateCase{"Time203DeljitAddsTime", &kDeljit, "202403041030", "203",
                 D(2024, 3, 4) + 630.0 / 1440.0, 0, D(2024, 3, 4) + 630.0 / 1440.0, ""},
        DateCase{"Week616", &kDelfor, "202403", "616", kMon, kMon + 6, kMon + 6, ""},
        DateCase{"Week616TwoPieces", &kDelfor, "202403-202405", "616", kMon, kMon, kMon, ""},
        DateCase{"Week616ThreePieces", &kDelfor, "202403-202404-202405", "616", 0, 0, 0, ""},
        DateCase{"Week616Week0", &kDelfor, "202400", "616", 0, 0, 0, ""},
        DateCase{"Week616Deljit", &kDeljit, "202403", "616", 0, 0, 0, "Neznámý formát data.616"},
        DateCase{"Range716SameYearEarlierWeek", &kDelfor, "202451-202402", "716", kWk51, kWk2Of2025Sun,
                 kWk2Of2025Sun, ""},
        DateCase{"Range716SameYearLaterWeek", &kDelfor, "202451-202452", "716", kWk51, kWk52Sun, kWk52Sun, ""},
        // The second end names its own year: the range ends in that year, not a year later.
        DateCase{"Range716OwnYear", &kDelfor, "202451-202502", "716", kWk51, kWk2Of2025Sun, kWk2Of2025Sun, ""},
        DateCase{"Range716Deljit", &kDeljit, "202451-202502", "716", kWk51, kWk2Of2025Sun, kWk2Of2025Sun, ""},
        DateCase{"Range716OnePiece", &kDelfor, "202451", "716", 0, 0, 0, ""},
        DateCase{"Range716BadEnd", &kDelfor, "202451-20XX02", "716", kWk51, 0, kWk51, ""},
        DateCase{"Unknown", &kDelfor, "20240304", " 999", 0, 0, 0, "Neznámý formát data. 999"}),
    [](const auto& info) { return std::string(info.param.name); });

// Impossible calendar dates throw InvalidDateError, while values that are too short or not numeric
// only give 0: month 13 and 30 February both throw.
TEST(Tokenizer, ImpossibleDatesFail)
{
    RunLog log;
    double a = 0, b = 0;
    EXPECT_THROW(DecodeDtmDate(kDelfor, "20241332", "102", a, b, log), InvalidDateError);
    EXPECT_THROW(DecodeDtmDate(kDeljit, "20240230", "203", a, b, log), InvalidDateError);

    // DecodeDelinsDate reads YYMMDD only under format "6", taking "24" as 2024, so 29 February
    // 2024 is a valid leap day; any other format or a non-digit gives 0.
    EXPECT_DOUBLE_EQ(DecodeDelinsDate("240229", "6"), D(2024, 2, 29));
    EXPECT_DOUBLE_EQ(DecodeDelinsDate("240229", "102"), 0);
    EXPECT_DOUBLE_EQ(DecodeDelinsDate("24AB29", "6"), 0);
    // The try block checks the exact message, which quotes the raw value; ADD_FAILURE fires if
    // nothing is thrown.
    try {
        DecodeDelinsDate("240230", "6");
        ADD_FAILURE() << "no error";
    } catch (const InvalidDateError& e) {
        EXPECT_STREQ(e.what(), "Nemohu rozpoznat datum : \"240230\"");
    }
}

}  // namespace

// The envelopes of a file: what is opened must be closed by its trailer with the right count and
// reference; a file without envelopes, or with only some of them, is left to the reader.
TEST(Envelopes, WhatIsOpenedMustBeClosed)
{
    // The two message endings: a missing trailer ends with the first, a wrong count or reference
    // in a trailer with the second.
    const std::string incomplete = ": soubor je neúplný (zkrácený, nebo se ještě nahrává). Soubor nelze načíst.";
    const std::string damaged = ": soubor je neúplný nebo poškozený. Soubor nelze načíst.";
    // A well-formed message: UNT counts all four segments, itself and the UNH included, and
    // repeats the UNH reference M1.
    const std::string message = "UNH+M1+DELFOR:D:96A:UN'BGM+241+1+5'LIN+++P:IN'UNT+4+M1'";
    // The X12 header: "*" splits elements, "~" ends segments, and its last element ">" is the
    // component separator the X12 messages below use; 000000007 is the control number the errors
    // quote.
    const std::string x12Isa =
        "ISA*00*          *00*          *ZZ*BUYER          *ZZ*SUPPLIER       *240301*0800*U*00401*000000007*0*P*>~";
    // EDIFACT UNH and UNT written in X12 framing, three segments in all.
    const std::string x12Message = "UNH*1*DELFOR>D>97A>UN~BGM*241*1*5~UNT*3*1~";
    // A reference or count written with leading zeros matches the same number without them, as UNB
    // 00017 with UNZ 17 and ISA 000000007 with IEA 7. The number after "segment UNH č." is the
    // opening segment's place in the whole file, counted from 1. Where a group and an EDIFACT
    // interchange nest, GE may count either the interchange or its messages, and SE counts every
    // segment from ST to SE, the nested message's too. A trailer closing an outer envelope while
    // an inner one is open is reported as the inner trailer missing.
    struct Case {
        const char* what;
        const Syntax* syntax;
        std::string text;
        std::string refused;   // empty: passes
    } cases[] = {
        {"interchange of two messages", &kDelfor,
         "UNA:+.? 'UNB+UNOC:3+A+B+240301:0800+IC1'" + message + "UNH+M2+DELFOR:D:96A:UN'UNT+2+M2'UNZ+2+IC1'", ""},
        {"messages without an interchange", &kDelfor, message + message, ""},
        {"counts and references written with leading zeros", &kDeljit,
         "UNB+UNOC:3+A+B+240301:0800+00017'UNG+DELJIT+A+B+240301:0800+0002'UNH+0001+DELJIT:D:96A:UN'"
         "UNT+0000000002+1'UNE+00001+2'UNZ+000001+17'",
         ""},
        {"no envelope at all", &kDeljit, "BGM+241+1+5'LIN+++P:IN'QTY+1:5'", ""},
        {"a DOS end-of-file mark after the interchange", &kDelfor,
         "UNB+UNOC:3+A+B+240301:0800+IC1'" + message + "UNZ+1+IC1'\x1A", ""},
        {"group inside the interchange: UNZ counts the groups", &kDeljit,
         "UNB+UNOC:3+A+B+240301:0800+IC1'UNG+DELJIT+A+B+240301:0800+G1'" + message + message +
             "UNE+2+G1'UNZ+1+IC1'", ""},
        {"message cut before its UNT", &kDelfor, "UNB+UNOC:3+A+B+240301:0800+IC1'UNH+M1+DELFOR:D:96A:UN'BGM+241+1+5'",
         "Chybí segment UNT, který má uzavřít zprávu \"M1\" (segment UNH č. 2 souboru)" + incomplete},
        {"next message before the UNT", &kDelins, "UNH+1+DELINS:3'MID+1'UNH+2+DELINS:3'MID+2'UNT+3+2'",
         "Chybí segment UNT, který má uzavřít zprávu \"1\" (segment UNH č. 1 souboru)" + incomplete},
        {"interchange without its UNZ", &kDelfor, "UNB+UNOC:3+A+B+240301:0800+IC1'" + message,
         "Chybí segment UNZ, který má uzavřít výměnu dat \"IC1\" (segment UNB č. 1 souboru)" + incomplete},
        {"UNZ before the message's UNT", &kDeljit, "UNB+UNOC:3+A+B+240301:0800+IC1'UNH+M1+X'UNZ+1+IC1'",
         "Chybí segment UNT, který má uzavřít zprávu \"M1\" (segment UNH č. 2 souboru)" + incomplete},
        {"group without its UNE", &kDeljit, "UNG+DELJIT+A+B+240301:0800+G1'" + message,
         "Chybí segment UNE, který má uzavřít skupinu zpráv \"G1\" (segment UNG č. 1 souboru)" + incomplete},
        {"UNT counts a segment too many", &kDelfor, "UNH+M1+X'BGM+241+1+5'UNT+4+M1'",
         "Segment UNT, který uzavírá zprávu \"M1\" (segment UNH č. 1 souboru), uvádí počet segmentů \"4\", "
         "zpráva jich má 3" + damaged},
        {"UNT of another message", &kDelfor, "UNH+M1+X'BGM+241+1+5'UNT+3+M2'",
         "Segment UNT, který uzavírá zprávu \"M1\" (segment UNH č. 1 souboru), uvádí referenci \"M2\"" + damaged},
        {"UNZ counts a message too few", &kDelfor, "UNB+UNOC:3+A+B+240301:0800+IC1'" + message + message + "UNZ+1+IC1'",
         "Segment UNZ, který uzavírá výměnu dat \"IC1\" (segment UNB č. 1 souboru), uvádí počet zpráv \"1\", "
         "výměna jich má 2" + damaged},
        {"UNZ of another interchange", &kDelins, "UNB+UNOC:3+A+B+240301:0800+IC1'" + message + "UNZ+1+IC2'",
         "Segment UNZ, který uzavírá výměnu dat \"IC1\" (segment UNB č. 1 souboru), uvádí referenci \"IC2\"" +
             damaged},
        {"a count that is not a number", &kDeljit, "UNH+M1+X'UNT+zwei+M1'",
         "Segment UNT, který uzavírá zprávu \"M1\" (segment UNH č. 1 souboru), uvádí počet segmentů \"zwei\", "
         "zpráva jich má 2" + damaged},
        {"DELINS: an empty segment is not counted", &kDelins, "UNH+1+DELINS:3'MID+1''UNT+3+1'", ""},
        {"X12: interchange, group and message", &kX12, x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~" + x12Message +
             "GE*1*5~IEA*1*000000007~", ""},
        {"X12: IEA without leading zeros, no group", &kX12, x12Isa + x12Message + "IEA*1*7~", ""},
        {"X12: ST and SE", &kX12, x12Isa + "ST*830*0001~BGM*241*1*5~SE*3*0001~IEA*1*000000007~", ""},
        {"X12: cut before the IEA", &kX12, x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~" + x12Message + "GE*1*5~",
         "Chybí segment IEA, který má uzavřít výměnu dat \"000000007\" (segment ISA č. 1 souboru)" + incomplete},
        {"X12: GE counts another number of messages", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~" + x12Message + "GE*2*5~IEA*1*000000007~",
         "Segment GE, který uzavírá skupinu zpráv \"5\" (segment GS č. 2 souboru), uvádí počet zpráv \"2\", "
         "skupina jich má 1" + damaged},
        {"X12: SE does not close a UNH", &kX12, x12Isa + "UNH*1*DELFOR>D>97A>UN~BGM*241*1*5~SE*3*1~IEA*1*7~",
         "Chybí segment UNT, který má uzavřít zprávu \"1\" (segment UNH č. 2 souboru)" + incomplete},
        {"EDIFACT: X12 tags are ordinary segments", &kDelfor, "UNH+M1+X'ST+1'UNT+3+M1'", ""},
        {"a closing segment without its opening one is left to the reader", &kDeljit,
         "UNT+2+9'UNE+1+G9'" + message + "UNZ+1+IC9'GE+1+1'", ""},
        // A released separator is data: the count is of real segments.
        {"DELJIT: released terminator, element and component separators in a text", &kDeljit,
         "UNH+1+DELJIT:D:96A:UN'FTX+AAI+++O?'CLOCK ?+ ?:1 ?\?'UNT+3+1'", ""},
        {"DELINS: released terminator in a text", &kDelins, "UNH+1+DELINS:3'FTX+AAI+++O?'CLOCK'UNT+3+1'", ""},
        {"DELJIT: a count that takes a released terminator for a segment end", &kDeljit,
         "UNH+1+DELJIT:D:96A:UN'FTX+AAI+++O?'CLOCK'UNT+4+1'",
         "Segment UNT, který uzavírá zprávu \"1\" (segment UNH č. 1 souboru), uvádí počet segmentů \"4\", "
         "zpráva jich má 3" + damaged},
        // X12 and EDIFACT envelopes nest inside one another; each trailer closes its own header.
        {"X12: ST and SE around a message", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~ST*830*0001~" + x12Message + "SE*5*0001~GE*1*5~IEA*1*7~",
         ""},
        {"X12: a whole EDIFACT interchange in the group", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~UNB*UNOC>3*A*B*240301>0800*IC1~" + x12Message +
             "UNZ*1*IC1~GE*1*5~IEA*1*7~",
         ""},
        {"X12: an interchange of two messages, the group counting the interchange", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~UNB*UNOC>3*A*B*240301>0800*IC1~" + x12Message +
             x12Message + "UNZ*2*IC1~GE*1*5~IEA*1*7~",
         ""},
        {"X12: an interchange of two messages, the group counting the messages", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~UNB*UNOC>3*A*B*240301>0800*IC1~" + x12Message +
             x12Message + "UNZ*2*IC1~GE*2*5~IEA*1*7~",
         ""},
        {"X12: an EDIFACT interchange without a group", &kX12,
         x12Isa + "UNB*UNOC>3*A*B*240301>0800*IC1~" + x12Message + "UNZ*1*IC1~IEA*1*7~", ""},
        {"X12: an EDIFACT interchange, its group and ST around its message", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~UNB*UNOC>3*A*B*240301>0800*IC1~UNG*DELFOR*A*B*240301>0800*G1~"
             "ST*830*0001~" + x12Message + "SE*5*0001~UNE*1*G1~UNZ*1*IC1~GE*1*5~IEA*1*7~",
         ""},
        {"X12: ST around a message without its SE", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~ST*830*0001~" + x12Message + "GE*1*5~IEA*1*7~",
         "Chybí segment SE, který má uzavřít zprávu \"0001\" (segment ST č. 3 souboru)" + incomplete},
        {"X12: ST around a message cut before its UNT", &kX12,
         x12Isa + "ST*830*0001~UNH*1*DELFOR>D>97A>UN~BGM*241*1*5~SE*4*0001~IEA*1*7~",
         "Chybí segment UNT, který má uzavřít zprávu \"1\" (segment UNH č. 3 souboru)" + incomplete},
        {"X12: SE counting the message's segments only", &kX12,
         x12Isa + "ST*830*0001~" + x12Message + "SE*3*0001~IEA*1*7~",
         "Segment SE, který uzavírá zprávu \"0001\" (segment ST č. 2 souboru), uvádí počet segmentů \"3\", "
         "zpráva jich má 5" + damaged},
        {"X12: the group closed before the EDIFACT interchange in it", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~UNB*UNOC>3*A*B*240301>0800*IC1~" + x12Message +
             "GE*1*5~UNZ*1*IC1~IEA*1*7~",
         "Chybí segment UNZ, který má uzavřít výměnu dat \"IC1\" (segment UNB č. 3 souboru)" + incomplete},
        {"X12: the EDIFACT interchange in the group without its UNZ", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~UNB*UNOC>3*A*B*240301>0800*IC1~" + x12Message +
             "GE*1*5~IEA*1*7~",
         "Chybí segment UNZ, který má uzavřít výměnu dat \"IC1\" (segment UNB č. 3 souboru)" + incomplete},
        {"X12: the group around the EDIFACT interchange without its GE", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~UNB*UNOC>3*A*B*240301>0800*IC1~" + x12Message +
             "UNZ*1*IC1~IEA*1*7~",
         "Chybí segment GE, který má uzavřít skupinu zpráv \"5\" (segment GS č. 2 souboru)" + incomplete},
        {"X12: a group counting neither the interchange nor its messages", &kX12,
         x12Isa + "GS*SS*A*B*20240301*0800*5*X*004010~UNB*UNOC>3*A*B*240301>0800*IC1~" + x12Message +
             x12Message + "UNZ*2*IC1~GE*3*5~IEA*1*7~",
         "Segment GE, který uzavírá skupinu zpráv \"5\" (segment GS č. 2 souboru), uvádí počet zpráv \"3\", "
         "skupina jich má 2" + damaged},
        {"X12: a second ST inside the first", &kX12,
         x12Isa + "ST*830*0001~ST*830*0002~" + x12Message + "SE*5*0002~SE*7*0001~IEA*1*7~",
         "Chybí segment SE, který má uzavřít zprávu \"0001\" (segment ST č. 2 souboru)" + incomplete},
        {"an interchange opened inside a message of the same framing", &kDelfor,
         "UNH+M1+X'UNB+UNOC:3+A+B+240301:0800+IC1'UNZ+0+IC1'UNT+4+M1'",
         "Chybí segment UNT, který má uzavřít zprávu \"M1\" (segment UNH č. 1 souboru)" + incomplete},
    };
    for (const Case& c : cases) {
        std::vector<std::string> segments{c.text};
        // A copy, so the shared syntax constants stay unchanged when the X12 component separator
        // is set.
        Syntax syntax = *c.syntax;
        // X12 rows write components with ">", as the ISA's last element declares, so the copy is
        // given that separator before splitting.
        if (c.syntax == &kX12)
            syntax.componentSeparator = '>';
        // The syntax SplitSegments returns is ignored here; the envelope check runs on the copy.
        SplitSegments(syntax, segments);
        try {
            // CheckEnvelopes reports a refusal as std::runtime_error carrying the whole message; a
            // row that passes must expect "", and an exception of any other type escapes the catch
            // and fails the test.
            CheckEnvelopes(syntax, segments);
            EXPECT_EQ(c.refused, "") << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(e.what(), c.refused) << c.what;
        }
    }
}

// A quantity that is not a number names its segment, element and value; blanks, one sign and a
// decimal comma or point are a number.
TEST(Envelopes, QuantityOfASegment)
{
    // ElementQuantity reads element 2, component 2 as a number: the sign and the decimal comma
    // give -12.5, an empty component with "0" as the last argument gives 0, and blanks around 7
    // are allowed.
    EXPECT_EQ(ElementQuantity(kDelfor, "QTY+1:-12,5:PCE", 2, 2, "0"), -12.5);
    EXPECT_EQ(ElementQuantity(kDelfor, "QTY+1::PCE", 2, 2, "0"), 0);
    EXPECT_EQ(ElementQuantity(kDeljit, "QTY+1: 7 :PCE", 2, 2, ""), 7);
    // Each of these is refused: a value too large for a double, NaN and infinity, letters, two
    // points, two signs or a sign alone, a hex prefix, and a blank inside the digits.
    for (const char* value : {"1E400", "NaN", "inf", "12A", "1.2.3", "--1", "-", "0x10", "1 000"}) {
        const std::string seg = std::string("QTY+113:") + value + ":PCE";
        try {
            ElementQuantity(kDelfor, seg, 2, 2, "0");
            ADD_FAILURE() << value;
        } catch (const std::runtime_error& e) {
            // The message quotes the whole segment, the element and component numbers and the
            // value exactly as written.
            EXPECT_EQ(e.what(), "Segment \"" + seg + "\", množství (prvek 2, složka 2): \"" + value +
                                    "\" není číslo. Soubor nelze načíst.");
        }
    }
}
