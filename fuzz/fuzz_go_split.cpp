// The splitter of SQL scripts at "GO" lines, with any script.
// Checks, against a lexer of its own that reads the whole script at once: the batches rejoined
// are the script's lines less the GO lines it split at and blank batches; it split at every GO
// line that stands in plain code and at no other (never inside a literal, a quoted name or a
// block comment, which nest).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "importer/sql_unit.h"
#include "platform/utf8.h"

namespace {

// The script's lines (CR LF, LF or CR end a line), each with whether it begins in plain code.
struct Line {
    std::string text;
    bool startsInCode;
};

std::vector<Line> lexLines(const std::string& s) {
    enum { Code, LineComment, Literal, Bracket, Quoted, Comment } state = Code;
    int depth = 0;
    std::vector<Line> lines;
    std::string current;
    bool startsInCode = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char n = i + 1 < s.size() ? s[i + 1] : '\0';
        if (c == '\r' || c == '\n') {
            lines.push_back({current, startsInCode});
            current.clear();
            if (c == '\r' && n == '\n') ++i;
            if (state == LineComment) state = Code;
            startsInCode = state == Code;
            continue;
        }
        current += c;
        auto take = [&] { current += n; ++i; };  // a two-character token
        switch (state) {
        case Code:
            if (c == '\'') state = Literal;
            else if (c == '[') state = Bracket;
            else if (c == '"') state = Quoted;
            else if (c == '-' && n == '-') { state = LineComment; take(); }
            else if (c == '/' && n == '*') { state = Comment; depth = 1; take(); }
            break;
        case LineComment: break;
        case Literal:
            if (c == '\'') { if (n == '\'') take(); else state = Code; }
            break;
        case Bracket:
            if (c == ']') { if (n == ']') take(); else state = Code; }
            break;
        case Quoted:
            if (c == '"') { if (n == '"') take(); else state = Code; }
            break;
        case Comment:
            if (c == '/' && n == '*') { ++depth; take(); }
            else if (c == '*' && n == '/') { if (--depth == 0) state = Code; take(); }
            break;
        }
    }
    if (!current.empty()) lines.push_back({current, startsInCode});
    return lines;
}

bool isGo(const std::string& line) { return platform::utf8::toUpper(platform::utf8::trim(line)) == "GO"; }
bool isBlank(const std::string& line) { return platform::utf8::trim(line).empty(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> batches = tamrok::SplitGoBatches(script);

    // The batches' lines, each batch ending with CR LF and not blank.
    std::vector<std::string> kept;
    for (const auto& batch : batches) {
        HELIOS_FUZZ_CHECK(batch.size() >= 2 && batch.compare(batch.size() - 2, 2, "\r\n") == 0, batch);
        HELIOS_FUZZ_CHECK(!isBlank(batch), "a blank batch");
        std::size_t from = 0;
        for (std::size_t at; (at = batch.find("\r\n", from)) != std::string::npos; from = at + 2)
            kept.push_back(batch.substr(from, at - from));
        HELIOS_FUZZ_CHECK(from == batch.size(), batch);
    }

    // Walk the script's lines: a line is either the next kept one or left out, and only GO lines
    // in plain code and blank lines may be left out. A GO line in plain code is never kept.
    const std::vector<Line> lines = lexLines(script);
    std::size_t k = 0;
    for (const Line& line : lines) {
        const bool splits = line.startsInCode && isGo(line.text);
        if (!splits && k < kept.size() && kept[k] == line.text) {
            ++k;
            continue;
        }
        HELIOS_FUZZ_CHECK(splits || isBlank(line.text), "left out: " + line.text);
    }
    HELIOS_FUZZ_CHECK(k == kept.size(), "a batch line that the script does not have");

    // The split points, exactly: as many batches as runs of non-blank text between them.
    std::size_t expected = 0;
    bool any = false;
    for (const Line& line : lines) {
        if (line.startsInCode && isGo(line.text)) {
            expected += any;
            any = false;
        } else if (!isBlank(line.text)) {
            any = true;
        }
    }
    expected += any;
    HELIOS_FUZZ_CHECK(batches.size() == expected, "batch count");
    return 0;
}
