// The DELJIT readers: a file of each directory read to exact save batches, the 3 ms separation of
// equal D96A starts and the D97A sum of equal lines, the quantity loops that leave other segments
// to the line rules, delivery notes, call-off numbers, the note update's destination, the reset
// between files and hostile values.

#include <gtest/gtest.h>

#include <algorithm>

#include "db/tests/support/sql_variables.h"
#include "importer/deljit_save.h"
#include "importer/parse_deljit.h"
#include "importer/services.h"
#include "importer/tests/delfor_test_support.h"
#include "platform/files.h"
#include "platform/variant.h"

using namespace tamrok;
using namespace tamrok::testing;

namespace {

double D(int y, int m, int d, int h = 0, int mi = 0)
{
    return platform::DateTime::fromCivil({y, m, d, h, mi}).days;
}

// A well-formed DELJIT interchange of one message (counts right by construction).
std::vector<std::string> Jit(const std::string& directory, const std::vector<std::string>& body,
                             const std::string& sender = "BUYER")
{
    std::vector<std::string> lines = {"UNB+UNOC:3+" + sender + ":ZZ+SUPPLIER:ZZ+240301:0800+IC55'",
                                      "UNH+1+DELJIT:D:" + directory + ":UN'"};
    for (const std::string& s : body)
        lines.push_back(s + "'");
    lines.push_back("UNT+" + std::to_string(body.size() + 2) + "+1'");
    lines.push_back("UNZ+1+IC55'");
    return lines;
}

void Read(DelforHarness& h, ReaderFn reader, std::vector<std::string> lines, LineStore* other = nullptr)
{
    h.ReadWith(reader, std::move(lines), other);
}

}  // namespace

TEST(DeljitReader, FileOfEachDirectoryReadToExactBatches)
{
    struct Case { const char* file; ReaderFn reader; const char* golden; };
    for (const Case& c : {Case{"deljit_d96a.edi", &ParseDeljitD96A, "deljit_d96a_batches.txt"},
                          Case{"deljit_d97a.edi", &ParseDeljitD97A, "deljit_d97a_batches.txt"}}) {
        SCOPED_TRACE(c.file);
        DelforHarness h;
        h.settings.PrefixDodListu = "DL";
        SqlLineStore store(h.s.sql(), h.settings, h.log);
        Read(h, c.reader, FixtureLines(c.file), &store);
        EXPECT_TRUE(h.s.db().unmatched().empty());
        EXPECT_EQ(BatchesText(h.s.db()), ReadTestFile(c.golden));
    }
}

TEST(DeljitReader, D96aFileRecords)
{
    DelforHarness h;
    h.settings.PrefixDodListu = "DL";
    Read(h, &ParseDeljitD96A, FixtureLines("deljit_d96a.edi"));
    const auto& saved = h.store.deljitSaved;
    ASSERT_EQ(saved.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TRadekOdvolavky& r = saved[i];
        EXPECT_EQ(r.Organizace_ExtCislo, "ORG7");
        EXPECT_EQ(r.MistoUrceni, "PLANT7");
        EXPECT_EQ(r.MistoUrceni_ExtCislo, "PLANT7");
        EXPECT_EQ(r.MistoVykladky, "DOCK3");
        EXPECT_EQ(r.MistoSkladu, "LINE-A");
        EXPECT_EQ(r.CisloOdv, 123);
        EXPECT_EQ(r.DatumOdv, D(2024, 3, 1, 8));
        EXPECT_EQ(r.Zbozi_ExtCislo, "P-100");
        EXPECT_EQ(r.Kontrakt_ExtCislo, "K-JIT-1");
        // The delivery note of the group is known before its quantities.
        EXPECT_EQ(r.DodListPoslDodavky_cislo, "DL0004711");
        EXPECT_EQ(r.MnozstviPoslDodavky, 30);
        EXPECT_EQ(r.DatumPoslDodavky, D(2024, 2, 29));
        // Three equal starts: the save moves them apart.
        EXPECT_EQ(r.PlanDodaniOd, D(2024, 3, 4, 10, 30));
        EXPECT_EQ(r.PlanDodaniDo, D(2024, 3, 4, 10, 30));
    }
    EXPECT_EQ(saved[0].Mnozstvi, 10);
    EXPECT_EQ(saved[2].Mnozstvi, 20);
    // QTY+21 with DTM+117 of a single date: start only; the RFF+MA after it is the MURN.
    EXPECT_EQ(saved[3].Kontrakt_ExtCislo, "K-JIT-2");
    EXPECT_TRUE(saved[3].DodListPoslDodavky_cislo.empty());
    EXPECT_EQ(saved[3].PlanDodaniOd, D(2024, 3, 5));
    EXPECT_EQ(saved[3].PlanDodaniDo, 0);
    EXPECT_EQ(saved[3].MURN, "MURN-9");
    EXPECT_EQ(saved[3].Mnozstvi, 40);
    // Pick-up and departure dates.
    EXPECT_EQ(saved[4].PlanDodaniOd, D(2024, 3, 6, 12));
    EXPECT_EQ(saved[4].PlanDodaniDo, D(2024, 3, 6, 14));
    EXPECT_EQ(saved[4].MURN, "MURN-9");
    EXPECT_TRUE(h.Logged("Nalezen DODACÍ LIST : RFF+AAK:4711"));
    EXPECT_TRUE(h.Logged("Řádek s datem odeslání: DTM+2:202403041030:203"));
    EXPECT_TRUE(h.Logged("Řádek s nejdřívějším datumem doručení: DTM+117:20240305:102"));
    EXPECT_TRUE(h.Logged("Řádek s datumem odjezdu: DTM+201:202403061400:203"));
}

