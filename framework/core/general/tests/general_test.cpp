/*
 * Table-driven tests of the general.h helpers, grouped by value tests, text tests, number reading
 * and rounding, placeholder formatting and Base64. Most tests loop over a case array and wrap each
 * check in SCOPED_TRACE or a streamed message, so a failure names the input. Where a function has
 * a bool form and a default-value form, or a Variant form and a DateTime form, the same case is
 * checked against both. Rounding cases are checked rounded and truncated side by side.
 */
#include "framework/core/general/general.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using platform::Variant;

namespace plg {
namespace {

TEST(Hodnoty, NvlAndJePrazdnyTreatNullAndEmptyAlike)
{
    // Only Null and Empty count as empty. A zero and an empty string are values, so NVL keeps
    // them.
    EXPECT_TRUE(JePrazdny(Variant()));
    EXPECT_TRUE(JePrazdny(Variant::null()));
    EXPECT_FALSE(JePrazdny(Variant(0)));
    EXPECT_FALSE(JePrazdny(Variant("")));

    EXPECT_EQ(NVL(Variant::null(), Variant(5)), Variant(5));
    EXPECT_EQ(NVL(Variant(), Variant("x")), Variant("x"));
    EXPECT_EQ(NVL(Variant(0), Variant(5)), Variant(0));
    EXPECT_EQ(NVL(Variant(""), Variant("x")), Variant(""));

    EXPECT_EQ(IIfVariant(true, Variant(1), Variant(2)), Variant(1));
    EXPECT_EQ(IIfVariant(false, Variant(1), Variant::null()), Variant::null());
    EXPECT_EQ(IIfText(true, "a", "b"), "a");
    EXPECT_EQ(IIfText(false, "a", "b"), "b");
}

// A date read through ISNULL(column,0) comes back from SQL Server as 1900-01-01, not as day 0:
// both are no date; the day after, a time on that day and a real date are dates.
TEST(Hodnoty, JePrazdneDatumKnowsTheServersZeroDate)
{
    using platform::DateTime;
    struct Case { Variant v; bool prazdne; };
    // Variant(0) is day 0 and Variant(2.0) is day 2, counted from 1899-12-30, which is 1900-01-01,
    // so both are no date. Day 1 (1899-12-31), 06:00 on 1900-01-01 and the day after are dates.
    for (const Case& c : {Case{DateTime::fromDate(1900, 1, 1), true}, Case{DateTime{}, true},
                          Case{Variant::null(), true}, Case{Variant(), true}, Case{Variant(0), true},
                          Case{Variant(2.0), true}, Case{DateTime::fromDate(1900, 1, 2), false},
                          Case{DateTime::fromCivil({1900, 1, 1, 6}), false},
                          Case{DateTime::fromDate(1899, 12, 31), false}, Case{DateTime::fromDate(2026, 11, 2), false}}) {
        SCOPED_TRACE(c.v.isNullOrEmpty() ? std::string("Null/Empty") : c.v.toDateTime().toText());
        EXPECT_EQ(JePrazdneDatum(c.v), c.prazdne);
        // Checks the DateTime overload on the same value, so both overloads must agree.
        if (!c.v.isNullOrEmpty()) EXPECT_EQ(JePrazdneDatum(c.v.toDateTime()), c.prazdne);
    }
    // A text that is not a date must raise rather than count as no date.
    EXPECT_THROW(JePrazdneDatum(Variant("no date")), platform::VariantError);
}

struct PadCase {
    const char* text;
    int n;
    char32_t fill;
    const char* left;   // DoplnVlevo
    const char* right;  // DoplnVpravo
};

TEST(Texty, PaddingCutsAndFillsByCharacters)
{
    // "12345" to 3 gives "123" in both directions: DoplnVlevo also drops the end, not the start.
    const PadCase cases[] = {
        {"12345", 3, U'0', "123", "123"},
        {"7", 3, U'0', "007", "700"},
        {"", 4, U' ', "    ", "    "},
        {"abc", 3, U' ', "abc", "abc"},
        {"abc", 0, U' ', "", ""},
        {"abc", -2, U' ', "", ""},
        {"žluť", 3, U' ', "žlu", "žlu"},       // characters, not bytes
        {"čá", 4, U'.', "..čá", "čá.."},
        {"x", 3, U'ž', "žžx", "xžž"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DoplnVlevo(c.text, c.n, c.fill), c.left);
        EXPECT_EQ(DoplnVpravo(c.text, c.n, c.fill), c.right);
    }
}

TEST(Texty, QuotingAndDoubling)
{
    EXPECT_EQ(UvozovkyText("O'Neil"), "O''Neil");
    EXPECT_EQ(UvozovkyText("''"), "''''");
    EXPECT_EQ(UvozovkyText("bez"), "bez");
    EXPECT_EQ(ZdvojZnak("a\"b\"", U'"'), "a\"\"b\"\"");
    EXPECT_EQ(ZdvojZnak("čaj č", U'č'), "ččaj čč");
    EXPECT_EQ(ZnakyText(3, U'-'), "---");
    EXPECT_EQ(ZnakyText(2, U'ř'), "řř");
    EXPECT_EQ(ZnakyText(0, U'-'), "");
    EXPECT_EQ(ZnakyText(-1, U'-'), "");
}

TEST(Texty, NahradKonceRadku)
{
    // CR LF pairs go first, so "a\r\r\nb" becomes "a\r|b" and then the remaining CR gives "a||b".
    // In "\n\r" the CR is alone and the LF stays.
    const struct { const char* in; const char* out; } cases[] = {
        {"a\r\nb", "a|b"},
        {"a\rb", "a|b"},
        {"a\nb", "a\nb"},          // a lone line feed stays
        {"a\r\r\nb", "a||b"},
        {"\n\r", "\n|"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NahradKonceRadku(c.in, "|"), c.out) << c.in;
}

TEST(Texty, SpojTexty)
{
    EXPECT_EQ(SpojTexty("A", "B", "-"), "A-B");
    // "   " is blank, so no separator is added and the untrimmed "A" + "   " comes back.
    EXPECT_EQ(SpojTexty("A", "   ", "-"), "A   ");
    EXPECT_EQ(SpojTexty("", "B", "-"), "B");
    // Both parts are non-blank, so they are joined untrimmed: " A " + ", " + " B".
    EXPECT_EQ(SpojTexty(" A ", " B", ", "), " A ,  B");
}

TEST(Texty, BezDiakritikyReplacesExactlyTheFortyLetters)
{
    EXPECT_EQ(BezDiakritiky("Žluťoučký kůň úpěl"), "Zlutoucky kun upel");
    EXPECT_EQ(BezDiakritiky("ÁÄáäČčĎďÉĚéěÍíĹĺŇňÔÖôöŔŘŕřŠšŤťÚÜŮúüůÝýŽž"),
              "AAaaCcDdEEeeIiLlNnOOooRRrrSsTtUUUuuuYyZz");
    // Not in the table: they stay.
    EXPECT_EQ(BezDiakritiky("ÓóĽľßñ€"), "ÓóĽľßñ€");
    // A malformed byte passes unchanged.
    EXPECT_EQ(BezDiakritiky(std::string("a\xC3") + "č"), std::string("a\xC3") + "c");
}

// ---- numbers -------------------------------------------------------------------------------

TEST(Cisla, FloatNaTextTeckaGeneralFormatFifteenDigits)
{
    // 0.0001 is the smallest magnitude still in fixed form, and 15 integer digits are the most.
    // 1e15 needs 16 and switches to "E" notation.
    const struct { double value; const char* text; } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {100.0, "100"},
        {0.1 + 0.2, "0.3"},                     // rounded to 15 significant digits
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},  // 15 digits before the point: still fixed
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},                          // 16 digits: scientific
        {1234567890123456.0, "1.23456789012346E15"},
        {1.5e300, "1.5E300"},
        {0.0001, "0.0001"},                      // smallest fixed magnitude
        {0.00012345, "0.00012345"},
        {0.00001, "1E-5"},                       // below it: scientific, "-" but never "+"
        {0.0000015, "1.5E-6"},
        {-0.0000015, "-1.5E-6"},
        {1e-300, "1E-300"},
        {12345.678, "12345.678"},
        {9.9999999999999999, "10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatNaTextTecka(c.value), c.text) << c.text;
}

TEST(Cisla, TextNaIntAcceptsOnlyDecimalIntegers)
{
    const struct {
        const char* text;
        const char* def;
        bool ok;
        std::int32_t value;
    } cases[] = {
        {"42", "", true, 42},
        {"  -17 ", "", true, -17},
        {"+8", "", true, 8},
        {"007", "", true, 7},
        {"", "12", true, 12},                   // empty: the default
        {"   ", "12", true, 12},
        {"", "", false, 0},
        {"5", "12", true, 5},                   // the default only for an empty text
        {"2147483647", "", true, 2147483647},
        {"-2147483648", "", true, std::numeric_limits<std::int32_t>::min()},
        {"2147483648", "", false, 0},           // out of range
        {"1.0", "", false, 0},
        {"1,0", "", false, 0},
        {"1 000", "", false, 0},
        {"12abc", "", false, 0},
        {"$1F", "", false, 0},                  // no hexadecimal of any form
        {"0x1F", "", false, 0},
        {"x1F", "", false, 0},
        {"inf", "", false, 0},
        {"nan", "", false, 0},
        {"abc", "", false, 0},
        {"", "x", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' default '" + c.def + "'");
        // v starts at -99, so each case also proves that a failure writes 0.
        std::int32_t v = -99;
        EXPECT_EQ(TextNaInt(c.text, v, c.def), c.ok);
        EXPECT_EQ(v, c.value);
        // The Def form must give the same value as the bool form, 0 on failure.
        EXPECT_EQ(TextNaIntDef(c.text, c.def), c.value);
    }
}

TEST(Cisla, TextNaFloatReplacesOnlyTheFirstComma)
{
    const struct {
        const char* text;
        const char* def;
        bool ok;
        double value;
    } cases[] = {
        {"1,5", "", true, 1.5},
        {"1.5", "", true, 1.5},
        {" -0,25 ", "", true, -0.25},
        {"1,5,3", "", false, 0},                // only the first comma is replaced
        {"1.234,5", "", false, 0},              // no grouping
        {"1 234,5", "", false, 0},
        {"", "0", true, 0},
        {"", "2,5", true, 2.5},                 // the default goes the same way
        {"", "", false, 0},
        {"1E3", "", true, 1000},
        {"1,5e-2", "", true, 0.015},
        {"inf", "", false, 0},
        {"-INF", "", false, 0},
        {"infinity", "", false, 0},
        {"nan", "", false, 0},
        {"NaN", "", false, 0},
        {"0x1p3", "", false, 0},                // no hexadecimal floats
        {"0x10", "", false, 0},
        {"$10", "", false, 0},
        {"1.5kg", "", false, 0},
        {"1e999", "", false, 0},                // out of range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' default '" + c.def + "'");
        // "1,5,3" becomes "1.5,3" after the first comma is replaced, and the second comma makes it
        // fail. An empty text with default "2,5" goes through the same replacement.
        double v = -99;
        EXPECT_EQ(TextNaFloat(c.text, v, c.def), c.ok);
        EXPECT_DOUBLE_EQ(v, c.value);
        EXPECT_DOUBLE_EQ(TextNaFloatDef(c.text, c.def), c.value);
    }
}

TEST(Zaokrouhleni, HalfAwayFromZeroOrTowardZero)
{
    const struct {
        double value;
        int decimals;
        double rounded;    // truncate = false
        double truncated;  // truncate = true
    } cases[] = {
        {-2.346, 2, -2.35, -2.34},
        {2.346, 2, 2.35, 2.34},
        // exact halves (representable in binary): away from zero, never to even
        {0.5, 0, 1, 0},
        {1.5, 0, 2, 1},
        {2.5, 0, 3, 2},
        {-0.5, 0, -1, 0},
        {-2.5, 0, -3, -2},
        {0.125, 2, 0.13, 0.12},
        {-0.125, 2, -0.13, -0.12},
        {0.375, 2, 0.38, 0.37},
        {1.0625, 3, 1.063, 1.062},
        {0.0, 2, 0, 0},
        {125.0, -1, 130, 120},     // negative decimals round to tens
        {1234.5, 0, 1235, 1234},
        {0.999, 2, 1.0, 0.99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        EXPECT_DOUBLE_EQ(ZaokrouhliNa(c.value, c.decimals), c.rounded);
        EXPECT_DOUBLE_EQ(ZaokrouhliNa(c.value, c.decimals, true), c.truncated);
    }
    // Zero counts as positive: no negative zero comes out of it.
    EXPECT_FALSE(std::signbit(ZaokrouhliNa(0.0, 2)));
    EXPECT_TRUE(std::isnan(ZaokrouhliNa(std::nan(""), 2)));
}

TEST(Cisla, ZaokrouhliNaPresneIsNotMovedByTheBinaryFormOfProducts)
{
    struct Case {
        double value;
        int decimals;
        double rounded, truncated;
    };
    // Each value is first taken to 6 decimals: 1.00499999... becomes 1.005000 and then rounds to
    // 1.01. 10.0049 stays 10.004900 and rounds to 10.00.
    const Case cases[] = {
        {1.005, 2, 1.01, 1.0},           // 1.00499999... in binary: ZaokrouhliNa gives 1.00
        {-1.005, 2, -1.01, -1.0},
        {3 * 3.335, 2, 10.01, 10.0},     // 10.004999...
        {4.35 * 100, 0, 435, 435},       // 434.99999999999994
        {1.001 * 1000, 0, 1001, 1001},   // 1000.9999999999999
        {0.1 * 3, 1, 0.3, 0.3},          // 0.30000000000000004
        {2.675, 2, 2.68, 2.67},
        {10.0049, 2, 10.0, 10.0},        // a real difference below the half stays
        {10.0000004, 0, 10, 10},
        {1.25, 8, 1.25, 1.25},           // more than 6 decimals: as ZaokrouhliNa
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        EXPECT_DOUBLE_EQ(ZaokrouhliNaPresne(c.value, c.decimals), c.rounded);
        EXPECT_DOUBLE_EQ(ZaokrouhliNaPresne(c.value, c.decimals, true), c.truncated);
    }
    // The plain rounding that this one mends.
    EXPECT_EQ(ZaokrouhliNa(1.005, 2), 1.0);
    EXPECT_EQ(ZaokrouhliNa(1.001 * 1000, 0, true), 1000.0);
}

TEST(Texty, FormatujTextFillsPlaceholdersInOrderAndNeverRescansValues)
{
    // The inserted "A%s" is not read again, and the CR characters of the format pass unchanged.
    EXPECT_EQ(FormatujText("%s (%s)\r\r%d %u %x", {"A%s", "B", "1", "2", "FF"}), "A%s (B)\r\r1 2 FF");
    EXPECT_EQ(FormatujText("100%% %s", {"x"}), "100% x");
    // Only one value is given, so the second "%s" stays. "%q" is no placeholder and stays too.
    EXPECT_EQ(FormatujText("%s %s %q", {"a"}), "a %s %q");
    EXPECT_EQ(FormatujText("%s", std::vector<std::string>{"v"}), "v");
}

TEST(Texty, FormatujTextTakesArgumentIndexesAsDelphiDoes)
{
    struct Pripad {
        const char* format;
        const char* ocekavano;
    };
    // Arguments 0 .. 4: "a" .. "e".
    const Pripad pripady[] = {
        {"%s,%s,%2:s,%s,%d", "a,b,c,d,e"},       // an index, then the plain ones go on after it
        {"%0:s %0:s", "a a"},                    // the same argument twice
        {"%4:d-%s", "e-%s"},                     // nothing after the last argument: kept as it is
        {"%9:s|%1x", "%9:s|%1x"},                // an index past the arguments; no colon: literal
        {"100%%:%1:s", "100%:b"},
    };
    for (const Pripad& p : pripady)
        EXPECT_EQ(FormatujText(p.format, {"a", "b", "c", "d", "e"}), p.ocekavano) << p.format;
}

}  // namespace
}  // namespace plg

namespace {

TEST(Base64Text, EncodesAndDecodesAndRefusesBrokenText) {
    const std::string bajty("\x00\xff\x10PK\x03\x04", 7);
    // Every prefix length from 0 to 7 is round-tripped, which covers input remainders of 0, 1 and
    // 2 bytes and so every padding form.
    for (std::size_t n = 0; n <= bajty.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(plg::Base64Dekoduj(plg::Base64(bajty.substr(0, n))), bajty.substr(0, n));
    }
    // "Česky" is 6 bytes in UTF-8, which is two full groups, so 8 characters and no "=".
    EXPECT_EQ(plg::Base64("Česky"), "xIxlc2t5");
    // The CR LF between groups is skipped while decoding.
    EXPECT_EQ(plg::Base64Dekoduj("UEsD\r\nBAo="), std::string("PK\x03\x04\x0a", 5));
    // Covers a text that ends in the middle of a group, a character outside the alphabet, and "="
    // where padding cannot stand, including data after a padded group.
    for (const char* spatny : {"UEs", "UE*D", "U===", "UE=s", "UEsDBA==UEsD"}) {
        SCOPED_TRACE(spatny);
        EXPECT_FALSE(plg::Base64Dekoduj(spatny).has_value());
    }
}

}  // namespace
