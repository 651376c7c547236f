/*
 * Looks up cells of a ResultSet held in memory. The name form finds the column by a
 * case-insensitive scan and then calls the index form, which checks the row and the column against
 * the stored sizes and raises DbError rather than reading out of range.
 */
#include "db/connection.h"

#include "platform/utf8.h"

namespace db {

std::optional<std::size_t> ResultSet::findColumn(const std::string& name) const
{
    // A linear scan: among names that differ only in case, the first one wins.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (platform::utf8::equalsIgnoreCase(columns_[i], name))
            return i;
    return std::nullopt;
}

const platform::Variant& ResultSet::value(std::size_t row, const std::string& column) const
{
    const auto index = findColumn(column);
    if (!index)
        throw DbError("Sloupec \"" + column + "\" ve výsledku dotazu neexistuje.");
    return value(row, *index);
}

const platform::Variant& ResultSet::value(std::size_t row, std::size_t column) const
{
    if (row >= rows_.size())
        throw DbError("Řádek " + std::to_string(row) + " ve výsledku dotazu neexistuje (řádků: "
                      + std::to_string(rows_.size()) + ").");
    const auto& cells = rows_[row];
    if (column >= cells.size())
        throw DbError("Sloupec " + std::to_string(column) + " ve výsledku dotazu neexistuje (sloupců: "
                      + std::to_string(cells.size()) + ").");
    return cells[column];
}

}  // namespace db
