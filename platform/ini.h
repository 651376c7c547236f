#pragma once
// INI profiles with the Windows profile semantics:
// - sections and keys compare without regard to case (ASCII and Central European letters);
// - the first occurrence of a section and of a key within it wins;
// - keys and values are trimmed; one pair of enclosing quotes ("..." or '...') is removed;
// - no inline comments: a ";" inside a value is part of it; a line whose first non-blank
//   character is ";" is a comment; lines without "=" and lines before the first section are
//   ignored;
// - a missing file reads as empty: every read gives its default.
// The file is text in the ANSI code page unless a byte-order mark says otherwise
// (files.h loadTextFile); writing keeps the file's encoding and line ends.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
public:
    // Loads the file now (a missing file is an empty profile; an unreadable one raises FileError).
    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }

    // Reloads the file from disk.
    void reload();

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           const std::string& defaultValue = {}) const;
    // A whole number (decimal with an optional sign, or hexadecimal after "$" or "0x"),
    // within 32 bits; a missing key, an empty value or a value that is not such a number as a
    // whole gives the default.
    int readInt(std::string_view section, std::string_view key, int defaultValue) const;
    // A whole number as readInt: 0 is false, any other number true; otherwise the default.
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;
    // Names of the sections, and of the keys of one section, in file order (first occurrences).
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Writes "key=value" the way WritePrivateProfileString does: the first occurrence of the
    // key in the first occurrence of the section is replaced, every other line stays as it was;
    // a missing key is added after the section's last key line, a missing section is appended,
    // a missing file is created. The file is read again before the change and written
    // complete or not at all. Raises FileError (or CodePageError when the value cannot be
    // stored in the file's code page); the file is then unchanged.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInt(std::string_view section, std::string_view key, int value);
    void writeBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"

private:
    struct Entry { std::string key; std::string value; };
    struct Section { std::string name; std::vector<Entry> entries; };
    const Section* findSection(std::string_view name) const;
    void parse(const std::vector<std::string>& lines);

    std::string path_;
    std::vector<Section> sections_;
};

}  // namespace platform
