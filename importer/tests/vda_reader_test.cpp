// The VDA 4905 reader: what it takes from each record, the schedule slots with their date codes,
// the duplicate check, the invoice lookup, the notes, the firm switch, the reset between files,
// and a round trip from the record formatters of the call-off export.

#include <gtest/gtest.h>

#include <cmath>

#include "calloff_export/vda4905/vda4905_records.h"
#include "importer/parse_vda.h"
#include "importer/radek_odvolavky.h"
#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/services.h"
#include "importer/tests/radek_test_support.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "platform/variant.h"

using namespace tamrok;
using namespace tamrok::testing;
namespace v = vda4905;

namespace {

// Gives a date at midnight as the DateTime days value. The reader stores dates in this form, so
// expectations compare with plain equality.
double D(int y, int m, int d) { return platform::DateTime::fromDate(y, m, d).days; }

// The organisation text sits at position 6. It is the only field of the 511 that these tests read.
std::string R511(const std::string& org = "ORG1") { return Rec("51102", {{6, org}}); }

std::string R512(const std::string& number = "000004711", const std::string& date = "240301",
                 const std::string& part = "000A12345", const std::string& contract = "K-2024-17",
                 const std::string& stock = "SKL1")
{
    // Fields by position: destination 6, call-off number 9, date 18 as YYMMDD, part 39, contract
    // 83, unloading point 95, stock location 117. The defaults read as call-off 4711 dated 1 March
    // 2024 with part "A12345", because the reader strips leading zeros by default.
    return Rec("51201", {{6, "P01"}, {9, number}, {18, date}, {24, "000000000"}, {39, part},
                         {61, "Název"}, {83, contract}, {95, "T5"}, {104, "STL12S"}, {117, stock}});
}

// A 513 with the last delivery fields and up to five slots (15 characters each).
std::string R513(std::vector<std::string> slots, const std::string& note = "00012345",
                 const std::string& lastDate = "240227", const std::string& lastQty = "000000012345",
                 const std::string& total = "0000001200")
{
    // The last delivery date fills positions 6 and 20 and the delivery note fills 12. Per the
    // first test, quantity "000000012345" reads as 12.345 and total "0000001200" reads as 1200.
    std::vector<std::pair<int, std::string>> f{{6, lastDate}, {12, note}, {20, lastDate},
                                               {26, lastQty}, {38, total}};
    // Slots fill the record's slot positions in order, the first string in the first position.
    for (std::size_t i = 0; i < slots.size(); ++i)
        f.push_back({v::rec513::kSlotPositions[i], slots[i]});
    return Rec("51301", f);
}

// R514 is a continuation of the schedule; the tests give it up to eight slots.
std::string R514(std::vector<std::string> slots)
{
    std::vector<std::pair<int, std::string>> f;
    for (std::size_t i = 0; i < slots.size(); ++i)
        f.push_back({v::rec514::kSlotPositions[i], slots[i]});
    return Rec("51401", f);
}

// A slot is a 6-character date code followed by a 9-digit zero-padded quantity. For example,
// Slot("240304", 100) gives "240304000000100", 15 characters.
std::string Slot(const std::string& date, int quantity)
{
    char q[16];
    std::snprintf(q, sizeof q, "%09d", quantity);
    return date + q;
}

// kEnd closes the schedule and kFill pads the unused slots after it. Both come from the export
// module, so reader and writer share one spelling.
const std::string kEnd(v::kEndSlot);
const std::string kFill(v::kFillerSlot);

// One reader call with its own run state.
struct Harness {
    // s answers queries through the on(...).returns rules and keeps the batches it was sent, which
    // several tests compare word for word.
    ScriptedSql s;
    RunLog log{true};
    RunSettings settings;
    TRadekOdvolavky radek;
    std::vector<std::string> lines, work;
    int delforVariant = 0;
    // store collects the saved rows (saved) and the call-off notes (notes) instead of writing them
    // to a database.
    CapturingStore store;
    std::string ico = "12345678";
    // This is the "ok" value of the duplicate check: 1 lets the call-off through, 0 makes the
    // reader refuse the file.
    int duplicate = 1;

    // With an empty prefix the delivery note number comes through unchanged unless a test sets a
    // prefix.
    Harness() { settings.PrefixDodListu = ""; }

