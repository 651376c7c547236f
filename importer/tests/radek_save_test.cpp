// The save of a VDA schedule line and the extension step: exact batch text, the skip and
// negative-quantity rules, the record reset between files, hostile values in every builder, and
// the line breaks of the batches as the store sends them.

#include <gtest/gtest.h>

#include <functional>

#include "db/tests/support/sql_variables.h"
#include "importer/delfor_save.h"
#include "importer/delins_save.h"
#include "importer/deljit_save.h"
#include "importer/radek_odvolavky.h"
#include "importer/run_log.h"
#include "importer/run_settings.h"
#include "importer/services.h"
#include "importer/tests/radek_test_support.h"
#include "platform/variant.h"

using namespace tamrok;
using namespace tamrok::testing;

namespace {

double D(int y, int m, int d) { return platform::DateTime::fromDate(y, m, d).days; }

// These values produce the golden batch file. Each variant changes a few fields and expects only
// the matching fragments to differ; the apostrophe in MistoSkladu checks quote doubling.
TRadekOdvolavky SampleLine()
{
    TRadekOdvolavky r;
    r.Kontrakt_ExtCislo = "K-2024-17";
    r.Organizace_ExtCislo = "ORG1";
    r.Zbozi_ExtCislo = "A12345678";
    r.MistoUrceni = "P01";
    r.MistoUrceni_ExtCislo = "P01";
    r.MistoVykladky = "T5";
    r.MistoSkladu = "Sklad 'A'";
    r.CisloOdvolavky_Original = "4711";
    r.ReqCode = "S";
    r.CisloOdv = 4711;
    r.DatumOdv = D(2024, 3, 1);
    r.DatumPoslDodavky = D(2024, 2, 27);
    r.PlanDodaniOd = D(2024, 3, 4);
    r.MnozstviPoslDodavky = 12.5;
    r.CelkemDodano = 1200;
    r.Mnozstvi = 100;
    return r;
}

// Replaces only the first occurrence and fails the test when the fragment is missing, so a
// replacement that no longer matches the golden text is reported instead of silently leaving the
// expected text unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(RadekSave, BatchOfOneLineMatchesGoldenText)
{
    const std::string batch = SaveVdaScheduleLineSql(SampleLine(), {}, "P01");
    EXPECT_EQ(batch, ReadTestFile("radek_save_vda_line.sql"));
    // A server with a case-sensitive collation knows @Mnozstvi and @mnozstvi as two variables.
    EXPECT_EQ(db::test_support::variablesSpelledDifferently(batch), "");
}

TEST(RadekSave, VariantsOfTheBatch)
{
    const std::string golden = ReadTestFile("radek_save_vda_line.sql");
    // From the cases: the first settings flag turns every call-off number into NULL, and the
    // second does so only for fine (Jemna) lines. An ordinary line under the second flag therefore
    // matches the golden text unchanged.
    struct Case {
        const char* what;
        VdaSaveSettings settings;
        void (*change)(TRadekOdvolavky&);
        std::vector<std::pair<std::string, std::string>> replacements;
    } cases[] = {
        {"host numbers the call-offs", {true, false, false, 0}, [](TRadekOdvolavky&) {},
         {{"@CisloOdv=4711", "@CisloOdv=NULL"}}},
        {"fine call-off with host numbering of fine call-offs", {false, true, false, 0},
         [](TRadekOdvolavky& r) { r.Jemna = true; },
         {{"SET @Jemna=0", "SET @Jemna=1"}, {"@CisloOdv=4711", "@CisloOdv=NULL"}}},
        {"fine call-off, host numbering only of fine call-offs off", {false, false, false, 0},
         [](TRadekOdvolavky& r) { r.Jemna = true; }, {{"SET @Jemna=0", "SET @Jemna=1"}}},
        {"ordinary line with host numbering of fine call-offs", {false, true, false, 0},
         [](TRadekOdvolavky&) {}, {}},
        {"delivery note, end date, a time of day and no call-off date", {},
         [](TRadekOdvolavky& r) {
             r.DodListPoslDodavky_cislo = "DL00000815";
             // PlanDodaniOd is sent with its time of day, while DatumOdv is sent as a date only,
             // '20240301'.
             r.PlanDodaniOd += 0.5;
             r.PlanDodaniDo = D(2024, 3, 10);
             // A call-off date of 0 is sent as NULL.
             r.DatumOdv = 0;
             r.Poznamka = "Příjem \"rampa\"";
         },
         {{"@DodListPoslDodavky_cislo=NULL", "@DodListPoslDodavky_cislo='DL00000815'"},
          {"@DatumOdv='20240301'", "@DatumOdv=NULL"},
          {"@PlanDodaniOd='2024-03-04T00:00:00'", "@PlanDodaniOd='2024-03-04T12:00:00'"},
          {"@PlanDodaniDo=NULL", "@PlanDodaniDo='2024-03-10T00:00:00'"},
          {"@Poznamka=N''", "@Poznamka=N'Příjem \"rampa\"'"}}},
        {"fractional and negative called-off quantity", {},
         [](TRadekOdvolavky& r) { r.Mnozstvi = -5; r.MnozstviPoslDodavky = 0.125; },
         {{"@Mnozstvi=100", "@Mnozstvi=-5"}, {"@MnozstviPoslDodavky=12.5", "@MnozstviPoslDodavky=0.125"}}},
    };
    for (const Case& c : cases) {
        TRadekOdvolavky r = SampleLine();
        // Each case starts from a fresh sample line, so one case's changes cannot leak into the
        // next.
        c.change(r);
        std::string expected = golden;
        for (const auto& [from, to] : c.replacements)
            expected = Replace(expected, from, to);
        EXPECT_EQ(SaveVdaScheduleLineSql(r, c.settings, "P01"), expected) << c.what;
    }
}

TEST(RadekSave, SkipRule)
{
    // A line is saved only with a schedule date that is neither 0 nor negative, a part number, and
    // a positive call-off number. Host numbering lifts only the call-off number requirement.
    struct Case { const char* what; void (*change)(TRadekOdvolavky&); bool hostNumbers; bool saved; } cases[] = {
        {"complete line", [](TRadekOdvolavky&) {}, false, true},
        {"no schedule date", [](TRadekOdvolavky& r) { r.PlanDodaniOd = 0; }, false, false},
        {"schedule date before 1899-12-30", [](TRadekOdvolavky& r) { r.PlanDodaniOd = -3; }, false, false},
        {"no part number", [](TRadekOdvolavky& r) { r.Zbozi_ExtCislo.clear(); }, false, false},
        {"no call-off number", [](TRadekOdvolavky& r) { r.CisloOdv = 0; }, false, false},
        {"negative call-off number", [](TRadekOdvolavky& r) { r.CisloOdv = -1; }, false, false},
        {"no call-off number, host numbers", [](TRadekOdvolavky& r) { r.CisloOdv = 0; }, true, true},
        {"no part number, host numbers", [](TRadekOdvolavky& r) { r.Zbozi_ExtCislo.clear(); }, true, false},
    };
    for (const Case& c : cases) {
        ScriptedSql s;
        RunSettings settings;
        settings.GenerovatCisloOvolavkyHeliosem = c.hostNumbers;
        RunLog log;
        SqlLineStore store(s.sql(), settings, log);
        TRadekOdvolavky r = SampleLine();
        c.change(r);
        store.SaveVdaScheduleLine(r);
        // A skipped line sends no batch and throws nothing; a throw would fail the test.
        EXPECT_EQ(s.db().batches().size(), c.saved ? 1u : 0u) << c.what;
    }
}

TEST(RadekSave, NegativeReceivedQuantities)
{
    // A negative last-delivery or total-delivered quantity stops the save with the error below
    // unless NulovatZaporneMnozstvi is set. When it is set, the negative value is sent as 0 and
    // the other value is kept.
    struct Case { double last, total; bool zero; bool fails; std::string last_, total_; } cases[] = {
        {-5, 1200, false, true, "", ""},
        {12.5, -1, false, true, "", ""},
        {-5, 1200, true, false, "0", "1200"},
        {12.5, -1, true, false, "12.5", "0"},
        {-5, -1, true, false, "0", "0"},
    };
    for (const Case& c : cases) {
        ScriptedSql s;
        RunSettings settings;
        settings.NulovatZaporneMnozstvi = c.zero;
        RunLog log;
        SqlLineStore store(s.sql(), settings, log);
        TRadekOdvolavky r = SampleLine();
        r.MnozstviPoslDodavky = c.last;
        r.CelkemDodano = c.total;
        r.Mnozstvi = -5;   // the called-off quantity is not tested
        if (c.fails) {
            try {
                store.SaveVdaScheduleLine(r);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Bylo detekováno záporné množství. Nelze pokračovat. Můžete "
                                       "nastavit \"NulovatZaporneMnozstvi=1\" v INI souboru.");
            }
            // The check runs before any batch, so a refused line leaves nothing half-saved.
            EXPECT_TRUE(s.db().batches().empty());
            continue;
        }
        store.SaveVdaScheduleLine(r);
        ASSERT_EQ(s.db().batches().size(), 1u);
        const std::string batch = s.db().batches()[0];
        // The fragment also pins the order of the three quantity variables in the batch.
        EXPECT_NE(batch.find("@MnozstviPoslDodavky=" + c.last_ + ", @CelkemDodano=" + c.total_ +
                             ", @Mnozstvi=-5,"),
                  std::string::npos)
            << batch;
        // stod turns the expected text back into a number: 12.5 stays as it was, and a zeroed
        // value must be 0 in the record as well as in the batch.
        EXPECT_EQ(r.MnozstviPoslDodavky, std::stod(c.last_));   // set to 0 in the record too
    }
}

