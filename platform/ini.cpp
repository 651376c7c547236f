/*
 * Reads and writes INI profiles on top of the text loading and atomic writing of files.h. The
 * constructor and reload pass the file's lines to parse, which builds sections_: a list of
 * sections, each with its key/value entries in file order. Every read method looks up a section
 * and then a key in that list with a case-blind linear search. writeString does not edit sections_
 * directly. It reads the raw lines from disk again, changes one line or adds lines, writes the
 * whole file back in its old encoding and line end, and then rebuilds sections_ from the lines it
 * wrote.
 */
#include "platform/ini.h"

#include <cerrno>
#include <charconv>
#include <sys/stat.h>

#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/utf8.h"

namespace platform {

namespace {

bool isComment(const std::string& trimmed) { return !trimmed.empty() && trimmed[0] == ';'; }

// The section name of a header line "[name]", or nothing.
std::optional<std::string> headerName(const std::string& trimmed) {
    // A header without a closing "]" still names a section ("[abc" gives "abc"). Anything after
    // the first "]" is ignored, and "[]" gives a section with an empty name.
    if (trimmed.empty() || trimmed[0] != '[') return std::nullopt;
    std::size_t end = trimmed.find(']');
    std::string name = end == std::string::npos ? trimmed.substr(1) : trimmed.substr(1, end - 1);
    return utf8::trim(name);
}

// The key of a "key=value" line (trimmed), or nothing.
std::optional<std::string> keyOf(const std::string& trimmed) {
    // The key ends at the first "=", so a value may itself contain "=". A line such as "=x" has no
    // key and is skipped.
    std::size_t eq = trimmed.find('=');
    if (eq == std::string::npos) return std::nullopt;
    std::string key = utf8::trim(std::string_view(trimmed).substr(0, eq));
    if (key.empty()) return std::nullopt;
    return key;
}

// One pair is removed only when both ends carry the same quote: "a" in double quotes gives a, a
// text opened with ' and closed with " stays, and a lone quote stays because the size must be at
// least 2.
std::string unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// lineEnd and endsWithLineEnd let writeString reproduce the file's line ends; the defaults (CR LF,
// with a final end) are what a new file gets.
struct RawFile {
    std::vector<std::string> lines;
    TextEncoding encoding = TextEncoding::Ansi;
    std::string lineEnd = "\r\n";
    bool endsWithLineEnd = true;
};

RawFile loadRaw(const std::string& path) {
    RawFile raw;
    struct stat st;
    // Only a missing file reads as empty. Any other stat failure goes on to loadTextFile, which
    // raises FileError for a file it cannot read.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) return raw;
    TextFile f = loadTextFile(path);
    raw.lines = std::move(f.lines);
    raw.encoding = f.encoding;
    // The first line break decides the style for the whole file: "a\r\nb" gives CR LF, "a\nb"
    // gives LF and "a\rb" gives CR.
    std::size_t p = f.text.find_first_of("\r\n");
    if (p != std::string::npos) {
        if (f.text[p] == '\n') raw.lineEnd = "\n";
        else if (p + 1 < f.text.size() && f.text[p + 1] == '\n') raw.lineEnd = "\r\n";
        else raw.lineEnd = "\r";
    }
    // An empty file counts as ending with a line end, so each line added to it gets one.
    raw.endsWithLineEnd = f.text.empty() || f.text.back() == '\n' || f.text.back() == '\r';
    return raw;
}

// Hexadecimal is read unsigned within 32 bits; from_chars refuses a value that does not fit and
// any sign, so "$-1" and "0x1G" give nothing. A bare "0x" or "$" falls through to parseInt32 and
// is refused there.
std::optional<int> parseIniInt(const std::string& text) {
    std::string_view hex;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) hex = std::string_view(text).substr(2);
    else if (text.size() > 1 && text[0] == '$') hex = std::string_view(text).substr(1);
    if (!hex.empty()) {
        std::uint32_t v = 0;
        auto r = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        if (r.ec != std::errc() || r.ptr != hex.data() + hex.size()) return std::nullopt;
        return static_cast<int>(v);
    }
    auto v = parseInt32(text);
    if (!v) return std::nullopt;
    return *v;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) { reload(); }

void IniFile::reload() { parse(loadRaw(path_).lines); }

void IniFile::parse(const std::vector<std::string>& lines) {
    // The list is rebuilt from scratch, so entries gone from the file also vanish from it.
    sections_.clear();
    Section* current = nullptr;
    for (const std::string& line : lines) {
        std::string t = utf8::trim(line);
        if (t.empty() || isComment(t)) continue;
        if (auto name = headerName(t)) {
            // Only the first section of a name counts; the lines of a later one are not read.
            current = findSection(*name) ? nullptr : &sections_.emplace_back(Section{*name, {}});
            continue;
        }
        // Lines before the first header, and those of a repeated section (where current is null),
        // are dropped here.
        if (!current) continue;
        auto key = keyOf(t);
        if (!key) continue;
        bool known = false;
        for (const Entry& e : current->entries)
            if (utf8::equalsIgnoreCase(e.key, *key)) { known = true; break; }
        if (known) continue;
        // The value is what follows the first "=", where keyOf cut the key: "a = b=c" stores key a
        // with value "b=c".
        std::string value = utf8::trim(std::string_view(t).substr(t.find('=') + 1));
        current->entries.push_back({*key, unquote(std::move(value))});
    }
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
    for (const Section& s : sections_)
        if (utf8::equalsIgnoreCase(s.name, name)) return &s;
    return nullptr;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const Section* s = findSection(section);
    if (!s) return std::nullopt;
    for (const Entry& e : s->entries)
        if (utf8::equalsIgnoreCase(e.key, key)) return e.value;
    return std::nullopt;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                const std::string& defaultValue) const {
    auto v = value(section, key);
    return v ? *v : defaultValue;
}

int IniFile::readInt(std::string_view section, std::string_view key, int defaultValue) const {
    auto v = value(section, key);
    if (!v) return defaultValue;
    auto n = parseIniInt(*v);
    return n ? *n : defaultValue;
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const {
    // The default enters as 1 or 0 so that a missing or unreadable value gives it back; "2" or
    // "-1" also read as true.
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(std::string_view section) const { return findSection(section) != nullptr; }

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
    return value(section, key).has_value();
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    for (const Section& s : sections_) names.push_back(s.name);
    return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries) names.push_back(e.key);
    return names;
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string sectionName = utf8::trim(section);
    const std::string keyName = utf8::trim(key);
    // These checks keep the written line readable as the same pair: a "]" would cut the section
    // name in headerName, a "=" would end the key early in keyOf, and a key starting with "[" or
    // ";" would read as a header or a comment.
    if (sectionName.empty() || hasLineBreak(sectionName) || sectionName.find(']') != std::string::npos)
        throw FileError("Neplatný název sekce INI souboru: " + std::string(section));
    if (keyName.empty() || hasLineBreak(keyName) || keyName.find('=') != std::string::npos ||
        keyName[0] == '[' || keyName[0] == ';')
        throw FileError("Neplatný klíč INI souboru: " + std::string(key));
    if (hasLineBreak(value))
        throw FileError("Hodnotu s koncem řádku nelze zapsat do INI souboru: " + keyName);

    // The lines are read from disk again rather than rebuilt from sections_, so lines written by
    // others since loading, comments and repeated sections stay as they are.
    RawFile raw = loadRaw(path_);
    std::vector<std::string>& lines = raw.lines;

    // The first section of the name.
    std::size_t header = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = headerName(utf8::trim(lines[i]));
        if (name && utf8::equalsIgnoreCase(*name, sectionName)) { header = i; break; }
    }

