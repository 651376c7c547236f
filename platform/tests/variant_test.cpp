/*
 * GoogleTest cases for Variant and DateTime: how each type converts to integers, doubles, text,
 * booleans, dates and bytes, which conversions throw VariantError and with which message, how day
 * counts map to calendar dates and back, and how equality treats numbers of different types. Empty
 * converts to zero, blank or false, while Null refuses every conversion.
 */
#include "platform/variant.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Variant, EmptyConvertsToZeroBlankAndFalse) {
    Variant v;
    EXPECT_TRUE(v.isEmpty());
    EXPECT_TRUE(v.isNullOrEmpty());
    EXPECT_EQ(v.toInt(), 0);
    EXPECT_EQ(v.toInt64(), 0);
    EXPECT_EQ(v.toDouble(), 0.0);
    EXPECT_EQ(v.toString(), "");
    EXPECT_FALSE(v.toBool());
    EXPECT_EQ(v.toDateTime(), DateTime{});
    EXPECT_TRUE(v.toBytes().empty());
}

TEST(Variant, NullConvertsToNothing) {
    Variant v = Variant::null();
    EXPECT_TRUE(v.isNull());
    EXPECT_TRUE(v.isNullOrEmpty());
    try {
        v.toInt();
        FAIL() << "no error";
    } catch (const VariantError& e) {
        // toInt on Null fails inside toInt64 and is thrown again with Integer as the target, which
        // this message checks.
        EXPECT_STREQ(e.what(), "Could not convert variant of type (Null) into type (Integer)");
    }
    EXPECT_THROW(v.toInt64(), VariantError);
    EXPECT_THROW(v.toDouble(), VariantError);
    EXPECT_THROW(v.toString(), VariantError);
    EXPECT_THROW(v.toBool(), VariantError);
    EXPECT_THROW(v.toDateTime(), VariantError);
    EXPECT_THROW(v.toBytes(), VariantError);
}

struct IntCase {
    Variant value;
    std::optional<std::int32_t> result;  // nothing: VariantError
};

