// DELFOR in X12 framing: a realistic file read to exact save batches, the component separator
// that the ISA header declares (":" and ">" give the same rows), the directory of each UNH, the
// last delivery written at once, the X12 call-off number, recognition against the earlier
// detectors, and hostile values through the builders.

#include <gtest/gtest.h>

#include <algorithm>

#include "db/tests/support/sql_variables.h"
#include "importer/delfor_save.h"
#include "importer/parse_delfor.h"
#include "importer/readers.h"
#include "importer/tests/delfor_test_support.h"
#include "platform/files.h"
#include "platform/variant.h"

using namespace tamrok;
using namespace tamrok::testing;

namespace {

double D(int y, int m, int d) { return platform::DateTime::fromDate(y, m, d).days; }

const std::string kIsa =
    "ISA*00*          *00*          *ZZ*BUYERX12       *ZZ*SUPPLIER       *240301*0800*U*00401*000000001*0*P*>~";

// An X12-framed DELFOR message (">" components) with the UNH identifier given.
std::vector<std::string> X12(const std::string& identifier, const std::vector<std::string>& body)
{
    std::vector<std::string> lines = {kIsa, "UNH*1" + (identifier.empty() ? "" : "*" + identifier) + "~"};
    for (const std::string& s : body)
        lines.push_back(s + "~");
    lines.push_back("UNT*" + std::to_string(body.size() + 2) + "*1~");
    lines.push_back("IEA*1*000000001~");
    return lines;
}

void Read(DelforHarness& h, std::vector<std::string> lines, LineStore* other = nullptr, int runVariant = 0)
{
    // The X12 reader takes the directory from each UNH and leaves the run's one as it was.
    EXPECT_EQ(runVariant, h.ReadWith(ParseX12, std::move(lines), other, runVariant, "f.x12"));
}

}  // namespace

TEST(X12Reader, FileReadToExactBatches)
{
    DelforHarness h;
    h.settings.PrefixDodListu = "DL";
    SqlLineStore store(h.s.sql(), h.settings, h.log);
    Read(h, FixtureLines("x12_delfor.x12"), &store);
    EXPECT_TRUE(h.s.db().unmatched().empty());
    EXPECT_EQ(BatchesText(h.s.db()), ReadTestFile("x12_delfor_batches.txt"));
}

TEST(X12Reader, FileRecords)
{
    DelforHarness h;
    h.settings.PrefixDodListu = "DL";
    Read(h, FixtureLines("x12_delfor.x12"));
    const auto& saved = h.store.x12Saved;
    ASSERT_EQ(saved.size(), 3u);
    const TRadekOdvolavky& a = saved[0];
    EXPECT_EQ(a.CisloOdv, 4711);
    EXPECT_EQ(a.DatumOdv, D(2024, 3, 1));
    EXPECT_EQ(a.Kontrakt_ExtCislo, "K?X12");         // the doubled release character is one "?"
    EXPECT_EQ(a.Organizace_ExtCislo, "ORG1");
    EXPECT_EQ(a.MistoUrceni_ExtCislo, "PLANT 1");
    EXPECT_EQ(a.Zbozi_ExtCislo, "A12345");
    EXPECT_EQ(a.Mnozstvi, 100.5);
    EXPECT_EQ(a.PlanDodaniOd, D(2024, 3, 4));
    EXPECT_EQ(a.CelkemDodano, 1200);
    EXPECT_EQ(a.DodListPoslDodavky_cislo, "DL0000815");
    EXPECT_EQ(a.MnozstviPoslDodavky, 120);
    EXPECT_EQ(a.DatumPoslDodavky, D(2024, 2, 27));
    EXPECT_EQ(saved[1].Mnozstvi, 250);
    EXPECT_EQ(saved[2].Zbozi_ExtCislo, "B-777");
    EXPECT_EQ(saved[2].Kontrakt_ExtCislo, "K?X12");   // PIA never changes the contract
    EXPECT_EQ(saved[2].PlanDodaniOd, D(2024, 3, 18));
    EXPECT_EQ(saved[2].PlanDodaniDo, D(2024, 3, 22));
    // The delivery note reached the line's rows at once.
    ASSERT_EQ(h.store.lastDeliveries.size(), 1u);
    EXPECT_EQ(h.store.lastDeliveries[0].DodListPoslDodavky_cislo, "DL0000815");
    EXPECT_EQ(h.store.lastDeliveries[0].MnozstviPoslDodavky, 120);
    EXPECT_EQ(h.store.lastDeliveries[0].DatumPoslDodavky, D(2024, 2, 27));
}

