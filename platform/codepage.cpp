#include "platform/codepage.h"

#include <array>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <iconv.h>

#include "platform/utf8.h"

namespace platform {

namespace {

class Converter {
public:
    Converter(const std::string& to, const std::string& from) {
        cd_ = iconv_open(to.c_str(), from.c_str());
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            const std::string& name = (to == "UTF-8") ? from : to;
            throw CodePageError("Neznámá kódová stránka: " + name);
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; returns false at an input sequence that cannot be
    // converted (inPos then points at it), true when all input has been converted.
    bool run(std::string_view in, std::size_t& inPos, std::string& out) {
        char buf[4096];
        while (inPos < in.size()) {
            char* src = const_cast<char*>(in.data() + inPos);
            std::size_t srcLeft = in.size() - inPos;
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            int err = errno;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            inPos = static_cast<std::size_t>(src - in.data());
            if (r == static_cast<std::size_t>(-1)) {
                if (err == E2BIG) continue;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
                return false;  // EILSEQ or EINVAL (incomplete sequence at the end)
            }
        }
        // Flush any shift state.
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buf, static_cast<std::size_t>(dst - buf));
        return true;
    }

private:
    iconv_t cd_;
};

// The UTF-8 text of every byte of a code page of one byte a character without shift states
// (windows-1250 and its kind); empty where the byte is no character.
struct ByteTable {
    std::array<std::string, 256> text;
    bool asciiSame = true;   // the bytes below 0x80 stand for themselves
};

// The table of such a code page, or nothing for any other (UTF-8, UTF-16, the multi-byte and
// stateful pages, or one that iconv does not know). Each byte is converted alone, then all
// together, and the two must agree, so the table decodes exactly as iconv does.
std::optional<ByteTable> buildByteTable(const std::string& codePage) {
    const iconv_t cd = iconv_open("UTF-8", codePage.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // The bytes converted from the initial state; false at a byte that is no character alone.
    auto convert = [&](const std::string& in, std::string& out, int& error) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char buf[2048];
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = buf;
        std::size_t dstLeft = sizeof buf;
        const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        error = errno;
        if (r == static_cast<std::size_t>(-1)) return false;
        if (iconv(cd, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1)) {
            error = errno;
            return false;
        }
        out.assign(buf, static_cast<std::size_t>(dst - buf));
        return true;
    };
    ByteTable table;
    std::string together, expected;
    bool single = true;
    for (int b = 0; b < 256 && single; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::string out;
        int error = 0;
        if (!convert(byte, out, error)) {
            single = error == EILSEQ;   // no character; EINVAL: the first byte of a longer one
            continue;
        }
        single = utf8::isValid(out) && utf8::length(out) == 1;
        table.text[b] = out;
        table.asciiSame = table.asciiSame && (b >= 0x80 || out == byte);
        together += byte;
        expected += out;
    }
    std::string out;
    int error = 0;
    single = single && convert(together, out, error) && out == expected;
    iconv_close(cd);
    if (!single) return std::nullopt;
    return table;
}

const ByteTable* byteTable(const std::string& codePage) {
    static std::mutex mutex;
    static std::map<std::string, std::optional<ByteTable>> tables;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = tables.find(codePage);
    if (it == tables.end()) it = tables.emplace(codePage, buildByteTable(codePage)).first;
    return it->second ? &*it->second : nullptr;
}

std::string fromByteTable(std::string_view bytes, const ByteTable& table, const std::string& codePage,
                          bool strict) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        if (table.asciiSame) {
            std::size_t end = pos;
            while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80) ++end;
            out.append(bytes.data() + pos, end - pos);
            pos = end;
            if (pos == bytes.size()) break;
        }
        const auto b = static_cast<unsigned char>(bytes[pos]);
        const std::string& text = table.text[b];
        if (!text.empty()) {
            out += text;
        } else if (strict) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(b));
            throw CodePageError(std::string("Bajt ") + hex + " na pozici " + std::to_string(pos) +
                                " nemá v kódové stránce " + codePage + " žádný znak");
        } else {
            utf8::append(out, 0xFFFD);
        }
    }
    return out;
}

}  // namespace

std::string ansiCodePage() {
    const char* env = std::getenv("ANSI_CODEPAGE");
    if (env) {
        std::string name = utf8::trim(env);
        if (!name.empty()) return name;
    }
    return "WINDOWS-1250";
}

std::string toCodePage(std::string_view utf8Text, const std::string& codePage, bool strict) {
    Converter conv(codePage, "UTF-8");
    std::string out;
    out.reserve(utf8Text.size());
    std::size_t pos = 0;
    while (!conv.run(utf8Text, pos, out)) {
        std::size_t next = pos;
        bool valid = true;
        char32_t cp = utf8::decodeNext(utf8Text, next, &valid);
        if (strict) {
            if (!valid)
                throw CodePageError("Text není platný text UTF-8 (bajt na pozici " + std::to_string(pos) + ")");
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            throw CodePageError("Znak „" + utf8::encode(cp) + "“ (" + hex + ") nelze zapsat v kódové stránce " + codePage);
        }
        out += '?';
        pos = next;
    }
    return out;
}

std::string fromCodePage(std::string_view bytes, const std::string& codePage, bool strict) {
    // A page of one byte a character is decoded by its table: the same text, many times faster.
    if (const ByteTable* table = byteTable(codePage)) return fromByteTable(bytes, *table, codePage, strict);
    Converter conv("UTF-8", codePage);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    std::size_t pos = 0;
    std::string upper = utf8::toUpper(codePage);
    const std::size_t unit = (upper.rfind("UTF-16", 0) == 0 || upper.rfind("UCS-2", 0) == 0) ? 2 : 1;
    while (!conv.run(bytes, pos, out)) {
        if (strict) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(bytes[pos])));
            throw CodePageError(std::string("Bajt ") + hex + " na pozici " + std::to_string(pos) +
                                " nemá v kódové stránce " + codePage + " žádný znak");
        }
        utf8::append(out, 0xFFFD);
        pos += std::min(unit, bytes.size() - pos);
    }
    return out;
}

std::string toAnsi(std::string_view utf8Text) { return toCodePage(utf8Text, ansiCodePage(), false); }
std::string toAnsiStrict(std::string_view utf8Text) { return toCodePage(utf8Text, ansiCodePage(), true); }
std::string fromAnsi(std::string_view bytes) { return fromCodePage(bytes, ansiCodePage(), false); }
std::string fromAnsiStrict(std::string_view bytes) { return fromCodePage(bytes, ansiCodePage(), true); }

}  // namespace platform
