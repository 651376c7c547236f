/*
 * Checks db::ResultSet built from column names and rows of Variant. Column lookup by name ignores
 * letter case but needs the whole name. Values are read by row and by either column name or
 * position. An absent column, a row or column past the end, or an empty result set raises DbError.
 */
#include <gtest/gtest.h>

#include "db/connection.h"

namespace {

using platform::Variant;

db::ResultSet sample()
{
    return db::ResultSet({"CisloOrg", "Množství", "ICO"}, {{Variant(1), Variant(2.5), Variant("123")},
                                                           {Variant(2), Variant::null(), Variant("456")}});
}

TEST(ResultSet, FindsColumnsWithoutRegardToCase)
{
    const auto rs = sample();
    struct Case { const char* name; std::optional<std::size_t> pos; };
    // A partial name, an empty name or a trailing space finds nothing. "MNOŽSTVÍ" still finds
    // "Množství", so case is ignored for non-ASCII letters too.
    const Case cases[] = {
        {"CisloOrg", 0}, {"CISLOORG", 0}, {"cisloorg", 0}, {"MNOŽSTVÍ", 1}, {"ico", 2},
        {"Cislo", std::nullopt}, {"", std::nullopt}, {"CisloOrg ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rs.findColumn(c.name), c.pos) << c.name;
}

TEST(ResultSet, ValueByNameAndPosition)
{
    const auto rs = sample();
    EXPECT_EQ(rs.value(0, "ico"), Variant("123"));
    EXPECT_EQ(rs.value(1, "Množství"), Variant::null());
    EXPECT_EQ(rs.value(1, 0), Variant(2));
    EXPECT_EQ(rs.rowCount(), 2u);
    EXPECT_EQ(rs.columnCount(), 3u);
}

TEST(ResultSet, AbsentColumnOrRowRaisesNamingIt)
{
    const auto rs = sample();
    try {
        rs.value(0, "DatPorizeni");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_STREQ(e.what(), "Sloupec \"DatPorizeni\" ve výsledku dotazu neexistuje.");
    }
    // Row 2 is one past the last of two rows, and column 3 is one past the last of three columns.
    EXPECT_THROW(rs.value(2, 0), db::DbError);
    EXPECT_THROW(rs.value(0, 3), db::DbError);
    EXPECT_THROW(db::ResultSet().value(0, "ICO"), db::DbError);
}

}  // namespace