TEST(DeljitReader, D97aFileRecords)
{
    DelforHarness h;
    Read(h, &ParseDeljitD97A, FixtureLines("deljit_d97a.edi"));
    const auto& saved = h.store.deljitSaved;
    ASSERT_EQ(saved.size(), 3u);
    for (const TRadekOdvolavky& r : saved) {
        EXPECT_EQ(r.Organizace_ExtCislo, "ORG97");
        EXPECT_TRUE(r.MistoUrceni.empty());
        EXPECT_EQ(r.MistoUrceni_ExtCislo, "WERK 9");
        EXPECT_EQ(r.CisloOdv, 301000777);   // the last 10 characters of the BGM number
        EXPECT_EQ(r.Kontrakt_ExtCislo, "K-97"); // from the header, through every group
        EXPECT_EQ(r.MistoVykladky, "TOR1");
    }
    // Two equal lines are two saves of one key; the save adds the second to the first row.
    EXPECT_EQ(saved[0].PlanDodaniOd, D(2024, 3, 5, 6));
    EXPECT_EQ(saved[1].PlanDodaniOd, D(2024, 3, 5, 6));
    EXPECT_EQ(saved[0].Mnozstvi + saved[1].Mnozstvi, 15);
    EXPECT_EQ(saved[0].MistoSkladu, "STORE-7");
    EXPECT_EQ(saved[2].Zbozi_ExtCislo, "X-2");
    EXPECT_EQ(saved[2].MistoSkladu, "BAY2");
    EXPECT_EQ(saved[2].PlanDodaniOd, D(2024, 3, 7));
    // QTY+1 with only DTM+2 is not saved in D97A.
    EXPECT_TRUE(h.Logged("Nenalezeno datum požadovaného dodání."));
    EXPECT_TRUE(h.Logged("Externí číslo dodavatele (SU): SUP1"));
    EXPECT_TRUE(h.Logged("Datum konce horizontu: 20240310"));
}

