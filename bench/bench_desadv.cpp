// The DESADV writer: every export type that has a variant writes delivery note 500
// (bench_dispatch_notes.h) of 62 to 16,000 lines (bench_growth.h: the sizes that matter are
// 1,000, 4,000 and 16,000) through the real export run (TDESADV::ExportEDI, from the document
// query to the saved file and the logged export) over the host double and a scripted database.
// The variants that read the packaging rows straight (types 7, 8, 35, 11 and 12) get the same
// rows from their own queries. Every type writes the note with the standard structure (own
// organisation 12345678); the types whose run reads the warehouse firm's structure when the own
// organisation is that firm (those that send the warehouse batch with own registration number
// 81527346, found on a note of a few lines first) also write its warehouse-picked note, merged
// at the customer's wish and not merged. The floor of a row is loading the same note's
// structure (the warehouse firm's for its rows) through the same double, which most variants do
// first. At the end, the growth table.
//
// Before it, the structure alone at 1,000, 4,000 and 16,000 lines: the warehouse-picked note
// merged and a note with mixed pallets, each beside the same note without that work. These rows
// read no file: their items are the structure's rows and items, and their megabytes and peak are
// not given (0).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_dispatch_notes.h"
#include "bench/bench_growth.h"
#include "bench/bench_keyed_db.h"
#include "bench/bench_support.h"
#include "db/scripted_connection.h"
#include "dispatch/desadv/desadv.h"
#include "dispatch/desadv/desadv_varianty.h"
#include "dispatch/desadv/edifact_segment.h"
#include "dispatch/structure/struktura_polozek.h"
#include "dispatch/structure/struktura_polozek_virek.h"
#include "host/host_double.h"

