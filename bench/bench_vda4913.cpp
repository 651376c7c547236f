// The VDA 4913 writer: a delivery note of 1,000 lines with two packaging rows each, written by the
// writer through the host double over the scripted database into files in a temporary folder.
// A message holds at most 999 lines (the line number has three digits), so the note's lines come
// from two contracts of the own organisation that writes one file per contract: two messages of
// 500 lines. The floor is formatting the same records and joining them, without the host.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "db/scripted_connection.h"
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

// Everything the writer asks about note 500, answered by the scripted database.
void Script(db::ScriptedConnection& db, const std::string& folder) {
    db.on("AdresarAkce=ISNULL").returns(
        {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
         "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak", "AdresarAkce"},
        {{std::int32_t(7), "", std::int32_t(41), "", "", "", std::int32_t(0), std::int32_t(123), "DL2026-00042", ""}});
    std::vector<std::string> columns(kPositional, kPositional + 28);
    std::vector<Variant> row = {"DL2026-00042", std::int32_t(1), std::int32_t(2), "KAMION", 12345.6,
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
    fs::remove_all(dir);
    return 0;
}
