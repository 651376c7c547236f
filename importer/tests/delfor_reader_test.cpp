// The DELFOR reader: a realistic file per directory read to exact save batches, the header and
// line rules, the firm switches, the quantity cases and difference lines, the delivery-note
// candidates, the date loops, dropped lines, the reset between files and hostile values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "importer/delfor_save.h"
#include "importer/edifact_tokenizer.h"
#include "importer/parse_delfor.h"
#include "importer/services.h"
#include "importer/tests/delfor_test_support.h"
#include "platform/files.h"
#include "platform/variant.h"

using namespace tamrok;
using namespace tamrok::testing;

namespace {

// Turns a calendar date into the day count that the records keep in their date fields, so
// expectations can be written as dates and compared as plain doubles.
double D(int y, int m, int d) { return platform::DateTime::fromDate(y, m, d).days; }

// Every fixture is a well-formed interchange: each UNT counts the segments of its message and
// repeats the UNH reference, the UNZ counts the messages and repeats the UNB reference.
TEST(DelforFixtures, ControlCountsAreRight)
{
    using namespace edifact;
    // Each fixture is checked on its own; SCOPED_TRACE names the failing file.
    for (const char* name : {"delfor_d96a.edi", "delfor_d97a.edi", "delfor_d04a.edi", "deljit_d96a.edi",
                             "deljit_d97a.edi", "delins.edi"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> segs = FixtureLines(name);
        // Splits the fixture's lines in place into one entry per segment, so the indexes below
        // count segments, not file lines.
        SplitSegments(kDelfor, segs);
        ASSERT_GE(segs.size(), 4u);
        // A UNA service string is optional; when the first segment starts with UNA, UNB is the
        // second segment, so every later index shifts by one.
        const std::size_t first = segs[0].rfind("UNA", 0) == 0 ? 1 : 0;
        ASSERT_EQ(SegmentTag(kDelfor, segs[first]), "UNB");
        ASSERT_EQ(SegmentTag(kDelfor, segs.back()), "UNZ");
        int messages = 0;
        std::size_t unh = 0;
        std::string ref;
        // Walks only the segments between UNB and the closing UNZ. Element numbering counts the
        // tag as element 1, so element 2 of UNH is the message reference and elements 2 and 3 of
        // UNT are its count and reference.
        for (std::size_t i = first + 1; i + 1 < segs.size(); ++i) {
            const std::string tag = SegmentTag(kDelfor, segs[i]);
            if (tag == "UNH") {
                unh = i;
                ref = GetElementComponent(kDelfor, segs[i], 2, 1);
            } else if (tag == "UNT") {
                ++messages;
                // The count includes both UNH and UNT: UNH at index 2 and UNT at index 9 give 9 -
                // 2 + 1 = 8 segments.
                EXPECT_EQ(GetElementComponent(kDelfor, segs[i], 2, 1), std::to_string(i - unh + 1));
                EXPECT_EQ(GetElementComponent(kDelfor, segs[i], 3, 1), ref);
            }
        }
        EXPECT_EQ(GetElementComponent(kDelfor, segs.back(), 2, 1), std::to_string(messages));
        // UNZ's element 3 must repeat the interchange reference, which is element 6 of UNB (tag,
        // syntax, sender, recipient, date and time, reference).
        EXPECT_EQ(GetElementComponent(kDelfor, segs.back(), 3, 1),
                  GetElementComponent(kDelfor, segs[first], 6, 1));
    }
    // The generator's interchanges too.
    std::vector<std::string> generated{GenerateDelforD96A(450)};
    edifact::SplitSegments(edifact::kDelfor, generated);
    int messages = 0;
    std::size_t unh = 0;
    // Starts at 0 with no UNA check; only the UNT counts are checked here, not the references.
    for (std::size_t i = 0; i < generated.size(); ++i) {
        const std::string tag = edifact::SegmentTag(edifact::kDelfor, generated[i]);
        if (tag == "UNH")
            unh = i;
        if (tag == "UNT") {
            ++messages;
            EXPECT_EQ(edifact::GetElementComponent(edifact::kDelfor, generated[i], 2, 1),
                      std::to_string(i - unh + 1));
        }
    }
    EXPECT_EQ(messages, 3);
    EXPECT_EQ(edifact::GetElementComponent(edifact::kDelfor, generated.back(), 2, 1), "3");
}

// One directory fixture: variant is the directory index handed to Read, ico the registration
// number the harness runs as, golden the expected batch text, and the last two fields set the
// difference-line and delivery-note-prefix settings.
struct FileCase {
    const char* name;
    const char* file;
    int variant;
    const char* ico;
    const char* golden;
    bool pridatRozdil;
    const char* prefix;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class DelforFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(DelforFile, ReadToExactBatches)
{
    const FileCase& c = GetParam();
    DelforHarness h(c.ico);
    // The delivery-note candidate query always answers with one fixed number, so the golden
    // batches do not depend on which candidate the file offers.
    h.s.db().on("FROM TabDokladyZbozi dz").returns({"ParovaciZnak"}, {{platform::Variant("DL0009001")}});
    h.settings.PridatRozdilMeziOcekavanoDodano = c.pridatRozdil;
    h.settings.PrefixDodListu = c.prefix;
    // A real SqlLineStore instead of the harness's recording store, so the batches sent to the
    // scripted database can be compared whole with the golden text.
    SqlLineStore store(h.s.sql(), h.settings, h.log);
    h.Read(FixtureLines(c.file), c.variant, &store);
    EXPECT_TRUE(h.s.db().unmatched().empty());
    EXPECT_EQ(BatchesText(h.s.db()), ReadTestFile(c.golden));
}

// D97A is the only case with difference lines and the "DL" prefix, so its golden file also covers
// those batches.
INSTANTIATE_TEST_SUITE_P(
    Directories, DelforFile,
    ::testing::Values(FileCase{"D96A", "delfor_d96a.edi", 0, "12345678", "delfor_d96a_batches.txt", false, ""},
                      FileCase{"D97A", "delfor_d97a.edi", 1, "12345678", "delfor_d97a_batches.txt", true, "DL"},
                      FileCase{"D04A", "delfor_d04a.edi", 2, "81527346", "delfor_d04a_batches.txt", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelforReader, D96aFileRecordsAndLog)
{
    DelforHarness h;
    h.Read(FixtureLines("delfor_d96a.edi"), 0);
    const auto& saved = h.store.delforSaved;
    // Five schedule lines: one daily, one weekly, one backorder, one from the second group and one
    // immediate.
    ASSERT_EQ(saved.size(), 5u);
    // The first schedule line: header values, the group's delivery note and cumulative, the
    // decimal comma, the difference note of the cumulative quantities.
    const TRadekOdvolavky& a = saved[0];
    EXPECT_EQ(a.Organizace_ExtCislo, "ORG1");
    EXPECT_EQ(a.MistoUrceni_ExtCislo, "PLANT 1");
    EXPECT_EQ(a.MistoVykladky, "GATE5");
    EXPECT_EQ(a.MistoSkladu, "SKL1");
    EXPECT_EQ(a.Kontrakt_ExtCislo, "K-2024-17");
    EXPECT_EQ(a.Zbozi_ExtCislo, "A12345");
    EXPECT_EQ(a.CisloOdv, 4711);
    EXPECT_EQ(a.DatumOdv, D(2024, 3, 1));
    EXPECT_EQ(a.DisponentJmeno, "Jan Novák");
    EXPECT_EQ(a.DisponentMail, "jan.novak@example.com");
    EXPECT_EQ(a.EDIOddeteIDOdb, "BUYERID:ZZ");
    EXPECT_EQ(a.EDIOddeteIDDod, "SUPPLIERID:ZZ");
    EXPECT_EQ(a.DodListPoslDodavky_cislo, "815");
    EXPECT_EQ(a.DatumPoslDodavky, D(2024, 2, 27));
    EXPECT_EQ(a.MnozstviPoslDodavky, 120);
    EXPECT_EQ(a.CelkemDodano, 1200);
    // The file's "100,5" is read with the decimal comma as a point.
    EXPECT_EQ(a.Mnozstvi, 100.5);
    EXPECT_EQ(a.PlanDodaniOd, D(2024, 3, 4));
    EXPECT_EQ(a.PlanDodaniDo, D(2024, 3, 4));
    // The note joins the received cumulative from QTY+70 (1200), the expected one from QTY+78
    // (1300), and their difference 1300 - 1200 = 100 dated on the last delivery, 20240227; each
    // note ends in a carriage return.
    EXPECT_EQ(a.Poznamka,
              "PŘIJATO (kumulativní množství): 1200 .OČEKÁVÁNO (kumulace objednaného množství) 1300 ."
              "Rozdíl očekáváno a přijato: termín s datumem do: 20240227 a množstvím 100 .\r");
    // Weekly: SCC+4++W gives Monday to Sunday.
    EXPECT_EQ(saved[1].PlanDodaniOd, D(2024, 3, 11));
    // 2024-03-11 is a Monday, so the week runs to Sunday 2024-03-17.
    EXPECT_EQ(saved[1].PlanDodaniDo, D(2024, 3, 17));
    // Backorder: the day before the call-off, URGENCE appended to the note.
    EXPECT_EQ(saved[2].PlanDodaniOd, D(2024, 2, 29));
    EXPECT_EQ(saved[2].Mnozstvi, 20);
    // The backorder note keeps the cumulative text of the group and appends its URGENCE part after
    // it.
    EXPECT_NE(saved[2].Poznamka.find("1300 .Rozdíl"), std::string::npos);
    EXPECT_TRUE(saved[2].Poznamka.ends_with(
        "URGENCE (nedodané množství): termín s datumem do: 20240229 a množstvím 20 .\r"));
    // The second group: QTY+113 with DTM+64 and DTM+63; the group's values are reset.
    EXPECT_EQ(saved[3].Zbozi_ExtCislo, "B-777");
    // DTM+64 gives the start of the period (18 March) and DTM+63 its end (22 March).
    EXPECT_EQ(saved[3].PlanDodaniOd, D(2024, 3, 18));
    EXPECT_EQ(saved[3].PlanDodaniDo, D(2024, 3, 22));
    EXPECT_EQ(saved[3].Kontrakt_ExtCislo, "K-2024-17");   // from the header, kept
    EXPECT_EQ(saved[3].DodListPoslDodavky_cislo, "");
    EXPECT_EQ(saved[3].CelkemDodano, 0);
    EXPECT_EQ(saved[3].DisponentMail, "");
    EXPECT_EQ(saved[3].Poznamka, "");
    // Immediate: two days before, the note replaced.
    EXPECT_EQ(saved[4].PlanDodaniOd, D(2024, 2, 28));
    EXPECT_EQ(saved[4].Poznamka, "OKAMŽITĚ (náhlá potřeba): termín s datumem do: 20240228 a množstvím 5 .\r");

    // The log must contain each of these lines somewhere; order is not checked.
    for (const char* line :
         {"Externi číslo organizace: ORG1", "Externí číslo místa určení: PLANT 1",
          "Číslo přenosu s an znaky: MSG001", "Číslo odvolávky s an znaky: 4711", "Datum odvolávky: 20240301",
          "Nalezeno externí číslo kontraktu: K-2024-17", "místo vykládky: GATE5", "StockLocation: SKL1",
          "EDIOddeteIDDod: SUPPLIERID:ZZ", "EDIOddeteIDOdb: BUYERID:ZZ", "Nalezeno externí číslo zboží: A12345",
          "PŘIJATO (kumulativní množství): QTY+70:1200:PCE",
          "OČEKÁVÁNO (kumulace objednaného množství): QTY+78:1300:PCE",
          "Řádek s množstvím na odeslání: QTY+1:100,5:PCE", "Řádek s datumem doručení: DTM+2:20240304:102",
          "Řádek s množstvím na odeslání (backorder): QTY+83:20:PCE",
          "Řádek s množstvím na odeslání okamžitě (náhlá potřeba): QTY+84:5:PCE", "Ukládám data",
          "Konec souboru"})
        EXPECT_TRUE(h.Logged(line)) << line;
    // The note is written after every save and every cumulative quantity.
    EXPECT_EQ(h.store.lineNotes.size(), 5u + 2u);
}

// A line group of one message: LIN then the given segments.
std::vector<std::string> Group(const std::string& directory, std::vector<std::string> header,
                               std::vector<std::string> group)
{
    // Every group shares the call-off number 4711 and the call-off date of 1 March, and its part
    // is PART-1, which the expected log texts below rely on.
    std::vector<std::string> body = {"BGM+241+4711+5", "DTM+137:20240301:102"};
    body.insert(body.end(), header.begin(), header.end());
    body.push_back("LIN+++PART-1:IN");
    body.insert(body.end(), group.begin(), group.end());
    // The body becomes a single message of a full interchange.
    return Interchange(directory, {body});
}

TEST(DelforReader, CumulativeDifferenceLines)
{
    // Expected cumulative 100, then two received cumulatives of 60 and 80.
    const std::vector<std::string> group = {"QTY+78:100:PCE", "QTY+70:60:PCE", "QTY+70:80:PCE"};
    {
        DelforHarness h;
        h.settings.PridatRozdilMeziOcekavanoDodano = true;
        h.Read(Group("96A", {}, group), 0);
        ASSERT_EQ(h.store.delforSaved.size(), 1u);
        const TRadekOdvolavky& r = h.store.delforSaved[0];
        // The difference line takes its quantity from the first received cumulative: 100 - 60 =
        // 40.
        EXPECT_EQ(r.Mnozstvi, 40);
        EXPECT_EQ(r.PlanDodaniOd, D(2024, 2, 27));
        EXPECT_EQ(r.PlanDodaniDo, D(2024, 2, 27));
        // The saved row holds the first received cumulative; the second QTY+70 only rewrites the
        // note afterwards.
        EXPECT_EQ(r.CelkemDodano, 60);
        EXPECT_EQ(r.Poznamka, "");   // the saved row has the note as it stood before
        // The last note update carries the new difference of 20.
        ASSERT_FALSE(h.store.lineNotes.empty());
        EXPECT_NE(h.store.lineNotes.back().Poznamka.find("PŘIJATO (kumulativní množství): 80 ."),
                  std::string::npos);
        EXPECT_NE(h.store.lineNotes.back().Poznamka.find("a množstvím 20 ."), std::string::npos);
    }
    {   // Without the setting nothing is saved.
        DelforHarness h;
        h.Read(Group("96A", {}, group), 0);
        EXPECT_TRUE(h.store.delforSaved.empty());
    }
    {   // D97A: 78 is not the expected cumulative, 79 is.
        DelforHarness h;
        h.settings.PridatRozdilMeziOcekavanoDodano = true;
        h.Read(Group("97A", {}, group), 1);
        EXPECT_TRUE(h.store.delforSaved.empty());
        // The same harness reads a second file, so this also shows that nothing is left over from
        // the first read: 100 - 60 = 40 again.
        h.Read(Group("97A", {}, {"QTY+79:100:PCE", "QTY+3:60:PCE"}), 1);
        ASSERT_EQ(h.store.delforSaved.size(), 1u);
        EXPECT_EQ(h.store.delforSaved[0].Mnozstvi, 40);
    }
}

// The backorder quantity 7 is not saved as a line of its own, but its URGENCE note, dated the day
// before the call-off, rides on the following schedule line.
TEST(DelforReader, BackorderNotLoadedIsLoggedAndKeepsItsNote)
{
    DelforHarness h;
    h.settings.NacitatBackOrder = false;
    h.Read(Group("96A", {}, {"QTY+83:7:PCE", "QTY+1:10:PCE", "DTM+2:20240304:102"}), 0);
    ASSERT_EQ(h.store.delforSaved.size(), 1u);
    EXPECT_EQ(h.store.delforSaved[0].Poznamka,
              "URGENCE (nedodané množství): termín s datumem do: 20240229 a množstvím 7 .\r");
    EXPECT_TRUE(h.Logged("Řádek nebyl uložen (backorder se nenačítá, NacitatBackOrder=0): zboží PART-1, "
                         "kontrakt , číslo odvolávky 4711, množství 7"));
}

TEST(DelforReader, DroppedLinesAreLoggedWithTheirReason)
{
    DelforHarness h;
    // No call-off number (BGM without digits), then no date.
    h.Read(Interchange("96A", {{"BGM+241+ABC+5", "LIN+++P1:IN", "QTY+1:5:PCE", "DTM+2:20240304:102",
                                "LIN+++P2:IN", "QTY+1:6:PCE", "DTM+999:20240304:102"}}),
           0);
    // Neither line is saved: "ABC" has no digits, so the call-off number is 0, and DTM+999 is not
    // a delivery-date qualifier.
    EXPECT_TRUE(h.store.delforSaved.empty());
    EXPECT_TRUE(h.Logged("Řádek nebyl uložen (chybí číslo odvolávky): zboží P1, kontrakt , číslo odvolávky 0, "
                         "množství 5"));
    EXPECT_TRUE(h.Logged("Řádek nebyl uložen (chybí datum dodání): zboží P2, kontrakt , číslo odvolávky 0, "
                         "množství 6"));
    EXPECT_TRUE(h.Logged("Datum nebylo možné dekódovat.DTM+999:20240304:102"));

    // With the host numbering the call-offs the line without a number is saved.
    DelforHarness g;
    // With the host numbering call-offs, a call-off number of 0 no longer drops the line.
    g.settings.GenerovatCisloOvolavkyHeliosem = true;
    g.Read(Interchange("96A", {{"BGM+241+ABC+5", "LIN+++P1:IN", "QTY+1:5:PCE", "DTM+2:20240304:102"}}), 0);
    EXPECT_EQ(g.store.delforSaved.size(), 1u);
}

TEST(DelforReader, DateLoopsReadOnlyDtmSegments)
{
    // QTY+1:10 has only DTM+171 and QTY+113:12 has its DTM+2 behind an RFF, so both are logged as
    // lines without a delivery date; only QTY+1:11 is saved.
    DelforHarness h;
    // The RFF after the schedule QTY stays for the line rules: it is a delivery-note reference
    // one segment after its QTY.
    h.Read(Group("96A", {}, {"QTY+1:10:PCE", "RFF+AAK:5566", "DTM+171:20240220:102", "QTY+1:11:PCE",
                             "DTM+2:20240305:102", "QTY+113:12:PCE", "RFF+AAK:7788", "DTM+2:20240306:102"}),
           0);
    ASSERT_EQ(h.store.delforSaved.size(), 1u);
    const TRadekOdvolavky& r = h.store.delforSaved[0];
    EXPECT_EQ(r.Mnozstvi, 11);
    EXPECT_EQ(r.PlanDodaniOd, D(2024, 3, 5));
    // The delivery note comes from RFF+AAK:5566, with the quantity 10 of the QTY before it and the
    // date of the DTM+171 after it.
    EXPECT_EQ(r.DodListPoslDodavky_cislo, "5566");
    EXPECT_EQ(r.MnozstviPoslDodavky, 10);
    EXPECT_EQ(r.DatumPoslDodavky, D(2024, 2, 20));
    EXPECT_TRUE(h.Logged("Řádek nebyl uložen (chybí datum dodání): zboží PART-1, kontrakt , číslo odvolávky "
                         "4711, množství 10"));
    EXPECT_TRUE(h.Logged("Řádek nebyl uložen (chybí datum dodání): zboží PART-1, kontrakt , číslo odvolávky "
                         "4711, množství 12"));
}

TEST(DelforReader, EachDeliveryNoteReferenceFindsItsOwnDistance)
{
    DelforHarness h;
    // D97A carries the delivery-note quantity in QTY+12 and the reference in RFF+AAU, where the
    // D96A groups use QTY+48 and RFF+AAK.
    h.Read(Group("97A", {}, {"QTY+12:5:PCE", "RFF+AAU:111", "DTM+171:20240220:102", "RFF+AAU:222",
                             "DTM+171:20240225:102", "QTY+1:10:PCE", "DTM+2:20240305:102"}),
           1);
    ASSERT_EQ(h.store.delforSaved.size(), 1u);
    const TRadekOdvolavky& r = h.store.delforSaved[0];
    // The second reference stands after a DTM and an RFF: it has no quantity of its own, and the
    // date before it is not taken for a quantity.
    EXPECT_EQ(r.MnozstviPoslDodavky, 5);
    EXPECT_EQ(r.DodListPoslDodavky_cislo, "111");
    EXPECT_EQ(r.DatumPoslDodavky, D(2024, 2, 20));
}

TEST(DelforReader, DeliveryNoteCandidatesResolvedOncePerGroup)
{
    DelforHarness h;
    h.settings.PrefixDodListu = "DL";
    h.s.db().on("FROM TabDokladyZbozi dz").returns({"ParovaciZnak"}, {{platform::Variant("DL0000002")}});
    // Three delivery-note references (1, 2 and 3) and two schedule lines in one group. The
    // database picks DL0000002, which is also the reference with the latest date, 22 February.
    h.Read(Group("96A", {}, {"QTY+48:5:PCE", "RFF+AAK:1", "DTM+171:20240220:102", "QTY+48:6:PCE", "RFF+AAK:2",
                             "DTM+171:20240222:102", "QTY+48:7:PCE", "RFF+AAK:3", "DTM+171:20240221:102",
                             "QTY+1:10:PCE", "DTM+2:20240305:102", "QTY+1:11:PCE", "DTM+2:20240306:102"}),
           0);
    ASSERT_EQ(h.store.delforSaved.size(), 2u);
    EXPECT_EQ(h.store.delforSaved[0].DodListPoslDodavky_cislo, "DL0000002");
    EXPECT_EQ(h.store.delforSaved[0].DatumPoslDodavky, D(2024, 2, 22));   // the latest date
    // The quantity is that of the last reference read (7), not of the one the database chose.
    EXPECT_EQ(h.store.delforSaved[0].MnozstviPoslDodavky, 7);             // the last reference's
    const auto batches = h.s.db().batches();
    const auto queries = std::count_if(batches.begin(), batches.end(), [](const std::string& b) {
        return b.find("FROM TabDokladyZbozi") != std::string::npos;
    });
    // Two schedule lines are saved, yet the candidates are looked up only once for the group.
    EXPECT_EQ(queries, 1);
    // With the prefix "DL", each candidate is padded to nine characters ("1" becomes DL0000001),
    // listed in file order, and the most recently realised document wins.
    EXPECT_EQ(batches.back(),
              "SELECT TOP 1 dz.ParovaciZnak\rFROM TabDokladyZbozi dz with(nolock) where dz.ParovaciZnak in "
              "(N'DL0000001' ,N'DL0000002' ,N'DL0000003') ORDER BY dz.DatRealizace desc,dz.DatPorizeni desc");

    // One candidate: no query, the number read stays.
    DelforHarness one;
    one.Read(Group("96A", {}, {"QTY+48:5:PCE", "RFF+AAK:1", "DTM+171:20240220:102", "QTY+1:10:PCE",
                               "DTM+2:20240305:102"}),
             0);
    ASSERT_EQ(one.store.delforSaved.size(), 1u);
    // With a single candidate no query is sent, and the number stays exactly as read.
    EXPECT_EQ(one.store.delforSaved[0].DodListPoslDodavky_cislo, "1");
    // Without NactiDodList no delivery note is taken.
    DelforHarness off;
    off.settings.NactiDodList = false;
    off.Read(Group("96A", {}, {"QTY+48:5:PCE", "RFF+AAK:1", "DTM+171:20240220:102", "QTY+1:10:PCE",
                               "DTM+2:20240305:102"}),
             0);
    EXPECT_EQ(off.store.delforSaved.at(0).DodListPoslDodavky_cislo, "");
}

// Expected values per registration number: which firm rules apply is chosen by the harness's ico.
struct FirmCase {
    const char* name;
    const char* ico;
    int variant;
    std::string organisation;
    std::string destination;
    std::string part;
    std::string unloading;
    std::string stock;
    std::string contract;
};

void PrintTo(const FirmCase& c, std::ostream* os) { *os << c.name; }

class DelforFirm : public ::testing::TestWithParam<FirmCase> {};

TEST_P(DelforFirm, SwitchesByRegistrationNumber)
{
    const FirmCase& c = GetParam();
    DelforHarness h(c.ico);
    const std::string dir = c.variant == 2 ? "04A" : "96A";
    // The names contain spaces, and the header and the line group each have a LOC+7, so the cases
    // can show where the stock location comes from. RFF+ON carries an order number with its line
    // number, 3.
    h.Read(Interchange(dir, {{"BGM+241+4711+5", "NAD+BY+OR G1::92", "NAD+ST+PL 1::92", "LOC+11+HEAD-GATE",
                              "LOC+7+HEAD-STOCK", "LIN+++PA RT:IN", "LOC+7+LINE-STOCK", "RFF+ON:ORD:3",
                              "QTY+1:1:PCE", "DTM+2:20240304:102"}}),
           c.variant);
    ASSERT_EQ(h.store.delforSaved.size(), 1u);
    const TRadekOdvolavky& r = h.store.delforSaved[0];
    EXPECT_EQ(r.Organizace_ExtCislo, c.organisation);
    EXPECT_EQ(r.MistoUrceni_ExtCislo, c.destination);
    // The plain destination keeps its space in every case, even when the external number loses it.
    EXPECT_EQ(r.MistoUrceni, "PL 1");
    EXPECT_EQ(r.Zbozi_ExtCislo, c.part);
    EXPECT_EQ(r.MistoVykladky, c.unloading);
    EXPECT_EQ(r.MistoSkladu, c.stock);
    EXPECT_EQ(r.Kontrakt_ExtCislo, c.contract);
}

// By default the unloading point comes from the header and the stock location from the line group.
// The NoLoc firms read neither. The padded ico " 48162973 " still selects the firm that removes
// spaces. Only D04A joins the order line into the contract ("ORD/3").
INSTANTIATE_TEST_SUITE_P(
    Firms, DelforFirm,
    ::testing::Values(
        FirmCase{"None", "12345678", 0, "OR G1", "PL 1", "PA RT", "HEAD-GATE", "LINE-STOCK", "ORD"},
        FirmCase{"NoLoc1", "73914285", 0, "OR G1", "PL 1", "PA RT", "", "", "ORD"},
        FirmCase{"NoLoc2", "52839164", 0, "OR G1", "PL 1", "PA RT", "", "", "ORD"},
        FirmCase{"NoSpaces", " 48162973 ", 0, "ORG1", "PL1", "PART", "HEAD-GATE", "LINE-STOCK", "ORD"},
        FirmCase{"OrderLineD04A", "81527346", 2, "OR G1", "PL 1", "PA RT", "HEAD-GATE", "LINE-STOCK", "ORD/3"},
        FirmCase{"OrderLineD96A", "81527346", 0, "OR G1", "PL 1", "PA RT", "HEAD-GATE", "LINE-STOCK", "ORD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelforReader, NoLocFirmStillReadsUnloadingPointInALineGroup)
{
    DelforHarness h("73914285");
    // Even a firm that ignores header LOC segments takes LOC+11 when it stands inside a line
    // group.
    h.Read(Group("96A", {"LOC+11+HEAD"}, {"LOC+11+LINE", "QTY+1:1:PCE", "DTM+2:20240304:102"}), 0);
    EXPECT_EQ(h.store.delforSaved.at(0).MistoVykladky, "LINE");
}

TEST(DelforReader, CallOffNumberRules)
{
    struct Case {
        const char* name;
        std::vector<std::string> header;   // after UNB
        std::string unb;
        int expected;
    };
    const std::string plainUnb = "UNB+UNOA:3+BUYER:ZZ+SUPPLIER:ZZ+240301:0800+IC1";
    // Worked cases: "004711" gives 4711. Twelve digits give their first eight and their last two,
    // 12345678 and 12, making 1234567812. 9876543212 would exceed the int range, so the transfer
    // number (1 here) is used instead. RFF+RE keeps the digits of R-77. The mixed-case Toyota
    // sender takes the digits of the UNB reference IC900. Adient gives 12345678 followed by its
    // last two digits, 78.
    const std::vector<Case> cases = {
        {"Plain", {"BGM+241+004711+5"}, plainUnb, 4711},
        {"TwelveDigitsEightAndTwo", {"BGM+241+123456789012+5"}, plainUnb, 1234567812},
        {"TwelveDigitsTooLargeTakesTransfer", {"BGM+241+987654321012+5"}, plainUnb, 1},
        {"ReferenceRe", {"BGM+241+1+5", "RFF+RE:R-77"}, plainUnb, 77},
        {"ToyotaTakesUnbReference", {"BGM+241+55+5"}, "UNB+UNOA:3+ToYoTa MOTOR:ZZ+SUPPLIER:ZZ+240301:0800+IC900", 900},
        {"AdientEightDigits", {"BGM+241+12345678+5", "NAD+BY+Adient"}, plainUnb, 1234567878},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DelforHarness h;
        std::vector<std::string> body = c.header;
        // Each case gets the same one-line group after its header segments.
        body.insert(body.end(), {"LIN+++P:IN", "QTY+1:1:PCE", "DTM+2:20240304:102"});
        h.Read(Interchange("96A", {body}, c.unb), 0);
        ASSERT_EQ(h.store.delforSaved.size(), 1u);
        EXPECT_EQ(h.store.delforSaved[0].CisloOdv, c.expected);
    }
    // The transfer number is 0 when the UNH reference is longer than 9 characters.
    DelforHarness h;
    std::vector<std::string> lines =
        Interchange("96A", {{"BGM+241+987654321012+5", "LIN+++P:IN", "QTY+1:1:PCE", "DTM+2:20240304:102"}});
    // Index 2 is UNH, after UNA and UNB; the UNT at size - 2, before UNZ, must repeat the new
    // reference and count six segments: UNH, BGM, LIN, QTY, DTM and UNT.
    lines[2] = "UNH+ABCDEFGHIJ+DELFOR:D:96A:UN'";
    lines[lines.size() - 2] = "UNT+6+ABCDEFGHIJ'";
    h.Read(lines, 0);
    // A ten-character reference makes the fallback transfer number 0, so the oversized call-off
    // number leaves the line without a number and it is dropped.
    EXPECT_TRUE(h.store.delforSaved.empty());
}

TEST(DelforReader, HeaderContractKeptUntilALineReplacesIt)
{
    DelforHarness h;
    h.Read(Interchange("96A", {{"BGM+241+1+5", "RFF+CT:HEAD", "LIN+++P1:IN", "QTY+1:1:PCE", "DTM+2:20240304:102",
                                "LIN+++P2:IN", "RFF+ON:LINE", "QTY+1:1:PCE", "DTM+2:20240304:102", "LIN+++P3:IN",
                                "QTY+1:1:PCE", "DTM+2:20240304:102"}}),
           0);
    // RFF+CT in the header gives P1 its contract. P2's RFF+ON replaces it, and P3, which has no
    // reference, still gets the value of P2's group.
    ASSERT_EQ(h.store.delforSaved.size(), 3u);
    EXPECT_EQ(h.store.delforSaved[0].Kontrakt_ExtCislo, "HEAD");
    EXPECT_EQ(h.store.delforSaved[1].Kontrakt_ExtCislo, "LINE");
    EXPECT_EQ(h.store.delforSaved[2].Kontrakt_ExtCislo, "LINE");
}

TEST(DelforReader, ValuesOfTheFile)
{
    DelforHarness h;
    // A decimal comma is a decimal point; texts drop commas and double quotes; a doubled release
    // character is one "?"; UNA declares other separators, which change nothing.
    std::vector<std::string> lines = Group(
        "96A", {"NAD+ST+PL,1::92"},
        {"CTA+IC+:N\"ovák ??", "QTY+48:2,25:PCE", "RFF+AAK:9", "DTM+171:20240220:102", "QTY+70:1,5:PCE",
         "QTY+1:1,5:PCE", "DTM+2:20240304:102"});
    // The UNA replaces the first line of the interchange.
    lines[0] = "UNA:*.? '";
    h.Read(lines, 0);
    ASSERT_EQ(h.store.delforSaved.size(), 1u);
    const TRadekOdvolavky& r = h.store.delforSaved[0];
    // The decimal comma turns into a point in every quantity: 1,5 becomes 1.5 and 2,25 becomes
    // 2.25.
    EXPECT_EQ(r.Mnozstvi, 1.5);
    EXPECT_EQ(r.CelkemDodano, 1.5);
    EXPECT_EQ(r.MnozstviPoslDodavky, 2.25);
    EXPECT_EQ(r.MistoUrceni_ExtCislo, "PL1");
    EXPECT_EQ(r.DisponentJmeno, "Novák ?");
}

TEST(DelforReader, NothingOfAnEarlierFileReachesTheNext)
{
    DelforHarness h;
    h.Read(FixtureLines("delfor_d96a.edi"), 0);
    // Fields set by another file format on the shared row must not reach the next DELFOR record.
    h.radek.ReqCode = "R";
    h.radek.MURN = "M";
    h.radek.PoznamkaOdvolavky = "from a VDA file";
    h.radek.CisloOdvolavky_Original = "X";
    h.store.delforSaved.clear();
    h.Read(Interchange("96A", {{"BGM+241+1+5", "LIN+++P:IN", "QTY+1:1:PCE", "DTM+2:20240304:102"}}), 0);
    ASSERT_EQ(h.store.delforSaved.size(), 1u);
    TRadekOdvolavky expected;
    expected.Zbozi_ExtCislo = "P";
    expected.CisloOdv = 1;
    expected.CisloOdvolavky_Original = "1";
    expected.EDIOddeteIDOdb = "BUYER:ZZ";
    expected.EDIOddeteIDDod = "SUPPLIER:ZZ";
    expected.Mnozstvi = 1;
    expected.PlanDodaniOd = expected.PlanDodaniDo = D(2024, 3, 4);
    // Comparing the whole record means any field left over from the first file, or from the fields
    // set above, fails the test. The two EDI IDs come from the sender and recipient of the default
    // UNB.
    EXPECT_EQ(h.store.delforSaved[0], expected);
}

TEST(DelforReader, D04aCallOffReferenceAndConsumptionPoint)
{
    DelforHarness h;
    // In D04A the call-off number is the digits of RFF+AAN (X-12 becomes 12), the group's DTM+137
    // gives the call-off date, LOC+159 the consumption point, RFF+BO the contract and DTM+10 the
    // delivery date.
    h.Read(Group("04A", {"RFF+BO:BO-1"},
                 {"LOC+159+CP-1", "RFF+AAN:X-12", "DTM+137:20240228:102", "QTY+1:3:PCE", "DTM+10:20240307:102"}),
           2);
    ASSERT_EQ(h.store.delforSaved.size(), 1u);
    const TRadekOdvolavky& r = h.store.delforSaved[0];
    EXPECT_EQ(r.CisloOdv, 12);
    EXPECT_EQ(r.DatumOdv, D(2024, 2, 28));
    EXPECT_EQ(r.ConsumptionPoint, "CP-1");
    EXPECT_EQ(r.Kontrakt_ExtCislo, "BO-1");
    EXPECT_EQ(r.PlanDodaniOd, D(2024, 3, 7));
    EXPECT_TRUE(h.Logged("Číslo odvolávky: X-12"));
    EXPECT_TRUE(h.Logged("ConsumptionPoint: CP-1"));
}

TEST(DelforReader, BrokenFilesFailWithAMessage)
{
    {   // Two segment terminators in a row.
        DelforHarness h;
        // The doubled apostrophe leaves an empty segment, which is reported as its own error type.
        EXPECT_THROW(h.Read({"UNB+UNOA:3+A+B+240301:0800+1'UNH+1+DELFOR:D:96A:UN''UNT+3+1'UNZ+1+1'"}, 0),
                     edifact::EmptySegmentError);
    }
    {   // A message cut off after a delivery-note reference: refused before anything is read.
        DelforHarness h;
        try {
            // The message has no UNT; the check runs before any reading, so the end-of-file line
            // is never logged and nothing is saved (see below).
            h.Read({"UNH+1+DELFOR:D:96A:UN'LIN+++P:IN'QTY+48:1:PCE'RFF+AAK:1'"}, 0);
            ADD_FAILURE() << "a message without its UNT is read";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Chybí segment UNT, který má uzavřít zprávu \"1\" (segment UNH č. 1 "
                                   "souboru): soubor je neúplný (zkrácený, nebo se ještě nahrává). Soubor "
                                   "nelze načíst.");
        }
        EXPECT_FALSE(h.Logged("Konec souboru"));
        EXPECT_TRUE(h.store.delforSaved.empty());
    }
    {   // An impossible date.
        DelforHarness h;
        // Month 13 does not exist, so decoding the date throws InvalidDateError instead of logging
        // and dropping the line.
        EXPECT_THROW(h.Read(Group("96A", {}, {"QTY+1:1:PCE", "DTM+2:20241340:102"}), 0), edifact::InvalidDateError);
    }
}

// Hostile values from the file land whole inside one literal of each batch.
TEST(DelforSave, HostileValuesStayInsideLiterals)
{
    // An apostrophe, line breaks around a GO line, a bare GO, and the pattern characters %, _ and
    // [ ]: each must stay a value inside its literal.
    const std::vector<std::string> hostile = {"O'Neil", "A\r\nGO\r\nB", "GO", "50%", "a_b", "[x]"};
    auto record = [](const std::vector<std::string>& v) {
        TRadekOdvolavky r;
        r.Kontrakt_ExtCislo = v[0];
        r.Organizace_ExtCislo = v[1];
        r.Zbozi_ExtCislo = v[2];
        r.MistoVykladky = v[3];
        r.MistoUrceni = v[4];
        r.MistoUrceni_ExtCislo = v[4];
        r.DodListPoslDodavky_cislo = v[5];
        // The note joins two hostile values, so the joined text is checked as a value of its own
        // (see the push_back below).
        r.Poznamka = v[0] + v[1];
        r.MistoSkladu = v[1];
        r.ConsumptionPoint = v[2];
        r.DisponentJmeno = v[3];
        r.DisponentMail = v[4];
        r.EDIOddeteIDOdb = v[5];
        r.EDIOddeteIDDod = v[0];
        r.CisloOdv = 5;
        r.PlanDodaniOd = D(2024, 3, 4);
        return r;
    };
    const std::vector<std::string> harmless = {"a", "b", "c", "d", "e", "f"};
    const TRadekOdvolavky good = record(harmless);
    const TRadekOdvolavky bad = record(hostile);
    std::vector<std::string> values = hostile;
    values.push_back(hostile[0] + hostile[1]);
    // The destination is passed to the builders on its own, so the hostile fifth value goes there
    // too.
    ExpectValuesStayInLiterals(SaveDelforLineSql(good, false, "e"), SaveDelforLineSql(bad, false, hostile[4]),
                               values);
    ExpectValuesStayInLiterals(UpdateLineNoteSql(good, "e"), UpdateLineNoteSql(bad, hostile[4]),
                               {hostile[0], hostile[1], hostile[2], hostile[4], hostile[0] + hostile[1]});
    ExpectValuesStayInLiterals(DeliveryNoteCandidatesSql(harmless), DeliveryNoteCandidatesSql(hostile), hostile);

    // Through the program's store the batch goes whole, a line "GO" inside a value included.
    ScriptedSql s;
    RunLog log;
    RunSettings settings;
    SqlLineStore store(s.sql(), settings, log);
    store.SaveDelforLine(bad);
    store.UpdateLineNote(bad);
    ASSERT_EQ(s.db().batches().size(), 2u);
    EXPECT_EQ(s.db().batches()[0], AsSent(SaveDelforLineSql(bad, false, hostile[4])));
    EXPECT_EQ(s.db().batches()[1], AsSent(UpdateLineNoteSql(bad, hostile[4])));
}

// The same through a file: released apostrophes and separators, wildcards and a lone "GO" reach
// the batches as values inside their literals.
TEST(DelforSave, HostileValuesOfAFileStayInsideLiterals)
{
    // Reads a one-line file with the given buyer and contact names and keeps every batch except
    // the organisation lookup against TabCisOrg.
    auto batches = [](const std::string& org, const std::string& name) {
        DelforHarness h;
        SqlLineStore store(h.s.sql(), h.settings, h.log);
        h.Read(Group("96A", {"NAD+BY+" + org + "::92"}, {"CTA+IC+:" + name, "QTY+1:1:PCE", "DTM+2:20240304:102"}),
               0, &store);
        std::vector<std::string> out;
        for (const std::string& b : h.s.db().batches())
            if (b.find("TabCisOrg") == std::string::npos)
                out.push_back(b);
        return out;
    };
    const auto harmless = batches("ORG", "NAME");
    // The release character "?" makes the apostrophe, the "+" and itself plain text, so the file
    // values reach the batches as "O'Neil+GO" and "50%_[x]?".
    const auto hostile = batches("O?'Neil?+GO", "50%_[x]??");
    ASSERT_EQ(hostile.size(), harmless.size());
    // The save and the note update; only the save carries the contact name, so the second check
    // lists just the organisation.
    ASSERT_EQ(hostile.size(), 2u);
    ExpectValuesStayInLiterals(harmless[0], hostile[0], {"O'Neil+GO", "50%_[x]?"});
    ExpectValuesStayInLiterals(harmless[1], hostile[1], {"O'Neil+GO"});
}

TEST(DelforSave, NoteUpdateComparesTheDestinationAsSaved)
{
    TRadekOdvolavky r;
    r.Kontrakt_ExtCislo = "K";
    r.Organizace_ExtCislo = "O";
    r.Zbozi_ExtCislo = "Z";
    r.CisloOdv = 12;
    r.Poznamka = "note";
    // The 26-character destination goes into a varchar(20) variable, so it is cut to the same 20
    // characters the save stored, and the WHERE clause still matches the saved row.
    EXPECT_EQ(UpdateLineNoteSql(r, "PLANT-OF-TWENTY-FIVE-CHARS"),
              "DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(20), @Zbozi_ExtCislo "
              "varchar(40),  @MistoUrceni varchar(20), @poznamka nvarchar(4000), \r        @CisloOdv int \r"
              "SELECT @Kontrakt_ExtCislo='K', @Organizace_ExtCislo='O', @Zbozi_ExtCislo='Z', "
              "@MistoUrceni='PLANT-OF-TWENTY-FIVE-CHARS', \r       @CisloOdv=12,  @poznamka=N'note' \r"
              "UPDATE TabOdvolavkyImp SET poznamka=@poznamka WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo AND "
              "Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni AND "
              "Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv ");
    // The save stores the destination as varchar(20) too.
    EXPECT_NE(SaveDelforLineSql(r, false, "X").find("@MistoUrceni_ExtCislo varchar(20)"), std::string::npos);
    // With call-off number 0 no note update is built and the SQL is empty.
    r.CisloOdv = 0;
    EXPECT_EQ(UpdateLineNoteSql(r, "X"), "");
}

TEST(DelforSave, ExtensionRowIsTheInsertedRow)
{
    TRadekOdvolavky r;
    r.Zbozi_ExtCislo = "Z";
    r.CisloOdv = 1;
    r.PlanDodaniOd = D(2024, 3, 4);
    const std::string sql = SaveDelforLineSql(r, false, "");
    const std::size_t insert = sql.find("INSERT INTO TabOdvolavkyImp(");
    const std::size_t identity = sql.find("SET @IDTamrok=SCOPE_IDENTITY()");
    const std::size_t lookup = sql.find("IF @IDTamrok IS NULL\rSELECT TOP 1");
    ASSERT_NE(insert, std::string::npos);
    ASSERT_NE(identity, std::string::npos);
    // The inserted row's identity is read right after the INSERT, and the fallback SELECT runs
    // only when it is NULL; if @IDTamrok were cleared in between, the new row would be lost.
    EXPECT_LT(insert, identity);
    EXPECT_LT(identity, lookup);
    EXPECT_EQ(sql.find("SET @IDTamrok=NULL"), std::string::npos);
}

TEST(DelforSave, DeliveryNoteNumber)
{
    struct Case {
        std::string prefix, number;
        bool dynamic;
        std::string expected;
    };
    // The prefix plus the zero-padded number make nine characters: "DL" + "0001234". A number that
    // is already longer is kept alone. A number of nine digits is kept alone too when the dynamic
    // flag is set. Without the flag, a long prefix is kept whole ("ABCDEFGH12"); with it, the
    // prefix is cut to fit nine ("ABCDEFG12"). Length counts characters, so "DLČ" takes three.
    for (const Case& c : std::vector<Case>{{"DL", "1234", false, "DL0001234"},
                                           {"", "1234", false, "1234"},
                                           {"DL", "1234567890", false, "1234567890"},
                                           {"DL", "123456789", true, "123456789"},
                                           {"ABCDEFGH", "12", false, "ABCDEFGH12"},
                                           {"ABCDEFGH", "12", true, "ABCDEFG12"},
                                           {"DLČ", "12", false, "DLČ000012"}})
        EXPECT_EQ(DeliveryNoteNumber(c.prefix, c.number, c.dynamic), c.expected) << c.prefix << "/" << c.number;
}

}  // namespace
