// The VDA 4913 writer through the host double: a realistic delivery note written as golden
// files (form B with batches, form A with the 716 texts), the line-break rule, the statements
// as exact text, the messages of a note split by contract written from one structure as from
// one each, the checks and their messages, values that do not fit their fields, and a failed
// store that leaves the folder as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "dispatch/export/edi_main.h"
#include "dispatch/export/zapisovace.h"
#include "dispatch/tests/export_test_support.h"
#include "dispatch/tests/struktura_test_support.h"
#include "dispatch/vda4913/lessar.h"
#include "dispatch/vda4913/vda4913_vety.h"
#include "platform/dialogs.h"
#include "platform/utf8.h"

namespace lessar {
namespace {

using namespace test;
namespace fs = std::filesystem;

// ---- the delivery note ------------------------------------------------------------------------
//
// Note 500 "DL2026-00042" of contract organisation 123 (ID 7, last message 41), lines from two
// contracts of that organisation:
//   K-100: line 1001 FGA001 in two batches, B1 (40: two loose units) and B2 (80: an EUR pallet
//          with four units and a lid); line 1002 FGB002 without batch (50: a loose unit with two
//          interleaves, and a mixed pallet, first label 301, with one unit);
//   K-200: line 1003 FGC003 (24: the same mixed pallet, three units on it).

const std::vector<PolozkaRow> kPolozky = {
    {1001, 1, "FGA001", 120, "PCE", 0.5, "B1"},
    {1002, 2, "FGB002", 50, "KGM", 1.2, ""},
    {1003, 3, "FGC003", 24, "MTR", 2.0, ""},
};

// The header row: positional columns 0 to 27, then the named ones.
struct Hlavicka {
    // Positional header values keyed 0 to 27. hlavickaRadky reads every key with at(), so all 28
    // must be present. Tests change single positions to drive the writer: position 1 set to 0
    // makes the note not realised, 5 is the note's ID, 9 the output folder, 13 the contract
    // organisation, and 15 leaves batches out.
    std::map<int, Variant> poz;
    // Named header values. std::map orders them by key, and hlavickaRadky emits both column names
    // and values in that order. Every message of a test must therefore carry the same key set, or
    // values shift under the wrong column names.
    std::map<std::string, Variant> jmena;
};

// Column names for positions 0 to 27, matched by index to Hlavicka::poz. Only entries 6, 7, 8 and
// 27 depart from the cN pattern, and they keep their names as given.
const char* const kJmenaPozic[28] = {"c0", "c1", "c2", "c3", "c4", "c5", "PocetBaleni", "Test001", "Test002",
                                     "c9", "c10", "c11", "c12", "c13", "c14", "c15", "c16", "c17", "c18", "c19",
                                     "c20", "c21", "c22", "c23", "c24", "c25", "c26", "TEST004"};

// Builds one message header in the state of the note described above, with the output folder at
// position 9. Position 0 "DL2026-00042" and position 10 (123) appear in the default file name
// "123_00042_DL2026-00042.lessar". The 00042 there is the stored number 41 plus one.
Hlavicka hlavicka(const std::string& slozka) {
    Hlavicka h;
    h.poz = {{0, "DL2026-00042"}, {1, std::int32_t(1)}, {2, std::int32_t(2)}, {3, "KAMION"},
             {4, 1234.2}, {5, std::int32_t(500)}, {6, 9.0}, {7, std::int32_t(0)}, {8, std::int32_t(0)},
             {9, slozka}, {10, std::int32_t(123)}, {11, "4711"}, {12, "S0815"}, {13, std::int32_t(7)},
             {14, std::int32_t(0)}, {15, std::int32_t(0)}, {16, "LK"}, {17, "01"}, {18, "1AB-2345"},
             {19, std::int32_t(0)}, {20, DateTime::fromCivil({2026, 12, 14, 7, 30})}, {21, std::int32_t(2)},
             {22, "01"}, {23, std::int32_t(0)}, {24, std::int32_t(0)}, {25, std::int32_t(0)},
             {26, std::int32_t(0)}, {27, std::int32_t(0)}};
    h.jmena = {{"PrefixSouboru", ""}, {"PriponaSouboru", ""}, {"PrefixSouboruKontrakt", ""},
               {"Lessar_PlantSuplier_712004", "Z1"}, {"Carrier", "SPEDITION NOVAK"}, {"HmotnostObalu", 96.5},
               {"Datum", DateTime::fromCivil({2026, 12, 14, 8, 5})}, {"TargetArrivalTime", ""},
               {"_NasobitelRadku", 1.0}, {"_Lessar_UpresneniExportu", std::int32_t(0)},
               {"_DatumEDITargetArrival", kNull}, {"_Lessar_717_Content", ""}, {"_Lessar_716_Code", ""},
               {"ExtCisloKontraktu", ""}, {"_TransportOrderNum", ""}};
    return h;
}

// Shapes the messages the way the header statement returns them: 28 positional columns, then the
// named ones, one row per message. Column names come from the first message only, so the vector
// must not be empty and all messages must share their named keys.
db::ResultSet hlavickaRadky(const std::vector<Hlavicka>& zpravy) {
    // Copies the 28 positional names through the pointer range of the array.
    std::vector<std::string> sloupce(kJmenaPozic, kJmenaPozic + 28);
    for (const auto& [k, v] : zpravy.front().jmena) sloupce.push_back(k);
    std::vector<std::vector<Variant>> radky;
    for (const Hlavicka& h : zpravy) {
        std::vector<Variant> r;
        // at() throws std::out_of_range if a test erased a position, so a missing header value
        // fails loudly rather than shifting columns.
        for (int i = 0; i < 28; ++i) r.push_back(h.poz.at(i));
        for (const auto& [k, v] : h.jmena) r.push_back(v);
        radky.push_back(r);
    }
    // Column names and rows go to the scripted connection in the same order, so index i of each
    // row belongs to sloupce[i].
    return db::ResultSet(sloupce, radky);
}

// Columns of a row of the group statement: one row per contract group of the note, with the
// contract number in the second column and the note number last.
const std::vector<std::string> kSkupinaSloupce = {"c0", "c1", "c2", "c3", "c4", "_Lessar_CustomerStorageLoc_713015",
                                                  "DeliveryNote"};

// Columns of an item row of a group, in the order polozka fills them. The last column repeats the
// line ID.
const std::vector<std::string> kPolozkaSloupce = {
    "c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "_Lessar_CodeUsage_714015", "_Lessar_CountryOfOrigin_71405",
    "_Lessar_UnitOfQuantity_714007", "IndexZmeny", "KumulovaneMnozstvi", "_HMOTNOST", "CisloZbozi", "Nazev1",
    "Nazev2p", "IDPolozky"};

std::vector<Variant> polozka(double mnozstvi, const char* sarze, int idSarze, int id, const char* ext,
                             const char* nazev, double kumulace, const char* gew) {
    return {mnozstvi, sarze, std::int32_t(idSarze), std::int32_t(id), ext, std::int32_t(900 + id % 100), "X",
            "", "S", "CZ", "ST", "C", kumulace, gew, "FG", nazev, "", std::int32_t(id)};
}

// Columns of a packaging row of one line (and batch) in form B: name, count, card number, quantity
// per package, labels from and to, label indicator, and Nazev2.
const std::vector<std::string> kObalSloupce = {"c0", "c1", "c2", "c3", "RegCisObaly", "PackageNumberFrom",
                                               "PackageNumberTo", "Lessar_715_13_LabelIndicator",
                                               "_Lessar_PropertyCode_715015", "_Lessar_PackagingCode_715014",
                                               "Nazev2"};

// Builds one packaging row. The name serves both as Nazev3 and in the card number "OBA-" + name. A
// name of " " therefore yields the card "OBA- ", which the check message quotes with its two
// blanks. Labels are text, and "" stands for no label.
std::vector<Variant> obal(const char* nazev3, double pocet, double vObalu, const char* od, const char* po,
                          const char* typ, const char* nazev2 = "") {
    return {nazev3, pocet, std::string("OBA-") + nazev3, vObalu, nazev3, od, po, typ, "1", "P", nazev2};
}

// Each test runs in its own folder with an "out" subfolder and an INI whose [Lessar] section has
// OdradkovatVety=1. That puts CR LF after every 128-character record, which vety relies on to
// split the file.
class Vda4913Test : public ::testing::Test {
public:
    // The program folder is set before the INI is written, and the host is built last by znovu.
    void SetUp() override {
        dir_ = testFolder("vda4913");
        out_ = dir_ / "out";
        fs::create_directories(out_);
        setHostProgramFolder(dir_.string());
        ini("[Lessar]\r\nOdradkovatVety=1\r\n");
        znovu();
    }

