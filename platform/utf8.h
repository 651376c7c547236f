#pragma once
// UTF-8 text helpers. Lengths, cuts and padding count characters (Unicode code points), never
// bytes. A byte that does not belong to a well-formed UTF-8 sequence counts as one character
// of its own and is kept as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

// Number of characters.
std::size_t length(std::string_view text);

// The first n characters (the whole text when it is shorter).
std::string left(std::string_view text, std::size_t n);

// The first n characters padded with the fill character to exactly n characters,
// on the right (padRight) or on the left (padLeft). A longer text loses its end in both.
std::string padRight(std::string_view text, std::size_t n, char32_t fill = U' ');
std::string padLeft(std::string_view text, std::size_t n, char32_t fill = U' ');

// Decoding and encoding of single code points and whole texts. A malformed byte decodes to
// U+FFFD in toU32.
std::u32string toU32(std::string_view text);
std::string fromU32(std::u32string_view text);
void append(std::string& out, char32_t codePoint);
// Decodes the character at pos and moves pos past it; a malformed byte gives U+FFFD, moves one
// byte on and sets *valid (when given) to false.
char32_t decodeNext(std::string_view text, std::size_t& pos, bool* valid = nullptr);
std::string encode(char32_t codePoint);
bool isValid(std::string_view text);
// The position of the first byte from pos on that does not belong to a well-formed sequence
// (U+0000 to U+10FFFF, no surrogates, no overlong forms), or text.size() when there is none.
std::size_t firstInvalid(std::string_view text, std::size_t pos = 0);

// Letter case of ASCII and of the Latin letters with diacritics (Latin-1 supplement and
// Latin Extended-A: every Czech, Slovak, Polish, Hungarian ... letter of the Central European
// code page). Other characters stay as they are.
char32_t toUpper(char32_t c);
char32_t toLower(char32_t c);
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);

// Comparison without regard to case (by the rules above): equal, and an order for sorting
// (<0, 0, >0; by upper-cased code points).
bool equalsIgnoreCase(std::string_view a, std::string_view b);
int compareIgnoreCase(std::string_view a, std::string_view b);

// Removes leading and/or trailing blanks and control characters (every byte up to ' ').
std::string trim(std::string_view text);
std::string trimLeft(std::string_view text);
std::string trimRight(std::string_view text);

}  // namespace platform::utf8
