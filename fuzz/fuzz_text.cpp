// The importer's file reading: the bytes of a file decoded as the importer loads them (byte-order
// mark, else the ANSI code page: windows-1250, UTF-8 and CP1252 in turn), split into lines, then
// the format detectors and the fixed-record split the readers start from.
// Checks: the decoded text is well-formed UTF-8 (but for a file marked UTF-8, kept as it is);
// lines hold no line ends; a strict decode that succeeds equals the lenient one and writes back
// to the same bytes; fixed records are 128 characters but the last.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "importer/readers.h"
#include "importer/services.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::keepCodePagesLoaded();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* codePage : {"WINDOWS-1250", "UTF-8", "CP1252"}) {
        ::setenv("ANSI_CODEPAGE", codePage, 1);
        const platform::TextFile f = platform::decodeText(bytes);
        if (f.encoding == platform::TextEncoding::Utf8Bom)
            HELIOS_FUZZ_CHECK(f.text == bytes.substr(3), codePage);
        else
            HELIOS_FUZZ_CHECK(platform::utf8::isValid(f.text), codePage);
        HELIOS_FUZZ_CHECK(f.lines == platform::splitLines(f.text), codePage);
        for (const auto& line : f.lines)
            HELIOS_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, codePage);

        if (f.encoding == platform::TextEncoding::Ansi) {
            try {
                const std::string strict = platform::fromAnsiStrict(bytes);
                HELIOS_FUZZ_CHECK(strict == f.text, codePage);
                HELIOS_FUZZ_CHECK(platform::toAnsiStrict(strict) == bytes, codePage);
            } catch (const platform::CodePageError&) {
                HELIOS_FUZZ_CHECK(f.text.find("\xEF\xBF\xBD") != std::string::npos,
                                  std::string("refused without a replacement: ") + codePage);
            }
        }
    }
    ::unsetenv("ANSI_CODEPAGE");

    // What the run and the readers do with the lines first.
    const platform::TextFile f = platform::decodeText(bytes);
    tamrok::RecognizeFile(f.lines);
    tamrok::FileContainsForbiddenText(f.lines, "UNH,DELFOR, x", ",");
    tamrok::SearchableText(f.lines);
    const auto records = tamrok::SplitFixedRecords(f.lines, 128);
    std::string joined;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t length = platform::utf8::length(records[i].text());
        HELIOS_FUZZ_CHECK(i + 1 == records.size() ? length >= 1 && length <= 128 : length == 128, "record length");
        joined += records[i].text();
    }
    if (platform::utf8::isValid(f.text)) {
        std::string expected;
        for (const auto& line : f.lines) expected += line;
        HELIOS_FUZZ_CHECK(joined == expected, "records rejoined");
    }
    return 0;
}
