// The VDA 4913 writer. First, a delivery note of 1,000 lines with two packaging rows each,
// written by the writer through the host double over the scripted database into files in a
// temporary folder. A message holds at most 999 lines (the line number has three digits), so
// the note's lines come from two contracts of the own organisation that writes one file per
// contract: two messages of 500 lines. The floor is formatting the same records and joining
// them, without the host.
//
// Then every export type writes delivery note 500 of bench_dispatch_notes.h (its lines,
// packaging rows and structure) through the real export run, at notes of 62 to 16,000 lines
// (bench_growth.h), each beside the floor of loading the note's structure once:
//   - every type that splits a note by contract for own organisation 64190358 (all but 26),
//     with contracts of up to 500 lines: a message of 500 lines per contract, the only way a
//     note of 1,000 lines and more can be written;
//   - types 0, 23, 31 and 38 with contracts of 4 lines: one message per 4 lines, so that what
//     the writer does once a message (it loads the whole note's structure, writes and stores a
//     file) shows at its most;
//   - type 26, which never splits, and every type whose run reads the warehouse firm's
//     structure (own organisation 81527346, which does not split; found by its batch on a note
//     of a few lines), merged and not merged: one message, so at most 999 lines, measured in
//     place of 1,000;
//   - DESADV type 17 on the same note, the reference of the growth table's last line.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_dispatch_notes.h"
#include "bench/bench_growth.h"
#include "bench/bench_keyed_db.h"
#include "bench/bench_support.h"
#include "db/scripted_connection.h"
#include "dispatch/desadv/desadv.h"
#include "dispatch/structure/struktura_polozek.h"
#include "dispatch/structure/struktura_polozek_virek.h"
#include "dispatch/vda4913/lessar.h"
#include "dispatch/vda4913/vda4913_vety.h"
#include "host/host_double.h"
#include "platform/files.h"

