// Fuzz target of the DELINS reader, end to end over a file's bytes: the text decoded as the run
// loads a file, the DELINS tokenizer, the reader with the firm switch and the settings chosen by
// the first byte, its lookups (answered with no rows) and every save batch built against a
// store that only counts them. A file the reader refuses raises std::runtime_error with a
// message, which is an expected outcome; a crash, a sanitizer report or any other exception is
// a finding.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "importer/delins_save.h"
#include "importer/tests/delfor_offline.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tamrok;
    static testing::OfflineSql offline;

    const std::uint8_t flags = size > 0 ? data[0] : 0;
    offline.SetIco((flags & 1) ? kDelinsFirmIco : "");
    RunSettings settings;
    settings.GenerovatCisloOvolavkyHeliosem = flags & 2;
    settings.NactiDodList = !(flags & 4);
    settings.DohledejDodListZFaktury = flags & 8;
    settings.KontolovatExtCisloVlastniOrg = flags & 16;
    settings.PrefixDodListu = (flags & 32) ? "DL" : "";

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines = platform::decodeText(bytes.substr(size > 0 ? 1 : 0)).lines;
    RunLog log(true, [] { return std::tm{}; });
    testing::BatchCountingStore store(settings, log);
    try {
        testing::ReadOffline(&ParseDelins, offline.sql(), log, settings, store, lines);
    } catch (const std::runtime_error&) {
        // The file is refused with a message: the run rolls it back and moves it aside.
    }
    return 0;
}
