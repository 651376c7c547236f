// The SQL literal helpers with any text: the Unicode and plain literals, the LIKE pattern, the
// number mask and the binary literal.
// Checks: each literal is exactly one well-formed literal (N'...' or '...', every apostrophe
// inside doubled) that holds the text unchanged; a number mask either gives a number without
// blanks and commas or is refused as unsupported.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "framework/core/general/sql_literals.h"
#include "fuzz/fuzz_support.h"
#include "importer/services.h"
#include "platform/number_text.h"
#include "platform/variant.h"

namespace {

void expectLiteral(const std::string& sql, std::string_view prefix, const std::string& text) {
    std::string content;
    HELIOS_FUZZ_CHECK(fuzz::literalContent(sql, prefix, content), sql);
    HELIOS_FUZZ_CHECK(content == text, sql);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string t(reinterpret_cast<const char*>(data), size);
    expectLiteral(plg::SqlNText(t), "N", t);
    expectLiteral(plg::SqlNText(t.c_str()), "N", std::string(t.c_str()));
    expectLiteral(plg::NQuotedText(t), "N", t);
    expectLiteral(plg::SqlNText(platform::Variant(t)), "N", t);
    expectLiteral(tamrok::SqlText(t), "", t);

    // The LIKE pattern: one literal, "%" around the text, its "%", "_" and "[" in brackets.
    std::string pattern;
    HELIOS_FUZZ_CHECK(fuzz::literalContent(tamrok::SqlLikeContains(t), "", pattern), t);
    HELIOS_FUZZ_CHECK(pattern.size() >= 2 && pattern.front() == '%' && pattern.back() == '%', pattern);
    std::string unescaped;
    for (std::size_t i = 1; i + 1 < pattern.size(); ++i) {
        const char c = pattern[i];
        HELIOS_FUZZ_CHECK(c != '%' && c != '_', pattern);
        if (c == '[') {
            HELIOS_FUZZ_CHECK(i + 3 < pattern.size() && pattern[i + 2] == ']', pattern);
            unescaped += pattern[i + 1];
            i += 2;
        } else {
            unescaped += c;
        }
    }
    HELIOS_FUZZ_CHECK(unescaped == t, pattern);

    const std::string binary = plg::SqlBinarniLiteral(platform::Bytes(t.begin(), t.end()));
    HELIOS_FUZZ_CHECK(binary.size() == 2 + 2 * t.size() && binary.rfind("0x", 0) == 0, binary);

    // A number mask read from the text, and a plain mask with a number from the bytes.
    double x = 0;
    if (size >= 8) std::memcpy(&x, data, sizeof x);
    try {
        const std::string out = plg::SqlCislo(t, x);
        HELIOS_FUZZ_CHECK(out.find_first_of(" ,") == std::string::npos, out);
    } catch (const std::invalid_argument&) {
    }
    if (std::isfinite(x)) {
        const int precision = size >= 9 ? data[8] % 101 : 2;
        const std::string out = plg::SqlCislo("%." + std::to_string(precision) + "f", x);
        const auto back = platform::parseDouble(out);
        HELIOS_FUZZ_CHECK(back.has_value(), out);
        HELIOS_FUZZ_CHECK(std::fabs(*back - x) <= 0.5 * std::pow(10.0, -precision) + std::fabs(x) * 1e-15, out);
    }
    return 0;
}