namespace {

using platform::DateTime;
using platform::Variant;
namespace fs = std::filesystem;

constexpr int kLines = 1000;
constexpr int kPerMessage = 500;
constexpr int kIDDoklad = bench::notes::kIDDoklad;

const char* const kPositional[28] = {"c0", "c1", "c2", "c3", "c4", "c5", "PocetBaleni", "Test001", "Test002",
                                     "c9", "c10", "c11", "c12", "c13", "c14", "c15", "c16", "c17", "c18", "c19",
                                     "c20", "c21", "c22", "c23", "c24", "c25", "c26", "TEST004"};

// The note's header row as the writer's header query answers it (without the contract column).
void HeaderRow(const std::string& folder, std::vector<std::string>& columns, std::vector<Variant>& row) {
    columns.assign(kPositional, kPositional + 28);
    row = {"DL2026-00042", std::int32_t(1), std::int32_t(2), "KAMION", 12345.6,
           std::int32_t(500), 0.0, std::int32_t(0), std::int32_t(0), folder,
           std::int32_t(123), "4711", "S0815", std::int32_t(7), std::int32_t(0),
           std::int32_t(0), "LK", "01", "1AB-2345", std::int32_t(0),
           DateTime::fromCivil({2026, 12, 14, 7, 30}), std::int32_t(2), "01",
           std::int32_t(0), std::int32_t(0), std::int32_t(0), std::int32_t(0), std::int32_t(0)};
    const std::vector<std::pair<std::string, Variant>> named = {
        {"PrefixSouboru", ""}, {"PriponaSouboru", ""}, {"PrefixSouboruKontrakt", ""},
        {"Lessar_PlantSuplier_712004", "Z1"}, {"Carrier", "SPEDITION"}, {"HmotnostObalu", 996.5},
        {"Datum", DateTime::fromCivil({2026, 12, 14, 8, 5})}, {"TargetArrivalTime", ""}, {"_NasobitelRadku", 1.0},
        {"_Lessar_UpresneniExportu", std::int32_t(0)}, {"_DatumEDITargetArrival", Variant::null()},
        {"_Lessar_717_Content", ""}, {"_Lessar_716_Code", ""}, {"_TransportOrderNum", ""}};
    for (const auto& [name, value] : named) {
        columns.push_back(name);
        row.push_back(value);
    }
}

// Everything the writer asks about note 500, answered by the scripted database.
void Script(db::ScriptedConnection& db, const std::string& folder) {
    db.on("AdresarAkce=ISNULL").returns(
        {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
         "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak", "AdresarAkce"},
        {{std::int32_t(7), "", std::int32_t(41), "", "", "", std::int32_t(0), std::int32_t(123), "DL2026-00042", ""}});
    std::vector<std::string> columns;
    std::vector<Variant> row;
    HeaderRow(folder, columns, row);
    std::vector<Variant> row2 = row;
    row.push_back("K-100");
    row2.push_back("K-200");
    columns.push_back("ExtCisloKontraktu");
    db.on("TEST004=CASE").returns(columns, {row, row2});
    db.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns({"BalikTyp"}, {});
    db.on("SELECT Poradi=").returns({"Poradi"}, {});
    db.on("#GStitky").returns({"c0"}, {{2000.0}});
    db.on("SELECT Parametry FROM TabExtKom").returns({"Parametry"}, {});
    db.on("SELECT _Lessar_NumMsg FROM TabCisOrg_Ext")
        .returns({"_Lessar_NumMsg"}, {{std::int32_t(41)}})
        .returns({"_Lessar_NumMsg"}, {{std::int32_t(42)}});
    db.on("SELECT 0            , ISNULL(")
        .returns({"c0", "c1", "c2", "c3", "c4", "_Lessar_CustomerStorageLoc_713015", "DeliveryNote"},
                 {{std::int32_t(0), "K-100", "WE3", "A12", "", "LAGER1", "DL2026-00042"}});
    std::vector<std::vector<Variant>> items;
    for (int i = 0; i < kPerMessage; ++i)
        items.push_back({40.0 + i % 7, "", std::int32_t(0), std::int32_t(1000 + i),
                         "A2C5337" + std::to_string(1000 + i), std::int32_t(900), "X", "", "S", "CZ", "ST", "",
                         1240.5 + i, "GEW0000005000", "FG", "Part", "", std::int32_t(1000 + i)});
    db.on("SELECT ISNULL(CP.mnozstvi").returns(
        {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "_Lessar_CodeUsage_714015", "_Lessar_CountryOfOrigin_71405",
         "_Lessar_UnitOfQuantity_714007", "IndexZmeny", "KumulovaneMnozstvi", "_HMOTNOST", "CisloZbozi", "Nazev1",
         "Nazev2p", "IDPolozky"},
        items);
    db.on("FROM ExtTabObalyPZ O\rINNER JOIN TabKmenZbozi").returns(
        {"c0", "c1", "c2", "c3", "RegCisObaly", "PackageNumberFrom", "PackageNumberTo", "Lessar_715_13_LabelIndicator",
         "_Lessar_PropertyCode_715015", "_Lessar_PackagingCode_715014", "Nazev2"},
        {{"KLT4147", 2.0, "OBA-KLT", 20.0, "KLT", "101", "102", "S", "1", "P", ""},
         {"EUR-PAL", 1.0, "OBA-PAL", 0.0, "PAL", "201", "", "M", "1", "P", ""}});
}

// ---- note 500 of bench_dispatch_notes.h as the writer asks for it --------------------------

enum class Structure { Standard, WarehouseMerged, WarehouseNotMerged };

std::string Contract(int c) { return "K-" + std::to_string(101 + c); }

const std::vector<std::string> kGroupColumns = {"c0", "c1", "c2", "c3", "c4", "_Lessar_CustomerStorageLoc_713015",
                                                "DeliveryNote"};
std::vector<Variant> Group(const std::string& contract)
{
    return {std::int32_t(0), contract, "WE3", "A12", "", "LAGER1", "DL2026-00042"};
}

const std::vector<std::string> kItemColumns = {
    "c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "_Lessar_CodeUsage_714015", "_Lessar_CountryOfOrigin_71405",
    "_Lessar_UnitOfQuantity_714007", "IndexZmeny", "KumulovaneMnozstvi", "_HMOTNOST", "CisloZbozi", "Nazev1",
    "Nazev2p", "IDPolozky"};
std::vector<Variant> Item(int l)
{
    return {bench::notes::kKusuNaRadku, "", std::int32_t(0), std::int32_t(bench::notes::IDRadku(l)),
            "A2C5337" + std::to_string(1000 + l), std::int32_t(900), "X", "", "S", "CZ", "ST", "C", 1240.5 + l,
            "GEW0000005000", "FG" + std::to_string(l), "Part", "", std::int32_t(bench::notes::IDRadku(l))};
}

// The note behind a host double of its own, its files in `folder`. With `contractLines` above 0
// the own organisation splits it: the header query returns a row for each contract of that many
// lines (the group and item queries of a contract its lines); with 0 one message, one group of all
// lines. The questions that name one contract or one line are answered from keyed tables.
struct VdaNote {
    VdaNote(int lines, int contractLines, Structure structure, fs::path folder_) : keyed(db), folder(std::move(folder_))
    {
        namespace notes = bench::notes;
        fs::create_directories(folder);
        const int per = contractLines > 0 ? contractLines : lines;
        contracts = (lines + per - 1) / per;
        std::vector<std::string> columns;
        std::vector<Variant> row;
        HeaderRow(folder.string(), columns, row);
        columns.push_back("ExtCisloKontraktu");
        std::vector<std::vector<Variant>> headers, groups;
        std::unordered_map<std::string, db::ResultSet> groupOf, itemsOf, packagesOf;
        std::vector<std::vector<Variant>> all;
        for (int c = 0; c < contracts; ++c) {
            headers.push_back(row);
            headers.back().push_back(contractLines > 0 ? Contract(c) : "");
            groups.push_back(Group(Contract(c)));
            groupOf.emplace("N'" + Contract(c) + "'", db::ResultSet(kGroupColumns, {Group(Contract(c))}));
            std::vector<std::vector<Variant>> items;
            for (int l = c * per; l < std::min(lines, (c + 1) * per); ++l) items.push_back(Item(l));
            all.insert(all.end(), items.begin(), items.end());
            itemsOf.emplace("N'" + Contract(c) + "'", db::ResultSet(kItemColumns, std::move(items)));
        }
        if (contractLines == 0) headers.resize(1);
        std::unordered_map<int, std::vector<std::vector<Variant>>> rowsOf;
        for (const notes::Obal& o : notes::StandardPackages(lines))
            rowsOf[o.line].push_back({o.name, double(o.count), "OBA-" + std::to_string(o.card), o.per,
                                      "K" + std::to_string(o.card), o.first ? std::to_string(o.first) : "",
                                      o.last > o.first ? std::to_string(o.last) : "", o.kind, "1", "P", ""});
        for (auto& [line, r] : rowsOf)
            packagesOf.emplace(std::to_string(line),
                               db::ResultSet({"c0", "c1", "c2", "c3", "RegCisObaly", "PackageNumberFrom",
                                              "PackageNumberTo", "Lessar_715_13_LabelIndicator",
                                              "_Lessar_PropertyCode_715015", "_Lessar_PackagingCode_715014",
                                              "Nazev2"},
                                             std::move(r)));

        db.on("AdresarAkce=ISNULL")
            .returns({"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
                      "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak",
                      "AdresarAkce"},
                     {{std::int32_t(7), "", std::int32_t(41), "", "", "", std::int32_t(0), std::int32_t(123),
                       "DL2026-00042", ""}});
        db.on("TEST004=CASE").returns(columns, headers);
        db.on("#GStitky").returns({"c0"}, {{2000.0}});
        db.on("SELECT Parametry FROM TabExtKom").returns({"Parametry"}, {});
        db.on("FROM TabUzivAtr a").returns({"c0"}, {{"DATEADD(day,180,DatPorizeni)"}});
        db.on("FROM TabPohybyZbozi WHERE ID = ").returns({"c0"}, {{DateTime::fromDate(2027, 6, 12)}});
        // One message: every group at once; type 26 groups the note by itself, without a contract.
        db.on("SELECT 0            , ISNULL('','')").returns(kGroupColumns, {Group("")});
        db.on("ISNULL('','')=N''").returns(kItemColumns, all);
        db.on("SELECT 0            , ISNULL(").returns(kGroupColumns, groups);
        keyed.on("SELECT 0            , ISNULL(", "AND ParHK.ExtCisloKontraktu=", std::move(groupOf));
        keyed.on("SELECT ISNULL(CP.mnozstvi", "ISNULL(ParHK.ExtCisloKontraktu,'')=", std::move(itemsOf));
        keyed.on("FROM ExtTabObalyPZ O\rINNER JOIN TabKmenZbozi", "WHERE O.IDPohybyZbozi=", std::move(packagesOf));
        notes::ScriptStructure(db, lines);
        if (structure != Structure::Standard) notes::ScriptWarehouse(db, lines, structure == Structure::WarehouseMerged);

        host = host::HostDouble::create(keyed);
        // The double's call log would hold every batch of a run and count in the peak.
        host->onCall("OtevriSQL", [](host::HostDouble& h) { h.clearLog(); });
        helios = host::Helios(platform::ComPtr<host::IHelios>(host));
    }

