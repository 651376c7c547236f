#pragma once
// The ANSI code page of the files the system reads and writes, through iconv.
// The process-wide code page is windows-1250 unless the environment variable ANSI_CODEPAGE
// names another iconv code page (e.g. "CP1252"). The variable is read at every call.
//
// Rule for characters a code page cannot hold: the lenient conversions put one '?' in place of
// each such character (one byte per code point, so fixed-width records keep their width); the
// strict ones raise CodePageError naming the character. Reading: a byte the code page does not
// define becomes U+FFFD in the lenient form and raises CodePageError in the strict form.
// UTF-8, whether the text to write or the code page read, holds only well-formed sequences of
// U+0000 to U+10FFFF: each byte of anything else (a 5-byte form, a value above U+10FFFF, a
// surrogate, an overlong form) is one unconvertible character or undefined byte as above.

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

class CodePageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "WINDOWS-1250" or the value of ANSI_CODEPAGE (trimmed) when that is set and not empty.
std::string ansiCodePage();

// UTF-8 -> ANSI code page bytes, and back.
std::string toAnsi(std::string_view utf8);          // unconvertible character -> '?'
std::string toAnsiStrict(std::string_view utf8);    // unconvertible character -> CodePageError
std::string fromAnsi(std::string_view bytes);       // undefined byte -> U+FFFD
std::string fromAnsiStrict(std::string_view bytes); // undefined byte -> CodePageError

// The same for any iconv code page name ("ISO-8859-2", "UTF-16LE", ...).
// An unknown code page raises CodePageError.
std::string toCodePage(std::string_view utf8, const std::string& codePage, bool strict);
std::string fromCodePage(std::string_view bytes, const std::string& codePage, bool strict);

}  // namespace platform
