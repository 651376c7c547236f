#include "importer/readers.h"

#include "importer/services.h"

namespace tamrok {

const std::vector<ReaderEntry>& Readers() {
    // The order is the order of recognition: a file that names several types is read as the
    // first. read == nullptr: the reader of that type is not part of this build.
    static const std::vector<ReaderEntry> entries = {
        {CallOffFormat::DelforD97A, "Soubor rozpoznán jako DELFOR D97A", &IsDelforD97A, 1, false, &ParseDelfor},
        {CallOffFormat::DelforD96A, "Soubor rozpoznán jako DELFOR D96A", &IsDelforD96A, 0, false, &ParseDelfor},
        {CallOffFormat::DeljitD96A, "Soubor rozpoznán jako DELJIT D96A", &IsDeljitD96A, -1, false, &ParseDeljitD96A},
        {CallOffFormat::DeljitD97A, "Soubor rozpoznán jako DELJIT D97A", &IsDeljitD97A, -1, false, &ParseDeljitD97A},
        {CallOffFormat::DelforD04A, "Soubor rozpoznán jako DELFOR D04A", &IsDelforD04A, 2, false, &ParseDelfor},
        {CallOffFormat::Vda4905, "Soubor rozpoznán jako VDA 4905", &IsVda4905, -1, false, &ParseVda4905},
        {CallOffFormat::Vda4915, "Soubor rozpoznán jako VDA 4915", &IsVda4915, -1, true, &ParseVda4915},
        {CallOffFormat::DelinsV3, "Soubor rozpoznán jako DELINS V3", &IsDelinsV3, -1, false, &ParseDelins},
        {CallOffFormat::X12, "Soubor rozpoznán jako X12", &IsX12, -1, false, &ParseX12},
    };
    return entries;
}

const ReaderEntry* RecognizeFile(const std::vector<std::string>& lines) {
    const LoadedFile file(lines);
    for (const auto& e : Readers())
        if (e.detect(file)) return &e;
    return nullptr;
}

}  // namespace tamrok