    // A fresh database and host, the note as set up at first.
    void znovu() {
        // Both references to the old host, helios_ and host_, are dropped before db_ is replaced.
        // The host was created over *db_, so none outlives the connection it reads from.
        helios_ = host::Helios();
        host_ = nullptr;
        db_ = std::make_unique<db::ScriptedConnection>();
        host_ = host::HostDouble::create(*db_);
        // Action ID 55. The writer reads its parameters with "SELECT Parametry FROM TabExtKom
        // WHERE ID=55" and passes it to SqlNastaveniDokladu(55, 500, ...).
        host_->setIDExterniAkce(55);
        helios_ = host::Helios(platform::ComPtr<host::IHelios>(host_));
        // One message whose output folder is out_. Split-mode tests append further headers before
        // calling skriptuj.
        zpravy_ = {hlavicka(out_.string())};
    }

    // Replaces the whole INI file, so a test that calls it drops OdradkovatVety unless it writes
    // it again.
    void ini(const std::string& text) { writeBytes(TEdiExport::CestaIni(), text); }

    // Everything the writer asks, in the note's state set up by the test.
    void skriptuj() {
        // Rules match on a substring of the statement. Rules a test adds before this call win over
        // these. The organisation row has ID 7, last message number 41 and organisation number
        // 123, with the note number in ParovaciZnak.
        db_->on("AdresarAkce=ISNULL").returns(
            {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
             "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak", "AdresarAkce"},
            {{std::int32_t(7), "", std::int32_t(41), "", "", "", std::int32_t(0), std::int32_t(123),
              zpravy_.front().poz.at(0), ""}});
        // Header rows are taken from zpravy_ at the time of the call, so tests change zpravy_
        // before calling skriptuj.
        db_->on("TEST004=CASE").returns(hlavickaRadky(zpravy_));
        std::vector<std::vector<Variant>> o, p;
        // kObalyDokladu500 and kPolozky answer the structure's two statements, packages and items,
        // of note 500.
        for (const auto& r : kObalyDokladu500) o.push_back(obalRadek(r, 500));
        for (const auto& r : kPolozky) p.push_back(polozkaRadek(r));
        db_->on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns(obalSloupce(), o);
        db_->on("SELECT Poradi=").returns(polozkaSloupce(), p);
        db_->on("#GStitky").returns({"c0"}, {{9.0}});
        // No parameter row for the action: the writer runs without extra parameters.
        db_->on("SELECT Parametry FROM TabExtKom").returns({"Parametry"}, {});
        // The stored number read before storing. 41 makes this message 42, as SqlLogujExport(7,
        // 42, 500) expects.
        db_->on("SELECT _Lessar_NumMsg FROM TabCisOrg_Ext").returns({"_Lessar_NumMsg"}, {{std::int32_t(41)}});
        // Two groups, K-100 and K-200. Outside split mode both come from one group statement.
        db_->on("SELECT 0            , ISNULL(")
            .returns(kSkupinaSloupce, {{std::int32_t(0), "K-100", "WE3", "A12", "", "LAGER1", "DL2026-00042"},
                                       {std::int32_t(0), "K-200", "WE3", "", "", "", "DL2026-00042"}});
        db_->on("=N'K-100' AND PZ.JeObal")
            .returns(kPolozkaSloupce,
                     {polozka(40, "B1", 11, 1001, "A2C53374831", "Díl FGA001", 1240.5, "GEW0000005000"),
                      polozka(80.001, "B2", 12, 1001, "A2C53374831", "Díl FGA001", 1320.501, "GEW0000005000"),
                      polozka(50, "", 0, 1002, "A2C53374999", "Díl FGB002", 50, "GEW0000012000")});
        db_->on("=N'K-200' AND PZ.JeObal")
            .returns(kPolozkaSloupce, {polozka(24, "", 0, 1003, "8K0 615 301", "Díl FGC003", 512, "GEW0000020000")});
        db_->on("WHERE O.IDPohybyZbozi=1001 AND (11=0")
            .returns(kObalSloupce, {obal("KLT4147", 2, 20, "101", "102", "S", "BOX-4147")});
        db_->on("WHERE O.IDPohybyZbozi=1001 AND (12=0")
            .returns(kObalSloupce, {obal("EUR-PAL", 1, 0, "201", "", "M"), obal("KLT4147", 4, 20.0005, "103", "106", "S"),
                                    obal("DECKEL", 1, 0, "", "", "")});
        db_->on("WHERE O.IDPohybyZbozi=1002 AND")
            .returns(kObalSloupce, {obal("KLT6147", 1, 30, "107", "", "S"), obal("PROLOZKA", 2, 0, "", "", ""),
                                    obal("MIX-PAL", 1, 0, "301", "", "G"), obal("KLT6147", 1, 20, "108", "", "S")});
        db_->on("WHERE O.IDPohybyZbozi=1003 AND")
            .returns(kObalSloupce, {obal("MIX-PAL", 1, 0, "301", "", "G"), obal("KLT3147", 3, 8, "109", "111", "S")});
        // The attribute expression and the date it evaluates to feed the shelf-life texts of
        // record 716 in form A.
        db_->on("FROM TabUzivAtr a").returns({"c0"}, {{"DATEADD(day,180,DatPorizeni)"}});
        db_->on("FROM TabPohybyZbozi WHERE ID = ").returns({"c0"}, {{DateTime::fromDate(2027, 6, 12)}});
    }

    // Runs the writer as the export run does.
    std::string ico_ = "12345678";

    // A new writer for note 500 with the given export type and own organisation ID. ExportEDI
    // reports a failed note by throwing, which tests catch as std::exception.
    void exportuj(std::uint8_t typ, const std::string& ico = "12345678") {
        TLessar w(helios_, 500, typ);
        w.ICOVlastni = ico;
        w.ExportEDI();
    }

    // Reads the file named by organisation number 123, message number 42 padded to five digits,
    // and the note number, e.g. "123_00042_DL2026-00042.lessar".
    std::string soubor(const std::string& jmeno = "123_00042_DL2026-00042.lessar") {
        return readBytes(out_ / jmeno);
    }

