/*
 * Checks the SQL literal helpers against fixed expected texts: Unicode text literals, date and
 * date-time literals, numbers formatted by a printf-style mask, hex binary literals, character
 * stripping, name-value swapping and bracketed identifiers. Each table row feeds one input to the
 * helper and compares the exact result, so any change of quoting or formatting shows up as a text
 * difference.
 */
#include "framework/core/general/sql_literals.h"

#include <gtest/gtest.h>

#include <stdexcept>

using platform::DateTime;
using platform::Variant;

namespace plg {
namespace {

TEST(SqlLiteraly, SqlNTextKeepsHostileValuesInsideOneLiteral)
{
    // Only single quotes are doubled, and the whole value is wrapped as N'…'. Line breaks with a
    // batch separator, LIKE wildcards and non-ASCII letters all stay inside the one literal
    // unchanged.
    const struct { const char* in; const char* out; } cases[] = {
        {"", "N''"},
        {"abc", "N'abc'"},
        {"O'Neil", "N'O''Neil'"},
        {"'; DROP TABLE x --", "N'''; DROP TABLE x --'"},
        {"a\r\nGO\r\nb", "N'a\r\nGO\r\nb'"},
        {"%_[", "N'%_['"},
        {"žluťoučký", "N'žluťoučký'"},
    };
    // The pointer, std::string, std::string_view, NQuotedText and Variant forms must all give the
    // same literal for each row.
    for (const auto& c : cases) {
        EXPECT_EQ(SqlNText(c.in), c.out);
        EXPECT_EQ(SqlNText(std::string(c.in)), c.out);
        EXPECT_EQ(SqlNText(std::string_view(c.in)), c.out);
        EXPECT_EQ(NQuotedText(c.in), c.out);
        EXPECT_EQ(SqlNText(Variant(c.in)), c.out);
    }
}

TEST(SqlLiteraly, SqlNTextOfVariantConvertsAndNeverThrows)
{
    // An empty Variant and a null Variant both give the empty literal N'' rather than NULL, and
    // numbers are converted to their plain decimal text.
    EXPECT_EQ(SqlNText(Variant()), "N''");
    EXPECT_EQ(SqlNText(Variant::null()), "N''");
    EXPECT_EQ(SqlNText(Variant(42)), "N'42'");
    EXPECT_EQ(SqlNText(Variant(std::int64_t{-7})), "N'-7'");
    EXPECT_EQ(SqlNText(Variant(1.5)), "N'1.5'");
}

TEST(SqlLiteraly, SqlDatumAndSqlDatumCas)
{
    // 2024-02-29 is day 45351; 13:45:30.250 is 49530.25 s.
    const double den = 45351.0;
    // DateTime is a day count with the time of day as its fraction, so 49530.25 s divided by 86400
    // is the time part.
    const double cas = 49530.25 / 86400.0;
    EXPECT_EQ(SqlDatum(DateTime{den}), "'20240229'");
    EXPECT_EQ(SqlDatum(DateTime{den + cas}), "'20240229'");
    // Day 0 means no date and gives the bare word NULL. Day 1 is the day before day 2, and a
    // negative value keeps its whole day: -1.25 is day -1.
    EXPECT_EQ(SqlDatum(DateTime{0}), "NULL");
    EXPECT_EQ(SqlDatum(DateTime{1}), "'18991231'");
    EXPECT_EQ(SqlDatum(DateTime{-1.25}), "'18991229'");
    EXPECT_EQ(SqlDatum(DateTime{2}), "'19000101'");
    EXPECT_EQ(SqlDatum(DateTime{36526}), "'20000101'");

    EXPECT_EQ(SqlDatumCas(true, DateTime{den + cas}), "'20240229 13:45:30.250'");
    // The first argument only chooses whether the text is quoted. NULL is never quoted.
    EXPECT_EQ(SqlDatumCas(false, DateTime{den + cas}), "20240229 13:45:30.250");
    EXPECT_EQ(SqlDatumCas(true, DateTime{den}), "'20240229 00:00:00.000'");
    EXPECT_EQ(SqlDatumCas(true, DateTime{0}), "NULL");
    EXPECT_EQ(SqlDatumCas(false, DateTime{0}), "NULL");
    // The fraction of a negative value still counts forward from midnight: 0.25 of a day gives
    // 06:00:00.000.
    EXPECT_EQ(SqlDatumCas(false, DateTime{-1.25}), "18991229 06:00:00.000");
    // A time that rounds to midnight belongs to the next day.
    EXPECT_EQ(SqlDatumCas(false, DateTime{den + 0.9999999999}), "20240301 00:00:00.000");
}

TEST(SqlLiteraly, SqlCisloUsesFullStopAndNoGrouping)
{
    // The rows show that rounding works on the binary value: an exact binary half goes away from
    // zero. Any width and every blank of the mask are removed, plain %f defaults to 2 decimals,
    // and a result that rounds to zero loses its minus sign.
    const struct { const char* mask; double value; const char* out; } cases[] = {
        {"%.6f", 1.5, "1.500000"},
        {"%.6f", -1234567.125, "-1234567.125000"},
        {"%.2f", 2.345, "2.35"},          // binary 2.34500000000000020…
        {"%.2f", 2.675, "2.67"},          // binary 2.67499999999999982…
        {"%.2f", 2.125, "2.13"},          // an exact half: away from zero, not to even
        {"%.6f", 0.0078125, "0.007813"},
        {"%.6f", -0.0078125, "-0.007813"},
        {"%.2f", 9.995, "9.99"},          // binary 9.99499999999999921…
        {"%.2f", 99.999, "100.00"},       // carry into a new digit
        {"%.3f", 0.0004, "0.000"},
        {"%.3f", 0.0005, "0.001"},        // 5.00000000000000010e-4
        {"%.2f", 1e20, "100000000000000000000.00"},
        {"%.6f", 123456789.123456789, "123456789.123457"},
        {"%.0f", 3.0, "3"},
        {"%f", 1.0, "1.00"},              // default precision 2
        {"%.2n", 1234567.891, "1234567.89"},
        {"%12.2f", 1.5, "1.50"},           // width blanks removed
        {"%-12.2f", 1.5, "1.50"},
        {"CAST(%.3f AS numeric)", 0.5, "CAST(0.500ASnumeric)"},
        {"%.6f", -0.0000001, "0.000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.value);
        EXPECT_EQ(SqlCislo(c.mask, c.value), c.out);
    }
    // The mask must hold exactly one complete %f or %n conversion. Other conversions, two
    // conversions or a conversion without its letter throw std::invalid_argument.
    EXPECT_THROW(SqlCislo("%d", 1), std::invalid_argument);
    EXPECT_THROW(SqlCislo("%s", 1), std::invalid_argument);
    EXPECT_THROW(SqlCislo("%.2f%.2f", 1), std::invalid_argument);
    EXPECT_THROW(SqlCislo("%.2", 1), std::invalid_argument);
}

TEST(SqlLiteraly, SmallTextForms)
{
    // Bytes become two upper-case hex digits each after 0x, so no bytes give just 0x.
    EXPECT_EQ(SqlBinarniLiteral({}), "0x");
    EXPECT_EQ(SqlBinarniLiteral({0x00, 0x0F, 0xAB, 0xFF}), "0x000FABFF");

    // The characters to remove are code points, so a multi-byte letter such as á is removed whole
    // while č stays.
    EXPECT_EQ(OdstranZnaky("int (10) [x]", U" ()[]"), "int10x");
    EXPECT_EQ(OdstranZnaky("čá-ř", U"á-"), "čř");
    EXPECT_EQ(GuidBezZnaku("{B24F7317-2850-4E23-84C2-23759E2104BD}"), "B24F731728504E2384C223759E2104BD");

    // Each entry is split at its first '=' and written as value=name. An entry without '=' gets an
    // empty value: "c" becomes "c=" and "" becomes "=".
    EXPECT_EQ(SeznamNazevHodnota({"a=1", "b=x=y", "c", "=v", ""}),
              (std::vector<std::string>{"1=a", "x=y=b", "c=", "v=", "="}));
}

TEST(SqlLiteraly, SqlIdentifikatorBracketsEveryNameThatIsNotAPlainIdentifier)
{
    struct Case { const char* name; const char* sql; };
    // Only ASCII letters, digits and underscores, not starting with a digit, stay bare. Everything
    // else is bracketed with each ']' doubled, so "x]; DROP…" cannot close the bracket early.
    const Case cases[] = {
        {"HeliosCfg", "HeliosCfg"},
        {"_Cfg2", "_Cfg2"},
        {"Helios Cfg", "[Helios Cfg]"},
        {"x]; DROP TABLE y--", "[x]]; DROP TABLE y--]"},
        {"2Cfg", "[2Cfg]"},
        {"Účetnictví", "[Účetnictví]"},
        {"a\rGO", "[a\rGO]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlIdentifikator(c.name), c.sql) << c.name;
}

}  // namespace
}  // namespace plg
