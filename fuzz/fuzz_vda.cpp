// The VDA 4905 reader end to end over a file's bytes: the importer's text decoding, the reader
// and the save batches it builds, on a scripted database that only collects the batches.
// Checks: the reader either reads the file or fails with its error, and every batch it sends
// keeps each value inside its literal (an even number of apostrophes).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/scripted_connection.h"
#include "fuzz/fuzz_support.h"
#include "importer/parse_vda.h"
#include "importer/radek_odvolavky.h"
#include "importer/readers.h"
#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/sql_unit.h"
#include "platform/files.h"
#include "platform/variant.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::keepCodePagesLoaded();
    using namespace tamrok;
    db::ScriptedConnection* db = nullptr;
    TSQL sql(
        [&db](const SqlConnectSettings&) {
            auto c = std::make_unique<db::ScriptedConnection>();
            db = c.get();
            return std::unique_ptr<db::Connection>(std::move(c));
        },
        [](const std::string&) { return true; });
    std::string error;
    HELIOS_FUZZ_CHECK(sql.OpenSQLServer("Tamrok", error, "server", "db", "user", "pw", false), error);
    // The firm whose notes are read, no duplicates; every other batch answers nothing.
    db->on("FROM TabCisOrg").returns({"ICO"}, {{std::string(kVdaNoteFirmIco)}});
    db->on("SELECT ok=CASE").returns({"ok"}, {{std::int32_t{1}}});
    db->on("");
    db->clearLog();

    RunLog log(true);
    RunSettings settings;
    TRadekOdvolavky radek;
    SqlLineStore store(sql, settings, log);
    std::vector<std::string> lines =
        platform::decodeText(std::string_view(reinterpret_cast<const char*>(data), size)).lines;
    std::vector<std::string> work;
    int delforVariant = 0;
    ReaderContext ctx{sql, log, settings, radek, store, lines, work, delforVariant, "/in/", "f.vda"};
    try {
        ParseVda4905(ctx, platform::DateTime::fromDate(2024, 5, 15).days);
    } catch (const std::runtime_error&) {
        // A refused file: the run rolls it back and reports it.
    }
    for (const auto& batch : db->batches()) {
        std::size_t apostrophes = 0;
        for (char c : batch) apostrophes += c == '\'';
        HELIOS_FUZZ_CHECK(apostrophes % 2 == 0, batch);
    }
    return 0;
}