    // The records, closed by a trailer 519 unless the test gives the file's own end.
    void Read(std::vector<std::string> records, bool lineBreaks = true)
    {
        // The rules are set inside Read, after the test has changed ico or duplicate, so those
        // changes take effect.
        s.db().on("FROM TabCisOrg").returns({"ICO"}, {{ico + "  "}});
        s.db().on("SELECT ok=CASE").returns({"ok"}, {{duplicate}});
        if (records.empty() || records.back().compare(0, 3, "519") != 0)
            records.push_back(v::Record519({1, 1, 0}));
        // With lineBreaks false the whole file becomes one line without breaks, and the reader
        // must cut the records out of it by itself.
        lines = lineBreaks ? records : std::vector<std::string>{v::JoinRecords(records, false)};
        ReaderContext ctx{s.sql(), log, settings, radek, store, lines, work, delforVariant, "/in/", "f.vda"};
        // 15 May 2024 is the date used when the call-off carries "000000" as its date.
        ParseVda4905(ctx, D(2024, 5, 15));
    }

    // One saved row reduced to plan from, plan to and quantity. A plain date has 0 as its "to".
    struct Line { double od, to, qty; };
    std::vector<Line> Lines() const
    {
        std::vector<Line> out;
        for (const auto& r : store.saved)
            out.push_back({r.PlanDodaniOd, r.PlanDodaniDo, r.Mnozstvi});
        return out;
    }
};

void ExpectLines(const std::vector<Harness::Line>& got, const std::vector<Harness::Line>& expected,
                 const std::string& what)
{
    // The sizes are asserted first, so the loop below never indexes past either vector; what and
    // the index label each failure.
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].od, expected[i].od) << what << " #" << i;
        EXPECT_EQ(got[i].to, expected[i].to) << what << " #" << i;
        EXPECT_EQ(got[i].qty, expected[i].qty) << what << " #" << i;
    }
}

}  // namespace

TEST(VdaReader, FieldsOfTheHeaderCallOffAndLastDelivery)
{
    Harness h;
    h.settings.PrefixDodListu = "DL";
    // One dated slot, the end code and three fillers make the five slots of a 513.
    h.Read({R511("ORG 1"), R512(), R513({Slot("240304", 100), kEnd, kFill, kFill, kFill})});
    ASSERT_EQ(h.store.saved.size(), 1u);
    const TRadekOdvolavky& r = h.store.saved[0];
    EXPECT_EQ(r.Organizace_ExtCislo, "ORG 1");
    EXPECT_EQ(r.MistoUrceni, "P01");
    EXPECT_EQ(r.MistoUrceni_ExtCislo, "P01");
    EXPECT_EQ(r.CisloOdv, 4711);
    EXPECT_EQ(r.CisloOdvolavky_Original, "000004711");
    EXPECT_EQ(r.DatumOdv, D(2024, 3, 1));
    EXPECT_EQ(r.Zbozi_ExtCislo, "A12345");        // leading zeros stripped by default
    EXPECT_EQ(r.ReqCode, "S");
    EXPECT_EQ(r.Kontrakt_ExtCislo, "K-2024-17");
    EXPECT_EQ(r.MistoVykladky, "T5");
    EXPECT_EQ(r.MistoSkladu, "SKL1");
    EXPECT_EQ(r.DodListPoslDodavky_cislo, "DL00012345");
    EXPECT_EQ(r.DatumPoslDodavky, D(2024, 2, 27));
    // DOUBLE_EQ is used because 12.345 has no exact binary value.
    EXPECT_DOUBLE_EQ(r.MnozstviPoslDodavky, 12.345);
    EXPECT_EQ(r.CelkemDodano, 1200);
    EXPECT_EQ(r.PlanDodaniOd, D(2024, 3, 4));
    EXPECT_EQ(r.PlanDodaniDo, 0);
    EXPECT_EQ(r.Mnozstvi, 100);
    EXPECT_FALSE(r.Jemna);
    EXPECT_EQ(r.Poznamka, "");

    // The log lines in order, without their date and time.
    std::vector<std::string> texts;
    for (const auto& line : h.log.Lines())
        texts.push_back(line.substr(line.find(" : ", line.find(" : ") + 3) + 3));
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Externí číslo organizace(interni číslo kupujícího): ORG 1",
                         "Místo určení : P01", "Ext. místo určení : P01", "Číslo odvolávky : 000004711",
                         "Datum odvolávky : 1.3.2024", "_VDA4905_ReqCode_512017 : S",
                         "Externí číslo zboží : A12345", "Externí číslo kontraktu : K-2024-17",
                         "Místo vykládky : T5", "Místo skladu (stock location) : SKL1",
                         "Dodací list poslední dodávky : DL00012345",
                         "Datum poslední dodávky : 27.2.2024", "Množství poslední dodávky : 12.345",
                         "Celkem dodáno : 1200", "Planované dodání : 4.3.2024",
                         "Planované množství k dodání : 100"}));
}

