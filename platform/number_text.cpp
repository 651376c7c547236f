/*
 * Converts between numbers and text with std::to_chars and std::from_chars, which ignore the
 * locale. formatFloat15 takes the digits and exponent from a 15-digit scientific rendering and
 * lays them out in fixed or E notation. The parsers share numberBody, which trims the text and
 * checks its start before from_chars runs, and then require that from_chars consumed every
 * character.
 */
#include "platform/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/utf8.h"

namespace platform {

std::string formatFloat15(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0.0) return "0";

    // Round to 15 significant digits: "d.dddddddddddddde[+-]xx".
    char buf[64];
    // Precision 14 after the point gives 15 significant digits. Rounding happens here, so the
    // exponent used below is that of the rounded value: 999999999999999.9 becomes
    // "1.00000000000000e+15" and is written "1E15".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    bool negative = false;
    if (!sci.empty() && sci.front() == '-') {
        negative = true;
        sci.remove_prefix(1);
    }
    std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view expText = sci.substr(ePos + 1);
    // from_chars does not accept a leading "+", so "+05" is cut to "05"; it reads "-05" as -5.
    if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string out;
    if (negative) out += '-';
    // For 0.1 + 0.2 the rendering "3.00000000000000e-01" gives digits "3" and exponent -1, so
    // fixed notation writes "0." with no zero padding, then "3".
    if (exponent >= -4 && exponent <= 14) {
        if (exponent >= 0) {
            // All digits stand before the point and zeros pad the rest: 1e3 gives digits "1",
            // exponent 3 and "1000".
            if (n <= exponent + 1) {
                out += digits;
                out.append(static_cast<std::size_t>(exponent + 1 - n), '0');
            } else {
                // For 123.45 the digits are "12345" and the exponent is 2, so the result is "123",
                // ".", "45".
                out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
                out += '.';
                out.append(digits, static_cast<std::size_t>(exponent + 1));
            }
        } else {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
    } else {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        if (exponent < 0) out += '-';
        out += std::to_string(std::abs(exponent));
    }
    return out;
}

namespace {

// The trimmed text without a leading "+"; nothing when what follows the sign cannot start a
// number (so that "+-1", "inf", "nan" and the like are refused before from_chars sees them).
std::optional<std::string> numberBody(std::string_view text, bool allowPoint) {
    std::string t = utf8::trim(text);
    std::size_t i = 0;
    // The "+" is removed because from_chars does not accept it; a "-" stays for from_chars to
    // read.
    if (!t.empty() && t[0] == '+') {
        t.erase(0, 1);
    } else if (!t.empty() && t[0] == '-') {
        i = 1;
    }
    if (i >= t.size()) return std::nullopt;
    char c = t[i];
    // Requiring a digit (or "." for doubles) right after the sign refuses "-inf", "nan", "+-1" and
    // a lone sign.
    bool ok = (c >= '0' && c <= '9') || (allowPoint && c == '.');
    if (!ok) return std::nullopt;
    return t;
}

}  // namespace

std::optional<double> parseDouble(std::string_view text) {
    auto body = numberBody(text, true);
    if (!body) return std::nullopt;
    const char* first = body->data();
    const char* last = first + body->size();
    double value = 0.0;
    auto res = std::from_chars(first, last, value, std::chars_format::general);
    // The check on res.ptr refuses trailing characters such as "1.5x"; an out-of-range value comes
    // back as an error code.
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseInt64(std::string_view text) {
    auto body = numberBody(text, false);
    if (!body) return std::nullopt;
    const char* first = body->data();
    const char* last = first + body->size();
    std::int64_t value = 0;
    auto res = std::from_chars(first, last, value, 10);
    if (res.ec != std::errc() || res.ptr != last) return std::nullopt;
    return value;
}

std::optional<std::int32_t> parseInt32(std::string_view text) {
    auto v = parseInt64(text);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
        *v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(*v);
}

double roundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    double whole = std::trunc(value);
    // An exact tie is rounded by halving: 2.5 / 2 = 1.25 rounds to 1, giving 2, and -3.5 / 2 =
    // -1.75 rounds to -2, giving -4. Other values are never ties, so std::round's
    // half-away-from-zero rule does not come into play.
    if (std::fabs(value - whole) == 0.5) return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

}  // namespace platform
