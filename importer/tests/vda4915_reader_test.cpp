// The VDA 4915 reader: a fine call-off file read to exact save batches, the slots with their
// delivery times and date codes, each slot's own quantity, and the reset between files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "importer/parse_vda.h"
#include "importer/parse_vda4915.h"
#include "importer/radek_odvolavky.h"
#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/tests/radek_test_support.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "platform/variant.h"

using namespace tamrok;
using namespace tamrok::testing;

namespace {

double D(int y, int m, int d, int h = 0, int mi = 0)
{
    return platform::DateTime::fromCivil({y, m, d, h, mi}).days;
}

std::string R551(const std::string& org = "000ORG1") { return Rec("55101", {{6, org}}); }
std::string R552(const std::string& part = "000B-4915", const std::string& date = "240301")
{
    return Rec("55201", {{6, "P02"}, {9, "000000815"}, {18, date}, {24, part}, {68, "T7"}, {89, "K-4915"}});
}
std::string R553(const std::string& note = "00004711")
{
    return Rec("55301", {{22, note}, {30, "240228"}, {36, "000000050000"}});
}
// A slot of 20 characters: date, time (4 characters, may be blank), quantity of 9 digits.
std::string Slot(const std::string& date, const std::string& time, int quantity)
{
    char q[16];
    std::snprintf(q, sizeof q, "%09d", quantity);
    return date + time + q + " ";
}
std::string R554(std::vector<std::string> slots)
{
    std::vector<std::pair<int, std::string>> f;
    for (std::size_t i = 0; i < slots.size(); ++i)
        f.push_back({vda4915::rec554::kSlotPositions[i], slots[i]});
    return Rec("55401", f);
}

const std::string kTrailer = Rec("55901", {{6, "0000001"}});

struct Harness {
    ScriptedSql s;
    RunLog log{true};
    RunSettings settings;
    TRadekOdvolavky radek;
    std::vector<std::string> lines, work;
    int delforVariant = 0;
    CapturingStore store;

    // The records, closed by a trailer 559 unless the test gives the file's own end.
    void Read(const std::vector<std::string>& records, LineStore* other = nullptr)
    {
        radek.Jemna = true;
        lines = records;
        if (lines.empty() || platform::utf8::trim(lines.back()).compare(0, 3, "559") != 0)
            lines.push_back(kTrailer);
        ReaderContext ctx{s.sql(), log, settings, radek, other ? *other : store, lines, work,
                          delforVariant, "/in/", "f.vda"};
        ParseVda4915(ctx);
    }
};

}  // namespace

TEST(Vda4915Reader, FileReadToExactBatches)
{
    Harness h;
    h.settings.PrefixDodListu = "DL";
    SqlLineStore store(h.s.sql(), h.settings, h.log);
    h.Read(platform::loadTextFile(std::string(TEST_DATA_DIR) + "/vda4915.vda").lines, &store);
    EXPECT_EQ(BatchesText(h.s.db()), ReadTestFile("vda4915_batches.txt"));
}

TEST(Vda4915Reader, FieldsOfTheRecords)
{
    Harness h;
    h.settings.PrefixDodListu = "DL";
    h.Read({R551(), R552(), R553(), R554({Slot("240304", "1430", 120)})});
    ASSERT_EQ(h.store.saved.size(), 1u);
    const TRadekOdvolavky& r = h.store.saved[0];
    EXPECT_EQ(r.Organizace_ExtCislo, "ORG1");
    EXPECT_EQ(r.MistoUrceni, "P02");
    EXPECT_EQ(r.CisloOdv, 815);
    EXPECT_EQ(r.CisloOdvolavky_Original, "000000815");
    EXPECT_EQ(r.DatumOdv, D(2024, 3, 1));
    EXPECT_EQ(r.Zbozi_ExtCislo, "B-4915");
    EXPECT_EQ(r.MistoVykladky, "T7");
    EXPECT_EQ(r.Kontrakt_ExtCislo, "K-4915");
    EXPECT_EQ(r.DodListPoslDodavky_cislo, "DL00004711");
    EXPECT_EQ(r.DatumPoslDodavky, D(2024, 2, 28));
    EXPECT_EQ(r.MnozstviPoslDodavky, 50);
    EXPECT_EQ(r.CelkemDodano, 0);
    EXPECT_EQ(r.PlanDodaniOd, D(2024, 3, 4, 14, 30));
    EXPECT_EQ(r.Mnozstvi, 120);
    EXPECT_TRUE(r.Jemna);
}