TEST(VdaReader, SettingsThatChangeWhatIsRead)
{
    struct Case {
        const char* what;
        void (*set)(RunSettings&);
        std::string number, date, note;
        int cisloOdv;
        double datumOdv;
        std::string zbozi, dodList;
    } cases[] = {
        {"part number keeps its zeros", [](RunSettings& s) { s.ExterniCisloZbozi_OrezavatNuly = false; },
         "000004711", "240301", "00012345", 4711, D(2024, 3, 1), "000A12345", "00012345"},
        {"delivery note of zeros gives none", [](RunSettings&) {}, "000004711", "240301", "00000000",
         4711, D(2024, 3, 1), "A12345", ""},
        {"delivery notes not taken over", [](RunSettings& s) { s.NactiDodList = false; }, "000004711",
         "240301", "00012345", 4711, D(2024, 3, 1), "A12345", ""},
        {"call-off number with letters", [](RunSettings&) {}, "AB-4711", "240301", "00012345", 4711,
         D(2024, 3, 1), "A12345", "00012345"},
        {"call-off number without digits", [](RunSettings&) {}, "ABC", "240301", "00012345", 0,
         D(2024, 3, 1), "A12345", "00012345"},
        {"no call-off date: today", [](RunSettings&) {}, "000004711", "000000", "00012345", 4711,
         D(2024, 5, 15), "A12345", "00012345"},
    };
    for (const Case& c : cases) {
        Harness h;
        c.set(h.settings);
        h.Read({R511(), R512(c.number, c.date), R513({Slot("240304", 1), kEnd}, c.note)});
        // h.radek is the reader's working record, so after the read it holds the values of the
        // last call-off.
        EXPECT_EQ(h.radek.CisloOdv, c.cisloOdv) << c.what;
        EXPECT_EQ(h.radek.DatumOdv, c.datumOdv) << c.what;
        EXPECT_EQ(h.radek.Zbozi_ExtCislo, c.zbozi) << c.what;
        EXPECT_EQ(h.radek.DodListPoslDodavky_cislo, c.dodList) << c.what;
        EXPECT_EQ(h.store.saved.size(), 1u) << c.what;   // every dated slot reaches the store
    }
}

TEST(VdaReader, DateCodesOfASlot)
{
    // The call-off is dated 1 March 2024 (a leap year).
    struct Case { std::string slot; std::vector<Harness::Line> lines; } cases[] = {
        {Slot("240304", 100), {{D(2024, 3, 4), 0, 100}}},
        {Slot("000000", 0), {}},
        {Slot("222222", 55), {{D(2024, 3, 1), 0, 0}}},
        {Slot("333333", 70), {{D(2024, 2, 29), 0, 70}}},
        {Slot("444444", 80), {{D(2024, 3, 1), 0, 80}}},
        {Slot("555555", 10), {}},
        {Slot("999999", 10), {}},
        {Slot("241301", 10), {}},   // no month 13
        {Slot("240300", 10), {}},   // day 0 outside the week/month mode
        {Slot("24AB01", 10), {}},
        {kFill, {}},
    };
    for (const Case& c : cases) {
        Harness h;
        h.Read({R511(), R512(), R513({c.slot})});
        ExpectLines(h.Lines(), c.lines, c.slot);
    }
}

TEST(VdaReader, CallOffDatedFirstOfMarchInACommonYearGoesBackToFebruary28)
{
    Harness h;
    // "230301" is 1 March 2023, so 333333 falls back to 28 February.
    h.Read({R511(), R512("000004711", "230301"), R513({Slot("333333", 5), kEnd})});
    ExpectLines(h.Lines(), {{D(2023, 2, 28), 0, 5}}, "333333");
}

