// The splitter of SQL scripts at "GO" lines, with any script.
// Checks, against a lexer of its own that reads the whole script at once: every batch ends with
// CR LF and is not blank; every line break that the server reads as code (or as the end of a
// line comment) is CR LF in the batches; the batches are exactly the script's lines less the
// GO lines in plain code and blank batches, each line followed by CR LF, while line breaks
// inside a literal, a quoted name or a block comment (which nest) are kept as they are.
// The expected batches come from a plain reference: the script read one character at a time
// into lines, every line trimmed and upper-cased whole to compare it with "GO", as the splitter
// once did before it learnt to skip text and to look at two-byte lines only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "importer/sql_unit.h"
#include "platform/utf8.h"

namespace {

// The text's lines as the server reads them: a line ends at a line break (CR LF, LF or CR) that
// stands in code or ends a line comment; a line break inside a literal, a quoted name or a
// block comment is text of the line. With breaksInCode, also every such line-ending break as
// written.
std::vector<std::string> lexLines(const std::string& s, std::vector<std::string>* breaksInCode = nullptr) {
    enum { Code, LineComment, Literal, Bracket, Quoted, Comment } state = Code;
    int depth = 0;
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char n = i + 1 < s.size() ? s[i + 1] : '\0';
        if ((c == '\r' || c == '\n') && (state == Code || state == LineComment)) {
            lines.push_back(current);
            current.clear();
            const bool crLf = c == '\r' && n == '\n';
            if (breaksInCode) breaksInCode->push_back(crLf ? "\r\n" : std::string(1, c));
            if (crLf) ++i;
            state = Code;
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
    if (!current.empty()) lines.push_back(current);
    return lines;
}

bool isGo(const std::string& line) { return platform::utf8::toUpper(platform::utf8::trim(line)) == "GO"; }
bool isBlank(const std::string& text) { return platform::utf8::trim(text).empty(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> batches = tamrok::SplitGoBatches(script);

    for (const auto& batch : batches) {
        HELIOS_FUZZ_CHECK(batch.size() >= 2 && batch.compare(batch.size() - 2, 2, "\r\n") == 0, batch);
        HELIOS_FUZZ_CHECK(!isBlank(batch), "a blank batch");
        // The server finds no line break of the batch's own other than CR LF.
        std::vector<std::string> breaks;
        lexLines(batch, &breaks);
        for (const auto& b : breaks) HELIOS_FUZZ_CHECK(b == "\r\n", "a line break other than CR LF: " + batch);
    }

    // The batches expected from the script's lines.
    std::vector<std::string> expected;
    std::string batch;
    for (const std::string& line : lexLines(script)) {
        if (isGo(line)) {
            if (!isBlank(batch)) expected.push_back(batch);
            batch.clear();
        } else {
            batch += line + "\r\n";
        }
    }
    if (!isBlank(batch)) expected.push_back(batch);
    HELIOS_FUZZ_CHECK(batches.size() == expected.size(), "batch count");
    for (std::size_t i = 0; i < batches.size(); ++i)
        HELIOS_FUZZ_CHECK(batches[i] == expected[i], "batch " + std::to_string(i) + ": " + batches[i]);
    return 0;
}
