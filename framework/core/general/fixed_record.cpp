/*
 * Builds the fields of fixed-width records. Text is turned into code points so that widths and
 * positions count characters, not bytes. The number formatters check sign and width and raise
 * RecordError naming the record and field, instead of cutting the value. RecordBuffer holds the
 * record as code points, and put overwrites exactly one field's span, so the record length never
 * changes.
 */
#include "framework/core/general/fixed_record.h"

#include <cmath>

#include "framework/core/general/general.h"
#include "platform/number_text.h"
#include "platform/utf8.h"

namespace fixedrec {

namespace {

[[noreturn]] void Fail(std::string_view record, std::string_view field, const std::string& what)
{
    throw RecordError("Věta " + std::string(record) + ", pole " + std::string(field) + ": " + what);
}

std::string Digits(std::int64_t value, int width, std::string_view record, std::string_view field,
                   const std::string& shownValue)
{
    // A shared check for both FormatNumber overloads. shownValue is the caller's own display of
    // the original value.
    if (value < 0)
        Fail(record, field, "zápornou hodnotu " + shownValue + " nelze zapsat.");
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width)
        Fail(record, field,
             "hodnota " + shownValue + " má více než " + std::to_string(width) + " číslic.");
    // Zero-filled on the left, for example 42 at width 5 gives "00042". At width 5, 123456 raises.
    return std::string(width - digits.size(), '0') + digits;
}

}  // namespace

// For example ("Číslo přenosu", 29, 5) gives "\"Číslo přenosu\" (pozice 29-33)". A width of 1
// shows only the position, as in "(pozice 29)".
std::string FieldName(std::string_view name, int position, int width)
{
    std::string out = "\"" + std::string(name) + "\" (pozice " + std::to_string(position);
    if (width > 1)
        out += "-" + std::to_string(position + width - 1);
    return out + ")";
}

std::string FormatText(std::string_view text, int width)
{
    std::u32string chars = platform::utf8::toU32(text);
    for (char32_t& c : chars)
        if (c < U' ' || c == 0x7F || (c >= 0x80 && c <= 0x9F))
            c = U' ';
    if (width < 0)
        width = 0;
    // Cuts or pads to the exact width in code points. A negative width counts as 0.
    chars.resize(width, U' ');
    return platform::utf8::fromU32(chars);
}

std::string FormatNumber(std::int64_t value, int width, std::string_view record, std::string_view field)
{
    return Digits(value, width, record, field, std::to_string(value));
}

std::string FormatNumber(double value, int width, std::string_view record, std::string_view field,
                         int scale)
{
    const std::string shown = platform::formatFloat15(value);
    if (!std::isfinite(value))
        Fail(record, field, "hodnota " + shown + " není číslo.");
    // Quantities are held in binary just below their decimal value (1.001 * 1000 is
    // 1000.999...): the product to 6 decimals first, then the fraction dropped.
    const double scaled = plg::ZaokrouhliNaPresne(value * scale, 0, true);
    if (scaled < 0)
        Fail(record, field, "zápornou hodnotu " + shown + " nelze zapsat.");
    // Width is checked on the double before the cast to int64.
    if (scaled >= std::pow(10.0, width))
        Fail(record, field, "hodnota " + shown + " má více než " + std::to_string(width) + " číslic.");
    return Digits(static_cast<std::int64_t>(scaled), width, record, field, shown);
}

std::string FormatNumberText(std::string_view text, int width, std::string_view record,
                             std::string_view field)
{
    const std::string t = platform::utf8::trim(std::string(text));
    if (!t.empty() && t[0] == '-')
        Fail(record, field, "zápornou hodnotu " + t + " nelze zapsat.");
    // The text at its own length, so control characters become blanks but nothing is cut. Only a
    // leading "-" and the length are checked; other characters pass through.
    const std::string shown = FormatText(t, static_cast<int>(platform::utf8::toU32(t).size()));
    if (static_cast<int>(platform::utf8::toU32(t).size()) > width)
        Fail(record, field, "hodnota " + shown + " má více než " + std::to_string(width) + " číslic.");
    return plg::DoplnVlevo(shown, width, U'0');
}

RecordBuffer::RecordBuffer(int length) : chars_(static_cast<std::size_t>(length), U' ') {}

void RecordBuffer::put(int position, int width, std::string_view text)
{
    // Positions start at 1, and the whole field must lie inside the record.
    if (position < 1 || width < 0 || static_cast<std::size_t>(position - 1 + width) > chars_.size())
        throw std::logic_error("Pole mimo větu: pozice " + std::to_string(position) + ", délka " +
                               std::to_string(width));
    std::u32string t = platform::utf8::toU32(text);
    t.resize(static_cast<std::size_t>(width), U' ');
    // The replacement has exactly width characters, so the record keeps its length.
    chars_.replace(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(width), t);
}

std::string RecordBuffer::str() const { return platform::utf8::fromU32(chars_); }

}  // namespace fixedrec
