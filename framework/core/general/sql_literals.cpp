/*
 * Builds pieces of T-SQL text: Unicode string literals with apostrophes doubled, date and
 * date-time literals that turn day 0 into NULL, fixed-point numbers through a Delphi-style mask,
 * hexadecimal binary literals and bracketed identifiers, plus helpers that strip characters and
 * turn name=value lines round. The number path runs from SqlCislo, which parses the single %f or
 * %n conversion of the mask, into pevne, which rounds the number's own 18 decimal digits by hand.
 * Every function is stateless and builds its result in a fresh string.
 */
#include "framework/core/general/sql_literals.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "framework/core/general/general.h"
#include "platform/utf8.h"

namespace plg {

std::string SqlNText(std::string_view text)
{
    std::string out = "N'";
    out += UvozovkyText(text);
    out += '\'';
    return out;
}

std::string SqlNText(const std::string& text)
{
    return SqlNText(std::string_view(text));
}

std::string SqlNText(const char* text)
{
    // A null pointer is read as an empty text, so it gives N''.
    return SqlNText(std::string_view(text ? text : ""));
}

std::string SqlNText(const platform::Variant& value)
{
    // Null and Empty give an empty literal, never NULL. A value whose toString throws also gives
    // N'', so no exception leaves this overload.
    if (value.isNullOrEmpty())
        return "N''";
    try {
        return SqlNText(std::string_view(value.toString()));
    } catch (...) {
        return "N''";
    }
}

std::string NQuotedText(std::string_view text)
{
    return SqlNText(text);
}

std::string SqlDatum(platform::DateTime date)
{
    // Only exactly day 0 at midnight gives NULL. Any time on that day, and every other day, gives
    // a literal.
    if (date.days == 0.0)
        return "NULL";
    const platform::CivilDateTime r = date.civil();
    char buf[32];
    // The time of day is dropped. The unseparated yyyymmdd form is read the same under every SQL
    // Server language and DATEFORMAT setting.
    std::snprintf(buf, sizeof buf, "'%04d%02d%02d'", r.year, r.month, r.day);
    return buf;
}

std::string SqlDatumCas(bool quote, platform::DateTime dateTime)
{
    if (dateTime.days == 0.0)
        return "NULL";
    const platform::CivilDateTime r = dateTime.civil();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d %02d:%02d:%02d.%03d", r.year, r.month, r.day,
                  r.hour, r.minute, r.second, r.millisecond);
    // Without quote the caller puts the apostrophes round it itself.
    return quote ? "'" + std::string(buf) + "'" : std::string(buf);
}

namespace {

// Fixed notation with `precision` decimals, worked the way the original's formatter did it:
// the value is first taken to 18 significant digits, then rounded half away from zero.
std::string pevne(double number, int precision)
{
    if (std::isnan(number))
        return "NAN";
    if (std::isinf(number))
        return number < 0 ? "-INF" : "INF";

    char buf[64];
    // Works on the magnitude, so the sign is added only at the end. Seventeen digits after the
    // point in scientific form give 18 significant digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(number),
                                   std::chars_format::scientific, 17);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // d.ddd…e±x
    std::string digits;
    std::size_t e = 0;
    // Collects the mantissa digits without the point and remembers where the exponent starts.
    for (std::size_t i = 0; i < sci.size(); ++i) {
        if (sci[i] == 'e') { e = i; break; }
        if (sci[i] != '.') digits.push_back(sci[i]);
    }
    int exponent = 0;
    // std::from_chars takes a leading "-" but not a "+", so a "+" after the 'e' is stepped over.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

    // Digits kept: those before the point (exponent + 1) and `precision` after it.
    const int keep = exponent + 1 + precision;
    // With keep below 0 every digit lies past the last kept decimal, so the result is all zeros.
    // For example 0.0004 to 2 decimals has exponent -4 and keep -1.
    if (keep < 0 || number == 0.0) {
        digits.clear();
    } else if (keep < static_cast<int>(digits.size())) {
        // Looks only at the first dropped digit of the magnitude, which gives half away from zero.
        // 0.125 to 2 decimals: digits "125...", keep 2, '5' rounds "12" up to "13", giving "0.13".
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<std::size_t>(i)] == '9') {
                    digits[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            // The carry ran past the first digit: all nines, or keep was 0. Example: 0.006 to 2
            // has keep 0, so '6' rounds up to "1" and the exponent becomes -2, giving "0.01".
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }

    // Lay the digits out around the decimal point.
    const int intDigits = exponent + 1;
    std::string integerPart;
    std::string fraction;
    for (int pos = 0; pos < intDigits; ++pos)
        integerPart.push_back(pos < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(pos)] : '0');
    // A magnitude below 1 has no integer digits, so a lone "0" stands before the point.
    if (integerPart.empty())
        integerPart = "0";
    // Positions before the first digit (pos < 0) or past the last one are filled with '0'. That
    // covers leading zeros of small values and trailing zeros of values with fewer than
    // `precision` kept digits.
    for (int k = 0; k < precision; ++k) {
        const int pos = intDigits + k;
        fraction.push_back(pos >= 0 && pos < static_cast<int>(digits.size())
                               ? digits[static_cast<std::size_t>(pos)] : '0');
    }
    // No "-" for a result that reads as zero: -0.001 to 2 decimals gives "0.00".
    const bool zero = integerPart.find_first_not_of('0') == std::string::npos
                   && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (number < 0 && !zero) ? "-" : "";
    out += integerPart;
    if (precision > 0)
        out += "." + fraction;
    return out;
}

}  // namespace

