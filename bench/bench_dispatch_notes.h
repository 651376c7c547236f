#pragma once
// Delivery note 500 of any number of lines for the dispatch writers' benches (bench_desadv,
// bench_vda4913), in the forms their loaders read it: the plug-in's packaging rows as the
// standard structure's query returns them, the warehouse batch of the firm that picks in the
// warehouse system, the note's lines, and the DESADV run's header queries; and the segments of a
// written DESADV file.
//
// Every delivery line (ID 10000 + l) has 75 pieces, all packed (no question is asked):
//   the plug-in's rows, in their order on the line (o.ID 1 + 8 l + position):
//     a loose unit of two KLT4147 (10 each) with a lid after it, which the loader hangs under it;
//     a loose unit of a second packaging card, one KLT6147 of 15;
//     an EUR pallet of its own with three KLT4147 and a lid after them (the loader puts a row
//       that follows a pallet on that pallet, not under the unit before it);
//     a mixed pallet shared by two lines (label 900000 + l/2, repeated on both lines as the
//       plug-in keeps it) with one KLT4147 of the line;
//   the warehouse batch: units first, then pallets, then the lids of the pallets:
//     a loose unit of two labels (10 each) and a loose unit of the second card (one of 15);
//     two EUR pallets alike, each with a unit of three labels (5 each) and a lid, so that the
//       customer's wish to merge merges the pallets, their units and their lids;
//     a mixed pallet with a lid shared by two lines, one label (10) of each line on it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "db/scripted_connection.h"
#include "platform/variant.h"

namespace bench::notes {

using platform::DateTime;
using platform::Variant;

constexpr int kIDDoklad = 500;
constexpr double kKusuNaRadku = 75;

inline int IDRadku(int l) { return 10000 + l; }

// A packaging row of the plug-in (ExtTabObalyPZ); first and last label 0: none.
struct Obal {
    const char* kind;
    std::int64_t first, last;
    int count;
    const char* name;
    double per;
    int line;
    int id;
    int card;
    double weight;