TEST(RadekSave, DestinationAdjustmentGoesIntoTheKey)
{
    ScriptedSql s;
    RunSettings settings;
    // With this setting, the unloading point T5 is appended to the destination key, giving P01T5.
    // @MistoUrceni keeps P01.
    settings.UpravaExtMistaUrceni = 1;
    RunLog log(true);
    SqlLineStore store(s.sql(), settings, log);
    TRadekOdvolavky r = SampleLine();
    store.SaveVdaScheduleLine(r);
    ASSERT_EQ(s.db().batches().size(), 1u);
    EXPECT_NE(s.db().batches()[0].find("@MistoUrceni='P01', "), std::string::npos);
    EXPECT_NE(s.db().batches()[0].find("@MistoUrceni_ExtCislo='P01T5', "), std::string::npos);
    EXPECT_EQ(r.MistoUrceni_ExtCislo, "P01");   // the record keeps the number as read
}

TEST(RadekSave, ExtensionStepForOtherSaves)
{
    // The form the DELFOR save uses: always looked up, its own columns.
    const std::string step = ExtensionStepSql({{"_ConsumptionPoint", "CP'1"}},
                                              ExtensionLookup{true, "@MistoUrceni"}, "\r");
    // The step does nothing when the extension table is missing, and returns when no imported row
    // matches the key. Each column is updated through dynamic SQL only if it exists, so its value
    // is quoted twice: CP'1 becomes CP''1 inside its N'' literal, and CP''''1 once that statement
    // sits inside @m's literal.
    EXPECT_EQ(step,
              "IF OBJECT_ID(N'dbo.TabOdvolavkyImp_EXT') IS NOT NULL\r"
              "BEGIN\r"
              "DECLARE @m Nvarchar(4000)\r"
              "SET @IDTamrok=NULL\r"
              "IF @IDTamrok IS NULL\r"
              "SELECT TOP 1 @IDTamrok=ID FROM TabOdvolavkyImp WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo "
              "AND Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni "
              "AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND isnull(CisloOdv,-1)=isnull(@CisloOdv,-1) "
              "AND PlanDodaniOd=@PlanDodaniOd\r"
              "IF @IDTamrok IS NULL RETURN\r"
              "IF NOT EXISTS(SELECT * FROM TabOdvolavkyImp_EXT WHERE ID=@IDTamrok)\r"
              "INSERT INTO TabOdvolavkyImp_EXT(ID) VALUES(@IDTamrok)\r"
              "IF EXISTS(SELECT * FROM sys.columns WHERE object_id=OBJECT_ID(N'dbo.TabOdvolavkyImp_EXT') "
              "AND name=N'_ConsumptionPoint')\r"
              "BEGIN\r"
              "SET @m=N'UPDATE TabOdvolavkyImp_EXT SET [_ConsumptionPoint]=N''CP''''1'' WHERE ID='"
              "+CAST(@IDTamrok AS Nvarchar(11))\r"
              "EXEC sp_executesql @m\r"
              "END\r"
              "END\r");
}