    void Tidy()
    {
        for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
        db.clearLog();
        host->clearLog();
    }

    int contracts = 0;
    db::ScriptedConnection db;
    bench::KeyedConnection keyed;
    fs::path folder;
    platform::ComPtr<host::HostDouble> host;
    host::Helios helios;
};

// The same records formatted directly: two messages of 711, 712, 713, then per line a 714 and
// two 715, and 719.
std::vector<std::string> Records() {
    namespace v = vda4913;
    const DateTime d = DateTime::fromCivil({2026, 12, 14, 8, 5});
    std::vector<std::string> r;
    for (int m = 0; m < kLines / kPerMessage; ++m) {
        r.push_back(v::Vytvor(v::k711, {std::string("4711"), std::string("S0815"), std::int64_t(41 + m),
                                        std::int64_t(42 + m), d}));
        r.push_back(v::Vytvor(v::k712, {std::string("26-00042"), std::string("Z1"), std::string("KAMION"), d, d,
                                        13343.0, 12346.0, std::string("01"), 2000.0, std::string("SPEDITION"),
                                        std::string("LK"), std::string("1AB-2345"), std::string(), std::string(), d,
                                        std::string("0730")}));
        r.push_back(v::Vytvor(v::k713, {std::string("26-00042"), d, std::string("WE3"), std::string("01"),
                                        std::string("K-100"), std::string("A12"), std::string("LAGER1"),
                                        std::string()}));
        for (int i = 0; i < kPerMessage; ++i) {
            r.push_back(v::Vytvor(v::k714, {" A2C5337" + std::to_string(1000 + i), std::string(), std::string("CZ"),
                                            v::Tisiciny{40.0 + i % 7}, std::string("ST"), v::Tisiciny{1240.5 + i},
                                            std::string("ST"), double(i + 1), std::string(), std::string("S"),
                                            std::string()}));
            r.push_back(v::Vytvor(v::k715B, {std::string("KLT4147"), std::string(), 2.0, double(i + 1),
                                             v::Tisiciny{20}, std::string("101"), std::string("102"),
                                             std::string("S"), std::string("P"), std::string("1")}));
            r.push_back(v::Vytvor(v::k715B, {std::string("EUR-PAL"), std::string(), 1.0, double(i + 1),
                                             v::Tisiciny{0}, std::string("201"), std::string("201"),
                                             std::string("M"), std::string("P"), std::string("1")}));
        }
        r.push_back(v::Vytvor(v::k719, {std::int64_t(1), std::int64_t(kPerMessage), std::int64_t(2 * kPerMessage)}));
    }
    return r;
}

}  // namespace