    bool pallet() const { return std::string(kind) == "M" || std::string(kind) == "G"; }
    // The identity the standard loader gives it: a mixed pallet is known by its first label.
    int IDObalu() const { return std::string(kind) == "G" ? -static_cast<int>(first) : id; }
    Variant label(std::int64_t n) const { return n ? Variant(std::to_string(n)) : Variant::null(); }
};

inline std::vector<Obal> StandardPackages(int lines)
{
    std::vector<Obal> o;
    for (int l = 0; l < lines; ++l) {
        const int line = IDRadku(l), id = 1 + 8 * l;
        const std::int64_t b = 100000 + 10 * l, g = 900000 + l / 2;
        o.push_back({"S", b, b + 1, 2, "KLT4147", 10, line, id, 201, 0.8});
        o.push_back({"A", 0, 0, 1, "DECKEL", 0, line, id + 1, 401, 3});
        o.push_back({"S", b + 2, b + 2, 1, "KLT6147", 15, line, id + 2, 202, 0.6});
        o.push_back({"M", b + 3, b + 3, 1, "EUR-PAL", 0, line, id + 3, 301, 25});
        o.push_back({"S", b + 4, b + 6, 3, "KLT4147", 10, line, id + 4, 201, 0.8});
        o.push_back({"A", 0, 0, 1, "DECKEL", 0, line, id + 5, 401, 3});
        o.push_back({"G", g, g, 1, "MIX-PAL", 0, line, id + 6, 302, 20});
        o.push_back({"S", b + 7, b + 7, 1, "KLT4147", 10, line, id + 7, 201, 0.8});
    }
    return o;
}

inline const std::vector<std::string>& PackageColumns()
{
    static const std::vector<std::string> c = {
        "BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "NazevObaluBuyer", "Sarze", "MnozstviVObalu",
        "IDDoklad", "ID", "IDObalu", "_PackagingCode", "hmotnost", "Stohovatelnost", "_Lessar_PropertyCode_715015",
        "_Lessar_PackagingCode_715014", "IDKZObal", "SarzeDatPorizeni", "SarzeDatExpirace"};
    return c;
}

// The row of the standard structure's package query; no batches (the server's zero date).
inline std::vector<Variant> PackageRow(const Obal& o)
{
    const DateTime zero = DateTime::fromDate(1900, 1, 1);
    return {o.kind, o.label(o.first), o.label(o.last), std::int32_t(o.count), o.name, Variant::null(), o.per,
            std::int32_t(kIDDoklad), std::int32_t(o.line), std::int32_t(o.IDObalu()), "AAA", o.weight,
            std::int32_t(0), "1", "P", std::int32_t(o.card), zero, zero};
}

inline const std::vector<std::string>& ItemColumns()
{
    static const std::vector<std::string> c = {
        "Poradi", "id", "ExtCisloZbozi", "CisloZbozi", "Mnozstvi", "mj", "PozadDatDod", "mistovykladky",
        "ExtCisloKontraktu", "ObvyklaZemePuvodu", "Nazev1", "PoradovaCislo", "Lessar_CodeUsage_714015",
        "VDA4987_CodeUsage", "hmotnost", "GenerationStatus", "ROHS", "Batch1", "Nazev2", "Batch1DatPorizeni",
        "Batch1DatExpirace", "_DESADV_PoradoveCislo"};
    return c;
}

// A line of the structure's item query: lot L1, which the warehouse firm's units carry.
inline std::vector<Variant> Item(int l, double quantity = kKusuNaRadku)
{
    return {std::int32_t(l + 1), std::int32_t(IDRadku(l)), "A100-" + std::to_string(l), "FG" + std::to_string(l),
            quantity, "PCE", DateTime::fromDate(2026, 12, 15), "WE3", "K-2026/77", "CZ",
            "Drzak levy pozinkovany " + std::to_string(l), std::int32_t(l + 1), "", "11", 0.5, "", "2019/65/EU",
            "L1", "", DateTime::fromDate(2026, 11, 2), DateTime::fromDate(2027, 11, 2), ""};
}

inline std::vector<std::vector<Variant>> Items(int lines)
{
    std::vector<std::vector<Variant>> r;
    for (int l = 0; l < lines; ++l) r.push_back(Item(l));
    return r;
}

// The standard structure's two queries.
inline void ScriptStructure(db::ScriptedConnection& db, int lines)
{
    std::vector<std::vector<Variant>> rows;
    for (const Obal& o : StandardPackages(lines)) rows.push_back(PackageRow(o));
    db.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns(PackageColumns(), rows);
    db.on("SELECT Poradi=ISNULL(pze._Lessar_PoradoveCislo").returns(ItemColumns(), Items(lines));
}

// The warehouse batch and the customer's wish to merge (a row of "SELECT slouceni=" or none).
inline void ScriptWarehouse(db::ScriptedConnection& db, int lines, bool merge)
{
    const DateTime zero = DateTime::fromDate(1900, 1, 1);
    std::vector<std::vector<Variant>> units, pallets, lids;
    auto row = [&](std::vector<std::vector<Variant>>& to, const char* kind, std::int64_t first, std::int64_t last,
                   int count, const char* name, bool lot, double per, int line, int id, Variant onPallet, int card,
                   double weight, int height, int parent) {
        to.push_back({kind, first, last, std::int32_t(count), name, lot ? "L1" : "",
                      lot ? DateTime::fromDate(2026, 11, 2) : zero, lot ? DateTime::fromDate(2027, 11, 2) : zero, per,
                      std::int32_t(kIDDoklad), std::int32_t(line), std::int32_t(id), "AAC", onPallet, weight,
                      std::int32_t(height), std::int32_t(800), std::int32_t(1200), "1", "P", std::int32_t(card),
                      std::int32_t(parent)});
    };
    for (int l = 0; l < lines; ++l) {
        const int line = IDRadku(l), unit = 1000000 + 5 * l, mixed = 3000000 + l / 2;
        const std::int64_t b = 100000 + 10 * l;
        row(units, "S", b, b + 1, 2, "KLT", true, 10, line, unit, Variant::null(), 201, 0.8, 100, 0);
        row(units, "S", b + 2, b + 2, 1, "KLT6147", true, 15, line, unit + 1, Variant::null(), 202, 0.6, 120, 0);
        for (int k = 0; k < 2; ++k) {
            const int pallet = 2000000 + 2 * l + k;
            row(units, "S", b + 3 + 3 * k, b + 5 + 3 * k, 3, "KLT", true, 5, line, unit + 2 + k, std::int32_t(pallet),
                201, 0.8, 100, 0);
            row(pallets, "M", 200000 + 2 * l + k, 200000 + 2 * l + k, 1, "EUR", false, 0, 0, pallet, Variant::null(),
                900, 25, 150, 0);
            row(lids, "", 0, 0, 1, "DECKEL", false, 0, 0, -900950, std::int32_t(pallet), 950, 3, 20, pallet);
        }
        row(units, "S", b + 9, b + 9, 1, "KLT", true, 10, line, unit + 4, std::int32_t(mixed), 201, 0.8, 100, 0);
        if (l % 2 == 0) {
            row(pallets, "G", 300000 + l / 2, 300000 + l / 2, 1, "MIX", false, 0, 0, mixed, Variant::null(), 901, 20,
                140, 0);
            row(lids, "", 0, 0, 1, "DECKEL", false, 0, 0, -901950, std::int32_t(mixed), 950, 3, 20, mixed);
        }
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
}

// The DESADV run's own queries before the variant: the writer's settings, the label expression,
// the schema switches (all present), the document query's row and the unloading points; then
// the standard structure. The warehouse firm's note counts its handling units from the labels,
// so its row has no standard count (StdHandlingUnits 0), which type 14 asks.
inline void ScriptDesadvNote(db::ScriptedConnection& db, int lines, bool warehouse)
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
        {"OdetteIDOdb", "O0013000123"}, {"OdetteIDDod", "O0013004711"}, {"OdbId", std::int32_t(7)},
        {"ParovaciZnak", "2600042"}, {"_DatumExpEDI", Variant::null()}, {"IDDoklad", std::int32_t(kIDDoklad)},
        {"PopisDodavky", "SPZ 1AB 2345"}, {"LinMax", std::int32_t(lines)},
        {"DatumAkt", DateTime::fromCivil({2026, 12, 14, 8, 30})},
        {"DatumRealizace", DateTime::fromCivil({2026, 12, 14, 7, 15})},
        {"DatumDodani", DateTime::fromCivil({2026, 12, 15, 6, 0})},
        {"DatumVystaveni", DateTime::fromDate(2026, 12, 14)}, {"HmotnostNetto", 310.2}, {"HrubaHmotnost", 412.6},
        {"HandlingUnits", 6.0 * lines}, {"StdHandlingUnits", warehouse ? 0.0 : 6.0 * lines}, {"Objem", 0.0},
        {"ExtMistoUrceni", "W12"}, {"ExtCisloVlastOrg", "4711"}, {"ExtCisloOrg", "K900"},
        {"TestJedenKontraktNaDokladu", std::int32_t(1)}, {"JedenKontrakt", std::int32_t(1)},
        {"testKontrakt", std::int32_t(1)}, {"FreightForwarder", ""}, {"FreightForwarderID", ""},
        {"FFWIdentifikator", Variant::null()}, {"_DESADVModeOfTransport", ""}, {"_DESADVTermsOfDelivery", "FCA"},
        {"_LessarCarrierReference", "CN:77881"}, {"_EDIDESADV_EQD", ""}, {"CisloUctu", ""},
        {"OdbJmeno", "Lift Truck Werke GmbH"}, {"OdbUlice", "Hafenstrasse 12"}, {"OdbMesto", "Hamburg"},
        {"OdbPSC", "22045"}, {"Odbzeme", "DE"}, {"OdbIdentifikator", std::int32_t(123)},
        {"OdbDruhyNazev", "LIFT-NORD"}, {"OdbGenerationStatus", std::int32_t(0)},
        {"OdbCarovyKodEAN", "4012345000009"}, {"DodJmeno", "Kovovyroba Sumava s.r.o."},
        {"DodUlice", "Prumyslova 1534/7"}, {"DodMesto", "Klatovy"}, {"DodPSC", "339 01"}, {"Dodzeme", "CZ"},
        {"Dod_Lessar_DUNS", "498765432"}, {"DodCarovyKodEAN", "8591234000007"}, {"MuJmeno", "Werk Nord"},
        {"MuUlice", "Tor 3"}, {"MuMesto", "Hamburg"}, {"MuPSC", "22045"}, {"Muzeme", "DE"},
        {"MuIdentifikator", std::int32_t(12)}, {"MuCarovyKodEAN", ""}, {"_MURN", "MURN-4471"},
        {"_VDA4987_TestovacipProvoz", std::int32_t(0)}, {"_VDA4987_PocetDesMistHmt", 2.0}};
    std::vector<std::string> columns;
    std::vector<Variant> row;
    for (const auto& [k, v] : note) {
        columns.push_back(k);
        row.push_back(v);
    }
    db.on("dz.DruhPohybuZbo in (2,4)").returns(columns, {row});
    db.on("SELECT mistovykladky=MAX(o.mistovykladky)").returns({"mistovykladky"}, {{"WE4"}});
    db.on("SELECT DISTINCT o.mistovykladky").returns({"mistovykladky"}, {{"WE3"}, {"WE4"}});
    ScriptStructure(db, lines);
}

// The segments of a written DESADV file: its terminators "'" that no release character precedes.
inline std::size_t Segments(const std::filesystem::path& file)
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

}  // namespace bench::notes