    fs::path dir_, out_;
    std::unique_ptr<db::ScriptedConnection> db_;
    platform::ComPtr<host::HostDouble> host_;
    host::Helios helios_;
    std::vector<Hlavicka> zpravy_;
};

// Splits written content into records without their CR LF. Example: "A\r\nB\r\n" gives {"A", "B"}.
// The content is expected to end with CR LF.
std::vector<std::string> vety(const std::string& obsah) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while (i < obsah.size()) {
        const std::size_t e = obsah.find("\r\n", i);
        r.push_back(obsah.substr(i, e - i));
        i = e + 2;
    }
    return r;
}

// Form B of both contracts, compared with the golden file, with every record exactly 128
// characters.
TEST_F(Vda4913Test, DeliveryNoteOfTwoContractsFormB) {
    skriptuj();
    exportuj(0);
    const std::string obsah = soubor();
    EXPECT_EQ(obsah, golden("vda4913_forma_b.txt"));
    for (const std::string& v : vety(obsah)) EXPECT_EQ(v.size(), 128u) << v;

    // Stored after the file: number 42 on organisation 7, the export time on the note.
    const std::vector<std::string> provedene = host_->firstArguments("ProvedSQL");
    ASSERT_EQ(provedene.size(), 1u);
    EXPECT_EQ(provedene[0], TEdiExport::SqlLogujExport(7, 42, 500));
    // The host's overview is refreshed as the last operation.
    EXPECT_EQ(host_->operations().back(), "ObnovPrehled");
}

// Export type 31 on the first message, with the contract organisation's type set to 1 in
// _Lessar_UpresneniExportu.
TEST_F(Vda4913Test, Type31WritesFormAFromTheStructureWithTexts) {
    // Contract organisation's type 1 with export type 31: goods names, 716 texts with the shelf
    // life, packages from the structure (the mixed pallet counted only the first time).
    zpravy_[0].jmena["_Lessar_UpresneniExportu"] = std::int32_t(1);
    skriptuj();
    exportuj(31);
    const std::string obsah = soubor();
    EXPECT_EQ(obsah, golden("vda4913_forma_a.txt"));
    for (const std::string& v : vety(obsah)) EXPECT_EQ(v.size(), 128u) << v;
}

// Without OdradkovatVety the file is the form B golden with every CR and LF removed, so its length
// is a whole number of 128-character records.
TEST_F(Vda4913Test, WithoutOdradkovatVetyNoLineBreakAtAll) {
    ini("[Lessar]\r\n");
    skriptuj();
    exportuj(0);
    std::string ocekavano = golden("vda4913_forma_b.txt");
    std::string bez;
    for (char c : ocekavano)
        if (c != '\r' && c != '\n') bez += c;
    EXPECT_EQ(soubor(), bez);
    EXPECT_EQ(bez.size() % 128, 0u);
}

// kICORozdeleni as own ID selects split mode: one header row, one group statement and one file per
// contract.
TEST_F(Vda4913Test, SplitModeWritesOneFilePerContractWithConsecutiveNumbers) {
    // The own organisation 64190358: one message per contract number, each reading the stored
    // number afresh (41, then 42 as the first message stored it).
    zpravy_[0].jmena["ExtCisloKontraktu"] = "K-100";
    zpravy_.push_back(zpravy_[0]);
    zpravy_[1].jmena["ExtCisloKontraktu"] = "K-200";
    // Successive reads get successive responses: 41 for K-100's message and 42 for K-200's. The
    // file numbers thus become 42 and 43.
    db_->on("SELECT _Lessar_NumMsg FROM TabCisOrg_Ext").returns({"_Lessar_NumMsg"}, {{std::int32_t(41)}})
        .returns({"_Lessar_NumMsg"}, {{std::int32_t(42)}});
    // The group statement answers K-100 first, then K-200. Added before skriptuj, these rules win
    // over its two-group answer.
    db_->on("SELECT 0            , ISNULL(")
        .returns(kSkupinaSloupce, {{std::int32_t(0), "K-100", "WE3", "A12", "", "LAGER1", "DL2026-00042"}})
        .returns(kSkupinaSloupce, {{std::int32_t(0), "K-200", "WE3", "", "", "", "DL2026-00042"}});
    skriptuj();
    exportuj(0, TLessar::kICORozdeleni);
    const std::vector<std::string> prvni = vety(soubor("123_00042_DL2026-00042.lessar"));
    const std::vector<std::string> druhy = vety(soubor("123_00043_DL2026-00042.lessar"));
    ASSERT_EQ(prvni.size(), 15u);
    ASSERT_EQ(druhy.size(), 7u);
    // Characters 24 to 33 of the first record hold the previous and the new number, five digits
    // each: 41 and 42 in the first file, 42 and 43 in the second.
    EXPECT_EQ(prvni[0].substr(23, 10), "0004100042");
    EXPECT_EQ(druhy[0].substr(23, 10), "0004200043");
    // The contract of the second file's group, K-200, padded with blanks to twelve characters at
    // positions 31 to 42 of its third record.
    EXPECT_EQ(druhy[2].substr(30, 12), "K-200       ");
    EXPECT_EQ(druhy.back().substr(19, 21), "000000100000010000002");
    // One store per message, in order, each with its own number.
    EXPECT_EQ(host_->firstArguments("ProvedSQL"),
              (std::vector<std::string>{TEdiExport::SqlLogujExport(7, 42, 500), TEdiExport::SqlLogujExport(7, 43, 500)}));
    const std::vector<std::string> q = host_->firstArguments("OtevriSQL");
    // In split mode the group statement is filtered by the message's contract as a literal, and so
    // is the counting batch.
    EXPECT_NE(std::find(q.begin(), q.end(), TLessar::SqlSkupiny(500, 0, TLessar::kICORozdeleni, std::string("K-200"))),
              q.end());
    EXPECT_NE(std::find(q.begin(), q.end(), TLessar::SqlPocetBaleni(500, std::string("K-100"), false)), q.end());
}

// ---- one structure for the messages of a note ------------------------------------------------

// The writer as it was before the messages of a note shared one structure: every message loads
// its own.
class TLessarStrukturaZaZpravu : public TLessar {
public:
    // Sets ReloadStructureEachMessage, so every message of a note loads the structure again.
    TLessarStrukturaZaZpravu(const host::Helios& helios, int idDoklad, std::uint8_t typ)
        : TLessar(helios, idDoklad, typ) {
        ReloadStructureEachMessage = true;
    }
};

// A note 500 of the own organisation that splits its messages, made from a seed: lines of two to
// four contracts, a line in no, one or two batches, with loose units (some with interleaves under
// them), an EUR pallet with units and perhaps a lid, a mixed pallet with units, or both pallets in
// either order. A line's mixed pallet is often one met on an earlier line, of another contract
// where there is one. Each message has its contract organisation's type (0, 1 or 2); the note may
// leave batches out.
struct NahodnyDoklad {
    // One line of the note, with ID 1001 onward, its contract and its batch names.
    struct Radek {
        int id;
        std::string kontrakt;
        std::vector<const char*> sarze;  // none: a line without batches
    };
    // Contract names K-100, K-200 and so on, one message each in split mode.
    std::vector<std::string> kontrakty;
    std::vector<int> typOrg;  // of each contract's message
    std::vector<Radek> radky;
    std::vector<ObalRow> obaly;  // as the structure's package statement returns them
    bool bezSarzi = false;
    bool smiseneMeziKontrakty = false;  // a mixed pallet lies on lines of two contracts

    // The same seed gives the same note with the same standard library, since mt19937 is seeded
    // with it.
    explicit NahodnyDoklad(unsigned seed) {
        std::mt19937 rng(seed);
        // A uniform draw in the closed range [od, po].
        auto nahodne = [&](int od, int po) { return std::uniform_int_distribution<int>(od, po)(rng); };
        const int pocetKontraktu = nahodne(2, 4);
        for (int k = 0; k < pocetKontraktu; ++k) {
            kontrakty.push_back("K-" + std::to_string(100 * (k + 1)));
            typOrg.push_back(nahodne(0, 2));
        }
        // One draw in four, the value 0 of 0 to 3, leaves batches out for the whole note.
        bezSarzi = nahodne(0, 3) == 0;

        // idObalu numbers units, EUR pallets and accessories from 1. stitek is the next free label
        // number, starting at 101.
        int idObalu = 1;
        std::int64_t stitek = 101;
        // Pads a label number to nine digits, e.g. 101 becomes "000000101", the width of the label
        // fields of record 715.
        auto text = [](std::int64_t s) {
            std::string t = std::to_string(s);
            return std::string(9 - t.size(), '0') + t;
        };
        // A mixed pallet already placed: its first label and the contract of the line that opened
        // it.
        struct Smisena {
            std::int64_t stitek;
            std::string kontrakt;
        };
        std::vector<Smisena> smisene;
        // There are at least as many lines as contracts. Line i for i < pocetKontraktu takes
        // contract i, so every contract has a line, and later lines draw theirs.
        const int pocetRadku = nahodne(pocetKontraktu, 12);
        for (int i = 0; i < pocetRadku; ++i) {
            Radek r{1001 + i, kontrakty[i < pocetKontraktu ? i : nahodne(0, pocetKontraktu - 1)], {}};
            static const char* const kSarze[] = {"B1", "B2"};
            // Zero, one or two batches, taken in order from B1, B2.
            for (int s = nahodne(0, 2); s > 0; --s) r.sarze.push_back(kSarze[r.sarze.size()]);
            // A run of 1 to 4 units with consecutive labels, in one of the line's batches if it
            // has any. Starting at 101 with n = 3 it covers 000000101 to 000000103 and leaves
            // stitek at 104.
            auto jednotka = [&](const char* nazev, double vObalu) {
                const int n = nahodne(1, 4);
                const char* sarze = r.sarze.empty() ? "" : r.sarze[nahodne(0, int(r.sarze.size()) - 1)];
                obaly.push_back({"S", text(stitek), text(stitek + n - 1), n, nazev, sarze, vObalu, r.id, idObalu++,
                                 201, 0.8});
                stitek += n;
            };
            // The EUR pallet takes one label, and 1 to 3 runs of KLT6147 units follow. Half the
            // time a lid without labels comes after them.
            auto eur = [&] {
                obaly.push_back({"M", text(stitek), text(stitek), 1, "EUR-PAL", "", 0, r.id, idObalu++, 301, 25});
                ++stitek;
                for (int j = nahodne(1, 3); j > 0; --j) jednotka("KLT6147", 30);
                if (nahodne(0, 1) == 1) obaly.push_back({"A", kNull, kNull, 1, "DECKEL", "", 0, r.id, idObalu++, 401, 3});
            };
            // Two times in three, once a mixed pallet exists, the line reuses one. The pool is
            // those of another contract if any, else all of them. Otherwise it opens a new pallet
            // on the next label.
            auto smisena = [&] {
                std::vector<const Smisena*> jine, vsechny;
                for (const Smisena& s : smisene) {
                    vsechny.push_back(&s);
                    if (s.kontrakt != r.kontrakt) jine.push_back(&s);
                }
                std::int64_t prvni;
                if (!vsechny.empty() && nahodne(0, 2) > 0) {
                    const auto& z = jine.empty() ? vsechny : jine;
                    const Smisena& s = *z[nahodne(0, int(z.size()) - 1)];
                    prvni = s.stitek;
                    // Marks the note when a reused mixed pallet crosses contracts, the case the
                    // shared structure must get right.
                    smiseneMeziKontrakty = smiseneMeziKontrakty || s.kontrakt != r.kontrakt;
                } else {
                    prvni = stitek++;
                    smisene.push_back({prvni, r.kontrakt});
                }
                // The ID is the negated first label, e.g. -105 for label 105, so the same mixed
                // pallet carries the same ID on every line that lists it.
                obaly.push_back({"G", text(prvni), text(prvni), 1, "MIX-PAL", "", 0, r.id,
                                 -static_cast<int>(prvni), 302, 20});
                for (int j = nahodne(1, 2); j > 0; --j) jednotka("KLT3147", 8);
            };
            // Up to two loose runs of KLT4147, each followed by 1 to 3 interleaves one time in
            // three.
            for (int j = nahodne(0, 2); j > 0; --j) {
                jednotka("KLT4147", 20);
                if (nahodne(0, 2) == 0)
                    obaly.push_back({"A", kNull, kNull, nahodne(1, 3), "PROLOZKA", "", 0, r.id, idObalu++, 402, 0.1});
            }
            // No pallet, EUR, mixed, EUR then mixed, or mixed then EUR, so either pallet order
            // occurs.
            switch (nahodne(0, 4)) {
                case 0: break;
                case 1: eur(); break;
                case 2: smisena(); break;
                case 3: eur(); smisena(); break;
                default: smisena(); eur(); break;
            }
            radky.push_back(r);
        }
    }

