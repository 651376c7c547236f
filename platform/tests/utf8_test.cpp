/*
 * Unit tests for platform::utf8 with GoogleTest, each TEST checking one group of functions on
 * ASCII, Czech and Slovak text and on malformed bytes. The expectations fix that counts, cuts and
 * padding work on code points, that a stray byte stands as one character, and which letters the
 * case mapping covers.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace platform::utf8 {
namespace {

TEST(Utf8, LengthCountsCharactersNotBytes) {
    EXPECT_EQ(length(""), 0u);
    EXPECT_EQ(length("abc"), 3u);
    // Thirteen characters in nineteen bytes, since the six accented letters take two bytes each.
    EXPECT_EQ(length("Žluťoučký kůň"), 13u);
    EXPECT_EQ(length("€"), 1u);
    EXPECT_EQ(length("\xF0\x9F\x98\x80"), 1u);  // outside the basic plane
    EXPECT_EQ(length("a\xFF" "b"), 3u);           // a malformed byte counts as one character
}

struct PadCase {
    const char* text;
    std::size_t n;
    char32_t fill;
    const char* right;
    const char* left;
};

TEST(Utf8, PaddingCutsOrFillsToExactlyNCharacters) {
    // The cases cover cutting (12345 to 3 characters), filling on either side, a fill that is
    // itself two bytes (ž), an n of zero and an n equal to the length.
    const PadCase cases[] = {
        {"12345", 3, U'0', "123", "123"},
        {"7", 3, U'0', "700", "007"},
        {"", 4, U' ', "    ", "    "},
        {"čaj", 5, U'.', "čaj..", "..čaj"},
        {"Šárka", 3, U' ', "Šár", "Šár"},
        {"ab", 4, U'ž', "abžž", "žžab"},
        {"abc", 0, U' ', "", ""},
        {"abc", 3, U' ', "abc", "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(padRight(c.text, c.n, c.fill), c.right) << c.text << " " << c.n;
        EXPECT_EQ(padLeft(c.text, c.n, c.fill), c.left) << c.text << " " << c.n;
    }
}

// Two characters of ščř are four bytes, and an n beyond the end returns the whole text.
TEST(Utf8, LeftNeverSplitsACharacter) {
    EXPECT_EQ(left("ščř", 2), "šč");
    EXPECT_EQ(left("ščř", 10), "ščř");
    EXPECT_EQ(left("abc", 0), "");
}

TEST(Utf8, CaseOfCzechAndSlovakLetters) {
    EXPECT_EQ(toUpper("příliš žluťoučký kůň úpěl ďábelské ódy äôĺŕ ľ"),
              "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY ÄÔĹŔ Ľ");
    EXPECT_EQ(toLower("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY ÄÔĹŔ Ľ"),
              "příliš žluťoučký kůň úpěl ďábelské ódy äôĺŕ ľ");
    EXPECT_EQ(toUpper("łńśźżąęőű"), "ŁŃŚŹŻĄĘŐŰ");
    EXPECT_EQ(toUpper("ß×÷µ1-"), "ß×÷µ1-");  // no simple upper case: unchanged
    EXPECT_TRUE(equalsIgnoreCase("Cesta_Šablon", "CESTA_šABLON"));
    EXPECT_FALSE(equalsIgnoreCase("Cesta", "Cesty"));
    EXPECT_FALSE(equalsIgnoreCase("abc", "abcd"));
    // Order follows upper-cased code points, so c against D gives below zero and b against A above
    // zero.
    EXPECT_LT(compareIgnoreCase("abc", "ABD"), 0);
    EXPECT_GT(compareIgnoreCase("b", "A"), 0);
    EXPECT_EQ(compareIgnoreCase("Čas", "čAS"), 0);
}

TEST(Utf8, TrimRemovesBlanksAndControlCharacters) {
    EXPECT_EQ(trim("  a b \t\r\n"), "a b");
    // The explicit length 6 keeps the final NUL byte, which the literal alone would drop; 0x01,
    // 0x1F and 0x00 all count as blanks.
    EXPECT_EQ(trim(std::string("\x01\x1F x \x00", 6)), "x");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trimLeft("  ž "), "ž ");
    EXPECT_EQ(trimRight("  ž "), "  ž");
    EXPECT_EQ(trim("\xC2\xA0x"), "\xC2\xA0x");  // a no-break space is not a control character
}

TEST(Utf8, DecodeAndEncode) {
    EXPECT_EQ(toU32("aŽ€"), std::u32string(U"aŽ€"));
    EXPECT_EQ(fromU32(U"aŽ€\U0001F600"), "aŽ€\xF0\x9F\x98\x80");
    EXPECT_EQ(toU32("\xC3"), std::u32string(U"\uFFFD"));  // cut sequence
    // C0 AF decodes to 0x2F, below the two-byte minimum, so C0 is one bad byte; AF then stands
    // alone as a second one.
    EXPECT_EQ(toU32("\xC0\xAF"), std::u32string(U"\uFFFD\uFFFD"));  // overlong form
    EXPECT_TRUE(isValid("Žluťoučký"));
    EXPECT_FALSE(isValid("\xED\xA0\x80"));  // a surrogate
    // decodeNext moves pos past the two bytes of š and reports it valid.
    std::size_t pos = 0;
    bool valid = true;
    EXPECT_EQ(decodeNext("ša", pos, &valid), U'š');
    EXPECT_EQ(pos, 2u);
    EXPECT_TRUE(valid);
}

}  // namespace
}  // namespace platform::utf8
