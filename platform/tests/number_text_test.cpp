/*
 * Tests the number text helpers: formatFloat15 writes a double in a general format with fifteen
 * significant digits, parseDouble and parseInt64/parseInt32 accept only a whole decimal number
 * with optional surrounding whitespace, and roundHalfEven rounds ties to the even integer. A case
 * table drives each test, and each failure message prints the input. One test checks that text
 * formatFloat15 writes is read back by parseDouble and formats to the same text.
 */
#include "platform/number_text.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace platform {
namespace {

struct FormatCase {
    double value;
    const char* text;
};

// Fifteen digits hide small binary errors, so 0.1 + 0.2 prints as 0.3 and 999999999999999.9 rounds
// up to 1E15. Trailing zeros are dropped, -0.0 prints as "0", and the exponent has an uppercase E
// with no plus sign and no leading zeros.
TEST(FormatFloat15, GeneralFormatWithFifteenDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    const FormatCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-1.0, "-1"},
        {1.5, "1.5"},
        {-0.25, "-0.25"},
        {12.5, "12.5"},
        {100.0, "100"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {-2.0 / 3.0, "-0.666666666666667"},
        {3.14159265358979, "3.14159265358979"},
        {1.23456789012345678, "1.23456789012346"},
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        // From 16 digits before the point on, the exponent form.
        {1e15, "1E15"},
        {999999999999999.9, "1E15"},
        {1234567890123456.0, "1.23456789012346E15"},
        {-2.5e20, "-2.5E20"},
        {1.5e300, "1.5E300"},
        // Down to 0.0001 fixed, below that the exponent form with "-".
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {0.00001, "1E-5"},
        {0.0000015, "1.5E-6"},
        {-1.5e-7, "-1.5E-7"},
        {1e-300, "1E-300"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {inf, "INF"},
        {-inf, "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatFloat15(c.value), c.text) << "value " << c.value;
}

struct ParseCase {
    const char* text;
    std::optional<double> value;
};

// Leading and trailing spaces, tabs, CR and LF are skipped. A comma, a digit group space, hex, inf
// and nan are all rejected, and so is a result that overflows or underflows to zero, while the
// subnormal 1e-320 is kept.
TEST(ParseDouble, AcceptsOnlyWholeDecimalNumbers) {
    const ParseCase cases[] = {
        {"1.5", 1.5},
        {" 1.5 ", 1.5},
        {"\t-2\r\n", -2.0},
        {"+3", 3.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1E5", 1e5},
        {"1.5e-6", 1.5e-6},
        {"-0", 0.0},
        {"007", 7.0},
        {"1e-320", 1e-320},  // subnormal but representable
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1,5", std::nullopt},
        {"1 000", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"nan", std::nullopt},
        {"INF", std::nullopt},
        {"1.5x", std::nullopt},
        {"1e", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e-400", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseDouble(c.text), c.value) << "text \"" << c.text << "\"";
}

// The text is compared instead of the doubles, since fifteen digits do not always pick out one
// exact double.
TEST(ParseDouble, ReadsBackWhatFormatFloat15Writes) {
    for (double v : {0.3, -1.25, 1e15, 1.5e-6, 123456789012345.0, 0.0001})
        EXPECT_EQ(formatFloat15(*parseDouble(formatFloat15(v))), formatFloat15(v));
}

struct IntCase {
    const char* text;
    std::optional<std::int64_t> value;
};

// Unlike readInt, no "0x" or "$" prefix is taken, and the accepted range ends exactly at the int64
// limits, one past either end giving nullopt.
TEST(ParseInt64, AcceptsOnlyWholeDecimalIntegers) {
    const IntCase cases[] = {
        {"0", 0},
        {"42", 42},
        {" -42 ", -42},
        {"+7", 7},
        {"0012", 12},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x1F", std::nullopt},
        {"$1F", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"- 1", std::nullopt},
        {"+-1", std::nullopt},
        {"+", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInt64(c.text), c.value) << "text \"" << c.text << "\"";
}

// The same text rules as parseInt64, with the range cut to int32.
TEST(ParseInt32, ChecksTheRange) {
    EXPECT_EQ(parseInt32("2147483647"), 2147483647);
    EXPECT_EQ(parseInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parseInt32("2147483648"), std::nullopt);
    EXPECT_EQ(parseInt32("-2147483649"), std::nullopt);
    EXPECT_EQ(parseInt32(" 17 "), 17);
}

// Only an exact half is a tie, so 2.5000001 goes to 3. EXPECT_EQ treats -0.0 as equal to 0.0, so
// the sign of a zero result is not checked.
TEST(RoundHalfEven, RoundsTiesToEven) {
    const std::pair<double, double> cases[] = {
        {0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {3.5, 4.0}, {-0.5, 0.0}, {-1.5, -2.0}, {-2.5, -2.0},
        {2.4999, 2.0}, {2.5000001, 3.0}, {-2.6, -3.0}, {7.0, 7.0},
    };
    for (auto [in, out] : cases) EXPECT_EQ(roundHalfEven(in), out) << in;
}

}  // namespace
}  // namespace platform