    // Everything the writer asks, the output folder in the header rows; a database of its own
    // for each run, so that the message numbers start again.
    void skriptuj(db::ScriptedConnection& db, const std::string& slozka) const {
        db.on("AdresarAkce=ISNULL").returns(
            {"IDOrg", "_Lessar_DirectoryMsg", "_Lessar_NumMsg", "PrefixSouboru", "PriponaSouboru",
             "PrefixSouboruKontrakt", "_EdiNedavatEnterNaKonecSouboru", "CisloOrg", "ParovaciZnak", "AdresarAkce"},
            {{std::int32_t(7), "", std::int32_t(41), "", "", "", std::int32_t(0), std::int32_t(123), "DL2026-00042",
              ""}});
        std::vector<Hlavicka> zpravy;
        // One response per contract: 41, 42 and so on. Each message reads the number the message
        // before it stored.
        db::ScriptedConnection::Rule& cislo = db.on("SELECT _Lessar_NumMsg FROM TabCisOrg_Ext");
        for (std::size_t k = 0; k < kontrakty.size(); ++k) {
            Hlavicka h = hlavicka(slozka);
            h.jmena["ExtCisloKontraktu"] = kontrakty[k];
            h.jmena["_Lessar_UpresneniExportu"] = std::int32_t(typOrg[k]);
            // Position 15 carries the note's choice to leave batches out.
            h.poz[15] = std::int32_t(bezSarzi ? 1 : 0);
            zpravy.push_back(h);
            cislo.returns({"_Lessar_NumMsg"}, {{std::int32_t(41 + k)}});

            // The group statement of one contract is matched by its split filter, the contract
            // literal followed by CR.
            db.on("PZ.TypVyrobnihoDokladu=7  AND ParHK.ExtCisloKontraktu=N'" + kontrakty[k] + "'\r")
                .returns(kSkupinaSloupce,
                         {{std::int32_t(0), kontrakty[k], "WE3", "A12", "", "LAGER1", "DL2026-00042"}});
            std::vector<std::vector<Variant>> polozky;
            for (const Radek& r : radky) {
                if (r.kontrakt != kontrakty[k]) continue;
                // A line without batches, or every line when the note leaves batches out, gives
                // one item row with batch ID 0. Otherwise there is one row per batch, with IDs 11,
                // 12.
                if (bezSarzi || r.sarze.empty()) {
                    polozky.push_back(polozka(40, "", 0, r.id, "A2C53374831", "Díl", 120, "GEW0000005000"));
                    continue;
                }
                for (std::size_t s = 0; s < r.sarze.size(); ++s)
                    polozky.push_back(polozka(20, r.sarze[s], int(11 + s), r.id, "A2C53374831", "Díl", 120,
                                              "GEW0000005000"));
            }
            db.on("=N'" + kontrakty[k] + "' AND PZ.JeObal").returns(kPolozkaSloupce, polozky);
        }
        db.on("TEST004=CASE").returns(hlavickaRadky(zpravy));

        // Form B: the packaging rows of a line, of one batch or all.
        for (const Radek& r : radky) {
            // Answers for batch 0, meaning all the line's packaging, and for each batch ID, as
            // form B asks them.
            std::vector<std::pair<int, const char*>> sarze = {{0, ""}};
            for (std::size_t s = 0; s < r.sarze.size(); ++s) sarze.push_back({int(11 + s), r.sarze[s]});
            for (const auto& [idSarze, nazev] : sarze) {
                std::vector<std::vector<Variant>> radkyObalu;
                for (const ObalRow& o : obaly) {
                    // Skips rows of other lines and, for a nonzero batch ID, rows of other
                    // batches.
                    if (o.idPolozky != r.id || (idSarze != 0 && std::string(o.sarze) != nazev)) continue;
                    // Labels in the fixture's shape: "" for none, and "to" left blank when it
                    // equals "from", as "201", "" for a pallet.
                    const std::string od = o.prvni.isNullOrEmpty() ? "" : std::to_string(o.prvni.toInt64());
                    const std::string po = o.posledni.isNullOrEmpty() || o.posledni.toInt64() == o.prvni.toInt64()
                                               ? ""
                                               : std::to_string(o.posledni.toInt64());
                    radkyObalu.push_back(obal(o.nazev, o.mnozstvi, o.vObalu, od.c_str(), po.c_str(), o.typ));
                }
                db.on("WHERE O.IDPohybyZbozi=" + std::to_string(r.id) + " AND (" + std::to_string(idSarze) + "=0")
                    .returns(kObalSloupce, radkyObalu);
            }
        }

        std::vector<std::vector<Variant>> o, p;
        for (const ObalRow& r : obaly) o.push_back(obalRadek(r, 500));
        for (const Radek& r : radky)
            p.push_back(polozkaRadek({r.id, r.id - 1000, "FG", 40, "PCE", 0.5, r.sarze.empty() ? "" : r.sarze[0]}));
        db.on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns(obalSloupce(), o);
        db.on("SELECT Poradi=").returns(polozkaSloupce(), p);
        db.on("#GStitky").returns({"c0"}, {{9.0}});
        db.on("SELECT Parametry FROM TabExtKom").returns({"Parametry"}, {});
        db.on("FROM TabUzivAtr a").returns({"c0"}, {{"DATEADD(day,180,DatPorizeni)"}});
        db.on("FROM TabPohybyZbozi WHERE ID = ").returns({"c0"}, {{DateTime::fromDate(2027, 6, 12)}});
    }
};

// The files of a note's messages, byte for byte, and the batches sent, as the writer writes them
// into the folder.
struct Vystup {
    std::map<std::string, std::string> soubory;
    std::vector<std::string> davky;
};

// Empties the folder and builds its own connection, so numbers start again at 41. The writer and
// its host are destroyed at the block's end, before the folder and the batches are read.
template <class Writer>
Vystup zapisDoklad(const NahodnyDoklad& d, std::uint8_t typ, const fs::path& slozka) {
    fs::remove_all(slozka);
    fs::create_directories(slozka);
    db::ScriptedConnection db;
    d.skriptuj(db, slozka.string());
    Vystup v;
    {
        platform::ComPtr<host::HostDouble> host = host::HostDouble::create(db);
        host->setIDExterniAkce(55);
        Writer w(host::Helios(platform::ComPtr<host::IHelios>(host)), 500, typ);
        w.ICOVlastni = TLessar::kICORozdeleni;
        w.ExportEDI();
    }
    for (const auto& e : fs::directory_iterator(slozka)) v.soubory[e.path().filename().string()] = readBytes(e.path());
    // Every batch the connection received, in order.
    v.davky = db.batches();
    // No leftover from the connection's unmatched() for this run.
    EXPECT_TRUE(db.unmatched().empty());
    return v;
}

// Every message of a note writes from one structure, loaded at the first message, what it wrote
// from a structure of its own: the same files, byte for byte, for the types that do not read the
// structure (0) and those that write their packaging from it (23, 31, 38); and the same batches
// in the same order, but for the structure's two that no later message sends again.
TEST_F(Vda4913Test, MessagesOfANoteWriteFromOneStructureWhatTheyWroteFromTheirOwn) {
    // The structure's two statements, packages and items, which only the first message of the
    // shared structure sends.
    const std::string baleni = TStrukturaPolozek::SqlBaleni(500);
    const std::string polozky = TStrukturaPolozek::SqlPolozky(500, false);
    bool smiseneMeziKontrakty = false;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const NahodnyDoklad d(seed);
        smiseneMeziKontrakty = smiseneMeziKontrakty || d.smiseneMeziKontrakty;
        // Type 0 does not read the structure. Types 23, 31 and 38 write their packaging from it.
        for (const std::uint8_t typ : {0, 23, 31, 38}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", type " + std::to_string(typ));
            const Vystup jednou = zapisDoklad<TLessar>(d, typ, dir_ / "jednou");
            const Vystup kazdou = zapisDoklad<TLessarStrukturaZaZpravu>(d, typ, dir_ / "kazdou");
            // Split mode writes one file per contract.
            ASSERT_EQ(kazdou.soubory.size(), d.kontrakty.size());
            EXPECT_EQ(jednou.soubory, kazdou.soubory);

            std::vector<std::string> bezOpakovani;
            std::set<std::string> poslane;
            // Keeps every batch but the structure's two, and those only the first time they
            // appear.
            for (const std::string& b : kazdou.davky)
                if ((b != baleni && b != polozky) || poslane.insert(b).second) bezOpakovani.push_back(b);
            // Reloading per message sends the package statement once per contract.
            EXPECT_EQ(std::count(kazdou.davky.begin(), kazdou.davky.end(), baleni), std::ptrdiff_t(d.kontrakty.size()));
            EXPECT_EQ(jednou.davky, bezOpakovani);
        }
    }
    // The notes made hold what the sharing could upset.
    EXPECT_TRUE(smiseneMeziKontrakty);
}

