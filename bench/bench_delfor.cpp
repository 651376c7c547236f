// The DELFOR D96A path: an interchange of 100,000 schedule lines (500 messages of 20 parts, five
// buyers, four plants, 90 days) loaded, recognised, tokenized and read by the importer into save
// and note batches that a store builds and only counts; beside it the importer's tokenizer alone
// (segments, elements, components). The floor of both is an EDIFACT tokenizer nobody here wrote,
// the npm package "edifact" (its Parser alone), reading and tokenizing the same file in node
// (bench/edifact_floor.js; scripts/bench.sh installs the package into build-release/npm). Without
// node or the package the rows are printed without a floor. A third row reads the file through
// the program's own store, which sends every batch through TSQL::ExecSQL (split at "GO" lines)
// to a connection that discards them.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "importer/edifact_tokenizer.h"
#include "importer/radek_odvolavky.h"
#include "importer/readers.h"
#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/tests/delfor_generator.h"
#include "importer/tests/delfor_offline.h"
#include "platform/files.h"

namespace {

using namespace tamrok;

constexpr std::size_t kScheduleLines = 100000;

// A text safe inside single quotes of the shell.
std::string ShellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The npm tokenizer over the file in node; nothing (and the reason on stdout) when it cannot run.
// `segments`: the importer's count less the UNA, which the npm Parser reads as the service string
// advice and does not report as a segment.
std::optional<bench::Result> NodeFloor(const std::string& file, std::size_t size, std::size_t segments)
{
    const std::string modules = HELIOS_BENCH_NPM_MODULES;
    if (!std::filesystem::exists(modules + "/edifact/parser.js")) {
        std::printf("floor missing: the npm package edifact is not in %s (scripts/bench.sh installs it)\n",
                    modules.c_str());
        return std::nullopt;
    }
    const std::string command = "NODE_PATH=" + ShellQuoted(modules) + " node " +
                                ShellQuoted(std::string(HELIOS_BENCH_DIR) + "/edifact_floor.js") + " " +
                                ShellQuoted(file) + " 4 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        std::printf("floor missing: node could not be started\n");
        return std::nullopt;
    }
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    double seconds = 0, peak = 0;
    unsigned long long nodeSegments = 0;
    if (status != 0 || std::sscanf(output.c_str(), "%lf %llu %lf", &seconds, &nodeSegments, &peak) != 3) {
        std::printf("floor missing: node and the npm tokenizer did not run: %s\n", output.c_str());
        return std::nullopt;
    }
    if (nodeSegments != segments) {
        std::printf("floor missing: the npm tokenizer found %llu segments, the importer %zu\n",
                    nodeSegments, segments);
        return std::nullopt;
    }
    bench::Result r;
    r.name = "npm edifact Parser";
    r.seconds = seconds;
    r.items = kScheduleLines;
    r.inputBytes = size;
    r.peakBytes = peak;
    return r;
}

}  // namespace

int main()
{
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("helios_bench_" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/calloffs.edi";
    {
        std::ofstream out(path, std::ios::binary);
        out << testing::GenerateDelforD96A(kScheduleLines);   // ASCII: the same in every code page
    }
    const std::size_t size = std::filesystem::file_size(path);
    const edifact::Syntax& syntax = edifact::kDelfor;

    // The importer's tokenizer alone: the file loaded, cut into segments, each segment into its
    // elements and each element into its components.
    std::size_t segments = 0;
    const bench::Result tokenizer = bench::Measure("delfor load+tokenize", size, [&] {
        std::vector<std::string> lines = platform::loadTextFile(path).lines;
        edifact::SplitSegments(syntax, lines);
        std::vector<std::string> elements, components;
        std::size_t pieces = 0;
        for (const std::string& segment : lines) {
            elements.clear();
            edifact::SplitEdifact(syntax, segment, syntax.elementSeparator, elements);
            for (const std::string& element : elements) {
                components.clear();
                edifact::SplitEdifact(syntax, element, syntax.componentSeparator, components);
                pieces += components.size();
            }
        }
        segments = lines.size() - (!lines.empty() && lines.front().compare(0, 3, "UNA") == 0);
        return pieces > 0 ? kScheduleLines : 0;
    });

    // The run's path: loaded, recognised, read; every batch built and counted.
    testing::OfflineSql offline;
    RunSettings settings;
    RunLog log(false);
    std::size_t saves = 0, notes = 0, batchBytes = 0;
    // The file loaded, recognised and read as the run does it, into the store.
    auto readFile = [&](LineStore& store) {
        std::vector<std::string> lines = platform::loadTextFile(path).lines;
        const ReaderEntry* entry = RecognizeFile(lines);
        if (!entry || entry->format != CallOffFormat::DelforD96A) {
            std::fprintf(stderr, "not recognised as DELFOR D96A\n");
            std::exit(1);
        }
        testing::ReadDelforOffline(offline.sql(), log, settings, store, lines, entry->delforVariant);
    };
    const bench::Result reader = bench::Measure("delfor recognise+read+batches", size, [&] {
        testing::BatchCountingStore store(settings, log);
        readFile(store);
        saves = store.saves;
        notes = store.notes;
        batchBytes = store.batchBytes;
        return store.saves;
    });
    // What a run costs before the server: the program's store, ExecSQL and its GO splitting.
    const bench::Result throughSql = bench::Measure("delfor recognise+read+ExecSQL", size, [&] {
        SqlLineStore store(offline.sql(), settings, log);
        readFile(store);
        return kScheduleLines;
    });
    if (saves != kScheduleLines) {
        std::fprintf(stderr, "%zu schedule lines saved of %zu\n", saves, kScheduleLines);
        return 1;
    }

    const std::optional<bench::Result> floor = NodeFloor(path, size, segments);
    bench::PrintHeader();
    if (floor) {
        bench::PrintRow(reader, *floor);
        bench::PrintRow(throughSql, *floor);
        bench::PrintRow(tokenizer, *floor);
    } else {
        bench::PrintRow(reader);
        bench::PrintRow(throughSql);
        bench::PrintRow(tokenizer);
    }
    std::printf("(%zu schedule lines in %zu segments and UNA, %.1f MB; a run: %zu saves, %zu notes, %.0f MB "
                "of batches; items are schedule lines)\n",
                kScheduleLines, segments, size / 1e6, saves, notes, batchBytes / 1e6);
    std::filesystem::remove_all(folder);
    return 0;
}