    // A missing section goes at the end, after one blank separator line unless the file already
    // ends with a blank line.
    if (header == lines.size()) {
        if (!lines.empty() && !utf8::trim(lines.back()).empty()) lines.emplace_back();
        lines.push_back("[" + sectionName + "]");
        lines.push_back(keyName + "=" + std::string(value));
    } else {
        // insertAt follows the section's last key line, so comments and blank lines after it stay
        // below the added key: in "[A]", "x=1", "; note", "[B]", a new y lands between "x=1" and
        // "; note".
        std::size_t insertAt = header + 1;
        bool replaced = false;
        for (std::size_t i = header + 1; i < lines.size(); ++i) {
            std::string t = utf8::trim(lines[i]);
            if (headerName(t)) break;
            if (t.empty() || isComment(t)) continue;
            auto k = keyOf(t);
            if (!k) continue;
            if (utf8::equalsIgnoreCase(*k, keyName)) {
                // The key keeps its spelling from the file, but the line's indentation and any
                // blanks around "=" are dropped.
                lines[i] = *k + "=" + std::string(value);
                replaced = true;
                break;
            }
            insertAt = i + 1;
        }
        if (!replaced)
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), keyName + "=" + std::string(value));
    }

    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        // A final line end is written only when the file had one, or was empty or missing.
        if (i + 1 < lines.size() || raw.endsWithLineEnd) text += raw.lineEnd;
    }
    // encodeText runs before anything is written, so a value the code page cannot hold raises
    // while the file is unchanged.
    writeFileAtomic(path_, encodeText(text, raw.encoding));
    // sections_ follows the lines just written without reading the file a third time.
    parse(lines);
}

void IniFile::writeInt(std::string_view section, std::string_view key, int value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

}  // namespace platform