// In split mode the structure is loaded at a note's first message, after the note's header, and
// again only for a message of another note (which the header of one note never holds).
TEST_F(Vda4913Test, SplitModeLoadsTheStructureAtTheFirstMessageOfEachNote) {
    struct Case {
        const char* name;
        std::vector<int> doklady;  // the note of each message
        std::vector<int> nacteni;  // the notes whose structure is loaded, in order
    };
    const Case cases[] = {
        {"one note", {500, 500, 500}, {500}},
        {"another note", {500, 501, 501}, {500, 501}},
        {"back to the first", {500, 501, 500}, {500, 501, 500}},
    };
    // Each case starts from a fresh database and host. Message i gets the case's note at position
    // 5, contracts alternating K-100, K-200, and stored number 41 + i.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        znovu();
        zpravy_.clear();
        db::ScriptedConnection::Rule& cislo = db_->on("SELECT _Lessar_NumMsg FROM TabCisOrg_Ext");
        for (std::size_t i = 0; i < c.doklady.size(); ++i) {
            Hlavicka h = hlavicka(out_.string());
            h.poz[5] = std::int32_t(c.doklady[i]);
            h.jmena["ExtCisloKontraktu"] = i % 2 == 0 ? "K-100" : "K-200";
            zpravy_.push_back(h);
            cislo.returns({"_Lessar_NumMsg"}, {{std::int32_t(41 + i)}});
        }
        skriptuj();
        exportuj(23, TLessar::kICORozdeleni);
        std::vector<std::string> nactene, ocekavane;
        // Keeps only the structure's statements, by their leading text, in the order they were
        // opened.
        for (const std::string& q : host_->firstArguments("OtevriSQL"))
            if (q.rfind("SELECT BalikTyp=", 0) == 0 || q.rfind("SELECT Poradi=", 0) == 0) nactene.push_back(q);
        for (const int d : c.nacteni) {
            ocekavane.push_back(TStrukturaPolozek::SqlBaleni(d));
            ocekavane.push_back(TStrukturaPolozek::SqlPolozky(d, false));
        }
        EXPECT_EQ(nactene, ocekavane);
    }
}

// A load that fails fails the note at its first message, before anything of it is counted or
// written.
TEST_F(Vda4913Test, SplitModeStructureLoadThatFailsFailsTheFirstMessage) {
    // Two messages of note 500, split by contract.
    zpravy_[0].jmena["ExtCisloKontraktu"] = "K-100";
    zpravy_.push_back(zpravy_[0]);
    zpravy_[1].jmena["ExtCisloKontraktu"] = "K-200";
    // The first load of the structure fails with error 1205. Added before skriptuj, this rule
    // wins.
    db_->on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").fails(1205, "Transaction was deadlocked");
    skriptuj();
    try {
        exportuj(23, TLessar::kICORozdeleni);
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Transaction was deadlocked"), std::string::npos);
    }
    // Nothing is opened after the failed load: only the note's settings, its header, then the
    // package statement.
    EXPECT_EQ(host_->firstArguments("OtevriSQL"),
              (std::vector<std::string>{TEdiExport::SqlNastaveniDokladu(55, 500, false),
                                        TLessar::SqlHlavicka(500, false, false, 0, true, TLessar::kICORozdeleni),
                                        TStrukturaPolozek::SqlBaleni(500)}));
    // Neither a file nor a store results.
    EXPECT_TRUE(fs::is_empty(out_));
    EXPECT_TRUE(host_->firstArguments("ProvedSQL").empty());
}

TEST_F(Vda4913Test, LineNumbersAdvanceByTheOrganisationsMultiplier) {
    zpravy_[0].jmena["_NasobitelRadku"] = 10.0;
    skriptuj();
    exportuj(0);
    std::string radky;
    // Collects the line number of records 714 (positions 87 to 89) and 715 (positions 63 to 65).
    // Each 715 carries its line's number.
    for (const std::string& v : vety(soubor()))
        if (v.rfind("714", 0) == 0 || v.rfind("715", 0) == 0)
            radky += v.substr(0, 3) + ":" + (v[2] == '4' ? v.substr(86, 3) : v.substr(62, 3)) + " ";
    EXPECT_EQ(radky, "714:010 715:010 714:020 715:020 715:020 715:020 714:030 715:030 715:030 715:030 715:030 "
                     "714:040 715:040 715:040 ");
}

TEST_F(Vda4913Test, NotRealisedNoteAsksAndTakesTheChosenFolderOnly) {
    // Allowing an unrealised note also names a folder in AdresarOUT, which the test shows is never
    // used.
    ini("[Lessar]\r\nOdradkovatVety=1\r\nPovolitNerealizovanyVydej=1\r\nAdresarOUT=" + out_.string() + "\r\n");
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scoped(dialogs);
    // Position 1 at 0 marks the note not realised.
    zpravy_[0].poz[1] = std::int32_t(0);

    // Cancelled: the INI folder is not taken.
    skriptuj();
    // Yes to the question, then a cancelled folder choice: the note fails with no folder, though
    // the INI names one.
    host_->answerDotazAnoNe(true);
    dialogs.answerChooseFolder(std::nullopt);
    try {
        exportuj(0);
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Výstupní adresář není specifikován.");
    }
    EXPECT_EQ(host_->firstArguments("DotazAnoNe"), std::vector<std::string>{"Doklad není realizovaný. Pokračovat?"});
    EXPECT_TRUE(fs::is_empty(out_));

    // A chosen folder.
    const fs::path jinam = dir_ / "jinam";
    fs::create_directories(jinam);
    host_->answerDotazAnoNe(true);
    // A chosen folder takes the file, under the usual name.
    dialogs.answerChooseFolder(jinam.string());
    exportuj(0);
    EXPECT_TRUE(fs::exists(jinam / "123_00042_DL2026-00042.lessar"));

    // No: the note fails.
    host_->answerDotazAnoNe(false);
    try {
        exportuj(0);
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Doklad není realizovaný.");
    }
}