// D96A moves equal starts 3 ms apart in the save; the server does it when the line has a call-off
// number, so with host-numbered call-offs the starts stay equal. D97A adds to the row of the
// same start instead, and inserts every line when the host numbers the call-offs.
TEST(DeljitSave, EqualStartsMovedApartOrAddedUp)
{
    TRadekOdvolavky r;
    r.Kontrakt_ExtCislo = "K";
    r.Organizace_ExtCislo = "O";
    r.Zbozi_ExtCislo = "Z";
    r.MistoUrceni = "M";
    r.MistoUrceni_ExtCislo = "M";
    r.CisloOdv = 7;
    r.PlanDodaniOd = D(2024, 3, 4, 10, 30);
    r.Mnozstvi = 5;
    const std::string d96 = SaveDeljitD96ALineSql(r, false);
    EXPECT_NE(d96.find("SET @PlanDodaniOd=\rISNULL(\r(\rSELECT DATEADD(millisecond, 3, MAX(PlanDodaniOd) ) \r"
                       "FROM TabOdvolavkyImp\rWHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo AND "
                       "Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo= @MistoUrceni \r"
                       "AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv \r"
                       "AND CAST(PlanDodaniOd AS DATETIME2(0))=CAST(@PlanDodaniOd AS DATETIME2(0))  \r"
                       "AND Jemna=1\r)\r, @PlanDodaniOd \r)\r"
                       "IF @PlanDodaniOd > @PlanDodaniDo SET @PlanDodaniDo = @PlanDodaniOd \r"),
              std::string::npos);
    EXPECT_NE(d96.find("@CisloOdv=7,"), std::string::npos);
    EXPECT_NE(d96.find("@PlanDodaniOd='2024-03-04T10:30:00', @PlanDodaniDo=NULL"), std::string::npos);
    EXPECT_EQ(d96.find("mnozstvi=mnozstvi+"), std::string::npos);
    EXPECT_NE(SaveDeljitD96ALineSql(r, true).find("@CisloOdv=NULL,"), std::string::npos);

    const std::string d97 = SaveDeljitD97ALineSql(r, false);
    EXPECT_NE(d97.find("UPDATE TabOdvolavkyImp SET mnozstvi=mnozstvi+@Mnozstvi WHERE "
                       "Kontrakt_ExtCislo=@Kontrakt_ExtCislo AND Organizace_ExtCislo=@Organizace_ExtCislo AND "
                       "MistoUrceni_ExtCislo=@MistoUrceni_ExtCislo AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND "
                       "CisloOdv=@CisloOdv AND PlanDodaniOd=@PlanDodaniOd\rIF @@rowcount=0\rBEGIN\r"),
              std::string::npos);
    EXPECT_EQ(d97.find("DATEADD"), std::string::npos);
    EXPECT_NE(SaveDeljitD97ALineSql(r, true).find("@CisloOdv=NULL,"), std::string::npos);
    // A server with a case-sensitive collation knows @Mnozstvi and @mnozstvi as two variables.
    EXPECT_EQ(db::test_support::variablesSpelledDifferently(d96), "");
    EXPECT_EQ(db::test_support::variablesSpelledDifferently(d97), "");
}

// After a QTY only the DTM segments that follow are its dates: an RFF after them reaches the
// line rules (contract, and in D96A a pick-up's RFF+MA still belongs to its QTY), and a QTY without
// dates never swallows the next LIN.
TEST(DeljitReader, QuantityLoopsTakeOnlyTheirDates)
{
    for (ReaderFn reader : {&ParseDeljitD96A, &ParseDeljitD97A}) {
        const bool d96 = reader == &ParseDeljitD96A;
        SCOPED_TRACE(d96 ? "D96A" : "D97A");
        DelforHarness h;
        Read(h, reader,
             Jit(d96 ? "96A" : "97A",
                 {"BGM+30+55+9", "NAD+MI+ORG::92", "LIN+++A:IN", "QTY+1:1", "DTM+10:20240304:102",
                  "RFF+ON:K2", "QTY+1:2", "DTM+10:20240305:102", "QTY+1:3", "LIN+++B:IN", "QTY+1:4",
                  "DTM+10:20240306:102"}));
        const auto& saved = h.store.deljitSaved;
        ASSERT_EQ(saved.size(), 3u);
        EXPECT_EQ(saved[0].Kontrakt_ExtCislo, "");
        EXPECT_EQ(saved[1].Kontrakt_ExtCislo, "K2");
        EXPECT_EQ(saved[2].Zbozi_ExtCislo, "B");
        EXPECT_EQ(saved[2].Mnozstvi, 4);
    }
}

// Each delivery-note reference finds its own distance to the QTY it reports; a reference that
// follows no QTY is logged and sets nothing; the last one found is the group's.
TEST(DeljitReader, DeliveryNotesOfALineGroup)
{
    DelforHarness h;
    Read(h, &ParseDeljitD96A,
         Jit("96A", {"BGM+30+55+9", "LIN+++A:IN", "QTY+12:7", "RFF+AAK:100", "DTM+11:20240220:102",
                     "QTY+12:9", "DTM+11:20240225:102", "RFF+AAK:200", "DTM+11:20240225:102",
                     "FTX+AAK:300", "QTY+1:1", "DTM+2:20240304:102"}));
    ASSERT_EQ(h.store.deljitSaved.size(), 1u);
    const TRadekOdvolavky& r = h.store.deljitSaved[0];
    EXPECT_EQ(r.DodListPoslDodavky_cislo, "200");
    EXPECT_EQ(r.MnozstviPoslDodavky, 9);       // the QTY two segments before the second reference
    EXPECT_EQ(r.DatumPoslDodavky, D(2024, 2, 25));
    EXPECT_TRUE(h.Logged("Nalezen DODACÍ LIST : FTX+AAK:300"));

    DelforHarness off;
    off.settings.NactiDodList = false;
    Read(off, &ParseDeljitD96A, Jit("96A", {"BGM+30+55+9", "LIN+++A:IN", "QTY+12:7", "RFF+AAK:100",
                                             "DTM+11:20240220:102", "QTY+1:1", "DTM+2:20240304:102"}));
    ASSERT_EQ(off.store.deljitSaved.size(), 1u);
    EXPECT_TRUE(off.store.deljitSaved[0].DodListPoslDodavky_cislo.empty());
}

