/*
 * Implements the UTF-8 helpers on top of one decoder, decodeAt, which reads the sequence at a byte
 * position and returns its code point, its byte length and whether it was well-formed. A malformed
 * byte always yields U+FFFD with length 1, so each loop that steps by that length moves on and
 * counts such a byte as one character. Counting, cutting and padding walk the text this way,
 * append encodes code points back, the case functions map code points by range arithmetic, and
 * trimming works directly on bytes.
 */
#include "platform/utf8.h"

namespace platform::utf8 {

namespace {

// Result of decodeAt: the code point (U+FFFD when invalid), the bytes used (1 when invalid) and
// whether the sequence was well-formed.
struct Decoded {
    char32_t cp;
    std::size_t len;
    bool valid;
};

// Decodes the sequence at pos; a malformed byte is one character of its own (U+FFFD).
Decoded decodeAt(std::string_view s, std::size_t pos) {
    auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t len;
    char32_t cp;
    char32_t min;
    // The lead byte fixes the length, keeps its payload bits, and sets the smallest code point
    // that needs that length, so overlong forms can be caught; a stray continuation byte or a lead
    // such as F8 falls to the last branch.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return {0xFFFD, 1, false};
    // A sequence cut off by the end of the text is one bad byte; what follows it is decoded on its
    // own.
    if (pos + len > s.size()) return {0xFFFD, 1, false};
    for (std::size_t i = 1; i < len; ++i) {
        auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) return {0xFFFD, 1, false};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Example: C0 AF builds 0x2F, below min 0x80, so it is rejected as overlong; ED A0 80 builds
    // 0xD800, a surrogate.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1, false};
    return {cp, len, true};
}

// Byte offset after the first n characters.
std::size_t offsetOf(std::string_view s, std::size_t n) {
    std::size_t pos = 0;
    // Stops at the end of the text, so an n beyond the character count gives s.size().
    while (n > 0 && pos < s.size()) {
        pos += decodeAt(s, pos).len;
        --n;
    }
    return pos;
}

// Every byte of a non-ASCII character is 0x80 or above, so trimming never cuts into one.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::size_t length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += decodeAt(text, pos).len) ++count;
    return count;
}

std::string left(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, offsetOf(text, n)));
}

std::string padRight(std::string_view text, std::size_t n, char32_t fill) {
    // Cutting first keeps the result at exactly n characters: čaj with n 5 keeps 3 characters (4
    // bytes) and adds 2 fills.
    std::string out = left(text, n);
    std::size_t have = length(out);
    std::string f = encode(fill);
    for (; have < n; ++have) out += f;
    return out;
}

std::string padLeft(std::string_view text, std::size_t n, char32_t fill) {
    std::string cut = left(text, n);
    std::size_t have = length(cut);
    std::string f = encode(fill);
    std::string out;
    for (; have < n; ++have) out += f;
    return out + cut;
}

std::u32string toU32(std::string_view text) {
    std::u32string out;
    for (std::size_t pos = 0; pos < text.size();) {
        Decoded d = decodeAt(text, pos);
        out += d.cp;
        pos += d.len;
    }
    return out;
}

void append(std::string& out, char32_t cp) {
    // Values UTF-8 cannot carry are written as U+FFFD, so append never emits a surrogate or a code
    // point above U+10FFFF.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t decodeNext(std::string_view text, std::size_t& pos, bool* valid) {
    Decoded d = decodeAt(text, pos);
    pos += d.len;
    if (valid) *valid = d.valid;
    return d.cp;
}

std::string encode(char32_t cp) {
    std::string out;
    append(out, cp);
    return out;
}

std::string fromU32(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) append(out, c);
    return out;
}

std::size_t firstInvalid(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        // ASCII bytes are always well-formed, so they skip the decoder.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        Decoded d = decodeAt(text, pos);
        if (!d.valid) return pos;
        pos += d.len;
    }
    return text.size();
}

bool isValid(std::string_view text) { return firstInvalid(text) == text.size(); }

char32_t toUpper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c < 0xB5) return c;
    if (c == 0xB5) return c;  // micro sign: no upper case in this range
    // Latin-1 small letters lie 0x20 above their capitals; 0xF7 is the division sign, and 0xDF
    // lies below the range and stays.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    // In these blocks capitals are even and small letters odd, so an odd code point steps down by
    // one.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        if (c == 0x130 || c == 0x131) return c;  // dotted and dotless I have no simple pair here
        return (c & 1) ? c - 1 : c;
    }
    // Here the parity is reversed: capitals are odd, so an even code point steps down.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    return c;
}

char32_t toLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 0x20;
    if (c < 0xC0) return c;
    // 0xD7 is the multiplication sign; 0xDF is above 0xDE and stays.
    if (c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        if (c == 0x130 || c == 0x131) return c;
        return (c & 1) ? c : c + 1;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    return c;
}

namespace {

template <typename F>
std::string mapCase(std::string_view text, F f) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        Decoded d = decodeAt(text, pos);
        if (d.valid) append(out, f(d.cp));
        else out += text[pos];  // keep a malformed byte as it is
        pos += d.len;
    }
    return out;
}

}  // namespace

std::string toUpper(std::string_view text) {
    return mapCase(text, [](char32_t c) { return toUpper(c); });
}

std::string toLower(std::string_view text) {
    return mapCase(text, [](char32_t c) { return toLower(c); });
}

int compareIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        Decoded da = decodeAt(a, i), db = decodeAt(b, j);
        // A malformed byte maps above every code point (0x110000 plus its value), so it sorts
        // after all characters and equals only the same byte.
        char32_t ca = da.valid ? toUpper(da.cp) : 0x110000 + static_cast<unsigned char>(a[i]);
        char32_t cb = db.valid ? toUpper(db.cp) : 0x110000 + static_cast<unsigned char>(b[j]);
        if (ca != cb) return ca < cb ? -1 : 1;
        i += da.len;
        j += db.len;
    }
    // When one text is a prefix of the other, the shorter sorts first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return compareIgnoreCase(a, b) == 0;
}

std::string trimLeft(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && isBlank(text[b])) ++b;
    return std::string(text.substr(b));
}

std::string trimRight(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && isBlank(text[e - 1])) --e;
    return std::string(text.substr(0, e));
}

// The second loop stops at b, so an all-blank text gives an empty string.
std::string trim(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

}  // namespace platform::utf8