// Each slot is read on its own: its date (with the time for an ordinary date) and its own
// quantity; slots that are not numbers, the end codes and impossible dates or times are passed
// over.
TEST(Vda4915Reader, SlotsOfARecord554)
{
    struct Case {
        const char* what;
        std::vector<std::string> slots;
        std::vector<std::tuple<double, double, double>> rows;   // from, to, quantity
    };
    const std::vector<Case> cases = {
        {"time and quantity", {Slot("240304", "1430", 120)}, {{D(2024, 3, 4, 14, 30), 0, 120}}},
        {"blank time is midnight", {Slot("240304", "    ", 7)}, {{D(2024, 3, 4), 0, 7}}},
        {"each slot its own quantity",
         {Slot("240304", "0600", 10), Slot("240305", "0600", 20), Slot("240306", "0600", 30)},
         {{D(2024, 3, 4, 6), 0, 10}, {D(2024, 3, 5, 6), 0, 20}, {D(2024, 3, 6, 6), 0, 30}}},
        {"same date, other time", {Slot("240304", "0600", 1), Slot("240304", "1400", 2)},
         {{D(2024, 3, 4, 6), 0, 1}, {D(2024, 3, 4, 14), 0, 2}}},
        {"codes 222222, 333333, 444444 ignore the time",
         {Slot("222222", "1200", 9), Slot("333333", "1200", 8), Slot("444444", "1200", 7)},
         {{D(2024, 3, 1), 0, 0}, {D(2024, 2, 29), 0, 8}, {D(2024, 3, 1), 0, 7}}},
        {"end and no-schedule codes", {Slot("000000", "0000", 5), Slot("999999", "0000", 5)}, {}},
        {"blank filler slots", {std::string(20, ' ')}, {}},
        {"time not a number", {Slot("240304", "12AB", 5)}, {}},
        {"time that does not exist", {Slot("240304", "2460", 5)}, {}},
        {"date that does not exist", {Slot("240230", "0800", 5)}, {}},
        {"month and week after 555555",
         {Slot("555555", "0000", 0), Slot("240400", "0000", 40), Slot("240012", "0000", 12)},
         {{D(2024, 4, 1), D(2024, 4, 30), 40}, {D(2024, 3, 18), D(2024, 3, 24), 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.Read({R551(), R552(), R553(), R554(c.slots)});
        ASSERT_EQ(h.store.saved.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(h.store.saved[i].PlanDodaniOd, std::get<0>(c.rows[i])) << i;
            EXPECT_EQ(h.store.saved[i].PlanDodaniDo, std::get<1>(c.rows[i])) << i;
            EXPECT_EQ(h.store.saved[i].Mnozstvi, std::get<2>(c.rows[i])) << i;
        }
    }
}

// Two slots of the same date and time are two saves of the same key; the save adds the second to
// the row of the first (as it adds a file delivered again to the rows of its first import).
TEST(Vda4915Reader, SameDateAndTimeAddsUp)
{
    Harness h;
    SqlLineStore store(h.s.sql(), h.settings, h.log);
    h.Read({R551(), R552(), R553(), R554({Slot("240304", "1430", 100), Slot("240304", "1430", 20)})}, &store);
    const auto batches = h.s.db().batches();
    ASSERT_EQ(batches.size(), 2u);
    for (const std::string& b : batches) {
        EXPECT_NE(b.find("@PlanDodaniOd='2024-03-04T14:30:00'"), std::string::npos);
        EXPECT_NE(b.find("UPDATE TabOdvolavkyImp SET mnozstvi=mnozstvi+@Mnozstvi"), std::string::npos);
        EXPECT_NE(b.find("SET @Jemna=1"), std::string::npos);
    }
}

// The week/month mode ends at the next call-off; no value of an earlier file of the run reaches
// the rows of a fine call-off.
TEST(Vda4915Reader, ModeEndsAtRecord552AndNothingCarriesOverFromAnEarlierFile)
{
    Harness h;
    h.radek.MistoUrceni_ExtCislo = "OLD";
    h.radek.MistoSkladu = "SKL-OLD";
    h.radek.ReqCode = "S";
    h.radek.Poznamka = "old note";
    h.radek.PoznamkaOdvolavky = "\rold 518";
    h.Read({R551(), R552(), R554({Slot("555555", "0000", 0)}), R552("000C-1"),
            R554({Slot("240400", "0800", 3), Slot("240402", "0800", 4)})});
    ASSERT_EQ(h.store.saved.size(), 1u);
    const TRadekOdvolavky& r = h.store.saved[0];
    EXPECT_EQ(r.Zbozi_ExtCislo, "C-1");
    // "240400" is a month only in the mode: after the 552 it is no date and saves nothing.
    EXPECT_EQ(r.PlanDodaniOd, D(2024, 4, 2, 8));
    EXPECT_EQ(r.Mnozstvi, 4);
    EXPECT_TRUE(r.MistoUrceni_ExtCislo.empty());
    EXPECT_TRUE(r.MistoSkladu.empty());
    EXPECT_TRUE(r.ReqCode.empty());
    EXPECT_TRUE(r.Poznamka.empty());
    EXPECT_TRUE(r.PoznamkaOdvolavky.empty());
    EXPECT_TRUE(r.DodListPoslDodavky_cislo.empty());
}

// A record that is not 128 characters long shifts every later record: the file is refused.
TEST(Vda4915Reader, RecordOfAnotherLengthRefusesTheFile)
{
    Harness h;
    std::string shortRecord = R552();
    shortRecord.pop_back();
    EXPECT_THROW(h.Read({R551(), shortRecord, R553(), R554({Slot("240304", "1430", 120)})}),
                 std::runtime_error);
    EXPECT_TRUE(h.store.saved.empty());
}