// An item on two pallets: its own EUR pallet comes first among its rows, but the mixed pallet
// it shares was met first on the line before, and the structure's order holds: the mixed pallet
// with the item's unit on it, then the EUR pallet with its units.
TEST_F(Vda4913Test, FormAWritesAnItemsPalletsInTheStructuresOrder) {
    std::vector<ObalRow> obaly(kObalyDokladu500.begin(), kObalyDokladu500.end() - 2);
    obaly.push_back({"M", "000000202", "000000202", 1, "EUR-PAL", "", 0, 1003, 16, 301, 25});
    obaly.push_back({"S", "000000109", "000000110", 2, "KLT3147", "", 8, 1003, 17, 203, 0.4});
    obaly.push_back({"G", "000000301", "000000301", 1, "MIX-PAL", "", 0, 1003, -301, 302, 20});
    obaly.push_back({"S", "000000111", "000000111", 1, "KLT3147", "", 8, 1003, 15, 203, 0.4});
    std::vector<std::vector<Variant>> o;
    for (const auto& r : obaly) o.push_back(obalRadek(r, 500));
    db_->on("SELECT BalikTyp=o.Lessar_715_13_LabelIndicator").returns(obalSloupce(), o);
    skriptuj();
    exportuj(23);
    const std::vector<std::string> v = vety(soubor());
    const auto polozka = std::find_if(v.begin(), v.end(), [](const std::string& x) {
        return x.compare(0, 3, "714") == 0 && x.find("8K0 615 301") != std::string::npos;
    });
    ASSERT_NE(polozka, v.end());
    std::vector<std::string> obalyPolozky;
    // Takes the 715 records that follow the item's 714, up to the first other record: the name
    // (positions 6 to 12) and the first label (positions 79 to 87).
    for (auto it = polozka + 1; it != v.end() && it->compare(0, 3, "715") == 0; ++it)
        obalyPolozky.push_back(it->substr(5, 7) + " " + it->substr(78, 9));
    EXPECT_EQ(obalyPolozky, (std::vector<std::string>{"MIX-PAL 000000301", "KLT3147 000000111", "EUR-PAL 000000202",
                                                       "KLT3147 000000109"}));
}