TEST(RadekSave, HostileValuesStayInsideOneLiteralInEveryBuilder)
{
    // Each value tests quote handling, line breaks with a line GO, a statement terminator, LIKE
    // wildcards, or an already doubled quote.
    const std::vector<std::string> hostile = {
        "O'Brien",
        "a\r\nGO\r\nDELETE FROM TabOdvolavkyImp --",
        "x'; DROP TABLE TabOdvolavkyImp; --",
        "50%_[",
        "'')+N''",
    };
    auto fill = [](const std::string& v) {
        TRadekOdvolavky r = SampleLine();
        // All twelve text fields get the same value, so every place a builder puts text is
        // covered.
        for (std::string* f : {&r.Kontrakt_ExtCislo, &r.Organizace_ExtCislo, &r.Zbozi_ExtCislo,
                               &r.MistoUrceni, &r.MistoUrceni_ExtCislo, &r.MistoVykladky,
                               &r.DodListPoslDodavky_cislo, &r.Poznamka, &r.PoznamkaOdvolavky,
                               &r.MistoSkladu, &r.CisloOdvolavky_Original, &r.ReqCode})
            *f = v;
        return r;
    };
    const TRadekOdvolavky plain = fill("x");
    for (const std::string& v : hostile) {
        const TRadekOdvolavky bad = fill(v);
        // The batches must share the code outside literals, with each value whole in one literal.
        // A literal of the form %value% also counts, which covers the LIKE pattern from
        // SqlLikeContains.
        ExpectValuesStayInLiterals(SaveVdaScheduleLineSql(plain, {}, "x"),
                                   SaveVdaScheduleLineSql(bad, {}, v), {v});
        ExpectValuesStayInLiterals(UpdateCallOffNoteSql(plain, "x", false),
                                   UpdateCallOffNoteSql(bad, v, false), {v});
        ExpectValuesStayInLiterals(ExtensionStepSql({{"_MURN", "x"}}, {}, "\r"),
                                   ExtensionStepSql({{"_MURN", v}}, {}, "\r"), {v});
        ExpectValuesStayInLiterals("SELECT " + SqlText("x") + ", " + SqlLikeContains("x"),
                                   "SELECT " + SqlText(v) + ", " + SqlLikeContains(v), {v});
    }
}