TEST(VdaReader, WeekAndMonthSlotsAfter555555)
{
    Harness h;
    h.Read({R511(), R512(),
            R513({Slot("555555", 0), Slot("240400", 10), Slot("240012", 20), Slot("245102", 30),
                  Slot("240304", 40)}),
            R514({Slot("241300", 1), Slot("240060", 2), Slot("240200", 50), kEnd, kFill, kFill, kFill,
                  kFill}),
            // A new call-off ends the mode: "240400" is then a date with day 0.
            R512("000004712"), R513({Slot("240400", 60), Slot("240405", 70), kEnd})});
    // In the mode, YYMM00 is a whole month, YY00WW a single week and YYWWWW a span of weeks. For
    // example, 240012 is week 12 of 2024, 18 to 24 March. 245102 runs from week 51 into week 2 of
    // 2025.
    ExpectLines(h.Lines(),
                {{D(2024, 4, 1), D(2024, 4, 30), 10},
                 {D(2024, 3, 18), D(2024, 3, 24), 20},
                 {D(2024, 12, 16), D(2025, 1, 12), 30},   // week 51 to week 2 of the next year
                 {D(2024, 1, 15), D(2024, 1, 28), 40},    // in the mode "240304" is weeks 3 to 4
                 {D(2024, 2, 1), D(2024, 2, 29), 50},
                 {D(2024, 4, 5), 0, 70}},
                "week/month");
    // Month 13 and week 60 do not exist and are passed over.
    EXPECT_EQ(h.store.saved.size(), 6u);
}

TEST(VdaReader, LongScheduleOverSeveralRecords514)
{
    Harness h;
    // A 513 holds five slots, so the schedule carries on in the 514 and its eight rows come out in
    // file order.
    std::vector<std::string> first{Slot("240401", 1), Slot("240402", 2), Slot("240403", 3),
                                   Slot("240404", 4), Slot("240405", 5)};
    std::vector<std::string> second{Slot("240406", 6), Slot("240407", 7), Slot("240408", 8), kEnd,
                                    kFill, kFill, kFill, kFill};
    h.Read({R511(), R512(), R513(first), R514(second)});
    ASSERT_EQ(h.store.saved.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(h.store.saved[i].PlanDodaniOd, D(2024, 4, 1 + i));
        EXPECT_EQ(h.store.saved[i].Mnozstvi, 1 + i);
    }
}

TEST(VdaReader, DuplicateCallOffIsRefused)
{
    Harness h;
    h.duplicate = 0;
    try {
        h.Read({R511(), R512(), R513({Slot("240304", 1), kEnd})});
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Odvolávka ze souboru je již načtena v importní tabulce. Soubor nelze načíst.");
    }
    // The refusal happens before any row is saved. Only the organisation lookup and the duplicate
    // check reach the database.
    EXPECT_TRUE(h.store.saved.empty());
    const auto batches = h.s.db().batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0], "SELECT ICO FROM TabCisOrg WHERE CisloOrg=0");
    // The check keys on contract, organisation, destination, part and call-off number, with the
    // stripped part "A12345" and the number 4711.
    EXPECT_EQ(batches[1],
              "SELECT ok=CASE WHEN EXISTS(SELECT * FROM TabOdvolavkyImp where Kontrakt_ExtCislo='K-2024-17'"
              " AND Organizace_ExtCislo='ORG1' AND MistoUrceni_ExtCislo='P01' AND Zbozi_ExtCislo='A12345'"
              " AND CisloOdv=4711) THEN 0 ELSE 1 END ");
}

TEST(VdaReader, FileTextWithApostrophesStaysInLiterals)
{
    // The same file is read twice, once with "x" and once with a quote-breaking text in the
    // organisation, part and contract.
    Harness plain, hostile;
    // The invoice lookup is on, so its query also carries the part and contract.
    hostile.settings.DohledejDodListZFaktury = plain.settings.DohledejDodListZFaktury = true;
    for (Harness* h : {&plain, &hostile})
        h->s.db().on("DZ_F.druhpohybuzbo=13").returns({"parovaciznak"}, {});
    plain.Read({R511("x"), R512("000004711", "240301", "x", "x"), R513({Slot("240304", 1), kEnd})});
    const std::string bad = "a'); --";
    hostile.Read({R511(bad), R512("000004711", "240301", bad, bad), R513({Slot("240304", 1), kEnd})});
    const auto a = plain.s.db().batches();
    const auto b = hostile.s.db().batches();
    ASSERT_EQ(a.size(), b.size());
    // Each batch pair is compared so that the hostile values only ever appear inside SQL string
    // literals.
    for (std::size_t i = 0; i < a.size(); ++i)
        ExpectValuesStayInLiterals(a[i], b[i], {});
    // b[1] is the duplicate check, and its quote is doubled inside the literal.
    EXPECT_NE(b[1].find("'a''); --'"), std::string::npos);
}

