// The INI reader over a file's bytes: every section, key and value read back, the number and
// switch readers, and one write of a key followed by a fresh read.
// Checks: the names read are found again; after a successful write the key reads back as
// written and every other value of the profile is unchanged.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/utf8.h"

namespace {

const std::string& tempPath() {
    static const std::string path = [] {
        // Memory-backed when there is such a folder: the writer flushes every file to disk.
        const char* dir = std::getenv("TMPDIR");
        std::string folder = dir && *dir ? dir : platform::folderExists("/dev/shm") ? "/dev/shm" : "/tmp";
        return folder + "/helios_fuzz_ini_" + std::to_string(::getpid()) + ".ini";
    }();
    return path;
}

// Every (section, key) -> value of the profile, by the upper-case names (first occurrences).
std::map<std::pair<std::string, std::string>, std::string> allValues(const platform::IniFile& ini) {
    std::map<std::pair<std::string, std::string>, std::string> out;
    for (const auto& section : ini.sections())
        for (const auto& key : ini.keys(section)) {
            const auto value = ini.value(section, key);
            HELIOS_FUZZ_CHECK(value.has_value(), section + "/" + key);
            out.emplace(std::make_pair(platform::utf8::toUpper(section), platform::utf8::toUpper(key)), *value);
        }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::keepCodePagesLoaded();
    const std::string& path = tempPath();
    platform::writeFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size));
    platform::IniFile ini(path);
    const auto before = allValues(ini);
    for (const auto& section : ini.sections()) {
        HELIOS_FUZZ_CHECK(ini.sectionExists(section), section);
        for (const auto& key : ini.keys(section)) {
            HELIOS_FUZZ_CHECK(ini.valueExists(section, key), key);
            ini.readInt(section, key, -7);
            ini.readBool(section, key, true);
        }
    }

    // Write a key of the first section (or a new one) and read the file again.
    std::string section = "Odvolavky", key = "MaskaOdv";
    if (!ini.sections().empty()) {
        section = ini.sections().front();
        const auto keys = ini.keys(section);
        if (!keys.empty()) key = keys.back();
    }
    // A name that holds a "]" or "=" or ends in blanks cannot be written back as itself.
    const bool writable = section.find(']') == std::string::npos && key.find('=') == std::string::npos &&
                          platform::utf8::trim(section) == section && platform::utf8::trim(key) == key &&
                          !key.empty() && key[0] != ';' && key[0] != '[';
    if (writable) {
        bool written = true;
        try {
            ini.writeString(section, key, "C:\\x;y=1");
        } catch (const std::runtime_error&) {
            written = false;  // FileError or CodePageError: the file stays as it was
        }
        platform::IniFile again(path);
        auto after = allValues(again);
        if (written) {
            HELIOS_FUZZ_CHECK(again.value(section, key) == std::optional<std::string>("C:\\x;y=1"), section + "/" + key);
            after.erase({platform::utf8::toUpper(section), platform::utf8::toUpper(key)});
            auto expected = before;
            expected.erase({platform::utf8::toUpper(section), platform::utf8::toUpper(key)});
            HELIOS_FUZZ_CHECK(after == expected, "other values changed by the write");
        } else {
            HELIOS_FUZZ_CHECK(after == before, "a failed write changed the file");
        }
    }
    std::remove(path.c_str());
    return 0;
}
