// The VDA 4913 writer: a delivery note of 1,000 lines with two packaging rows each, written by the
// writer through the host double over the scripted database into files in a temporary folder.
// A message holds at most 999 lines (the line number has three digits), so the note's lines come
// from two contracts of the own organisation that writes one file per contract: two messages of
// 500 lines. The floor is formatting the same records and joining them, without the host.
// Types 23, 31 and 38 take their packaging from the note's item-and-package structure (form A):
// notes of 1,000 and 4,000 lines (one message per contract of 500 lines, each line with a loose
// unit and a pallet of its own with a unit and a lid on it). Each message loads the whole note's
// structure, so the items a second fall with the number of messages; the floor of these rows
// loads the structure as often, and the path's multiple of it should stay the same from 1,000
// to 4,000 lines, since the writer's own work grows with the note.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "db/scripted_connection.h"
#include "dispatch/structure/struktura_polozek.h"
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

// A note of the given lines whose packaging comes from the structure: the writer's own questions
// as above, one contract (and message) per 500 lines, each with its group and its lines.
void ScriptStructure(db::ScriptedConnection& db, const std::string& folder, int lines) {
    const int contracts = lines / kPerMessage;
    std::vector<std::string> columns;
    std::vector<Variant> row;
    HeaderRow(folder, columns, row);
    columns.push_back("ExtCisloKontraktu");
    std::vector<std::vector<Variant>> headers;
    for (int c = 0; c < contracts; ++c) {
        headers.push_back(row);
        headers.back().push_back("K-" + std::to_string(101 + c));
    }
    db.on("AdresarAkce=ISNULL").returns(
        {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
         "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak", "AdresarAkce"},
        {{std::int32_t(7), "", std::int32_t(41), "", "", "", std::int32_t(0), std::int32_t(123), "DL2026-00042", ""}});
    db.on("TEST004=CASE").returns(columns, headers);
    db.on("#GStitky").returns({"c0"}, {{2000.0}});
    db.on("SELECT Parametry FROM TabExtKom").returns({"Parametry"}, {});
    db.on("FROM TabUzivAtr a").returns({"c0"}, {{"DATEADD(day,180,DatPorizeni)"}});
    db.on("FROM TabPohybyZbozi WHERE ID = ").returns({"c0"}, {{DateTime::fromDate(2027, 6, 12)}});
    db::ScriptedConnection::Rule& numbers = db.on("SELECT _Lessar_NumMsg FROM TabCisOrg_Ext");
    for (int c = 0; c < contracts; ++c) numbers.returns({"_Lessar_NumMsg"}, {{std::int32_t(41 + c)}});

    std::vector<std::vector<Variant>> packages, items;
    int id = 1;
    for (int l = 0; l < lines; ++l) {
        const int line = 10000 + l;
        const std::int64_t label = 100000 + 10 * l;
        auto package = [&](const char* kind, std::int64_t first, std::int64_t last, int count, const char* name,
                           double perPackage, int card, double weight) {
            packages.push_back({kind, first ? Variant(std::to_string(first)) : Variant::null(),
                                last ? Variant(std::to_string(last)) : Variant::null(), std::int32_t(count), name,
                                Variant::null(), perPackage, std::int32_t(500), std::int32_t(line), std::int32_t(id++),
                                "AAA", weight, std::int32_t(0), "", "", std::int32_t(card),
                                DateTime::fromDate(1900, 1, 1), DateTime::fromDate(1900, 1, 1)});
        };
        package("S", label, label + 1, 2, "KLT4147", 10, 201, 0.8);
        package("M", label + 5, label + 5, 1, "EUR-PAL", 0, 301, 25);
        package("S", label + 2, label + 4, 3, "KLT4147", 10, 201, 0.8);
        package("A", 0, 0, 1, "DECKEL", 0, 401, 3);
        items.push_back({std::int32_t(l + 1), std::int32_t(line), "A100-" + std::to_string(l), "FG" + std::to_string(l),
                         50.0, "PCE", DateTime::fromDate(2026, 12, 15), "WE3", "K-2026/77", "CZ", "Part",
                         std::int32_t(l + 1), "", "11", 0.5, "", "2019/65/EU", "", "", DateTime::fromDate(1900, 1, 1),
                         DateTime::fromDate(1900, 1, 1), ""});
    }
    db.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator")
        .returns({"BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "NazevObaluBuyer", "Sarze", "MnozstviVObalu",
                  "IDDoklad", "ID", "IDObalu", "_PackagingCode", "hmotnost", "Stohovatelnost",
                  "_Lessar_PropertyCode_715015", "_Lessar_PackagingCode_715014", "IDKZObal", "SarzeDatPorizeni",
                  "SarzeDatExpirace"},
                 packages);
    db.on("SELECT Poradi=")
        .returns({"Poradi", "id", "ExtCisloZbozi", "CisloZbozi", "Mnozstvi", "mj", "PozadDatDod", "mistovykladky",
                  "ExtCisloKontraktu", "ObvyklaZemePuvodu", "Nazev1", "PoradovaCislo", "Lessar_CodeUsage_714015",
                  "VDA4987_CodeUsage", "hmotnost", "GenerationStatus", "ROHS", "Batch1", "Nazev2",
                  "Batch1DatPorizeni", "Batch1DatExpirace", "_DESADV_PoradoveCislo"},
                 items);
    for (int c = 0; c < contracts; ++c) {
        const std::string contract = "K-" + std::to_string(101 + c);
        db.on("ParHK.ExtCisloKontraktu=N'" + contract + "'")
            .returns({"c0", "c1", "c2", "c3", "c4", "_Lessar_CustomerStorageLoc_713015", "DeliveryNote"},
                     {{std::int32_t(0), contract, "WE3", "A12", "", "LAGER1", "DL2026-00042"}});
        std::vector<std::vector<Variant>> group;
        for (int i = c * kPerMessage; i < (c + 1) * kPerMessage; ++i)
            group.push_back({50.0, "", std::int32_t(0), std::int32_t(10000 + i), "A2C5337" + std::to_string(1000 + i),
                             std::int32_t(900), "X", "", "S", "CZ", "ST", "C", 1240.5 + i, "GEW0000005000", "FG",
                             "Part", "", std::int32_t(10000 + i)});
        db.on("')=N'" + contract + "' AND PZ.JeObal").returns(
            {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "_Lessar_CodeUsage_714015",
             "_Lessar_CountryOfOrigin_71405", "_Lessar_UnitOfQuantity_714007", "IndexZmeny", "KumulovaneMnozstvi",
             "_HMOTNOST", "CisloZbozi", "Nazev1", "Nazev2p", "IDPolozky"},
            group);
    }
}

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

    for (const int lines : {1000, 4000}) {
        const fs::path out = dir / ("out" + std::to_string(lines));
        std::size_t size = 0;
        // Each run on a database and host of its own, as above: the message numbers go on.
        auto write = [&]() -> std::size_t {
            fs::remove_all(out);
            fs::create_directories(out);
            db::ScriptedConnection db;
            ScriptStructure(db, out.string(), lines);
            auto h = host::HostDouble::create(db);
            lessar::TLessar writer(host::Helios(platform::ComPtr<host::IHelios>(h)), 500, 23);
            writer.ICOVlastni = lessar::TLessar::kICORozdeleni;
            writer.ExportEDI();
            size = 0;
            for (const auto& e : fs::directory_iterator(out)) size += fs::file_size(e.path());
            return size / vda4913::kDelkaVety;
        };
        write();  // the files' size, for the rows
        const std::size_t written = size;
        const std::string name = "VDA 4913 type 23, " + std::to_string(lines / 1000) + ",000 lines";
        const bench::Result formA = bench::Measure(name, written, write);
        const bench::Result structure = bench::Measure("structure, once a message", written, [&]() -> std::size_t {
            db::ScriptedConnection db;
            ScriptStructure(db, out.string(), lines);
            auto h = host::HostDouble::create(db);
            std::size_t rows = 0;
            for (int m = 0; m < lines / kPerMessage; ++m) {
                const auto s =
                    lessar::TStrukturaPolozek::Create(host::Helios(platform::ComPtr<host::IHelios>(h)), 500, 0);
                rows += s->Polozky.size() + s->Baleni.size();
            }
            return rows;
        });
        bench::PrintRow(formA, structure);
    }
    fs::remove_all(dir);
    return 0;
}