// The component separator is the one the ISA header declares: the same file written with ":"
// and with ">" gives the same batches.
TEST(X12Reader, DeclaredComponentSeparatorGivesTheSameRows)
{
    DelforHarness a, b;
    SqlLineStore storeA(a.s.sql(), a.settings, a.log), storeB(b.s.sql(), b.settings, b.log);
    Read(a, FixtureLines("x12_delfor.x12"), &storeA);
    Read(b, FixtureLines("x12_delfor_colon.x12"), &storeB);
    EXPECT_EQ(BatchesText(a.s.db()), BatchesText(b.s.db()));
    EXPECT_GT(a.s.db().batches().size(), 5u);
}

TEST(X12Reader, HeaderWithoutAComponentSeparatorFailsTheFile)
{
    for (const std::string& isa : {std::string("ISA*00*X~"), kIsa.substr(0, kIsa.size() - 2) + "*~",
                                  kIsa.substr(0, kIsa.size() - 2) + "?~", std::string("ISA")}) {
        SCOPED_TRACE(isa);
        DelforHarness h;
        std::vector<std::string> lines = X12("DELFOR>D>97A>UN", {"BGM*241*1*5"});
        lines[0] = isa;
        try {
            Read(h, lines);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(),
                         "Hlavička ISA souboru X12 neuvádí platný oddělovač složek (poslední znak před \"~\").");
        }
        EXPECT_TRUE(h.store.x12Saved.empty());
    }
}

// Each message is read in the directory its UNH names (D96A when it names none), whatever DELFOR
// file the run read before: only D97A has the scheduled quantities and the "SI" reference.
TEST(X12Reader, DirectoryFromTheMessageIdentifier)
{
    const std::vector<std::string> body = {"BGM*241*7*5", "DTM*137>20240301>102", "LIN***A>IN",
                                           "QTY*1>10", "DTM*2>20240304>102", "RFF*SI>55",
                                           "QTY*113>5", "DTM*2>20240305>102"};
    struct Case { const char* identifier; int runVariant; std::size_t rows; std::size_t deliveries; };
    for (const Case& c : {Case{"DELFOR>D>97A>UN", 0, 2, 1}, Case{"DELFOR>D>96A>UN", 1, 1, 0},
                          Case{"", 1, 1, 0}}) {
        SCOPED_TRACE(c.identifier);
        DelforHarness h;
        Read(h, X12(c.identifier, body), nullptr, c.runVariant);
        EXPECT_EQ(h.store.x12Saved.size(), c.rows);
        EXPECT_EQ(h.store.lastDeliveries.size(), c.deliveries);
    }
}

TEST(X12Reader, CallOffNumber)
{
    struct Case { const char* bgm; int expected; };
    for (const Case& c : {Case{"BGM*241*A-000042*5", 42}, Case{"BGM*241*12345678901*5", 77},
                          Case{"BGM*241*987654321*5", 987654321}}) {
        SCOPED_TRACE(c.bgm);
        DelforHarness h;
        std::vector<std::string> lines = X12("DELFOR>D>97A>UN", {c.bgm});
        lines[1] = "UNH*77*DELFOR>D>97A>UN~";
        lines[lines.size() - 2] = "UNT*3*77~";
        Read(h, lines);
        EXPECT_EQ(h.radek.CisloOdv, c.expected);
    }
}