TEST_F(Vda4913Test, VariantsChangeTheirFields) {
    struct Case {
        const char* name;
        std::uint8_t typ;
        std::function<void(Vda4913Test&)> setup;
        int veta;  // index of the record in the file
        int pozice, sirka;
        std::string ocekavano;
    };
    // poz and jm build setters of one header value on the first message. They capture by value, so
    // the cases table can hold them.
    auto poz = [](int i, Variant v) { return [i, v](Vda4913Test& t) { t.zpravy_[0].poz[i] = v; }; };
    auto jm = [](const char* k, Variant v) { return [k, v](Vda4913Test& t) { t.zpravy_[0].jmena[k] = v; }; };
    // Each case gives the export type, the setup, the record's index in the file, and the field as
    // a 1-based position and a width. The expected text is compared in characters.
    const Case cases[] = {
        {"packaging left out: gross is net", 0, poz(14, std::int32_t(1)), 1, 41, 14, "00012350001235"},
        {"packaging left out: no 715", 0, poz(14, std::int32_t(1)), 4, 1, 3, "714"},
        {"packaging left out: 715 count 0", 0, poz(14, std::int32_t(1)), 8, 20, 21, "000000200000040000000"},
        {"no blank before the part number", 0, poz(19, std::int32_t(1)), 3, 6, 12, "A2C53374831 "},
        {"target arrival of the note", 0, jm("_DatumEDITargetArrival", DateTime::fromCivil({2026, 12, 18, 14, 45})),
         1, 112, 10, "2612181445"},
        {"arrival time of the organisation", 0, jm("TargetArrivalTime", "1400"), 1, 112, 10, "2612161400"},
        {"target arrival stored as zero is none", 0, jm("_DatumEDITargetArrival", DateTime::fromDate(1900, 1, 1)), 1,
         112, 10, "2612160730"},
        {"type 1: own number in 713", 1, [](Vda4913Test&) {}, 2, 77, 9, "S0815    "},
        {"type 1: Nazev2 in form B", 1, [](Vda4913Test&) {}, 4, 28, 22, "BOX-4147              "},
        {"type 15: own number in 713", 15, [](Vda4913Test&) {}, 2, 77, 9, "S0815    "},
        {"organisation's type 2: no cumulative quantity", 0, jm("_Lessar_UpresneniExportu", std::int32_t(2)), 3, 68,
         15, "0000000000000  "},
        {"organisation's type 2: no label, blanks", 0, jm("_Lessar_UpresneniExportu", std::int32_t(2)), 8, 79, 18,
         "                  "},
        {"type 23: change index, form A", 23, [](Vda4913Test&) {}, 3, 91, 15, "C              "},
        {"type 23: unlabelled auxiliary packaging has blank labels", 23, [](Vda4913Test&) {}, 10, 1, 96,
         "71503PROLOZKA              PROLOZKA              00000000000020030000000000000                  "},
        {"type 38: the mixed pallet counted again", 38, [](Vda4913Test&) {}, 15, 1, 65,
         "71503MIX-PAL               MIX-PAL               0000000000001004"},
        {"transport order of the firm 81527346 with type 31", 31,
         [](Vda4913Test& t) {
             // The transport order number and own ID 81527346 together select that customer's
             // variant of type 31.
             t.zpravy_[0].jmena["_TransportOrderNum"] = "TO-99";
             t.ico_ = "81527346";
         },
         1, 78, 25, "TO-99                    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        znovu();
        c.setup(*this);
        skriptuj();
        if (ico_ == "81527346") {
            // The customer variant loads its packages from the warehouse system: none here.
            db_->on("DECLARE @POOmbre").returns({"c0"}, {});
            db_->on("SELECT slouceni=").returns({"slouceni"}, {});
        }
        exportuj(c.typ, ico_);
        const std::vector<std::string> v = vety(soubor());
        ASSERT_GT(v.size(), static_cast<std::size_t>(c.veta));
        // Position and width count code points, not bytes, so texts such as "Díl" with multi-byte
        // characters do not shift later fields.
        EXPECT_EQ(platform::utf8::fromU32(platform::utf8::toU32(v[c.veta]).substr(c.pozice - 1, c.sirka)), c.ocekavano)
            << v[c.veta];
        // Restores the default own ID so the next case runs without the customer variant.
        ico_ = "12345678";
    }
}

TEST_F(Vda4913Test, StatementsAsSent) {
    skriptuj();
    exportuj(0);
    const std::vector<std::string> q = host_->firstArguments("OtevriSQL");
    auto obsahuje = [&](const std::string& s) { return std::find(q.begin(), q.end(), s) != q.end(); };
    // The header statement with all options off and the own ID 12345678.
    EXPECT_TRUE(obsahuje(TLessar::SqlHlavicka(500, false, false, 0, false, "12345678")));
    EXPECT_TRUE(obsahuje(TLessar::SqlPocetBaleni(500, std::nullopt, false)));
    EXPECT_TRUE(obsahuje(TLessar::SqlSkupiny(500, 0, "12345678", std::nullopt)));
    // The item statement of K-200 with "999" as the fallback country of origin.
    EXPECT_TRUE(obsahuje(TLessar::SqlPolozky(500, 0, "K-200", false, "999")));
    EXPECT_TRUE(obsahuje(TLessar::SqlObaly(903, 1003, 0)));
    EXPECT_TRUE(obsahuje("SELECT Parametry FROM TabExtKom WHERE ID=55"));
    EXPECT_TRUE(obsahuje("SELECT _Lessar_NumMsg FROM TabCisOrg_Ext WHERE ID=7"));

    // The documented statements, exactly.
    EXPECT_EQ(jakoRadky(TLessar::SqlSkupiny(500, 0, "12345678", std::nullopt)) +
                  jakoRadky(TLessar::SqlPolozky(500, 0, "K-100", false, "999")) +
                  jakoRadky(TLessar::SqlObaly(901, 1001, 12)),
              golden("vda4913_dotazy.sql"));
}

TEST_F(Vda4913Test, StatementVariants) {
    // Export type 26: one group for the whole note; the firm 81527346 falls back to its
    // ship-to location; split mode filters by the message's contract as a literal.
    const std::string s26 = TLessar::SqlSkupiny(500, 26, "81527346", std::nullopt);
    // Type 26 groups on nothing, so it writes an empty contract literal and one group per note.
    EXPECT_NE(s26.find("SELECT 0            , ISNULL('',''), \r"), std::string::npos);
    EXPECT_NE(s26.find("  GROUP BY ISNULL(DZ.ID,'')"), std::string::npos);
    EXPECT_NE(s26.find("ISNULL((coe._ShipToLocation ),'')"), std::string::npos);
    // A quote in the contract doubles inside its N'' literal: K'1 becomes N'K''1'.
    const std::string rozd = TLessar::SqlSkupiny(500, 0, "64190358", std::string("K'1"));
    EXPECT_NE(rozd.find(" AND ParHK.ExtCisloKontraktu=N'K''1'\r  GROUP BY ISNULL(ParHK.ExtCisloKontraktu,'')"),
              std::string::npos);

    // Settings and data enter as literals: the country of origin and the group's contract.
    const std::string p = TLessar::SqlPolozky(500, 0, "K'2\rGO", true, "C'Z");
    EXPECT_NE(p.find("ISNULL(KZE._Lessar_CountryOfOrigin_71405,N'C''Z') "), std::string::npos);
    EXPECT_NE(p.find("ISNULL(ParHK.ExtCisloKontraktu,'')=N'K''2\rGO' AND"), std::string::npos);
    // The true argument turns the batch join off with "AND 0=1".
    EXPECT_NE(p.find("(CP.IDPolozkaDokladu=PZ.ID AND 0=1) "), std::string::npos);
    EXPECT_NE(TLessar::SqlPolozky(500, 26, "", false, "999").find("AND ISNULL('','')=N'' AND"), std::string::npos);

    // The counting batch: in split mode only the message's contract; with batches only the
    // packaging rows of the line's batches (those that 715 writes).
    const std::string batchFilter = "AND (NOT EXISTS(SELECT * FROM TabVyrCP cp WHERE cp.IDPolozkaDokladu=PZ2.ID) OR "
                                    "EXISTS(SELECT * FROM TabVyrCP cp WHERE cp.IDPolozkaDokladu=PZ2.ID AND "
                                    "cp.IDVyrCis=O.IDVyrCS)) ";
    // Without batches left out, only packaging rows of the line's batches are counted. With them
    // left out, no batch filter is written.
    EXPECT_NE(TLessar::SqlPocetBaleni(500, std::nullopt, false).find(batchFilter), std::string::npos);
    EXPECT_EQ(TLessar::SqlPocetBaleni(500, std::nullopt, true).find(batchFilter), std::string::npos);
    EXPECT_NE(TLessar::SqlPocetBaleni(500, std::string("K'1"), true)
                  .find("PZ2.TypVyrobnihoDokladu=7 AND ParHK.ExtCisloKontraktu=N'K''1' \r"),
              std::string::npos);

    // The header: a mixed pallet's own weight once; split mode groups by contract; the
    // options change the realisation date, the call-off join and the date of the message.
    const std::string h = TLessar::SqlHlavicka(500, true, true, 1, true, "81527346");
    // The own weight of a mixed pallet is counted only for the row with the lowest ID among those
    // sharing its first label.
    EXPECT_NE(h.find("AND o3.StitekPrvni=o1.StitekPrvni AND o3.ID<o1.ID)) ,0.0) "), std::string::npos);
    EXPECT_NE(h.find("GROUP BY DZ.ID ,ISNULL(ParHK.ExtCisloKontraktu, '') "), std::string::npos);
    EXPECT_NE(h.find(",ExtCisloKontraktu=ISNULL(ParHK.ExtCisloKontraktu, '') "), std::string::npos);
    EXPECT_NE(h.find(",_TransportOrderNum=MAX(ISNULL(HK_E._TransportOrderNum,'')) "), std::string::npos);
    EXPECT_NE(h.find(",Datum=isnull(max(DZ.DatPorizeni),GetDate()) "), std::string::npos);
    EXPECT_NE(h.find("HK_MU_Ext._LessarExp_PrefixSouboru"), std::string::npos);
    EXPECT_NE(h.find("TabOdvolavky OD ON PZ.TypVyrobnihoDokladu=7\rAND OD.ID=(SELECT MAX(o1.id)"), std::string::npos);
    // With all options off, the call-off join uses the line's own order, the date is now, and the
    // statement ends with a blank.
    const std::string h0 = TLessar::SqlHlavicka(500, false, false, 0, false, "1");
    EXPECT_NE(h0.find("\rAND OD.ID=isnull(PZ.DokladPrikazu,PZ_Old.DokladPrikazu)\r"), std::string::npos);
    EXPECT_NE(h0.find(",Datum=GetDate() "), std::string::npos);
    EXPECT_NE(h0.find("WHERE DZ.ID = 500\rGROUP BY DZ.ID "), std::string::npos);
    EXPECT_EQ(h0.back(), ' ');
}

TEST_F(Vda4913Test, StoreWithoutContractOrganisationLeavesOrganisationsAlone) {
    // Organisation 0 writes no organisation update. Only the note's export time is stored.
    const std::string s = TEdiExport::SqlLogujExport(0, 1, 500);
    EXPECT_EQ(s.find("TabCisOrg_Ext"), std::string::npos);
    EXPECT_NE(s.find("UPDATE TabDokladyZbozi_Ext SET _DatumExpEDI=GETDATE() WHERE ID=@IDDoklad "), std::string::npos);

    // Through the writer: the note's row says why no number was stored.
    zpravy_[0].poz[13] = kNull;
    skriptuj();
    TLessar w(helios_, 500, 26);
    w.ICOVlastni = "12345678";
    w.ExportEDI();
    EXPECT_EQ(host_->firstArguments("ProvedSQL"), std::vector<std::string>{TEdiExport::SqlLogujExport(0, 42, 500)});
    EXPECT_EQ(w.Poznamka, "Číslo zprávy nebylo uloženo: doklad nemá organizaci kontraktu.");
}

// A failed store leaves the folder as it was: no file of the new message, and an earlier file of
// its name (an earlier message, perhaps not yet sent) untouched.
TEST_F(Vda4913Test, FailedStoreLeavesTheFolderAsItWas) {
    // Runs once without a file and once with an earlier file under the same name as the new
    // message.
    for (const bool driveSoubor : {false, true}) {
        SCOPED_TRACE(driveSoubor);
        fs::remove_all(out_);
        fs::create_directories(out_);
        znovu();
        skriptuj();
        // The store statement fails after the file was prepared.
        db_->on("UPDATE TabDokladyZbozi_Ext").fails(1205, "Transaction was deadlocked");
        const fs::path cesta = out_ / "123_00042_DL2026-00042.lessar";
        if (driveSoubor) writeBytes(cesta, "711 earlier message");
        try {
            exportuj(0);
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Transaction was deadlocked"), std::string::npos);
        }
        std::vector<fs::path> slozka;
        for (const auto& e : fs::directory_iterator(out_)) slozka.push_back(e.path());
        // The folder afterwards holds only what was there before.
        EXPECT_EQ(slozka, driveSoubor ? std::vector<fs::path>{cesta} : std::vector<fs::path>{});
        if (driveSoubor) {
            EXPECT_EQ(readBytes(cesta), "711 earlier message");
        }
        // The overview is refreshed even when the note fails.
        EXPECT_EQ(host_->operations().back(), "ObnovPrehled");
    }
}

// Each check throws its own message, and the folder stays empty with no store run.
TEST_F(Vda4913Test, ChecksFailTheNoteWithTheirMessagesAndWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(Vda4913Test&)> setup;
        std::string message;
    };
    const Case cases[] = {
        {"not realised", [](Vda4913Test& t) { t.zpravy_[0].poz[1] = std::int32_t(0); }, "Doklad není realizovaný."},
        {"an invoice line from a note not realised",
         [](Vda4913Test& t) {
             t.zpravy_[0].poz[2] = std::int32_t(13);
             t.zpravy_[0].poz[27] = std::int32_t(1);
         },
         "Položka nepochází z realizovaného dokladu."},
        {"no delivery note", [](Vda4913Test& t) { t.zpravy_[0].poz[2] = std::int32_t(11); }, "Nejedná se o dodací list."},
        {"not from call-offs", [](Vda4913Test& t) { t.zpravy_[0].poz[7] = std::int32_t(2); },
         "Nejedná se o dodací list pro EDI komunikaci. Pravděpodobný důvod je ten, že nebyl generován z termínů odvolávek."},
        {"incompatible contracts", [](Vda4913Test& t) { t.zpravy_[0].poz[8] = std::int32_t(1); },
         "Dodací list se skládá z několika neslučitelných kontraktů (číslo organizace, ext. číslo organizace)."},
        {"no folder anywhere", [](Vda4913Test& t) { t.zpravy_[0].poz[9] = ""; }, "Výstupní adresář není specifikován."},
        {"a file name that leaves the folder",
         [](Vda4913Test& t) { t.zpravy_[0].jmena["PrefixSouboruKontrakt"] = "../"; },
         "Název souboru exportu \"../123_00042_DL2026-00042.lessar\" není platný: nesmí být prázdný ani obsahovat \"/\", \"\\\" nebo \"..\"."},
        {"a label number of ten digits",
         [](Vda4913Test& t) {
             t.db_->on("WHERE O.IDPohybyZbozi=1001 AND (11=0")
                 .returns(kObalSloupce, {obal("KLT4147", 2, 20, "1234567890", "", "S")});
         },
         "Věta 715, pole \"Číslo štítku od\" (pozice 79-87): hodnota 1234567890 má více než 9 číslic."},
        {"a packaging card without Nazev3",
         [](Vda4913Test& t) {
             t.db_->on("WHERE O.IDPohybyZbozi=1001 AND (11=0").returns(kObalSloupce, {obal(" ", 2, 20, "", "", "S")});
         },
         "Obal OBA-  nemá definovaný Název3 pro EDI komunikaci."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vda4913Test& t = *this;
        t.znovu();
        // Setup runs before skriptuj, so its rules come first and win.
        c.setup(t);  // rules added first win
        skriptuj();
        try {
            exportuj(0);
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        EXPECT_TRUE(fs::is_empty(out_));
        EXPECT_TRUE(host_->firstArguments("ProvedSQL").empty());
        EXPECT_EQ(host_->operations().back(), "ObnovPrehled");
    }
}

TEST_F(Vda4913Test, TheExportRunCreatesThisWriterForItsTypes) {
    skriptuj();
    // The export run looks up the organisation's ICO to choose the writer.
    db_->on("SELECT co.ICO FROM TabCisOrg co").returns({"ICO"}, {{"12345678"}});
    TEdi_Main m(helios_);
    // An empty result means the note was exported, with the same file as form B.
    EXPECT_EQ(m.ExportDokladu(500, 0), "");
    EXPECT_EQ(soubor(), golden("vda4913_forma_b.txt"));
}

// ---- the record format -----------------------------------------------------------------------

TEST(Vda4913Vety, EveryRecordKindHas128CharactersAndNoGaps) {
    // Fields of every record kind start at position 1 and each starts where the one before ends.
    // Ending at 129 gives exactly 128 characters.
    for (const vda4913::Veta* v : {&vda4913::k711, &vda4913::k712, &vda4913::k713, &vda4913::k714, &vda4913::k715A,
                                   &vda4913::k715B, &vda4913::k716, &vda4913::k719}) {
        SCOPED_TRACE(std::string(v->typ));
        int dalsi = 1;
        for (const vda4913::Pole& p : v->pole) {
            EXPECT_EQ(p.pozice, dalsi);
            dalsi = p.pozice + p.sirka;
        }
        EXPECT_EQ(dalsi, 129);
    }
}

TEST(Vda4913Vety, NumbersAndTexts) {
    using vda4913::Hodnota;
    using vda4913::Tisiciny;
    // Record 714 with one value changed at a time; the field shown by its position.
    auto r714 = [](Hodnota mnozstvi, Hodnota radek, std::string dil) {
        // Builds a 714 with one quantity and part number at a time. The quantity field is at
        // positions 53 to 65 and the part number at 6 to 27.
        return vda4913::Vytvor(vda4913::k714, {dil, std::string(), std::string("999"), mnozstvi, std::string("ST"),
                                               std::int64_t(0), std::string("ST"), radek, std::string(),
                                               std::string(), std::string()});
    };
    struct Case {
        const char* name;
        Hodnota mnozstvi;
        std::string dil;
        int pozice, sirka;
        std::string ocekavano;
    };
    // Quantities are written in thousandths: 12.5 gives 12500 and 0.0004 gives 0. 1.001, held
    // below its value as a double, still gives 1001. A part number is cut to 22 characters, and
    // CR, LF and tab become blanks.
    const Case cases[] = {
        {"12.5 pieces", Tisiciny{12.5}, "", 53, 13, "0000000012500"},
        {"0.0004 pieces", Tisiciny{0.0004}, "", 53, 13, "0000000000000"},
        {"1.001 held below its value", Tisiciny{1.001}, "", 53, 13, "0000000001001"},
        {"80.001", Tisiciny{80.001}, "", 53, 13, "0000000080001"},
        {"part number of 25 characters", Tisiciny{1}, " 1234567890123456789012345", 6, 22, " 123456789012345678901"},
        {"CR, LF and tab inside a text", Tisiciny{1}, " A\rB\nC\tD", 6, 22, " A B C D              "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string r = r714(c.mnozstvi, std::int64_t(1), c.dil);
        EXPECT_EQ(r.size(), 128u);
        EXPECT_EQ(r.substr(c.pozice - 1, c.sirka), c.ocekavano);
    }
    // Weights rounded up by the writer arrive whole.
    EXPECT_EQ(vda4913::Vytvor(vda4913::k719, {std::int64_t(1), std::int64_t(2), 11.0}).substr(33, 7), "0000011");
}

TEST(Vda4913Vety, ValuesThatDoNotFitFailNamingRecordFieldAndValue) {
    using vda4913::Hodnota;
    using vda4913::Tisiciny;
    // A 715B with the count, line number and labels varied. The other values fit their fields.
    auto r715 = [](Hodnota pocet, Hodnota radek, Hodnota prvni, Hodnota posledni) {
        return vda4913::Vytvor(vda4913::k715B, {std::string("KLT"), std::string(), pocet, radek, Tisiciny{20}, prvni,
                                                posledni, std::string("S"), std::string(), std::string()});
    };
    struct Case {
        const char* name;
        std::function<std::string()> zapis;
        std::string zprava;
    };
    // A value that does not fit throws RecordError naming the record, the field, its positions and
    // the value: ten digits in a nine-digit label, 1000 in a three-digit line number, a negative
    // count or label.
    const Case cases[] = {
        {"label of ten digits", [&] { return r715(1.0, 1.0, std::int64_t(1234567890), Hodnota{}); },
         "Věta 715, pole \"Číslo štítku od\" (pozice 79-87): hodnota 1234567890 má více než 9 číslic."},
        {"label text of ten digits", [&] { return r715(1.0, 1.0, Hodnota{}, std::string("1234567890")); },
         "Věta 715, pole \"Číslo štítku do\" (pozice 88-96): hodnota 1234567890 má více než 9 číslic."},
        {"negative label text", [&] { return r715(1.0, 1.0, std::string("-5"), Hodnota{}); },
         "Věta 715, pole \"Číslo štítku od\" (pozice 79-87): zápornou hodnotu -5 nelze zapsat."},
        {"line number 1000", [&] { return r715(1.0, 1000.0, Hodnota{}, Hodnota{}); },
         "Věta 715, pole \"Číslo řádku\" (pozice 63-65): hodnota 1000 má více než 3 číslic."},
        {"negative package count", [&] { return r715(-2.0, 1.0, Hodnota{}, Hodnota{}); },
         "Věta 715, pole \"Počet obalů\" (pozice 50-62): zápornou hodnotu -2 nelze zapsat."},
        {"gross weight of eight digits",
         [] {
             // A gross weight of 12345678 has eight digits, one more than the field's seven.
             return vda4913::Vytvor(vda4913::k712, {std::string(), std::string(), std::string(), DateTime{}, DateTime{},
                                                    12345678.0, 1.0, std::string("01"), 0.0, std::string(),
                                                    std::string(), std::string(), std::string(), std::string(),
                                                    DateTime{}, std::string()});
         },
         "Věta 712, pole \"Hmotnost brutto\" (pozice 41-47): hodnota 12345678 má více než 7 číslic."},
        {"negative quantity in thousandths",
         [] {
             return vda4913::Vytvor(vda4913::k714, {std::string(), std::string(), std::string(), Tisiciny{-0.5},
                                                    std::string(), std::int64_t(0), std::string(), 1.0, std::string(),
                                                    std::string(), std::string()});
         },
         "Věta 714, pole \"Dodané množství\" (pozice 53-65): zápornou hodnotu -0.5 nelze zapsat."},
        {"payment key of three characters",
         [] {
             // The payment key "001" has three characters for a two-character field.
             return vda4913::Vytvor(vda4913::k712, {std::string(), std::string(), std::string(), DateTime{}, DateTime{},
                                                    1.0, 1.0, std::string("001"), 0.0, std::string(), std::string(),
                                                    std::string(), std::string(), std::string(), DateTime{},
                                                    std::string()});
         },
         "Věta 712, pole \"Klíč úhrady dopravy\" (pozice 55-56): hodnota 001 má více než 2 číslic."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.zapis();
            ADD_FAILURE() << "no failure";
        } catch (const vda4913::RecordError& e) {
            EXPECT_EQ(e.what(), c.zprava);
        }
    }
}

}  // namespace
}  // namespace lessar