namespace {

using namespace lessar;
using platform::DateTime;
using platform::Variant;
namespace fs = std::filesystem;
namespace notes = bench::notes;

constexpr int kIDDoklad = notes::kIDDoklad;
constexpr const char* kICOStandard = "12345678";

// ---- the note as the variants that read the packaging rows straight ask for it -----------------

// Every column any of types 7, 8, 35, 11 and 12 reads of a package row (their queries differ in
// the columns they name, not in the rows).
const std::vector<std::string> kRowColumns = {
    "IDObal", "OID", "IDPohyb", "BalikTyp", "StitekPrvni", "StitekPosledni", "Mnozstvi", "MnozstviVObalu",
    "NazevObaluBuyer", "Sarze", "mj", "PaletaTyp", "PaletaStitekOd", "PaletaStitekDo", "IDExtTabObalyPZ"};
const std::vector<std::string> kPalletColumns = {"IDObal", "OID", "BalikTyp", "StitekPrvni", "StitekPosledni",
                                                 "Mnozstvi", "NazevObaluBuyer", "IDPZ", "IDPal", "IDExtTabObalyPZ"};

using Tables = std::unordered_map<std::string, db::ResultSet>;

// Rows gathered by key, then made result sets once.
struct Grouped {
    std::unordered_map<std::string, std::vector<std::vector<Variant>>> rows;
    Tables Make(const std::vector<std::string>& columns) const
    {
        Tables t;
        for (const auto& [k, r] : rows) t.emplace(k, db::ResultSet(columns, r));
        return t;
    }
};

// The loose packages, the pallets and what lies on each, the delivery lines, the label rows and
// the auxiliary rows behind a package, from the rows the structure reads: a row lies on the last
// pallet before it on its line, as the queries' OUTER APPLY finds it.
void ScriptPackagingRows(db::ScriptedConnection& db, bench::KeyedConnection& keyed, int lines)
{
    const std::vector<notes::Obal> obaly = notes::StandardPackages(lines);
    auto text = [](std::int64_t n) { return n ? Variant(std::to_string(n)) : Variant(""); };
    std::vector<std::vector<Variant>> loose, loose12, mixedPallets, ownPallets;
    Grouped onOwn, onOwn12, onMixed, onMixed12, labels7, labels11, labels13, auxiliary;
    std::set<std::int64_t> mixedSeen;
    const notes::Obal* pallet = nullptr;
    int line = -1;
    for (std::size_t i = 0; i < obaly.size(); ++i) {
        const notes::Obal& o = obaly[i];
        if (o.line != line) {
            pallet = nullptr;
            line = o.line;
        }
        for (std::int64_t n = o.first; n && n <= o.last; ++n) {
            labels13.rows[std::to_string(n)].push_back({edi::Cislo9(n)});
            labels11.rows[std::to_string(o.id)].push_back({edi::Cislo9(n)});
            if (!o.pallet()) labels7.rows[std::to_string(o.id)].push_back({std::to_string(n), Variant::null()});
        }
        if (std::string(o.kind) == "S" || std::string(o.kind) == "M")
            for (std::size_t j = i + 1; j < obaly.size() && obaly[j].line == o.line && obaly[j].per == 0 &&
                                        !obaly[j].pallet() && std::string(obaly[j].kind) != "S";
                 ++j)
                auxiliary.rows[std::to_string(o.id)].push_back({std::int32_t(obaly[j].count), obaly[j].name});
        if (o.pallet()) {
            pallet = &o;
            if (std::string(o.kind) == "M")
                ownPallets.push_back({std::int32_t(o.id), std::int32_t(o.id), "M", text(o.first), text(o.last),
                                      std::int32_t(o.count), o.name, std::int32_t(o.line), std::int32_t(o.id),
                                      std::int32_t(o.id)});
            else if (mixedSeen.insert(o.first).second)
                mixedPallets.push_back({std::int32_t(o.id), std::int32_t(0), "G", text(o.first), text(o.last),
                                        std::int32_t(o.count), o.name, std::int32_t(0), std::int32_t(0),
                                        std::int32_t(o.id)});
            continue;
        }
        std::vector<Variant> row = {std::int32_t(o.id), std::int32_t(o.id), std::int32_t(o.line), o.kind,
                                    text(o.first), text(o.last), std::int32_t(o.count), o.per, o.name, "", "PCE",
                                    pallet ? Variant(pallet->kind) : Variant::null(),
                                    pallet ? text(pallet->first) : Variant::null(),
                                    pallet ? text(pallet->last) : Variant::null(), std::int32_t(o.id)};
        if (!pallet) {
            loose.push_back(row);
            if (o.per > 0) loose12.push_back(row);
            continue;
        }
        const bool own = std::string(pallet->kind) == "M";
        const std::string key = own ? std::to_string(pallet->id) : "N'" + std::to_string(pallet->first) + "'";
        (own ? onOwn : onMixed).rows[key].push_back(row);
        if (o.per > 0) (own ? onOwn12 : onMixed12).rows[key].push_back(row);
    }
    std::vector<std::vector<Variant>> pallets = mixedPallets;
    pallets.insert(pallets.end(), ownPallets.begin(), ownPallets.end());

    // Type 12 asks for the packages (quantity per package above 0) only.
    db.on("AND o.MnozstviVObalu>0.0 and paleta.ID IS NULL and  pz.IDDoklad=").returns(kRowColumns, loose12);
    db.on("and paleta.ID IS NULL and  pz.IDDoklad=").returns(kRowColumns, loose);
    db.on("GROUP BY ISNULL(o.Lessar_715_13_LabelIndicator,'')").returns(kPalletColumns, pallets);

    const db::ResultSet none(kRowColumns, {});
    keyed.on("AND o.MnozstviVObalu>0.0 and paleta.ID IS NOT NULL", "AND paleta.ID=", onOwn12.Make(kRowColumns), none);
    keyed.on("AND o.MnozstviVObalu>0.0 and paleta.ID IS NOT NULL", "ISNULL(paleta.StitekPrvni,'')=",
             onMixed12.Make(kRowColumns), none);
    keyed.on("paleta.ID IS NOT NULL", "AND paleta.ID=", onOwn.Make(kRowColumns), none);
    keyed.on("paleta.ID IS NOT NULL", "ISNULL(paleta.StitekPrvni,'')=", onMixed.Make(kRowColumns), none);

    const std::vector<std::string> lineColumns = {"Poradi", "id", "ExtCisloZbozi", "CisloZbozi", "Mnozstvi",
                                                  "mj", "PozadDatDod", "mistovykladky", "ExtCisloKontraktu",
                                                  "ObvyklaZemePuvodu"};
    Tables lineRows;
    for (int l = 0; l < lines; ++l)
        lineRows.emplace(std::to_string(notes::IDRadku(l)),
                         db::ResultSet(lineColumns, {{std::int32_t(l + 1), std::int32_t(notes::IDRadku(l)),
                                                      "A100-" + std::to_string(l), "FG" + std::to_string(l),
                                                      notes::kKusuNaRadku, "PCE", DateTime::fromDate(2026, 12, 15),
                                                      "WE3", "K-2026/77", "CZ"}}));
    keyed.on("ppk.ExtCisloZbozi, CisloZbozi=pz.SkupZbo+pz.RegCis", " WHERE pz.ID=", lineRows);

    keyed.on("FROM ExtStitkyObalu", "WHERE IDExtTabObalyPZ=", labels7.Make({"CisloBaliku", "BatchNumber"}),
             db::ResultSet({"CisloBaliku", "BatchNumber"}, {}));
    keyed.on("FROM hvw_ExtStitkyObalu", "hvw_ExtStitkyObalu.IDExtTabObalyPZ=", labels11.Make({"c0"}),
             db::ResultSet({"c0"}, {}));
    keyed.on("FROM hvw_ExtStitkyObalu", "so.CisloBaliku = ", labels13.Make({"c0"}));
    keyed.on("SELECT o2.Mnozstvi", "WHERE o.ID=", auxiliary.Make({"Mnozstvi", "NazevObaluBuyer"}),
             db::ResultSet({"Mnozstvi", "NazevObaluBuyer"}, {}));
}

// Everything a run of any type asks about the note; the warehouse firm's batch for its notes.
void ScriptNote(db::ScriptedConnection& db, bench::KeyedConnection& keyed, int lines, bool warehouse, bool merge)
{
    std::vector<std::vector<Variant>> ean;
    for (int l = 0; l < lines; ++l)
        ean.push_back({std::int32_t(l + 1), std::int32_t(notes::IDRadku(l)), "859123400" + std::to_string(1000 + l),
                       "FG" + std::to_string(l), notes::kKusuNaRadku, 1.0, "PCE", DateTime::fromDate(2026, 12, 15),
                       "CZ", "Drzak levy pozinkovany " + std::to_string(l), "OBJ-2026-" + std::to_string(l),
                       DateTime::fromDate(2026, 11, 20)});
    db.on("FROM TabBarCodeZbo")
        .returns({"Poradi", "id", "EAN", "CisloZbozi", "Mnozstvi", "MnozstviNAJEdnotku", "mj", "PozadDatDod",
                  "ObvyklaZemePuvodu", "Nazev1", "NavaznaObjednavka", "ObjDatum"},
                 ean);
    db.on("SELECT dodano = o.CelkemDodano").returns({"dodano"}, {{1200.0}});
    ScriptPackagingRows(db, keyed, lines);
    // The warehouse firm's own questions: label type of type 22, follow-up reference of types 10
    // and 29, ship-to location, transport order and batch expiry of the VDA 4987 types.
    db.on("N'_TypStitku'").returns({"x"}, {{std::int32_t(1)}});
    db.on("coe._TypStitku = 'GRUPOBLAVA'").returns({"x"}, {{std::int32_t(1)}});
    db.on("SELECT Param3=MAX").returns({"Param3"}, {{"EXP-2026-118"}});
    db.on("SELECT coe._ShipToLocation").returns({"_ShipToLocation"}, {{"HALLE-7"}});
    db.on("SELECT dze._TransportOrderNum").returns({"_TransportOrderNum"}, {{"TO-4711"}});
    db.on("from hvw_ZTabVyrCislaOmbre").returns({"datexpirace"}, {{DateTime::fromDate(2027, 10, 1)}});
    // The production status of a line item, asked once per line by the VDA 4987 types.
    db.on("SELECT top 1 cze._EDI_GeneracniStatus")
        .returns({"_EDI_GeneracniStatus", "_EDI_HWStatus", "_EDI_SWStatus"}, {{"G07", Variant::null(), "SW 2.1"}});
    db.on("SELECT mistovykladkyPol=").returns({"mistovykladkyPol", "mistovykladky"}, {{"L-0815", "WE4"}});
    db.on("SELECT mistovykladky=max(ISNULL(").returns({"mistovykladky"}, {{"WE4"}});
    notes::ScriptDesadvNote(db, lines, warehouse);
    if (warehouse) notes::ScriptWarehouse(db, lines, merge);
}

// One note behind a host double of its own: the scripted answers are the note's.
struct Note {
    Note(int lines, bool warehouse, bool merge) : keyed(db)
    {
        ScriptNote(db, keyed, lines, warehouse, merge);
        host = host::HostDouble::create(keyed);
        host->setAktualniID(std::int32_t(kIDDoklad));
        // The double's call log would hold every batch of a run (a hundred thousand for some
        // types at 16,000 lines) and count in the peak as if the writer held it.
        host->onCall("OtevriSQL", [](host::HostDouble& h) { h.clearLog(); });
        helios = host::Helios(platform::ComPtr<host::IHelios>(host));
    }
    void Tidy()
    {
        db.clearLog();
        host->clearLog();
    }

