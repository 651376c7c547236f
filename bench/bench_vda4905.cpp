// The VDA 4905 path: a file of 200,000 records (about 26 MB) read by the importer's recognition
// and reader into save batches that a store only counts, and once more through the program's own
// store, which sends every batch through TSQL::ExecSQL (split at "GO" lines) to a connection that
// discards them; the floor is loading the same file and cutting it into its records.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/bench_support.h"
#include "calloff_export/vda4905/vda4905_records.h"
#include "importer/parse_vda.h"
#include "importer/radek_odvolavky.h"
#include "importer/readers.h"
#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/services.h"
#include "importer/sql_unit.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace {

namespace v = vda4905;
using namespace tamrok;

constexpr std::size_t kRecords = 200000;

// A record of 128 characters: type and version, then texts at their positions.
std::string Record(const std::string& typeAndVersion,
                   const std::vector<std::pair<int, std::string>>& fields)
{
    std::string r(v::kRecordLength, ' ');
    r.replace(0, typeAndVersion.size(), typeAndVersion);
    for (const auto& [position, text] : fields)
        r.replace(position - 1, text.size(), text);
    return r;
}

// Transmissions as a supplier's system sends them, one after another in one file: a 511,
// call-offs of 512, 513, zero to three 514, a 515 note on every second and a 518 text on every
// fiftieth, and the 519; CR LF after each record. The 518 texts of a file add up into the note
// that every 518 writes, so they are few, as in real files.
std::string Transmissions()
{
    constexpr int kCallOffsPerTransmission = 2000;
    std::vector<std::string> records;
    v::Counts519 counts;
    for (int i = 0; records.size() < kRecords - 1; ++i) {
        if (i % kCallOffsPerTransmission == 0) {
            if (i > 0) {
                records.push_back(v::Record519(counts));
                counts = {};
            }
            records.push_back(v::Record511({"ORG" + std::to_string(i / kCallOffsPerTransmission),
                                            "PARTNER", 41, 42, {2024, 3, 1}}));
        }
        v::CallOff512 c;
        c.destination = "P0" + std::to_string(i % 7);
        c.callOffNumber = 100000 + i;
        c.callOffDate = {2024, 3, 1 + i % 28};
        c.partNumber = "000A" + std::to_string(10000 + i % 500);
        c.partName2 = "Drzak levy " + std::to_string(i % 50);
        c.contractNumber = "K-2024-" + std::to_string(i % 40);
        c.unloadingPoint = "T" + std::to_string(i % 9);
        records.push_back(v::Record512(c));
        ++counts.records512;

        v::LastDelivery513 last;
        last.date = v::Date{2024, 2, 1 + i % 28};
        last.deliveryNote = std::to_string(10000 + i);
        last.quantity = 12.5 + i % 100;
        last.cumulative = 1000 + i;
        std::vector<v::Term> terms;
        const int records514 = i % 4;
        const int termCount = 4 + 8 * records514 - i % 3;
        for (int t = 0; t < termCount; ++t)
            terms.push_back({{2024, 3 + t / 28 % 9, 1 + t % 28}, 10.0 * (1 + (i + t) % 37)});
        for (std::string& r : v::ScheduleRecords(last, terms)) {
            (r.compare(0, 3, "513") == 0 ? counts.records513 : counts.records514)++;
            records.push_back(std::move(r));
        }
        if (i % 2 == 0)
            records.push_back(Record("51501", {{50, "POZN " + std::to_string(i)}}));
        if (i % 50 == 0)
            records.push_back(Record("51801", {{6, "Dodavky jen v pracovni dny, okno " +
                                                       std::to_string(i % 12)}}));
    }
    records.resize(kRecords - 1);
    records.push_back(v::Record519(counts));
    return v::JoinRecords(records, true);
}

// What reached the connection.
struct Sent {
    std::size_t batches = 0;
    std::size_t bytes = 0;
};

// The database as the reader sees it: the firm's registration number (so the 515 notes are
// read) and no earlier call-off in the import table. Executed batches are counted and discarded.
class BenchConnection : public db::Connection {
public:
    explicit BenchConnection(std::shared_ptr<Sent> sent) : sent_(std::move(sent)) {}
    bool isOpen() const override { return true; }
    void close() override {}
    void reopen() override {}
    std::int64_t execute(const std::string& batch) override
    {
        ++sent_->batches;
        sent_->bytes += batch.size();
        return 0;
    }
    db::ResultSet query(const std::string& batch) override
    {
        if (batch.find("TabCisOrg") != std::string::npos)
            return db::ResultSet({"ICO"}, {{platform::Variant(std::string(kVdaNoteFirmIco))}});
        return db::ResultSet({"ok"}, {{platform::Variant(1)}});
    }

private:
    std::shared_ptr<Sent> sent_;
};

