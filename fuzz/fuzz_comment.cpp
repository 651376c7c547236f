// The text that the installer puts inside "/* ... */" (step captions, translated headings,
// definition names, database texts), with any text.
// Checks: the result holds neither "*/" nor "/*", so the comment ends where the installer ends
// it; only the blank inserted between the two characters of a mark differs from the text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/installer/instalace_sql.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string vysledek = plg::TextDoKomentare(text);
    HELIOS_FUZZ_CHECK(vysledek.find("*/") == std::string::npos, vysledek);
    HELIOS_FUZZ_CHECK(vysledek.find("/*") == std::string::npos, vysledek);
    std::string bezMezer;
    std::size_t j = 0;
    for (std::size_t i = 0; i < vysledek.size(); ++i) {
        // A blank that the text does not have at this place was inserted inside a mark.
        if (vysledek[i] == ' ' && (j >= text.size() || text[j] != ' ')) {
            HELIOS_FUZZ_CHECK(i > 0 && i + 1 < vysledek.size(), vysledek);
            continue;
        }
        HELIOS_FUZZ_CHECK(j < text.size() && vysledek[i] == text[j], vysledek);
        ++j;
    }
    HELIOS_FUZZ_CHECK(j == text.size(), vysledek);
    return 0;
}
