// The DESADV writer: a delivery note of 1,000 lines (two labelled packages each, one loose and
// one on a pallet of its own) written by each built variant through the host double over a
// scripted database, from the document query to the saved file and the logged export; the
// floor is loading the same note's item-and-package structure through the same double, which
// every variant does first. A few variants also write a note of 4,000 lines: its rows should
// show the same items a second as the 1,000-line rows, since the work grows with the note.
// Last, the structure alone at 1,000, 4,000 and 16,000 lines: a warehouse-picked note merged at
// the customer's wish and a note with mixed pallets, each beside the same note without that
// work. These rows read no file: their items are the structure's rows and items, and their
// megabytes and peak are not given (0).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "db/scripted_connection.h"
#include "dispatch/desadv/desadv.h"
#include "dispatch/structure/struktura_polozek.h"
#include "dispatch/structure/struktura_polozek_virek.h"
#include "host/host_double.h"

namespace {

using namespace lessar;
using platform::DateTime;
using platform::Variant;
namespace fs = std::filesystem;

constexpr int kIDDoklad = 500;

std::vector<Variant> Package(const char* kind, std::int64_t first, std::int64_t last, int count, const char* name,
                             double perPackage, int line, int id, int card, double weight)
{
    return {kind, std::to_string(first), std::to_string(last), std::int32_t(count), name, Variant::null(), perPackage,
            std::int32_t(kIDDoklad), std::int32_t(line), std::int32_t(id), "AAA", weight, std::int32_t(0), "", "",
            std::int32_t(card), DateTime::fromDate(2026, 11, 2), DateTime::fromDate(2027, 11, 2)};
}

// The packaging rows of a note of the given lines in the standard loader's form: per line a loose
// unit, a pallet with a unit on it. With `mixed`, two lines share one mixed pallet (its row
// repeated on both lines, as the plug-in keeps it), else each line has an EUR pallet of its own.
std::vector<std::vector<Variant>> Packages(int lineCount, bool mixed)
{
    std::vector<std::vector<Variant>> packages;
    int id = 1;
    for (int l = 0; l < lineCount; ++l) {
        const int line = 10000 + l;
        const std::int64_t label = 100000 + 10 * l;
        packages.push_back(Package("S", label, label + 1, 2, "KLT4147", 10, line, id++, 201, 0.8));
        if (mixed) {
            const std::int64_t pallet = 900000 + l / 2;
            packages.push_back(Package("G", pallet, pallet, 1, "MIX-PAL", 0, line, -static_cast<int>(pallet), 302, 20));
        } else {
            packages.push_back(Package("M", label + 5, label + 5, 1, "EUR-PAL", 0, line, id, 301, 25));
        }
        ++id;
        packages.push_back(Package("S", label + 2, label + 4, 3, "KLT4147", 10, line, id++, 201, 0.8));
    }
    return packages;
}

const std::vector<std::string> kPackageColumns = {
    "BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "NazevObaluBuyer", "Sarze", "MnozstviVObalu", "IDDoklad",
    "ID", "IDObalu", "_PackagingCode", "hmotnost", "Stohovatelnost", "_Lessar_PropertyCode_715015",
    "_Lessar_PackagingCode_715014", "IDKZObal", "SarzeDatPorizeni", "SarzeDatExpirace"};

const std::vector<std::string> kItemColumns = {
    "Poradi", "id", "ExtCisloZbozi", "CisloZbozi", "Mnozstvi", "mj", "PozadDatDod", "mistovykladky",
    "ExtCisloKontraktu", "ObvyklaZemePuvodu", "Nazev1", "PoradovaCislo", "Lessar_CodeUsage_714015",
    "VDA4987_CodeUsage", "hmotnost", "GenerationStatus", "ROHS", "Batch1", "Nazev2", "Batch1DatPorizeni",
    "Batch1DatExpirace", "_DESADV_PoradoveCislo"};

std::vector<Variant> Item(int l, double quantity)
{
    return {std::int32_t(l + 1), std::int32_t(10000 + l), "A100-" + std::to_string(l), "FG" + std::to_string(l),
            quantity, "PCE", DateTime::fromDate(2026, 12, 15), "WE3", "K-2026/77", "CZ",
            "Drzak levy pozinkovany " + std::to_string(l), std::int32_t(l + 1), "", "11", 0.5, "", "2019/65/EU",
            "L1", "", DateTime::fromDate(2026, 11, 2), DateTime::fromDate(2027, 11, 2), ""};
}

// A note picked in the warehouse system, in the form of the warehouse batch: per line two EUR
// pallets alike, each with a unit of five labels of the lot L1 and a lid. Merged at the
// customer's wish, each line keeps one pallet, one unit and one lid.
void ScriptWarehouse(db::ScriptedConnection& db, int lineCount, bool merge)
{
    std::vector<std::vector<Variant>> units, pallets, lids, lines;
    for (int l = 0; l < lineCount; ++l) {
        const int line = 10000 + l;
        for (int k = 0; k < 2; ++k) {
            const std::int64_t label = 100000 + 10 * l + 5 * k;
            const int unit = 1000000 + 4 * l + k, pallet = unit + 2;
            auto row = [&](const char* kind, std::int64_t first, std::int64_t last, int count, const char* name,
                           const char* lot, double perPackage, int id, int idObalu, Variant onPallet, int card,
                           double weight, int height, int parent) -> std::vector<Variant> {
                const DateTime zero = DateTime::fromDate(1900, 1, 1);
                return {kind, first, last, std::int32_t(count), name, lot, *lot ? DateTime::fromDate(2026, 11, 2) : zero,
                        *lot ? DateTime::fromDate(2027, 11, 2) : zero, perPackage, std::int32_t(kIDDoklad),
                        std::int32_t(id), std::int32_t(idObalu), "AAC", onPallet, weight, std::int32_t(height),
                        std::int32_t(800), std::int32_t(1200), "", "", std::int32_t(card), std::int32_t(parent)};
            };
            units.push_back(row("S", label, label + 4, 5, "KLT", "L1", 10, line, unit, std::int32_t(pallet), 201,
                                0.5, 100, 0));
            pallets.push_back(row("M", 200000 + 2 * l + k, 200000 + 2 * l + k, 1, "EUR", "", 0, 0, pallet,
                                  Variant::null(), 900, 25, 150, 0));
            lids.push_back(row("", 0, 0, 1, "DECKEL", "", 0, 0, -900950, std::int32_t(pallet), 950, 3, 20, pallet));
        }
        lines.push_back(Item(l, 100.0));
    }
    std::vector<std::vector<Variant>> rows = units;
    rows.insert(rows.end(), pallets.begin(), pallets.end());
    rows.insert(rows.end(), lids.begin(), lids.end());
    db.on("DECLARE @POOmbre")
        .returns({"BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "NazevObaluBuyer", "Sarze",
                  "SarzeDatPorizeni", "SarzeDatExpirace", "MnozstviVObalu", "IDDoklad", "ID", "IDObalu",
                  "_PackagingCode", "IDPalety", "Hmotnost", "Vyska", "Sirka", "Hloubka",
                  "_Lessar_PropertyCode_715015", "_Lessar_PackagingCode_715014", "IDKZObal", "IDHlavniObal"},
                 rows);
    if (merge)
        db.on("SELECT slouceni=").returns({"slouceni"}, {{std::int32_t(1)}});
    else
        db.on("SELECT slouceni=").returns({"slouceni"}, {});
    db.on("SELECT Poradi=").returns(kItemColumns, lines);
}

void Script(db::ScriptedConnection& db, int lineCount)
{
    db.on("SELECT IDOrg=MAX")
        .returns({"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
                  "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak",
                  "AdresarAkce"},
                 {{std::int32_t(7), "", std::int32_t(41), "", "edi", "", std::int32_t(0), std::int32_t(123),
                   "2600042", ""}});
    db.on("DECLARE @DefAtr").returns({"x"}, {{""}});
    db.on("FROM sys.columns").returns({"x"}, {{std::int32_t(1)}});
    const std::map<std::string, Variant> note = {
        {"OdetteIDOdb", "O0013000123"}, {"OdetteIDDod", "O0013004711"}, {"ParovaciZnak", "2600042"},
        {"IDDoklad", std::int32_t(kIDDoklad)}, {"PopisDodavky", "SPZ 1AB 2345"}, {"LinMax", std::int32_t(lineCount)},
        {"DatumAkt", DateTime::fromCivil({2026, 12, 14, 8, 30})},
        {"DatumRealizace", DateTime::fromCivil({2026, 12, 14, 7, 15})},
        {"DatumDodani", DateTime::fromCivil({2026, 12, 15, 6, 0})},
        {"DatumVystaveni", DateTime::fromDate(2026, 12, 14)}, {"HmotnostNetto", 310.2}, {"HrubaHmotnost", 412.6},
        {"HandlingUnits", 3000.0}, {"ExtMistoUrceni", "W12"}, {"ExtCisloVlastOrg", "4711"}, {"ExtCisloOrg", "K900"},
        {"JedenKontrakt", std::int32_t(1)}, {"testKontrakt", std::int32_t(1)}, {"_DESADVModeOfTransport", ""},
        {"_DESADVTermsOfDelivery", "FCA"}, {"_LessarCarrierReference", "CN:77881"}, {"_EDIDESADV_EQD", ""},
        {"OdbJmeno", "Lift Truck Werke GmbH"}, {"OdbUlice", "Hafenstrasse 12"}, {"OdbMesto", "Hamburg"},
        {"OdbPSC", "22045"}, {"Odbzeme", "DE"}, {"DodJmeno", "Kovovyroba Sumava s.r.o."},
        {"DodUlice", "Prumyslova 1534/7"}, {"DodMesto", "Klatovy"}, {"DodPSC", "339 01"}, {"Dodzeme", "CZ"},
        {"Dod_Lessar_DUNS", ""}, {"MuJmeno", "Werk Nord"}, {"MuUlice", "Tor 3"}, {"MuMesto", "Hamburg"},
        {"MuPSC", "22045"}, {"Muzeme", "DE"}, {"_VDA4987_TestovacipProvoz", std::int32_t(0)},
        {"_VDA4987_PocetDesMistHmt", 2.0}, {"OdbGenerationStatus", std::int32_t(0)},
        {"FFWIdentifikator", Variant::null()}};
    std::vector<std::string> columns;
    std::vector<Variant> row;
    for (const auto& [k, v] : note) {
        columns.push_back(k);
        row.push_back(v);
    }
    db.on("dz.DruhPohybuZbo in (2,4)").returns(columns, {row});
    db.on("WHERE ISNULL(o.mistovykladky").returns({"mistovykladky"}, {{"WE3"}, {"WE4"}});
    db.on("SELECT mistovykladkyPol=").returns({"mistovykladkyPol", "mistovykladky"}, {{"L-0815", "WE4"}});
    db.on("SELECT mistovykladky=max(ISNULL(").returns({"mistovykladky"}, {{"WE4"}});
    // The production status of a line item, asked once per item group by the VDA 4987 types.
    db.on("SELECT top 1 cze._EDI_GeneracniStatus")
        .returns({"_EDI_GeneracniStatus", "_EDI_HWStatus", "_EDI_SWStatus"}, {{"G07", Variant::null(), "SW 2.1"}});
    // The label of a package number, asked once per label by types 13 and 28.
    db.on("FROM hvw_ExtStitkyObalu \rWHERE").returns({"c0"}, {{"000100000"}});

    std::vector<std::vector<Variant>> lines;
    for (int l = 0; l < lineCount; ++l) {
        lines.push_back(Item(l, 50.0));
        lines.back()[17] = "";
    }
    db.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns(kPackageColumns, Packages(lineCount, false));
    db.on("SELECT Poradi=").returns(kItemColumns, lines);
}

// The structure alone, loaded from a database and host of their own for each load.
template <typename Fill, typename Load>
std::size_t LoadStructure(Fill&& fill, Load&& load)
{
    db::ScriptedConnection db;
    fill(db);
    auto host = host::HostDouble::create(db);
    const host::Helios helios{platform::ComPtr<host::IHelios>(host)};
    const auto s = load(helios);
    return s->Polozky.size() + s->Baleni.size();
}

std::size_t Segments(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::size_t n = 0;
    char previous = 0, c = 0;
    while (in.get(c)) {
        if (c == '\'' && previous != '?') ++n;
        previous = c;
    }
    return n;
}

}  // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / ("bench_desadv_" + std::to_string(::getpid()));
    const fs::path out = dir / "out";
    fs::create_directories(out);
    {
        std::ofstream ini(dir / "Lessar.ini", std::ios::binary);
        ini << "[Lessar]\r\nAdresarOUT=" << out.string() << "\r\n";
    }
    TEdiExport::NastavSlozkuHostitele(dir.string());

    bench::PrintHeader();
    // Each note on a database and host of its own: the scripted answers are the note's.
    auto rows = [&](int lineCount, std::initializer_list<std::uint8_t> types, const std::string& suffix) {
        db::ScriptedConnection db;
        Script(db, lineCount);
        auto host = host::HostDouble::create(db);
        host->setAktualniID(std::int32_t(kIDDoklad));
        const host::Helios helios{platform::ComPtr<host::IHelios>(host)};
        for (const std::uint8_t typ : types) {
            fs::path file;
            std::size_t bytes = 0;
            auto write = [&]() -> std::size_t {
                TDESADV writer(helios, kIDDoklad, typ);
                writer.ICOVlastni = "12345678";
                writer.ExportEDI();
                file = out / writer.FFileOut;
                bytes = fs::file_size(file);
                db.clearLog();
                host->clearLog();
                return Segments(file);
            };
            write();  // the file's size, for the rows
            const std::size_t size = bytes;
            const bench::Result path = bench::Measure("DESADV type " + std::to_string(typ) + suffix, size, write);
            const bench::Result floor = bench::Measure("structure", size, [&]() -> std::size_t {
                const auto s = TStrukturaPolozek::Create(helios, kIDDoklad, 0);
                db.clearLog();
                host->clearLog();
                return s->Polozky.size() + s->Baleni.size();
            });
            bench::PrintRow(path, floor);
        }
    };
    rows(1000, {17, 33, 18, 19, 9, 30, 21, 24, 20, 13, 28}, "");
    rows(4000, {17, 21, 13, 28}, ", 4000 lines");

    // The structure's own passes that look across the whole note: the warehouse variant's merge
    // (floor: the same note loaded without merging) and the removal of the repeated rows of mixed
    // pallets (floor: the same note with a pallet of its own on each line). Their multiples of the
    // floor should stay the same from 1,000 to 16,000 lines.
    for (const int lineCount : {1000, 4000, 16000}) {
        const std::string suffix = ", " + std::to_string(lineCount) + " lines";
        auto warehouse = [&](bool merge) {
            return [=]() -> std::size_t {
                return LoadStructure([&](db::ScriptedConnection& db) { ScriptWarehouse(db, lineCount, merge); },
                                     [](const host::Helios& h) { return TStrukturaPolozekVirek::Create(h, kIDDoklad, 0); });
            };
        };
                bench::PrintRow(bench::Measure("warehouse structure merged" + suffix, 0, warehouse(true)),
                        bench::Measure("not merged", 0, warehouse(false)));
        auto standard = [&](bool mixed) {
            return [=]() -> std::size_t {
                return LoadStructure(
                    [&](db::ScriptedConnection& db) {
                        std::vector<std::vector<Variant>> lines;
                        for (int l = 0; l < lineCount; ++l) lines.push_back(Item(l, 50.0));
                        db.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator")
                            .returns(kPackageColumns, Packages(lineCount, mixed));
                        db.on("SELECT Poradi=").returns(kItemColumns, lines);
                    },
                    [](const host::Helios& h) { return TStrukturaPolozek::Create(h, kIDDoklad, 0); });
            };
        };
                bench::PrintRow(bench::Measure("structure, mixed pallets" + suffix, 0, standard(true)),
                        bench::Measure("own pallets", 0, standard(false)));
    }
    fs::remove_all(dir);
    return 0;
}
