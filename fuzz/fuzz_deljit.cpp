// Fuzz target of the DELJIT readers, end to end over a file's bytes: the text decoded as the run
// loads a file, the DELJIT tokenizer, the D96A or D97A reader chosen by the first byte (with the
// settings chosen by the second), and every save and note batch built against a store that only
// counts them. A file the reader refuses raises std::runtime_error with a message, which is an
// expected outcome; a crash, a sanitizer report or any other exception is a finding.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "importer/tests/delfor_offline.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tamrok;
    static testing::OfflineSql offline;

    const std::uint8_t mode = size > 0 ? data[0] : 0;
    const std::uint8_t flags = size > 1 ? data[1] : 0;
    RunSettings settings;
    settings.GenerovatCisloOvolavkyHeliosem = flags & 1;
    settings.NactiDodList = !(flags & 2);
    settings.PrefixDLDynamickyNa9Zn = flags & 4;
    settings.PrefixDodListu = (flags & 8) ? "DLPREFIX" : "";
    settings.UpravaExtMistaUrceni = (flags >> 4) % 3;

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines = platform::decodeText(bytes.substr(size > 2 ? 2 : size)).lines;
    RunLog log(true, [] { return std::tm{}; });
    testing::BatchCountingStore store(settings, log);
    try {
        testing::ReadOffline(mode % 2 ? &ParseDeljitD97A : &ParseDeljitD96A, offline.sql(), log, settings,
                             store, lines);
    } catch (const std::runtime_error&) {
        // The file is refused with a message: the run rolls it back and moves it aside.
    }
    return 0;
}
