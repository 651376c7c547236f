// File masks with any mask and name (the text up to the first line end is the mask, the rest
// the name).
// Checks: the matcher agrees with a plain table-driven matcher of the documented rules ("*" any
// run, "?" one character, letters without regard to case, a name without a dot also tried with
// "." appended, an empty mask matches nothing).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/utf8.h"

namespace {

// can[i][j]: the first i characters of the name match the first j of the mask.
bool reference(const std::u32string& name, const std::u32string& mask) {
    std::vector<std::vector<char>> can(name.size() + 1, std::vector<char>(mask.size() + 1, 0));
    can[0][0] = 1;
    for (std::size_t i = 0; i <= name.size(); ++i)
        for (std::size_t j = 1; j <= mask.size(); ++j) {
            const char32_t m = mask[j - 1];
            if (m == U'*')
                can[i][j] = can[i][j - 1] || (i > 0 && can[i - 1][j]);
            else if (i > 0)
                can[i][j] = can[i - 1][j - 1] && (m == U'?' || m == name[i - 1]);
        }
    return can[name.size()][mask.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 512) return 0;  // the reference is quadratic
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t end = input.find('\n');
    const std::string mask = input.substr(0, end);
    const std::string name = end == std::string::npos ? std::string() : input.substr(end + 1);

    const bool got = platform::matchesMask(name, mask);
    const std::u32string n = platform::utf8::toU32(platform::utf8::toUpper(name));
    const std::u32string m = platform::utf8::toU32(platform::utf8::toUpper(mask));
    const bool expected =
        !mask.empty() && (reference(n, m) || (n.find(U'.') == std::u32string::npos && reference(n + U'.', m)));
    HELIOS_FUZZ_CHECK(got == expected, "mask \"" + mask + "\" name \"" + name + "\"");
    return 0;
}