TEST(DeljitReader, CallOffNumbers)
{
    struct Case { const char* what; ReaderFn reader; std::string sender; std::string bgm; int expected; };
    const std::vector<Case> cases = {
        {"D96A short", &ParseDeljitD96A, "BUYER", "BGM+30+A-0042+9", 42},
        {"D96A long: 8 left and 2 right", &ParseDeljitD96A, "BUYER", "BGM+30+123456789012+9", 1234567812},
        {"D96A too long keeps 0", &ParseDeljitD96A, "BUYER", "BGM+30+993456789012+9", 0},
        {"D96A Toyota: the UNB reference", &ParseDeljitD96A, "toYOTA EU", "BGM+30+42+9", 55},
        {"D97A last 10 characters", &ParseDeljitD97A, "BUYER", "BGM+30+XY99990000012345+9", 12345},
        {"D97A ignores a Toyota sender", &ParseDeljitD97A, "TOYOTA", "BGM+30+42+9", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DelforHarness h;
        Read(h, c.reader, Jit(c.reader == &ParseDeljitD96A ? "96A" : "97A", {c.bgm}, c.sender));
        EXPECT_EQ(h.radek.CisloOdv, c.expected);
    }
}

// A released separator is data in the value; "??" is one "?"; a bare "?" before any other
// character stays as the partner wrote it.
TEST(DeljitReader, ReleaseCharacterInValues)
{
    for (ReaderFn reader : {&ParseDeljitD96A, &ParseDeljitD97A}) {
        const bool d96 = reader == &ParseDeljitD96A;
        SCOPED_TRACE(d96 ? "D96A" : "D97A");
        DelforHarness h;
        Read(h, reader,
             Jit(d96 ? "96A" : "97A",
                 {"BGM+30+55+9", "NAD+ST+PLANT?+7?'A::92", "LOC+11+GATE?:5", "FTX+AAI+++WHY? NOT??",
                  "LIN+++A??1:IN", "RFF+ON:K?+1", "QTY+1:1,5", "DTM+10:20240304:102"}));
        ASSERT_EQ(h.store.deljitSaved.size(), 1u);
        const TRadekOdvolavky& r = h.store.deljitSaved[0];
        EXPECT_EQ(r.MistoUrceni_ExtCislo, "PLANT+7'A");
        EXPECT_EQ(r.MistoVykladky, "GATE:5");
        EXPECT_EQ(r.Zbozi_ExtCislo, "A?1");
        EXPECT_EQ(r.Kontrakt_ExtCislo, "K+1");
        EXPECT_EQ(r.Mnozstvi, 1.5);

        // Where the file's UNA names a blank release character, "?" is an ordinary character of
        // that file: every separator splits and "??" stays two.
        DelforHarness plain;
        std::vector<std::string> lines = Jit(d96 ? "96A" : "97A", {"BGM+30+55+9", "LOC+11+GATE?:5", "LIN+++A??1:IN",
                                                                   "RFF+ON:K?+1", "QTY+1:1,5", "DTM+10:20240304:102"});
        lines.insert(lines.begin(), "UNA:+.  '");
        Read(plain, reader, lines);
        ASSERT_EQ(plain.store.deljitSaved.size(), 1u);
        const TRadekOdvolavky& p = plain.store.deljitSaved[0];
        EXPECT_EQ(p.MistoVykladky, "GATE?");
        EXPECT_EQ(p.Zbozi_ExtCislo, "A??1");
        EXPECT_EQ(p.Kontrakt_ExtCislo, "K?");
    }
}

// A file in which no message is found (written with other separators) fails instead of being
// archived with nothing read.
TEST(DeljitReader, FileWithoutAMessageFails)
{
    const std::string jit = [] {
        std::string text;
        for (const std::string& line : FixtureLines("deljit_d96a.edi"))
            text += line;
        return text;
    }();
    std::string tilde = jit, star = jit;
    std::replace(tilde.begin(), tilde.end(), '\'', '~');
    std::replace(star.begin(), star.end(), '+', '*');
    for (ReaderFn reader : {&ParseDeljitD96A, &ParseDeljitD97A})
        for (const std::string& file : {tilde, star}) {
            SCOPED_TRACE(file.substr(0, 9));
            DelforHarness h;
            try {
                Read(h, reader, {file});
                ADD_FAILURE() << "no exception";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Soubor neobsahuje žádnou zprávu (segment UNH), nic z něj nebylo načteno.");
            }
            EXPECT_TRUE(h.store.deljitSaved.empty());
        }
}

// The note update after a save finds the rows the way the save stored the destination, whatever
// the destination adjustment says.
TEST(DeljitSave, NoteUpdateMatchesTheStoredDestination)
{
    for (bool d96 : {true, false}) {
        SCOPED_TRACE(d96 ? "D96A" : "D97A");
        DelforHarness h;
        h.settings.UpravaExtMistaUrceni = 2;
        SqlLineStore store(h.s.sql(), h.settings, h.log);
        Read(h, d96 ? &ParseDeljitD96A : &ParseDeljitD97A,
             Jit(d96 ? "96A" : "97A", {"BGM+30+55+9", "NAD+ST+DESTINATION-LONGER-THAN-20", "LOC+11+GATE",
                                       "LIN+++A:IN", "QTY+1:1", "DTM+10:20240304:102"}),
             &store);
        const auto batches = h.s.db().batches();
        ASSERT_EQ(batches.size(), 2u);
        const std::string stored = d96 ? "DESTINATION-LONGER-THAN-20" : "DESTINATION-LONGER-T";
        EXPECT_NE(batches[1].find("@MistoUrceni='" + stored + "'"), std::string::npos) << batches[1];
        EXPECT_EQ(batches[1].find("GATE"), std::string::npos);
    }
}

TEST(DeljitReader, NothingCarriesOverFromAnEarlierFile)
{
    DelforHarness h;
    Read(h, &ParseDeljitD96A, FixtureLines("deljit_d96a.edi"));
    h.store.deljitSaved.clear();
    Read(h, &ParseDeljitD96A, Jit("96A", {"BGM+30+77+9", "LIN+++N:IN", "QTY+1:1", "DTM+2:20240304:102"}));
    ASSERT_EQ(h.store.deljitSaved.size(), 1u);
    TRadekOdvolavky expected;
    expected.Zbozi_ExtCislo = "N";
    expected.CisloOdv = 77;
    expected.CisloOdvolavky_Original = "77";
    expected.PlanDodaniOd = expected.PlanDodaniDo = D(2024, 3, 4);
    expected.Mnozstvi = 1;
    EXPECT_EQ(h.store.deljitSaved[0], expected);
}

TEST(DeljitSave, HostileValuesStayInsideLiterals)
{
    const std::vector<std::string> hostile = {"O'Neil", "A\r\nGO\r\nB", "GO", "50%", "a_b", "[x]', N'"};
    auto record = [](const std::vector<std::string>& v) {
        TRadekOdvolavky r;
        r.Kontrakt_ExtCislo = v[0];
        r.Organizace_ExtCislo = v[1];
        r.Zbozi_ExtCislo = v[2];
        r.MistoVykladky = v[3];
        r.MistoUrceni = v[4];
        r.MistoUrceni_ExtCislo = v[5];
        r.DodListPoslDodavky_cislo = v[0];
        r.Poznamka = v[1];
        r.MistoSkladu = v[5];
        r.MURN = v[0];
        r.CisloOdv = 1;
        r.PlanDodaniOd = D(2024, 3, 4);
        return r;
    };
    const TRadekOdvolavky good = record({"a", "b", "c", "d", "e", "f"});
    const TRadekOdvolavky bad = record(hostile);
    ExpectValuesStayInLiterals(SaveDeljitD96ALineSql(good, false), SaveDeljitD96ALineSql(bad, false), hostile);
    ExpectValuesStayInLiterals(SaveDeljitD97ALineSql(good, false), SaveDeljitD97ALineSql(bad, false), hostile);
}