std::string SqlCislo(std::string_view mask, double number)
{
    std::string out;
    bool used = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] != '%') {
            out.push_back(mask[i]);
            continue;
        }
        ++i;
        // "%%" gives a literal "%" and does not count as the conversion.
        if (i < mask.size() && mask[i] == '%') {
            out.push_back('%');
            continue;
        }
        bool left = false;
        int width = 0;
        int precision = -1;
        if (i < mask.size() && mask[i] == '-') {
            left = true;
            ++i;
        }
        while (i < mask.size() && mask[i] >= '0' && mask[i] <= '9')
            width = width * 10 + (mask[i++] - '0');
        if (i < mask.size() && mask[i] == '.') {
            ++i;
            precision = 0;
            while (i < mask.size() && mask[i] >= '0' && mask[i] <= '9')
                precision = precision * 10 + (mask[i++] - '0');
        }
        // A mask that ends after "%" or its flags throws, and so does a second conversion.
        if (i >= mask.size() || used)
            throw std::invalid_argument("Nepodporovaná maska čísla: " + std::string(mask));
        // OR-ing 0x20 folds ASCII upper case to lower case, so "%F" and "%N" are accepted too.
        const char type = static_cast<char>(mask[i] | 0x20);
        if (type != 'f' && type != 'n')
            throw std::invalid_argument("Nepodporovaná maska čísla: " + std::string(mask));
        // No precision in the mask means 2 decimals. "%.f" means 0 decimals.
        if (precision < 0)
            precision = 2;
        if (precision > 100)
            throw std::invalid_argument("Nepodporovaná maska čísla: " + std::string(mask));
        std::string text = pevne(number, precision);
        if (static_cast<int>(text.size()) < width)
            text = left ? text + std::string(width - text.size(), ' ')
                        : std::string(width - text.size(), ' ') + text;
        out += text;
        used = true;
    }
    std::string result;
    result.reserve(out.size());
    // Blanks and commas are removed from the whole output, including the mask's literal text.
    // Example: "%8.3f" with -1.0625 gives "  -1.063", which ends as "-1.063".
    for (char c : out)
        if (c != ' ' && c != ',')
            result.push_back(c);
    return result;
}

std::string SqlBinarniLiteral(const platform::Bytes& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "0x";
    // An empty byte sequence gives just "0x".
    out.reserve(2 + bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 0x0F]);
    }
    return out;
}

std::string OdstranZnaky(std::string_view text, std::u32string_view characters)
{
    std::u32string chars = platform::utf8::toU32(text);
    std::u32string kept;
    kept.reserve(chars.size());
    // Malformed bytes must survive unchanged: work on the decoded form only when the text is
    // well formed, else on single bytes.
    if (!platform::utf8::isValid(text)) {
        std::string out;
        // In byte mode only ASCII bytes can match. Bytes of 0x80 and above are always kept, so a
        // non-ASCII character in the list is not removed from malformed text.
        for (char c : text)
            if (characters.find(static_cast<unsigned char>(c)) == std::u32string_view::npos
                || static_cast<unsigned char>(c) >= 0x80)
                out.push_back(c);
        return out;
    }
    for (char32_t c : chars)
        if (characters.find(c) == std::u32string_view::npos)
            kept.push_back(c);
    return platform::utf8::fromU32(kept);
}

std::string GuidBezZnaku(std::string_view guid)
{
    // For example "{AB-CD}" becomes "ABCD".
    return OdstranZnaky(guid, U"-{}");
}

std::vector<std::string> SeznamNazevHodnota(const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        // The line is split at the first "=", so "a=b=c" becomes "b=c=a".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            out.push_back(line + "=");
        else
            out.push_back(line.substr(eq + 1) + "=" + line.substr(0, eq));
    }
    return out;
}

std::string SqlIdentifikator(std::string_view name)
{
    auto pismeno = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // An empty name is not plain and comes out as "[]".
    bool plain = !name.empty() && pismeno(name[0]);
    for (char c : name)
        plain = plain && (pismeno(c) || (c >= '0' && c <= '9'));
    if (plain)
        return std::string(name);
    std::string out = "[";
    // Each "]" is doubled so it cannot close the brackets early: "a]b" becomes "[a]]b]".
    for (char c : name) {
        out += c;
        if (c == ']')
            out += ']';
    }
    return out + "]";
}

}  // namespace plg