// The last delivery goes onto every row of the line found the way the save stored it: the
// adjusted destination, compared in the 20 characters the save stores.
TEST(X12Save, UpdateLastDeliveryText)
{
    TRadekOdvolavky r;
    r.Kontrakt_ExtCislo = "K";
    r.Organizace_ExtCislo = "O";
    r.Zbozi_ExtCislo = "Z";
    r.CisloOdv = 7;
    EXPECT_EQ(UpdateLastDeliverySql(r, "DEST", "DL1", 12.5, D(2024, 2, 27)),
              "DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(20), "
              "@Zbozi_ExtCislo varchar(40),  @MistoUrceni varchar(20), @poznamka nvarchar(4000), \r"
              "        @CisloOdv int \r"
              "SELECT @Kontrakt_ExtCislo='K', @Organizace_ExtCislo='O', @Zbozi_ExtCislo='Z', @MistoUrceni='DEST', \r"
              "       @CisloOdv=7,  @poznamka=N'' \r"
              "UPDATE TabOdvolavkyImp SET DodListPoslDodavky_cislo='DL1', DatumPoslDodavky = '20240227', "
              "MnozstviPoslDodavky=12.5\r WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo AND "
              "Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni AND "
              "Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv ");
    EXPECT_NE(UpdateLastDeliverySql(r, "D", "N", 0, 0).find("DatumPoslDodavky = NULL"), std::string::npos);
    EXPECT_EQ(db::test_support::variablesSpelledDifferently(UpdateLastDeliverySql(r, "D", "N", 0, 0)), "");
    r.CisloOdv = 0;
    EXPECT_TRUE(UpdateLastDeliverySql(r, "D", "N", 0, 0).empty());

    DelforHarness h;
    h.settings.UpravaExtMistaUrceni = 1;
    SqlLineStore store(h.s.sql(), h.settings, h.log);
    Read(h, X12("DELFOR>D>97A>UN", {"BGM*241*7*5", "NAD*ST*P1", "LOC*11*G2", "LIN***A>IN", "QTY*12>3",
                                    "RFF*AAU>9", "DTM*171>20240227>102"}),
         &store);
    const auto batches = h.s.db().batches();
    ASSERT_FALSE(batches.empty());
    EXPECT_NE(batches.back().find("@MistoUrceni='P1G2'"), std::string::npos);
    EXPECT_NE(batches.back().find("SET DodListPoslDodavky_cislo='9'"), std::string::npos);
}

// The X12 save is the DELFOR save without the update of earlier rows' last delivery.
TEST(X12Save, SaveLeavesEarlierRowsToUpdateLastDelivery)
{
    TRadekOdvolavky r;
    r.Zbozi_ExtCislo = "Z";
    r.CisloOdv = 1;
    r.PlanDodaniOd = D(2024, 3, 4);
    r.DodListPoslDodavky_cislo = "5";
    const std::string delfor = SaveDelforLineSql(r, false, "D");
    const std::string x12 = SaveDelforLineSql(r, false, "D", false);
    EXPECT_NE(delfor.find("isnull(DodListPoslDodavky_cislo,'') = ''"), std::string::npos);
    EXPECT_EQ(x12.find("isnull(DodListPoslDodavky_cislo,'') = ''"), std::string::npos);
    EXPECT_NE(x12.find("  INSERT INTO TabOdvolavkyImp("), std::string::npos);
}

// Recognition: the DELFOR detectors come before the "ISA" test, so an X12-framed file that
// names DELFOR:D:96A (":" components) is read by the DELFOR reader; with ">" it is X12.
TEST(X12Reader, RecognitionAgainstTheEarlierDetectors)
{
    std::vector<std::string> colon = X12("DELFOR:D:96A:UN", {"BGM*241*7*5"});
    colon[0] = kIsa.substr(0, kIsa.size() - 2) + ":~";
    const ReaderEntry* e = RecognizeFile(colon);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->format, CallOffFormat::DelforD96A);
    EXPECT_EQ(e->read, &ParseDelfor);
    // The DELFOR reader finds no EDIFACT message in it: the file fails (and goes to the error
    // folder) instead of passing as read with nothing imported.
    DelforHarness h;
    try {
        h.Read(colon, 0);
        ADD_FAILURE() << "read without failure";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Soubor neobsahuje žádnou zprávu (segment UNH), nic z něj nebylo načteno.");
    }
    EXPECT_TRUE(h.store.delforSaved.empty());
    EXPECT_TRUE(h.store.lineNotes.empty());

    e = RecognizeFile(FixtureLines("x12_delfor.x12"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->format, CallOffFormat::X12);
    EXPECT_EQ(e->read, &ParseX12);
}

TEST(X12Save, HostileValuesStayInsideLiterals)
{
    const std::vector<std::string> hostile = {"O'Neil", "A\r\nGO\r\nB", "GO", "[x]', N'"};
    auto record = [](const std::vector<std::string>& v) {
        TRadekOdvolavky r;
        r.Kontrakt_ExtCislo = v[0];
        r.Organizace_ExtCislo = v[1];
        r.Zbozi_ExtCislo = v[2];
        r.Poznamka = v[3];
        r.CisloOdv = 1;
        return r;
    };
    ExpectValuesStayInLiterals(UpdateLastDeliverySql(record({"a", "b", "c", "d"}), "e", "f", 1, 0),
                               UpdateLastDeliverySql(record(hostile), hostile[3], hostile[0], 1, 0), hostile);
}
