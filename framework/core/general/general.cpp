/*
 * Stateless helpers used across the framework. They cover null and empty-date tests on Variants,
 * UTF-8 text utilities, and a Delphi-style placeholder formatter. They also cover number parsing
 * that falls back to a default text and accepts a decimal comma, rounding half away from zero, and
 * Base64 coding. Text work goes through platform::utf8, and number text goes through
 * platform/number_text.
 */
#include "framework/core/general/general.h"

#include <cctype>
#include <iterator>

#include <cmath>

#include "platform/number_text.h"
#include "platform/utf8.h"

namespace plg {

namespace utf8 = platform::utf8;

// ---- values --------------------------------------------------------------------------------

platform::Variant IIfVariant(bool condition, const platform::Variant& a, const platform::Variant& b)
{
    // Both arguments are already evaluated by the caller; only the chosen one is returned.
    return condition ? a : b;
}

std::string IIfText(bool condition, const std::string& a, const std::string& b)
{
    return condition ? a : b;
}

platform::Variant NVL(const platform::Variant& a, const platform::Variant& b)
{
    return a.isNullOrEmpty() ? b : a;
}

bool JePrazdny(const platform::Variant& v)
{
    return v.isNullOrEmpty();
}

bool JePrazdneDatum(platform::DateTime d)
{
    // The server's zero date lies two days after ours.
    return d.days == 0.0 || d.days == 2.0;
}

bool JePrazdneDatum(const platform::Variant& v)
{
    // A null or Empty Variant also counts as an empty date.
    return v.isNullOrEmpty() || JePrazdneDatum(v.toDateTime());
}

// ---- texts ---------------------------------------------------------------------------------

std::string ZnakyText(int count, char32_t character)
{
    std::string out;
    const std::string one = utf8::encode(character);
    // A count of zero or below gives an empty text.
    for (int i = 0; i < count; ++i)
        out += one;
    return out;
}

std::string ZdvojZnak(std::string_view text, char32_t character)
{
    const std::string one = utf8::encode(character);
    if (one.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t hit = text.find(one, pos);
        if (hit == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        // Copies up to and including the match, then adds the character once more. For example,
        // "it's" with an apostrophe becomes "it''s".
        out.append(text.substr(pos, hit + one.size() - pos));
        out.append(one);
        pos = hit + one.size();
    }
    return out;
}

std::string UvozovkyText(std::string_view text)
{
    return ZdvojZnak(text, U'\'');
}

std::string NahradKonceRadku(std::string_view text, std::string_view replacement)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CR and CR LF each become one replacement. A lone LF is kept, so "a\r\nb\rc\nd" with " "
        // gives "a b c\nd".
        if (text[i] == '\r') {
            out.append(replacement);
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string DoplnVpravo(std::string_view text, int n, char32_t fill)
{
    // A non-positive length always gives an empty text.
    if (n <= 0)
        return {};
    return utf8::padRight(text, static_cast<std::size_t>(n), fill);
}

std::string DoplnVlevo(std::string_view text, int n, char32_t fill)
{
    if (n <= 0)
        return {};
    return utf8::padLeft(text, static_cast<std::size_t>(n), fill);
}

namespace {

// Delphi's Format for texts: "%s", "%d", "%u", "%x", each optionally with an argument index
// ("%1:s"); an indexed placeholder takes that argument and the next plain one the argument after
// it. The caller converts numbers to text.
template <class It>
std::string formatuj(std::string_view format, It first, It end)
{
    const auto count = static_cast<std::size_t>(std::distance(first, end));
    std::size_t next = 0;
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // Optional "<index>:" before the type letter.
            std::size_t j = i + 1;
            std::size_t index = next;
            // An index is taken only when digits are followed by ":". Otherwise the digits are
            // copied as plain text. The cap on n stops the accumulation before it can overflow.
            if (std::isdigit(static_cast<unsigned char>(format[j]))) {
                std::size_t k = j;
                std::size_t n = 0;
                while (k < format.size() && std::isdigit(static_cast<unsigned char>(format[k])) && n < 100000)
                    n = n * 10 + static_cast<std::size_t>(format[k++] - '0');
                if (k < format.size() && format[k] == ':') {
                    index = n;
                    j = k + 1;
                }
            }
            if (j < format.size()) {
                const char c = format[j];
                // For example "%1:s %s" with {"a","b","c"} gives "b c". An unknown letter or an
                // index beyond the arguments leaves the "%" and what follows it as plain text.
                if ((c == 's' || c == 'd' || c == 'u' || c == 'x') && index < count) {
                    out += *std::next(first, static_cast<std::ptrdiff_t>(index));
                    next = index + 1;
                    i = j;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}

}  // namespace

std::string FormatujText(std::string_view format, std::initializer_list<std::string_view> values)
{
    return formatuj(format, values.begin(), values.end());
}

std::string FormatujText(std::string_view format, const std::vector<std::string>& values)
{
    return formatuj(format, values.begin(), values.end());
}

std::string SpojTexty(std::string_view a, std::string_view b, std::string_view separator)
{
    std::string out(a);
    // The separator goes in only when both texts are non-blank after trimming. The texts
    // themselves are not trimmed.
    if (!utf8::trim(a).empty() && !utf8::trim(b).empty())
        out.append(separator);
    out.append(b);
    return out;
}

std::string BezDiakritiky(std::string_view text)
{
    // Exactly these 40 letters; Ó ó Ľ ľ and everything else stay.
    static constexpr std::u32string_view from = U"ÁÄáäČčĎďÉĚéěÍíĹĺŇňÔÖôöŔŘŕřŠšŤťÚÜŮúüůÝýŽž";
    static constexpr std::u32string_view to   = U"AAaaCcDdEEeeIiLlNnOOooRRrrSsTtUUUuuuYyZz";
    static_assert(from.size() == 40 && to.size() == 40);

    std::string out;
    out.reserve(text.size());
    // Walk the bytes so that malformed sequences pass through untouched.
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Pass-through covers ASCII, lead bytes of three- and four-byte sequences, stray
        // continuation bytes, and a two-byte lead with no valid second byte.
        if (c < 0x80 || (c & 0xE0) != 0xC0 || i + 1 >= text.size()
            || (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80) {
            out.push_back(text[i]);
            ++i;
            continue;
        }
        // Every letter of the table is a two-byte sequence.
        const char32_t cp = (static_cast<char32_t>(c & 0x1F) << 6)
                          | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
        // For example "Žluť" becomes "Zlut". A two-byte letter outside the table is copied as both
        // of its bytes.
        const std::size_t k = from.find(cp);
        if (k != std::u32string_view::npos)
            out.push_back(static_cast<char>(to[k]));
        else
            out.append(text.substr(i, 2));
        i += 2;
    }
    return out;
}

// ---- numbers -------------------------------------------------------------------------------

std::string FloatNaTextTecka(double value)
{
    return platform::formatFloat15(value);
}

namespace {

// The trimmed text, or the default as it stands when the trimmed text is empty.
std::string textNeboVychozi(std::string_view text, std::string_view defaultText)
{
    std::string t = utf8::trim(text);
    // The default is used untrimmed, and only when the trimmed text is empty.
    if (t.empty())
        t = std::string(defaultText);
    return t;
}

}  // namespace

bool TextNaInt(std::string_view text, std::int32_t& value, std::string_view defaultText)
{
    // Zeroed first, so on failure value is always 0.
    value = 0;
    const std::string t = textNeboVychozi(text, defaultText);
    if (t.empty())
        return false;
    const auto parsed = platform::parseInt32(t);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

bool TextNaFloat(std::string_view text, double& value, std::string_view defaultText)
{
    value = 0;
    std::string t = textNeboVychozi(text, defaultText);
    if (t.empty())
        return false;
    const std::size_t comma = t.find(',');
    // Only the first comma becomes a dot, so "1,5" parses as 1.5.
    if (comma != std::string::npos)
        t[comma] = '.';
    const auto parsed = platform::parseDouble(t);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

std::int32_t TextNaIntDef(std::string_view text, std::string_view defaultText)
{
    std::int32_t value = 0;
    return TextNaInt(text, value, defaultText) ? value : 0;
}

double TextNaFloatDef(std::string_view text, std::string_view defaultText)
{
    double value = 0;
    return TextNaFloat(text, value, defaultText) ? value : 0.0;
}

double ZaokrouhliNa(double value, int decimals, bool truncate)
{
    if (!std::isfinite(value))
        return value;
    // Extended precision for the scaled value, as the original's arithmetic had.
    const long double p = std::pow(10.0L, static_cast<long double>(decimals));
    // Adding 0.5 before trunc rounds half away from zero: -1.5 with 0 decimals gives -2. With
    // truncate set, the value moves toward zero instead.
    const long double scaled = std::fabs(static_cast<long double>(value)) * p + (truncate ? 0.0L : 0.5L);
    const long double r = std::trunc(scaled) / p;
    return static_cast<double>(value < 0 ? -r : r);
}

double ZaokrouhliNaPresne(double value, int decimals, bool truncate)
{
    // Above 6 decimals the snapping step would need more than the 6 decimals it works to, so plain
    // ZaokrouhliNa is used.
    if (!std::isfinite(value) || decimals > 6)
        return ZaokrouhliNa(value, decimals, truncate);
    const long double p = std::pow(10.0L, static_cast<long double>(decimals));
    const long double zbytek = std::pow(10.0L, static_cast<long double>(6 - decimals));
    // The scaled value to 6 decimals of the value, then the rounding itself.
    long double scaled = std::fabs(static_cast<long double>(value)) * p;
    // Snaps binary noise to the nearest millionth of a unit before rounding. For example,
    // 1000.999... becomes 1001.000000.
    scaled = std::round(scaled * zbytek) / zbytek;
    const long double r = std::trunc(scaled + (truncate ? 0.0L : 0.5L)) / p;
    return static_cast<double>(value < 0 ? -r : r);
}

std::string Base64(const std::string& bytes) {
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Encodes each full group of 3 bytes as 4 characters.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out += t[v >> 18];
        out += t[(v >> 12) & 63];
        out += t[(v >> 6) & 63];
        out += t[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += t[v >> 18];
        out += t[(v >> 12) & 63];
        // With one byte left the output ends "==", and with two bytes left it ends "=".
        out += i + 1 < bytes.size() ? t[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}


std::optional<std::string> Base64Dekoduj(std::string_view text) {
    std::string out;
    unsigned v = 0;
    int n = 0;
    int rovnitka = 0;
    for (char ch : text) {
        int d;
        if (ch >= 'A' && ch <= 'Z') d = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') d = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') d = ch - '0' + 52;
        else if (ch == '+') d = 62;
        else if (ch == '/') d = 63;
        else if (ch == '=') { ++rovnitka; d = 0; }
        else if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') continue;
        else return std::nullopt;
        // Once padding has started, only more "=" may follow.
        if (ch != '=' && rovnitka > 0) return std::nullopt;
        v = (v << 6) | static_cast<unsigned>(d);
        if (++n == 4) {
            out += static_cast<char>((v >> 16) & 0xFF);
            // Each "=" drops one trailing output byte.
            if (rovnitka < 2) out += static_cast<char>((v >> 8) & 0xFF);
            if (rovnitka < 1) out += static_cast<char>(v & 0xFF);
            v = 0;
            n = 0;
        }
    }
    // The input must end on a whole group of 4 characters with at most two "=". An empty text
    // decodes to an empty result.
    if (n != 0 || rovnitka > 2) return std::nullopt;
    return out;
}

}  // namespace plg
