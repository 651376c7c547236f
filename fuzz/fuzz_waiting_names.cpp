// The names the importer reads from its import folder and the names it makes from them: any
// name as a waiting name to take apart, and as a name to hide or to cut to a folder's limit.
// The first byte is the limit (20 to 275 bytes), the text up to the first line end a prefix (at
// most 20 bytes), the rest the name (without "/" or NUL, as a folder's entry).
// Checks: a name taken apart as a waiting name is part of it and never begins with "."; a made
// name never passes the limit when the limit leaves room for the prefix, the hash and an
// extension; a name that fits is left whole; a cut keeps the prefix and never splits a letter
// of a valid prefix and name; a long name kept in a folder ends with "/" and the name itself.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "importer/run.h"
#include "platform/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 600) return 0;
    const std::size_t max = 20 + data[0];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t end = input.find('\n');
    const std::string head = end == std::string::npos ? std::string() : input.substr(0, std::min<std::size_t>(end, 20));
    const std::string name = end == std::string::npos ? input : input.substr(end + 1);
    // A folder's entry never holds these.
    if (name.find_first_of(std::string("/\0", 2)) != std::string::npos) return 0;

    std::string parsed;
    long pid = -1;
    tamrok::WaitingState state{};
    if (tamrok::ParseWaitingFileName(input, parsed, pid, state)) {
        HELIOS_FUZZ_CHECK(!parsed.empty() && parsed[0] != '.', input);
        HELIOS_FUZZ_CHECK(input.compare(1, parsed.size(), parsed) == 0, input);
        HELIOS_FUZZ_CHECK(pid >= 0, input);
    }

    const std::string fitted = tamrok::FittingName(head, name, max);
    HELIOS_FUZZ_CHECK(fitted.compare(0, head.size(), head) == 0, fitted);
    if (head.size() + name.size() <= max) HELIOS_FUZZ_CHECK(fitted == head + name, fitted);
    if (head.size() + 9 + 16 <= max) HELIOS_FUZZ_CHECK(fitted.size() <= max, fitted);
    if (platform::utf8::isValid(head) && platform::utf8::isValid(name))
        HELIOS_FUZZ_CHECK(platform::utf8::isValid(fitted), fitted);

    if (!name.empty()) {
        const std::string path = tamrok::WaitingPath(name, 4194304, tamrok::WaitingState::Committed, max);
        const std::size_t slash = path.find('/');
        if (slash == std::string::npos) {
            HELIOS_FUZZ_CHECK(path.size() <= max, path);
        } else {
            HELIOS_FUZZ_CHECK(path.substr(slash + 1) == name, path);
            HELIOS_FUZZ_CHECK(slash <= 45, path);  // "." + 16 digits + ".tamrok-" + 7 + "." + 9
        }
    }
    return 0;
}