    db::ScriptedConnection db;
    bench::KeyedConnection keyed;
    platform::ComPtr<host::HostDouble> host;
    host::Helios helios;
};

// ---- the structure alone ----------------------------------------------------------------------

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
    const char* const kICOSklad = TStrukturaPolozekVirek::kICO;

    try {
        std::vector<std::uint8_t> types;
        for (int t = 0; t < 256; ++t)
            if (VariantaDESADV(static_cast<std::uint8_t>(t))) types.push_back(static_cast<std::uint8_t>(t));

        // One run of the type for the own organisation; the file's segments.
        fs::path file;
        std::size_t bytes = 0;
        auto run = [&](Note& n, std::uint8_t typ, const char* ico) -> std::size_t {
            // A note not fully packed is asked about; the user goes on.
            if (n.host->pendingAnswers() == 0) n.host->answerDotazAnoNe(true);
            TDESADV writer(n.helios, kIDDoklad, typ);
            writer.ICOVlastni = ico;
            writer.ExportEDI();
            file = out / writer.FFileOut;
            bytes = fs::file_size(file);
            return notes::Segments(file);
        };
        auto tidy = [&](Note& n) {
            fs::remove(file);
            n.Tidy();
        };

        // The types whose run reads the warehouse firm's structure for that firm.
        std::vector<std::uint8_t> warehouseTypes;
        {
            Note n(8, true, true);
            for (const std::uint8_t typ : types) {
                run(n, typ, kICOSklad);
                for (const std::string& b : n.db.batches())
                    if (b.find("DECLARE @POOmbre") != std::string::npos) {
                        warehouseTypes.push_back(typ);
                        break;
                    }
                tidy(n);
            }
        }
        std::printf("types with a variant:");
        for (const std::uint8_t t : types) std::printf(" %d", t);
        std::printf("\nof them reading the warehouse firm's structure for it (own registration number %s):", kICOSklad);
        for (const std::uint8_t t : warehouseTypes) std::printf(" %d", t);
        std::printf("\n\n");

        bench::PrintTimedHeader();
        bench::Growth growth({62, 250, 1000, 4000, 16000});
        struct Kind {
            bool warehouse, merge;
            const char* suffix;
        };
        for (const Kind k : {Kind{false, false, ""}, Kind{true, true, ", warehouse merged"},
                             Kind{true, false, ", warehouse not merged"}}) {
            // The note at every size and its floor, then each type at every size in turn.
            std::vector<std::unique_ptr<Note>> sized;
            std::vector<bench::Result> floors;
            for (const int lines : growth.Sizes()) {
                sized.push_back(std::make_unique<Note>(lines, k.warehouse, k.merge));
                Note& n = *sized.back();
                floors.push_back(bench::Measure(
                    "structure", 0,
                    [&]() -> std::size_t {
                        const std::unique_ptr<TStrukturaPolozek> s =
                            k.warehouse ? std::unique_ptr<TStrukturaPolozek>(
                                              TStrukturaPolozekVirek::Create(n.helios, kIDDoklad, 0))
                                        : TStrukturaPolozek::Create(n.helios, kIDDoklad, 0);
                        return s->Polozky.size() + s->Baleni.size();
                    },
                    [&] { n.Tidy(); }, lines <= bench::Growth::kBestOfFourUpTo ? 4 : 1));
            }
            for (const std::uint8_t typ : k.warehouse ? warehouseTypes : types)
                for (std::size_t i = 0; i < sized.size(); ++i) {
                    Note& n = *sized[i];
                    auto r = growth.Measure("DESADV type " + std::to_string(typ) + k.suffix, growth.Sizes()[i],
                                            [&] { return run(n, typ, k.warehouse ? kICOSklad : kICOStandard); },
                                            [&] { tidy(n); });
                    if (!r) continue;
                    r->inputBytes = bytes;
                    bench::Result f = floors[i];  // its peak beside the same file's size
                    f.inputBytes = bytes;
                    bench::PrintTimedRow(*r, f);
                }
        }

        // The structure's own passes that look across the whole note: the warehouse variant's
        // merge (floor: the same note loaded without merging) and the removal of the repeated rows
        // of mixed pallets (floor: the same note with a pallet of its own on each line). Their
        // multiples of the floor should stay the same from 1,000 to 16,000 lines.
        std::printf("\n");
        bench::PrintHeader();
        for (const int lineCount : {1000, 4000, 16000}) {
            const std::string suffix = ", " + std::to_string(lineCount) + " lines";
            auto warehouse = [&](bool merge) {
                return [=]() -> std::size_t {
                    return LoadStructure(
                        [&](db::ScriptedConnection& db) {
                            notes::ScriptWarehouse(db, lineCount, merge);
                            db.on("SELECT Poradi=").returns(notes::ItemColumns(), notes::Items(lineCount));
                        },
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
                            for (int l = 0; l < lineCount; ++l) lines.push_back(notes::Item(l, 50.0));
                            db.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator")
                                .returns(notes::PackageColumns(), Packages(lineCount, mixed));
                            db.on("SELECT Poradi=").returns(notes::ItemColumns(), lines);
                        },
                        [](const host::Helios& h) { return TStrukturaPolozek::Create(h, kIDDoklad, 0); });
                };
            };
            bench::PrintRow(bench::Measure("structure, mixed pallets" + suffix, 0, standard(true)),
                            bench::Measure("own pallets", 0, standard(false)));
        }

        growth.Print("DESADV type 17");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_desadv: %s\n", e.what());
        fs::remove_all(dir);
        return 1;
    }
    fs::remove_all(dir);
    return 0;
}