TEST(VdaReader, InvoiceLookupOfTheDeliveryNote)
{
    for (bool found : {true, false}) {
        Harness h;
        h.settings.DohledejDodListZFaktury = true;
        h.settings.PrefixDodListu = "F";
        if (found)
            h.s.db().on("DZ_F.druhpohybuzbo=13").returns({"parovaciznak"}, {{"DL-2024-0815"}});
        else
            h.s.db().on("DZ_F.druhpohybuzbo=13").returns({"parovaciznak"}, {});
        h.Read({R511(), R512(), R513({Slot("240304", 1), kEnd})});
        ASSERT_EQ(h.store.saved.size(), 1u);
        // When a row is found, its parovaciznak replaces the note. When none is found, the stored
        // number is "FAK" in front of the prefixed note.
        EXPECT_EQ(h.store.saved[0].DodListPoslDodavky_cislo, found ? "DL-2024-0815" : "FAKF00012345");
        const auto batches = h.s.db().batches();
        ASSERT_EQ(batches.size(), 3u);
        // The third batch is the lookup. It searches invoice documents of kind 13 for the prefixed
        // note "F00012345" and keeps one whose order belongs to part A12345 and contract
        // K-2024-17.
        EXPECT_EQ(batches[2],
                  "SELECT TOP 1 DZ_D.parovaciznak\r\n"
                  "FROM TabDokladyZbozi DZ_F\r\n"
                  "JOIN TabPohybyZbozi PZ_F ON PZ_F.IDDoklad=DZ_F.ID\r\n"
                  "JOIN TabPohybyZbozi PZ_D ON PZ_D.ID=PZ_F.IDOldPolozka AND PZ_D.druhpohybuzbo IN (2,4)"
                  " AND PZ_D.TypVyrobnihoDokladu=7\r\n"
                  "JOIN TabDokladyZbozi DZ_D ON DZ_D.ID=PZ_D.IDDoklad\r\n"
                  "JOIN TabPohybyZbozi PZ_K ON PZ_K.ID=PZ_D.IDPrikaz\r\n"
                  "WHERE DZ_F.druhpohybuzbo=13 AND DZ_F.parovaciznak='F00012345'\r\n"
                  "AND EXISTS(SELECT * FROM TabParPolKontr PPK WHERE PPK.ID=PZ_K.ID AND "
                  "PPK.ExtCisloZbozi='A12345')\r\n"
                  "AND EXISTS(SELECT * FROM TabParKontr PK WHERE PK.ID=PZ_K.IDDoklad AND "
                  "PK.ExtCisloKontraktu='K-2024-17')");
    }
}

TEST(VdaReader, NotesOfRecords518)
{
    Harness h;
    // Each 518 note is trimmed and added with a leading "\r". The text builds up over the file, so
    // the second call-off's note also holds the first.
    h.Read({R511(), R512(), R513({Slot("240304", 1), kEnd}), Rec("51801", {{6, "  První poznámka "}}),
            R512("000004712"), R513({Slot("240305", 2), kEnd}), Rec("51801", {{6, "Druhá"}})});
    // Each 518 saves one note record, carrying the number of the call-off it follows.
    ASSERT_EQ(h.store.notes.size(), 2u);
    EXPECT_EQ(h.store.notes[0].PoznamkaOdvolavky, "\rPrvní poznámka");
    EXPECT_EQ(h.store.notes[0].CisloOdv, 4711);
    EXPECT_EQ(h.store.notes[1].PoznamkaOdvolavky, "\rPrvní poznámka\rDruhá");
    EXPECT_EQ(h.store.notes[1].CisloOdv, 4712);
}

