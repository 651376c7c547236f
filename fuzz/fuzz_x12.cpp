// Fuzz target of DELFOR in X12 framing, end to end over a file's bytes: the text decoded as the
// run loads a file, the component separator of the ISA header, the X12 tokenizer, the reader
// with the firm switch and the settings chosen by the first two bytes, and every save, note and
// last-delivery batch built against a store that only counts them. A file the reader refuses
// raises std::runtime_error with a message, which is an expected outcome; a crash, a sanitizer
// report or any other exception is a finding.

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
    static const char* const kIcos[] = {"", "73914285", "52839164", "48162973", "81527346"};
    static testing::OfflineSql offline;

    const std::uint8_t mode = size > 0 ? data[0] : 0;
    const std::uint8_t flags = size > 1 ? data[1] : 0;
    offline.SetIco(kIcos[mode % 5]);
    RunSettings settings;
    settings.PridatRozdilMeziOcekavanoDodano = flags & 1;
    settings.NacitatBackOrder = !(flags & 2);
    settings.GenerovatCisloOvolavkyHeliosem = flags & 4;
    settings.NactiDodList = !(flags & 8);
    settings.PrefixDLDynamickyNa9Zn = flags & 16;
    settings.PrefixDodListu = (flags & 32) ? "DLPREFIX" : "";
    settings.UpravaExtMistaUrceni = (flags >> 6) % 3;

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines = platform::decodeText(bytes.substr(size > 2 ? 2 : size)).lines;
    RunLog log(true, [] { return std::tm{}; });
    testing::BatchCountingStore store(settings, log);
    try {
        testing::ReadOffline(&ParseX12, offline.sql(), log, settings, store, lines);
    } catch (const std::runtime_error&) {
        // The file is refused with a message: the run rolls it back and moves it aside.
    }
    return 0;
}
