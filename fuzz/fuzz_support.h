#pragma once
// What the fuzz targets share: a check that stops the run with a message (libFuzzer then keeps
// the input as a crash), the test of a T-SQL text literal, and code pages kept loaded.

#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Aborts with the condition, the place and a note when cond does not hold.
#define HELIOS_FUZZ_CHECK(cond, note)                                                              \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", __FILE__, __LINE__, #cond,      \
                         std::string(note).c_str());                                           \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace fuzz {

// The content of one complete literal prefix + '...' (apostrophes inside doubled) that is the
// whole text, or false when the text is anything else.
inline bool literalContent(std::string_view text, std::string_view prefix, std::string& content) {
    if (text.size() < prefix.size() + 2 || text.substr(0, prefix.size()) != prefix ||
        text[prefix.size()] != '\'' || text.back() != '\'')
        return false;
    content.clear();
    for (std::size_t i = prefix.size() + 1; i + 1 < text.size(); ++i) {
        if (text[i] == '\'') {
            if (i + 2 >= text.size() || text[i + 1] != '\'') return false;  // a lone apostrophe ends it early
            ++i;
        }
        content += text[i];
    }
    return true;
}

// Holds a converter of each code page open for the whole run. Every conversion opens and closes
// its own, and without one held open glibc loads and unloads the code page's module each time,
// which would make most of a target's time.
inline void keepCodePagesLoaded() {
    // Never destroyed, so that the leak check at exit still sees the converters reachable.
    static const std::vector<iconv_t>* held = [] {
        auto* open = new std::vector<iconv_t>;
        for (const char* name : {"WINDOWS-1250", "CP1252", "UTF-16LE", "UTF-16BE"}) {
            open->push_back(iconv_open("UTF-8", name));
            open->push_back(iconv_open(name, "UTF-8"));
        }
        return open;
    }();
    (void)held;
}

}  // namespace fuzz