TEST(VdaReader, NotesOfRecords515OnlyForTheFirm)
{
    // The first call-off has six slots before the end code, over a full 513 and one slot of a 514.
    // The second call-off's 515 comes after a 517.
    const std::vector<std::string> file{
        R511(), R512(), R513({Slot("240304", 1), Slot("240305", 2), Slot("240306", 3), Slot("240307", 4),
                              Slot("240308", 5)}),
        R514({Slot("240311", 6), kEnd, kFill, kFill, kFill, kFill, kFill, kFill}),
        Rec("51501", {{50, "Poznámka k dílu"}}),
        R512("000004712"), R513({Slot("240312", 7), kEnd}), Rec("51701", {}), Rec("51501", {{50, "Jiná"}})};
    for (bool firm : {true, false}) {
        Harness h;
        if (firm)
            h.ico = kVdaNoteFirmIco;
        h.Read(file);
        ASSERT_EQ(h.store.saved.size(), 7u);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(h.store.saved[i].Poznamka, firm ? "Poznámka k dílu" : "") << i;
        // A 517 between the 513 and the 515 ends the search.
        EXPECT_EQ(h.store.saved[6].Poznamka, "");
    }
}

TEST(VdaReader, NothingOfAnEarlierFileReachesTheRowsOfTheNext)
{
    // The working record is filled as if an earlier file had run. Every field checked below must
    // be empty or zero again.
    Harness h;
    // Left in the record by an earlier file of the run (any reader).
    h.radek.Poznamka = "z minulého souboru";
    h.radek.DodListPoslDodavky_cislo = "DL999";
    h.radek.CelkemDodano = 99;
    h.radek.MnozstviPoslDodavky = 9;
    h.radek.DatumPoslDodavky = D(2020, 1, 1);
    h.radek.PoznamkaOdvolavky = "stará";
    h.radek.MURN = "M1";
    // A file whose call-off has no 513: its 514 slots carry nothing of the earlier file.
    h.Read({R511(), R512(), R514({Slot("240304", 1), kEnd, kFill, kFill, kFill, kFill, kFill, kFill})});
    ASSERT_EQ(h.store.saved.size(), 1u);
    const TRadekOdvolavky& r = h.store.saved[0];
    EXPECT_EQ(r.Poznamka, "");
    EXPECT_EQ(r.DodListPoslDodavky_cislo, "");
    EXPECT_EQ(r.CelkemDodano, 0);
    EXPECT_EQ(r.MnozstviPoslDodavky, 0);
    EXPECT_EQ(r.DatumPoslDodavky, 0);
    EXPECT_EQ(r.PoznamkaOdvolavky, "");
    EXPECT_EQ(r.MURN, "");
}

TEST(VdaReader, WithinAFileValuesCarryFromOneCallOffToTheNext)
{
    Harness h;
    // The second call-off has no 513, so its 514 row keeps the first call-off's delivery note and
    // total.
    h.Read({R511(), R512(), R513({Slot("240304", 1), kEnd}, "00000777"),
            R512("000004712"), R514({Slot("240305", 2), kEnd, kFill, kFill, kFill, kFill, kFill, kFill})});
    ASSERT_EQ(h.store.saved.size(), 2u);
    EXPECT_EQ(h.store.saved[1].CisloOdv, 4712);
    EXPECT_EQ(h.store.saved[1].DodListPoslDodavky_cislo, "00000777");
    EXPECT_EQ(h.store.saved[1].CelkemDodano, 1200);
}

