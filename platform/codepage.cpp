#include "platform/codepage.h"

#include <cerrno>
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
    // The replacement goes through the converter too, so that it is a character of the target.
    auto replace = [&] {
        std::size_t at = 0;
        conv.run("?", at, out);
    };
    // iconv's UTF-8 decoder lets sequences above U+10FFFF through: it only sees well-formed runs.
    std::size_t pos = 0;
    while (pos < utf8Text.size()) {
        const std::size_t bad = utf8::firstInvalid(utf8Text, pos);
        const std::string_view run = utf8Text.substr(0, bad);
        while (!conv.run(run, pos, out)) {
            std::size_t next = pos;
            const char32_t cp = utf8::decodeNext(utf8Text, next);
            if (strict) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
                throw CodePageError("Znak „" + utf8::encode(cp) + "“ (" + hex + ") nelze zapsat v kódové stránce " + codePage);
            }
            replace();
            pos = next;
        }
        if (bad == utf8Text.size()) break;
        if (strict)
            throw CodePageError("Text není platný text UTF-8 (bajt na pozici " + std::to_string(bad) + ")");
        replace();
        pos = bad + 1;
    }
    return out;
}

namespace {

bool isUtf8Name(const std::string& codePage) {
    std::string name;
    for (char c : utf8::toUpper(utf8::trim(codePage)))
        if (c != '-' && c != '_') name += c;
    return name == "UTF8";
}

// UTF-8 read as such: iconv's decoder would let sequences above U+10FFFF and the 5- and 6-byte
// forms through, so the text is checked here and taken over without a conversion.
std::string fromUtf8(std::string_view bytes, bool strict) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t bad = utf8::firstInvalid(bytes, pos);
        out.append(bytes.substr(pos, bad - pos));
        if (bad == bytes.size()) break;
        if (strict) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(bytes[bad])));
            throw CodePageError(std::string("Bajt ") + hex + " na pozici " + std::to_string(bad) +
                                " nemá v kódové stránce UTF-8 žádný znak");
        }
        utf8::append(out, 0xFFFD);
        pos = bad + 1;
    }
    return out;
}

}  // namespace

std::string fromCodePage(std::string_view bytes, const std::string& codePage, bool strict) {
    if (isUtf8Name(codePage)) return fromUtf8(bytes, strict);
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