// The store sends every batch as ExecSQL sends a script: the builder's own line breaks go as
// CR LF and the batch ends with one, so a line comment ends where the builder ends it; a
// value's own line breaks (CR, CR LF, LF, a line "GO") stay inside its literal unchanged and
// split nothing.
TEST(RadekSave, StoreSendsEveryBatchWithCrLfAndItsValuesUnchanged)
{
    // The note holds CR LF, a line GO, a lone CR, a lone LF and a comment-like line. The stock
    // value holds lone CRs.
    const std::string note = "první\r\nGO\r\ndruhá\rtřetí\n-- čtvrtá";
    const std::string stock = "Sklad\rGO\r";
    // Builders take placeholders; the expected batch is their text as sent, the placeholders
    // then replaced by the real values.
    auto wire = [&](const std::string& text) {
        // AsSent would turn the values' lone CRs into CR LF, so it runs on the placeholder text
        // and the real values are put in afterwards, unchanged.
        std::string out = AsSent(text);
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"Xnote1X", note}, {"Xstock1X", stock}})
            for (std::size_t at; (at = out.find(from)) != std::string::npos;)
                out.replace(at, from.size(), to);
        return out;
    };
    TRadekOdvolavky placeholders = SampleLine();
    placeholders.Poznamka = "Xnote1X";
    placeholders.PoznamkaOdvolavky = "Xnote1X";
    placeholders.MistoSkladu = "Xstock1X";
    TRadekOdvolavky r = placeholders;
    r.Poznamka = note;
    r.PoznamkaOdvolavky = note;
    r.MistoSkladu = stock;

    ScriptedSql s;
    RunSettings settings;
    RunLog log;
    SqlLineStore store(s.sql(), settings, log);
    struct Case {
        const char* what;
        std::function<void()> save;
        std::string expected;
    };
    const Case cases[] = {
        {"VDA schedule line", [&] { store.SaveVdaScheduleLine(r); },
         wire(SaveVdaScheduleLineSql(placeholders, {}, "P01"))},
        {"call-off note", [&] { store.UpdateCallOffNote(r); }, wire(UpdateCallOffNoteSql(placeholders, "P01", false))},
        {"DELFOR line", [&] { store.SaveDelforLine(r); }, wire(SaveDelforLineSql(placeholders, false, "P01"))},
        {"DELFOR line note", [&] { store.UpdateLineNote(r); }, wire(UpdateLineNoteSql(placeholders, "P01"))},
        {"DELJIT D96A line", [&] { store.SaveDeljitLine(r, DeljitDirectory::D96A); },
         wire(SaveDeljitD96ALineSql(placeholders, false))},
        {"DELINS line of the firm", [&] { store.SaveDelinsLine(r, -1, true); },
         wire(SaveDelinsLineSql(placeholders, -1, true, false))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the log makes batches()[0] the first batch of this case; only that batch is
        // compared.
        s.db().clearLog();
        c.save();
        ASSERT_FALSE(s.db().batches().empty());
        EXPECT_EQ(s.db().batches()[0], c.expected);
    }
    // The DELINS firm's comment ends at the CR LF after it: the statement after it runs.
    EXPECT_NE(s.db().batches()[0].find("\r\n-- cislo faktury misto dodaku\r\nIF EXISTS("), std::string::npos);
    // The values arrived as they are.
    s.db().clearLog();
    store.SaveVdaScheduleLine(r);
    EXPECT_NE(s.db().batches()[0].find("@Poznamka=N'" + note + "'\r\n"), std::string::npos);
    // The stock value appears inside the extension step's dynamic SQL, between doubled quotes,
    // with its lone CRs kept.
    EXPECT_NE(s.db().batches()[0].find("=N''" + stock + "'' WHERE ID="), std::string::npos);
}

TEST(RadekRecord, ClearForNewFileKeepsOnlyJemna)
{
    // ClearForNewFile must reset every field to the default record's value except Jemna;
    // operator== compares the whole record.
    TRadekOdvolavky r = SampleLine();
    r.DisponentJmeno = "Novák";
    r.MURN = "M1";
    r.Jemna = true;
    r.ClearForNewFile();
    TRadekOdvolavky expected;
    expected.Jemna = true;
    EXPECT_EQ(r, expected);
}