TEST(VdaReader, RoundTripFromTheExportFormatters)
{
    // Records written by the call-off export's formatters give the same schedule lines.
    v::CallOff512 c;
    c.destination = "P01";
    c.callOffNumber = 4711;
    c.callOffDate = {2024, 3, 1};
    c.partNumber = "A 123 456";
    c.contractNumber = "K-17";
    c.unloadingPoint = "T5";
    std::vector<v::Term> terms;
    for (int i = 0; i < 14; ++i)
        terms.push_back({{2024, 3 + i / 5, 4 + i}, 10.0 * (i + 1) + 0.7});   // fractions dropped
    v::CallOff512 c2 = c;
    c2.callOffNumber = 4712;
    c2.partNumber = "B-77";
    // The note "815" comes back as "00000815", 12.3456 as 12.345 and the total 1234.9 as 1234.
    const v::LastDelivery513 last{v::Date{2024, 2, 27}, "815", 12.3456, 1234.9};

    std::vector<std::string> records{v::Record511({"ORG1", "PARTNER", 0, 1, {2024, 3, 1}}),
                                     v::Record512(c)};
    for (auto& r : v::ScheduleRecords(last, terms))
        records.push_back(r);
    records.push_back(v::Record512(c2));
    // The second call-off has a single open term of quantity 0 and no last delivery.
    for (auto& r : v::ScheduleRecords({}, {{{2024, 3, 11}, 0}}))
        records.push_back(r);
    records.push_back(v::Record519({2, 2, 1}));

    // Each file is read once with line breaks and once as a single joined line.
    for (bool lineBreaks : {true, false}) {
        Harness h;
        h.Read(records, lineBreaks);
        ASSERT_EQ(h.store.saved.size(), terms.size() + 1) << lineBreaks;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            const TRadekOdvolavky& r = h.store.saved[i];
            EXPECT_EQ(r.PlanDodaniOd, D(terms[i].date.year, terms[i].date.month, terms[i].date.day));
            EXPECT_EQ(r.Mnozstvi, std::trunc(terms[i].openQuantity));
            EXPECT_EQ(r.CisloOdv, 4711);
            EXPECT_EQ(r.Zbozi_ExtCislo, "A 123 456");
            EXPECT_EQ(r.Kontrakt_ExtCislo, "K-17");
            EXPECT_EQ(r.Organizace_ExtCislo, "ORG1");
            EXPECT_EQ(r.MistoUrceni, "P01");
            EXPECT_EQ(r.MistoVykladky, "T5");
            EXPECT_EQ(r.DatumOdv, D(2024, 3, 1));
            EXPECT_EQ(r.DodListPoslDodavky_cislo, "00000815");
            EXPECT_EQ(r.DatumPoslDodavky, D(2024, 2, 27));
            EXPECT_DOUBLE_EQ(r.MnozstviPoslDodavky, 12.345);
            EXPECT_EQ(r.CelkemDodano, 1234);
        }
        // The single open term of quantity 0 comes back as a line on the call-off's date.
        const TRadekOdvolavky& z = h.store.saved.back();
        EXPECT_EQ(z.CisloOdv, 4712);
        EXPECT_EQ(z.PlanDodaniOd, D(2024, 3, 1));
        EXPECT_EQ(z.Mnozstvi, 0);
        EXPECT_EQ(z.DodListPoslDodavky_cislo, "");
    }
}

// The call-off export's golden transmissions (calloff_export/tests/data), read back from the
// file as the importer reads an import file: every open term comes back as its schedule line.
TEST(VdaReader, ReadsBackTheFilesOfTheCallOffExport)
{
    struct Expected {
        std::string file;
        std::vector<std::pair<std::int64_t, Harness::Line>> lines;  // call-off number, line
        std::string organisation;
    };
    // series builds count consecutive April days starting at firstDay, each quantity 10 more than
    // the one before. Only from and quantity are compared.
    auto series = [](std::int64_t callOff, int count, int firstDay, double firstQty) {
        std::vector<std::pair<std::int64_t, Harness::Line>> l;
        for (int i = 0; i < count; ++i) {
            const double d = D(2024, 4, firstDay + i);
            l.push_back({callOff, {d, d, firstQty + 10 * i}});
        }
        return l;
    };
    std::vector<Expected> cases{{"quendor_org100.vda", series(4711, 6, 2, 100), "LIEF4711"},
                                {"quendor_org205.vda", {{88001, {D(2024, 3, 1), D(2024, 3, 1), 0}}}, "30984"}};
    for (const auto& l : series(88002, 13, 1, 40))
        cases[1].lines.push_back(l);

    for (const Expected& e : cases) {
        SCOPED_TRACE(e.file);
        const platform::TextFile f = platform::loadTextFile(std::string(CALLOFF_EXPORT_TEST_DATA_DIR) + "/" + e.file);
        Harness h;
        h.Read(f.lines);
        ASSERT_EQ(h.store.saved.size(), e.lines.size());
        const auto got = h.Lines();
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(h.store.saved[i].CisloOdv, e.lines[i].first);
            EXPECT_EQ(h.store.saved[i].Organizace_ExtCislo, e.organisation);
            EXPECT_EQ(got[i].od, e.lines[i].second.od);
            EXPECT_EQ(got[i].qty, e.lines[i].second.qty);
        }
    }
}