// Counts the saves; with buildBatches it first builds every batch the program's store would
// send (SqlLineStore, without sending).
class CountingStore : public LineStore {
public:
    CountingStore(const RunSettings& settings, RunLog& log, bool buildBatches)
        : settings_(settings), log_(log), buildBatches_(buildBatches)
    {
    }
    void SaveVdaScheduleLine(TRadekOdvolavky& radek) override
    {
        const VdaSaveSettings s = VdaSaveSettingsFrom(settings_);
        if (!VdaScheduleLineIsSaved(radek, s))
            return;
        CheckReceivedQuantities(radek, s);
        ++batches;
        if (buildBatches_) {
            const std::string destination = AdjustDestination(radek, s.UpravaExtMistaUrceni, log_);
            bytes += SaveVdaScheduleLineSql(radek, s, destination).size();
        }
    }
    void UpdateCallOffNote(const TRadekOdvolavky& radek) override
    {
        ++batches;
        if (buildBatches_) {
            const std::string destination =
                AdjustDestination(radek, settings_.UpravaExtMistaUrceni, log_);
            bytes += UpdateCallOffNoteSql(radek, destination, settings_.GenerovatCisloOvolavkyHeliosem)
                         .size();
        }
    }
    void SaveDelforLine(const TRadekOdvolavky&) override {}
    void UpdateLineNote(const TRadekOdvolavky&) override {}
    void SaveDeljitLine(const TRadekOdvolavky&, DeljitDirectory) override {}
    void SaveDelinsLine(const TRadekOdvolavky&, int, bool) override {}
    void SaveX12Line(const TRadekOdvolavky&) override {}
    void UpdateLastDelivery(const TRadekOdvolavky&, const std::string&, double, double) override {}
    std::size_t batches = 0;
    std::size_t bytes = 0;     // of the batches built

private:
    const RunSettings& settings_;
    RunLog& log_;
    bool buildBatches_;
};

}  // namespace

int main()
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("helios_bench_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/calloffs.vda";
    RunSettings settings;
    settings.IniFile = folder + "/Tamrok.INI";   // the reader reads KonverzeCislaOdvolavky there
    {
        std::ofstream ini(settings.IniFile, std::ios::binary);
        ini << "[Odvolavky]\r\nKonverzeCislaOdvolavky=0\r\n";
    }
    const auto iniWritten = std::chrono::steady_clock::now();
    {
        std::ofstream out(path, std::ios::binary);
        out << platform::toAnsiStrict(Transmissions());
    }
    const std::size_t size = std::filesystem::file_size(path);

    const bench::Result floor = bench::Measure("vda4905 load+split", size, [&] {
        const std::vector<std::string> lines = platform::loadTextFile(path).lines;
        return SplitFixedRecords(lines, v::kRecordLength, v::kRecordTypes).size();
    });

    const auto sent = std::make_shared<Sent>();
    TSQL sql([sent](const SqlConnectSettings&) { return std::make_unique<BenchConnection>(sent); },
             [](const std::string&) { return true; });
    std::string error;
    if (!sql.OpenSQLServer("Tamrok", error, "bench", "bench", "", "", true)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The INI file of a run was written long before; one written just now is read again at each
    // call-off (ReadKonverzeCislaOdvolavky).
    std::this_thread::sleep_until(iniWritten + std::chrono::seconds(4));
    RunLog log(false);
    std::size_t batches = 0, batchBytes = 0, sentBatches = 0;
    // The file loaded, recognised and read as the run does it, into the store.
    auto readFile = [&](LineStore& store) {
        TRadekOdvolavky radek;
        std::vector<std::string> lines = platform::loadTextFile(path).lines;
        std::vector<std::string> work;
        int delforVariant = 0;
        ReaderContext ctx{sql, log, settings, radek, store, lines, work, delforVariant, folder + "/",
                          "calloffs.vda"};
        const ReaderEntry* entry = RecognizeFile(lines);
        if (!entry || entry->format != CallOffFormat::Vda4905) {
            std::fprintf(stderr, "not recognised as VDA 4905\n");
            std::exit(1);
        }
        entry->read(ctx);
        return kRecords;
    };
    auto counted = [&](bool buildBatches) {
        CountingStore store(settings, log, buildBatches);
        const std::size_t items = readFile(store);
        batches = store.batches;
        batchBytes = store.bytes;
        return items;
    };
    const bench::Result reader =
        bench::Measure("vda4905 recognise+read, saves counted", size, [&] { return counted(false); });
    const bench::Result withBatches =
        bench::Measure("vda4905 recognise+read+batches", size, [&] { return counted(true); });
    // What a run costs before the server: the program's store, ExecSQL and its GO splitting.
    const bench::Result throughSql = bench::Measure("vda4905 recognise+read+ExecSQL", size, [&] {
        *sent = {};
        SqlLineStore store(sql, settings, log);
        const std::size_t items = readFile(store);
        sentBatches = sent->batches;
        return items;
    });

    bench::PrintHeader();
    bench::PrintRow(reader, floor);
    bench::PrintRow(withBatches, floor);
    bench::PrintRow(throughSql, floor);
    std::printf("(%zu records, %.1f MB; a run: %zu saves, %.0f MB of batches; %zu batches sent)\n", kRecords,
                size / 1e6, batches, batchBytes / 1e6, sentBatches);
    std::filesystem::remove_all(folder);
    return 0;
}
