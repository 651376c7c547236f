#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Sets ANSI_CODEPAGE for one test and restores it.
class ScopedCodePage {
public:
    explicit ScopedCodePage(const char* value) {
        if (const char* old = std::getenv("ANSI_CODEPAGE")) old_ = old;
        if (value) ::setenv("ANSI_CODEPAGE", value, 1);
        else ::unsetenv("ANSI_CODEPAGE");
    }
    ~ScopedCodePage() {
        if (old_) ::setenv("ANSI_CODEPAGE", old_->c_str(), 1);
        else ::unsetenv("ANSI_CODEPAGE");
    }
private:
    std::optional<std::string> old_;
};

TEST(CodePage, Windows1250ByDefault) {
    ScopedCodePage cp(nullptr);
    EXPECT_EQ(ansiCodePage(), "WINDOWS-1250");
    EXPECT_EQ(toAnsi("Žluťoučký kůň š€"), "\x8El\x75\x9Do\x75\xE8k\xFD k\xF9\xF2 \x9A\x80");
    EXPECT_EQ(fromAnsi("\x8El\x75\x9Do\x75\xE8k\xFD k\xF9\xF2 \x9A\x80"), "Žluťoučký kůň š€");
    EXPECT_EQ(toAnsiStrict("Ľubomír Ďurovič"), "\xBCubom\xEDr \xCFurovi\xE8");
}

TEST(CodePage, UnconvertibleCharacterBecomesOneQuestionMark) {
    ScopedCodePage cp(nullptr);
    // One byte per character, so fixed-width records keep their width.
    EXPECT_EQ(toAnsi("a中b"), "a?b");
    EXPECT_EQ(toAnsi("x\xF0\x9F\x98\x80y"), "x?y");
    EXPECT_EQ(toAnsi("a\xFF" "b"), "a?b");  // a malformed UTF-8 byte
    EXPECT_EQ(toAnsi("ñ"), "?");
}

TEST(CodePage, StrictConversionsReportTheCharacter) {
    ScopedCodePage cp(nullptr);
    try {
        toAnsiStrict("a中b");
        FAIL() << "no error";
    } catch (const CodePageError& e) {
        EXPECT_NE(std::string(e.what()).find("中"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("U+4E2D"), std::string::npos) << e.what();
    }
    EXPECT_THROW(toAnsiStrict("a\xFF"), CodePageError);
    // 0x98 has no character in windows-1250.
    EXPECT_EQ(fromAnsi("a\x98" "b"), "a\uFFFD" "b");
    EXPECT_THROW(fromAnsiStrict("a\x98" "b"), CodePageError);
}

TEST(CodePage, EnvironmentSelectsAnotherCodePage) {
    ScopedCodePage cp("CP1252");
    EXPECT_EQ(ansiCodePage(), "CP1252");
    EXPECT_EQ(toAnsi("é"), "\xE9");
    EXPECT_EQ(toAnsi("č"), "?");
    EXPECT_EQ(fromAnsi("\xE9"), "é");
}

TEST(CodePage, UnknownCodePageIsAnError) {
    ScopedCodePage cp("NO-SUCH-CODEPAGE");
    EXPECT_THROW(toAnsi("a"), CodePageError);
    EXPECT_THROW(fromAnsi("a"), CodePageError);
}

// iconv's reading of each byte alone: its UTF-8 text, or U+FFFD where it is no character.
std::string IconvByteByByte(const std::string& bytes, const char* codePage) {
    const iconv_t cd = iconv_open("UTF-8", codePage);
    std::string out;
    for (char byte : bytes) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in = byte, buf[16];
        char *src = &in, *dst = buf;
        std::size_t srcLeft = 1, dstLeft = sizeof buf;
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1))
            out += "\uFFFD";
        else
            out.append(buf, static_cast<std::size_t>(dst - buf));
    }
    iconv_close(cd);
    return out;
}

// Pages of one byte a character are decoded by a table built from iconv: the same text for every
// byte, the same error for a byte that is no character; other pages still go through iconv.
TEST(CodePage, SingleBytePagesDecodeAsIconvDoes) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (const char* page : {"WINDOWS-1250", "CP1252", "ISO-8859-2", "CP852"})
        EXPECT_EQ(fromCodePage(all + all, page, false), IconvByteByByte(all + all, page)) << page;
    try {
        fromCodePage("ab\x98", "WINDOWS-1250", true);
        FAIL() << "no error";
    } catch (const CodePageError& e) {
        EXPECT_STREQ(e.what(), "Bajt 0x98 na pozici 2 nemá v kódové stránce WINDOWS-1250 žádný znak");
    }
    EXPECT_EQ(fromCodePage("a\x82\xA0" "b", "CP932", true), "aあb");
    EXPECT_EQ(fromCodePage("a\xC5\xBD" "b", "UTF-8", true), "aŽb");
}

TEST(CodePage, Utf16BothWays) {
    EXPECT_EQ(toCodePage("Ša", "UTF-16LE", true), std::string("\x60\x01\x61\x00", 4));
    EXPECT_EQ(fromCodePage(std::string("\x01\x60\x00\x61", 4), "UTF-16BE", true), "Ša");
    EXPECT_EQ(fromCodePage(std::string("\x61\x00\x62", 3), "UTF-16LE", false), "a\uFFFD");
}

}  // namespace
}  // namespace platform