TEST(Variant, ToIntRoundsHalfToEvenAndChecksRange) {
    // Doubles round half to even (2.5 to 2, 3.5 to 4); values beyond the int32 range throw; true
    // is -1; text may be integral or in float notation but not with a decimal comma or hex; a
    // DateTime rounds its day count, so 45000.75 gives 45001.
    const IntCase cases[] = {
        {Variant(2.5), 2},
        {Variant(3.5), 4},
        {Variant(-2.5), -2},
        {Variant(2.6), 3},
        {Variant(-0.4), 0},
        {Variant(std::int64_t{2147483647}), 2147483647},
        {Variant(std::int64_t{2147483648}), std::nullopt},
        {Variant(3e9), std::nullopt},
        {Variant(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {Variant(true), -1},
        {Variant(false), 0},
        {Variant("42"), 42},
        {Variant(" -7 "), -7},
        {Variant("2.5"), 2},
        {Variant("1e3"), 1000},
        {Variant("1,5"), std::nullopt},
        {Variant("0x10"), std::nullopt},
        {Variant("abc"), std::nullopt},
        {Variant(""), std::nullopt},
        {Variant("9999999999"), std::nullopt},
        {Variant(DateTime{45000.75}), 45001},
        {Variant(Bytes{1, 2}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Variant::typeName(c.value.type()));
        if (c.result) {
            EXPECT_EQ(c.value.toInt(), *c.result);
        } else {
            EXPECT_THROW(c.value.toInt(), VariantError);
        }
    }
}

TEST(Variant, ToInt64AndDouble) {
    // The largest int64 must be read exactly from text; through a double it would round to 2^63.
    EXPECT_EQ(Variant("9223372036854775807").toInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Variant(std::int32_t{-5}).toInt64(), -5);
    EXPECT_EQ(Variant(1e18).toInt64(), 1000000000000000000LL);
    EXPECT_THROW(Variant(1e19).toInt64(), VariantError);
    // 2^63 as a double lies just beyond int64 and must overflow.
    EXPECT_THROW(Variant(9223372036854775808.0).toInt64(), VariantError);
    EXPECT_EQ(Variant(" 1.25 ").toDouble(), 1.25);
    EXPECT_EQ(Variant("-3").toDouble(), -3.0);
    EXPECT_EQ(Variant(std::int64_t{1} << 40).toDouble(), 1099511627776.0);
    EXPECT_EQ(Variant(true).toDouble(), -1.0);
    // A decimal comma, the words inf and nan, and trailing units all make the text unreadable.
    EXPECT_THROW(Variant("1,25").toDouble(), VariantError);
    EXPECT_THROW(Variant("inf").toDouble(), VariantError);
    EXPECT_THROW(Variant("nan").toDouble(), VariantError);
    EXPECT_THROW(Variant("1.5 kg").toDouble(), VariantError);
}

TEST(Variant, ToString) {
    // Whole doubles print without a fraction and large ones in E notation; a date at midnight
    // prints without its time, and day 2.5 is noon two days after 1899-12-30.
    const std::pair<Variant, const char*> cases[] = {
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(std::int32_t{-12}), "-12"},
        {Variant(std::int64_t{1234567890123}), "1234567890123"},
        {Variant(1.5), "1.5"},
        {Variant(0.1 + 0.2), "0.3"},
        {Variant(1e15), "1E15"},
        {Variant(2.0), "2"},
        {Variant("Žluťoučký"), "Žluťoučký"},
        {Variant(DateTime{0.0}), "1899-12-30"},
        {Variant(DateTime{2.5}), "1900-01-01 12:00:00"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(v.toString(), text);
    EXPECT_THROW(Variant(Bytes{1}).toString(), VariantError);
}

TEST(Variant, ToBool) {
    EXPECT_TRUE(Variant(std::int32_t{2}).toBool());
    EXPECT_FALSE(Variant(0.0).toBool());
    // Text is trimmed and matched to True or False without case, otherwise read as a number, so -1
    // is true and other words fail.
    EXPECT_TRUE(Variant("true").toBool());
    EXPECT_FALSE(Variant(" FALSE ").toBool());
    EXPECT_TRUE(Variant("-1").toBool());
    EXPECT_FALSE(Variant("0").toBool());
    EXPECT_THROW(Variant("ano").toBool(), VariantError);
}

TEST(Variant, DateTimeCalendar) {
    struct Case {
        double days;
        CivilDateTime civil;
        const char* text;
    };
    // Day 0 is 1899-12-30; a negative fraction still counts forward from its day, so -1.25 is
    // 06:00 on 1899-12-29; the last case adds 3.25 seconds to noon, whose 250 ms shows in civil
    // but not in the text.
    const Case cases[] = {
        {0.0, {1899, 12, 30, 0, 0, 0, 0}, "1899-12-30"},
        {1.0, {1899, 12, 31, 0, 0, 0, 0}, "1899-12-31"},
        {-1.25, {1899, 12, 29, 6, 0, 0, 0}, "1899-12-29 06:00:00"},
        {36526.0, {2000, 1, 1, 0, 0, 0, 0}, "2000-01-01"},
        {45351.0, {2024, 2, 29, 0, 0, 0, 0}, "2024-02-29"},
        {45351.5 + 1.0 / 86400 * 3.25, {2024, 2, 29, 12, 0, 3, 250}, "2024-02-29 12:00:03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case is checked both ways: day count to calendar and text, and calendar back to the
        // day count within 1e-9.
        EXPECT_EQ(DateTime{c.days}.civil(), c.civil);
        EXPECT_EQ(DateTime{c.days}.toText(), c.text);
        EXPECT_NEAR(DateTime::fromCivil(c.civil).days, c.days, 1e-9);
    }
    // Just before midnight rounds to the next day, never to 24:00.
    EXPECT_EQ(DateTime{1.0 - 1e-10}.civil(), (CivilDateTime{1899, 12, 31, 0, 0, 0, 0}));
    // 2023 has no 29 February, and hour 24 is rejected rather than carried into the next day.
    EXPECT_THROW(DateTime::fromDate(2023, 2, 29), VariantError);
    EXPECT_THROW(DateTime::fromCivil({2024, 1, 1, 24, 0, 0, 0}), VariantError);
}

TEST(Variant, DateTimeKeepsToTheYears1To9999) {
    // The bounds themselves.
    EXPECT_EQ(DateTime{-693593.0}.civil(), (CivilDateTime{1, 1, 1, 0, 0, 0, 0}));
    // Half a day added to the first day of year 1 is that same day at noon.
    EXPECT_EQ(DateTime{-693593.5}.civil(), (CivilDateTime{1, 1, 1, 12, 0, 0, 0}));
    EXPECT_EQ(DateTime{2958465.75}.civil(), (CivilDateTime{9999, 12, 31, 18, 0, 0, 0}));
    EXPECT_EQ(DateTime::fromDate(1, 1, 1).days, -693593.0);
    EXPECT_EQ(DateTime::fromDate(9999, 12, 31).days, 2958465.0);
    // Beyond them, and values no calendar holds, fail as a conversion, never as a wrong date.
    for (double days : {1e38, -1e38, 2958466.0, 2958465.9999999999, -693594.0, 1e300, 9.3e18,
                        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(days);
        // civil and toText must both throw, whether the value is past the last day, before the
        // first, not a number or huge.
        EXPECT_THROW(DateTime{days}.civil(), VariantError);
        EXPECT_THROW(DateTime{days}.toText(), VariantError);
        if (std::isfinite(days)) {
            // As a Variant, a finite number outside the calendar is reported as an overflow.
            EXPECT_THROW(Variant(days).toDateTime(), VariantError);
        }
    }
    // civil names the value itself in its message, while the Variant conversion below names the
    // source and target types.
    try {
        DateTime{1e38}.civil();
    } catch (const VariantError& e) {
        EXPECT_STREQ(e.what(), "'1E38' is not a valid date and time");
    }
    try {
        Variant(1e38).toDateTime();
    } catch (const VariantError& e) {
        EXPECT_STREQ(e.what(), "Overflow while converting variant of type (Double) into type (Date)");
    }
    // The largest int64 is far past the last day, Int32 2958466 is the day after 9999-12-31, and
    // -693593 is 0001-01-01 and accepted.
    EXPECT_THROW(Variant(std::numeric_limits<std::int64_t>::max()).toDateTime(), VariantError);
    EXPECT_THROW(Variant(std::int32_t{2958466}).toDateTime(), VariantError);
    EXPECT_EQ(Variant(std::int32_t{-693593}).toDateTime().days, -693593.0);
    EXPECT_THROW(DateTime::fromDate(0, 12, 31), VariantError);
    EXPECT_THROW(DateTime::fromDate(10000, 1, 1), VariantError);
    EXPECT_THROW(DateTime::fromDate(-2147483647, 1, 1), VariantError);
    // Year zero reads as four digits but fails the calendar check, so parse gives nothing.
    EXPECT_EQ(DateTime::parse("0000-01-01"), std::nullopt);
}

TEST(Variant, DateTimeFromText) {
    EXPECT_EQ(DateTime::parse("2024-02-29"), DateTime::fromDate(2024, 2, 29));
    EXPECT_EQ(DateTime::parse(" 2024-02-29 13:45 "), DateTime::fromCivil({2024, 2, 29, 13, 45, 0, 0}));
    EXPECT_EQ(DateTime::parse("2024-02-29T13:45:10"), DateTime::fromCivil({2024, 2, 29, 13, 45, 10, 0}));
    // One fractional digit means tenths, so .5 is 500 ms.
    EXPECT_EQ(DateTime::parse("2024-02-29 13:45:10.5"), DateTime::fromCivil({2024, 2, 29, 13, 45, 10, 500}));
    // Each fails: unpadded month, a day that does not exist, hour 25, another date order, trailing
    // text, and four fractional digits.
    for (const char* bad : {"", "2024-2-29", "2023-02-29", "2024-02-29 25:00", "29.02.2024", "2024-02-29x",
                            "2024-02-29 13:45:10.1234"})
        EXPECT_EQ(DateTime::parse(bad), std::nullopt) << bad;
    EXPECT_EQ(Variant("2000-01-01").toDateTime().days, 36526.0);
    EXPECT_EQ(Variant(std::int32_t{36526}).toDateTime().days, 36526.0);
    EXPECT_THROW(Variant("1.1.2000").toDateTime(), VariantError);
}

TEST(Variant, EqualityComparesNumbersByValue) {
    EXPECT_EQ(Variant(std::int32_t{3}), Variant(std::int64_t{3}));
    EXPECT_EQ(Variant(std::int32_t{3}), Variant(3.0));
    EXPECT_NE(Variant(std::int32_t{3}), Variant(3.5));
    // 2^53 + 1 fits int64 exactly and must differ from the double 2^53.
    EXPECT_EQ(Variant(std::int64_t{9007199254740993}), Variant(std::int64_t{9007199254740993}));
    EXPECT_NE(Variant(std::int64_t{9007199254740993}), Variant(9007199254740992.0));
    EXPECT_NE(Variant(std::int32_t{3}), Variant("3"));
    // A boolean is not numeric for equality, although true converts to -1.
    EXPECT_NE(Variant(true), Variant(std::int32_t{-1}));
    EXPECT_EQ(Variant(), Variant());
    EXPECT_EQ(Variant::null(), Variant::null());
    EXPECT_NE(Variant(), Variant::null());
    EXPECT_EQ(Variant("a"), Variant(std::string("a")));
    EXPECT_NE(Variant("a"), Variant("A"));
}

TEST(Variant, Bytes) {
    EXPECT_EQ(Variant(Bytes{1, 2, 3}).toBytes(), (Bytes{1, 2, 3}));
    EXPECT_EQ(Variant("ab").toBytes(), (Bytes{'a', 'b'}));
    EXPECT_THROW(Variant(std::int32_t{1}).toBytes(), VariantError);
}

}  // namespace
}  // namespace platform