int main() {
    const fs::path dir = fs::temp_directory_path() / ("bench_vda4913_" + std::to_string(getpid()));
    fs::create_directories(dir / "out");
    lessar::TEdiExport::NastavSlozkuHostitele(dir.string());
    const std::size_t records = (kLines / kPerMessage) * 4 + 3 * kLines;
    const std::size_t bytes = records * vda4913::kDelkaVety;

    const bench::Result floor = bench::Measure("records formatted, no host", bytes, [&] {
        const std::string text = vda4913::Spoj(Records(), false);
        return text.size() / vda4913::kDelkaVety;
    });
    const bench::Result path = bench::Measure("VDA 4913 writer, 1,000 lines", bytes, [&] {
        db::ScriptedConnection db;
        Script(db, (dir / "out").string());
        auto h = host::HostDouble::create(db);
        lessar::TLessar writer(host::Helios(platform::ComPtr<host::IHelios>(h)), 500, 0);
        writer.ICOVlastni = lessar::TLessar::kICORozdeleni;
        writer.ExportEDI();
        std::size_t written = 0;
        for (const char* name : {"123_00042_DL2026-00042.lessar", "123_00043_DL2026-00042.lessar"})
            written += platform::readFileBytes((dir / "out" / name).string()).size();
        return written / vda4913::kDelkaVety;
    });
    bench::PrintHeader();
    bench::PrintRow(path, floor);

    // ---- every type at notes of 62 to 16,000 lines ----
    const fs::path desadvOut = dir / "desadv";
    fs::create_directories(desadvOut);
    {
        std::ofstream ini(dir / "Lessar.ini", std::ios::binary);
        ini << "[Lessar]\r\nAdresarOUT=" << desadvOut.string() << "\r\n";
    }
    const char* const kICOSplit = lessar::TLessar::kICORozdeleni;
    const char* const kICOWarehouse = lessar::TStrukturaPolozekVirek::kICO;
    const char* const kICOStandard = "12345678";
    const std::vector<std::uint8_t> kTypes = {0, 1, 2, 15, 23, 26, 31, 38};
    try {
        // One run of the type for the own organisation: every file it wrote, and as many as it
        // should have written.
        std::size_t fileBytes = 0;
        auto run = [&](VdaNote& n, std::uint8_t typ, const char* ico) -> std::size_t {
            const bool split = std::string(ico) == kICOSplit && typ != 26;
            const int messages = split ? n.contracts : 1;
            // The run's message numbers, one after another as the writer stores them.
            db::ScriptedConnection::Rule& numbers = n.db.on("SELECT _Lessar_NumMsg FROM TabCisOrg_Ext");
            for (int m = 0; m < messages; ++m) numbers.returns({"_Lessar_NumMsg"}, {{std::int32_t(41 + m)}});
            numbers.thenNoMore();
            lessar::TLessar writer(host::Helios(n.helios), kIDDoklad, typ);
            writer.ICOVlastni = ico;
            writer.ExportEDI();
            fileBytes = 0;
            int files = 0;
            for (const auto& e : fs::directory_iterator(n.folder)) {
                fileBytes += fs::file_size(e.path());
                ++files;
            }
            if (files != messages)
                throw std::runtime_error("type " + std::to_string(typ) + " wrote " + std::to_string(files) +
                                         " files for " + std::to_string(messages) + " messages");
            return fileBytes / vda4913::kDelkaVety;
        };

        // The types whose run reads the warehouse firm's structure for that firm.
        std::vector<std::uint8_t> warehouseTypes;
        {
            VdaNote n(8, 0, Structure::WarehouseMerged, dir / "detect");
            for (const std::uint8_t typ : kTypes) {
                run(n, typ, kICOWarehouse);
                for (const std::string& b : n.db.batches())
                    if (b.find("DECLARE @POOmbre") != std::string::npos) {
                        warehouseTypes.push_back(typ);
                        break;
                    }
                n.Tidy();
            }
        }
        std::printf("\ntypes reading the warehouse firm's structure for it (own registration number %s):",
                    kICOWarehouse);
        for (const std::uint8_t t : warehouseTypes) std::printf(" %d", t);
        std::printf("\n\n");

        bench::PrintTimedHeader();
        bench::Growth growth({62, 250, 1000, 4000, 16000});
        const std::vector<int> oneMessage = {62, 250, 999};  // a message holds at most 999 lines

        // The reference: DESADV type 17 on the same note, at every size in turn.
        {
            struct DesadvNote {
                explicit DesadvNote(int lines)
                {
                    bench::notes::ScriptDesadvNote(db, lines, false);
                    host = host::HostDouble::create(db);
                    host->setAktualniID(std::int32_t(kIDDoklad));
                    host->onCall("OtevriSQL", [](host::HostDouble& x) { x.clearLog(); });
                    helios = host::Helios(platform::ComPtr<host::IHelios>(host));
                }
                db::ScriptedConnection db;
                platform::ComPtr<host::HostDouble> host;
                host::Helios helios;
            };
            std::vector<std::unique_ptr<DesadvNote>> sized;
            std::vector<bench::Result> floors;
            for (const int lines : growth.Sizes()) {
                sized.push_back(std::make_unique<DesadvNote>(lines));
                DesadvNote& n = *sized.back();
                floors.push_back(bench::Measure(
                    "structure", 0,
                    [&]() -> std::size_t {
                        const auto s = lessar::TStrukturaPolozek::Create(n.helios, kIDDoklad, 0);
                        return s->Polozky.size() + s->Baleni.size();
                    },
                    [&] {
                        n.db.clearLog();
                        n.host->clearLog();
                    },
                    lines <= bench::Growth::kBestOfFourUpTo ? 4 : 1));
            }
            for (std::size_t i = 0; i < sized.size(); ++i) {
                DesadvNote& n = *sized[i];
                fs::path file;
                auto r = growth.Measure(
                    "DESADV type 17", growth.Sizes()[i],
                    [&]() -> std::size_t {
                        lessar::TDESADV writer(n.helios, kIDDoklad, 17);
                        writer.ICOVlastni = kICOStandard;
                        writer.ExportEDI();
                        file = desadvOut / writer.FFileOut;
                        fileBytes = fs::file_size(file);
                        return bench::notes::Segments(file);
                    },
                    [&] {
                        fs::remove(file);
                        n.db.clearLog();
                        n.host->clearLog();
                    });
                if (!r) continue;
                r->inputBytes = fileBytes;
                bench::Result f = floors[i];
                f.inputBytes = fileBytes;
                bench::PrintTimedRow(*r, f);
            }
        }

        struct Layout {
            std::string suffix;  // of the row names
            int contractLines;   // 0: one message
            Structure structure;
            const char* ico;
            std::vector<std::uint8_t> types;
        };
        std::vector<std::uint8_t> split;
        for (const std::uint8_t t : kTypes)
            if (t != 26) split.push_back(t);
        const std::vector<Layout> layouts = {
            {", contracts of 500 lines", 500, Structure::Standard, kICOSplit, split},
            {", contracts of 4 lines", 4, Structure::Standard, kICOSplit, {0, 23, 31, 38}},
            {" (one message)", 0, Structure::Standard, kICOStandard, {26}},
            {", warehouse merged (one message)", 0, Structure::WarehouseMerged, kICOWarehouse, warehouseTypes},
            {", warehouse not merged (one message)", 0, Structure::WarehouseNotMerged, kICOWarehouse,
             warehouseTypes},
        };
        int folders = 0;
        for (const Layout& layout : layouts) {
            // The note at every size and its floor, then each type at every size in turn.
            const std::vector<int>& sizes = layout.contractLines > 0 ? growth.Sizes() : oneMessage;
            const bool warehouse = layout.structure != Structure::Standard;
            std::vector<std::unique_ptr<VdaNote>> sized;
            std::vector<bench::Result> floors;
            for (const int lines : sizes) {
                sized.push_back(std::make_unique<VdaNote>(lines, layout.contractLines, layout.structure,
                                                          dir / ("out" + std::to_string(++folders))));
                VdaNote& n = *sized.back();
                floors.push_back(bench::Measure(
                    "structure", 0,
                    [&]() -> std::size_t {
                        const std::unique_ptr<lessar::TStrukturaPolozek> s =
                            warehouse ? std::unique_ptr<lessar::TStrukturaPolozek>(
                                            lessar::TStrukturaPolozekVirek::Create(n.helios, kIDDoklad, 0))
                                      : lessar::TStrukturaPolozek::Create(n.helios, kIDDoklad, 0);
                        return s->Polozky.size() + s->Baleni.size();
                    },
                    [&] { n.Tidy(); }, lines <= bench::Growth::kBestOfFourUpTo ? 4 : 1));
            }
            for (const std::uint8_t typ : layout.types)
                for (std::size_t i = 0; i < sized.size(); ++i) {
                    VdaNote& n = *sized[i];
                    auto r = growth.Measure("VDA 4913 type " + std::to_string(typ) + layout.suffix, sizes[i],
                                            [&] { return run(n, typ, layout.ico); }, [&] { n.Tidy(); });
                    if (!r) continue;
                    r->inputBytes = fileBytes;
                    bench::Result f = floors[i];  // its peak beside the same files' size
                    f.inputBytes = fileBytes;
                    bench::PrintTimedRow(*r, f);
                }
        }
        growth.Print("DESADV type 17");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_vda4913: %s\n", e.what());
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);
    return 0;
}
