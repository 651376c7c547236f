/*
 * Tests the SQL helper functions against a scripted database connection and a host double that
 * records every host call with its arguments. Each test scripts query results with
 * db.on(fragment).returns(columns, rows), calls a helper through helios, and then compares what
 * was recorded under ProvedSQL, OtevriSQL, DotazAnoNe or ZobrazInformaci. The KontrolaBlokovani
 * tests script a four-column row: description, blocked flag, forbidden flag and warning. HGlob()
 * is process-wide state, so its tests reset it before and after each run and load it through nacti
 * before checking ZarovnejHodnotu.
 */
#include "framework/core/sql_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "db/scripted_connection.h"
#include "framework/core/hglob.h"
#include "host/host_double.h"

using platform::Variant;

namespace plg {
namespace {

// Member order matters: db is built first, hd is built from db, and helios takes hd's raw pointer,
// so each object exists before the next one uses it.
class SqlPomocnikyTest : public testing::Test {
protected:
    db::ScriptedConnection db;
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
    host::Helios helios{hd.get()};

    // Returns the first argument of every ProvedSQL call logged since the last clearLog, in call
    // order.
    std::vector<std::string> provedene() const { return hd->firstArguments("ProvedSQL"); }
};

// The default form adds both TRY/CATCH and its own transaction, joined to the statements with
// '\r'. UnitTransaction::OfTheStatements adds only the TRY/CATCH.
TEST(SqlAsOneUnit, WrapsTheStatementsUnchanged)
{
    const std::string statements = "UPDATE A SET x=1\rIF @@rowcount=0 INSERT A(x) VALUES(1)";
    EXPECT_EQ(SqlAsOneUnit(statements),
              "BEGIN TRY BEGIN TRANSACTION\r" + statements
                  + "\rCOMMIT END TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH");
    // Statements with a transaction of their own (and a RETURN after their COMMIT) get no second one.
    const std::string own = "BEGIN TRANSACTION\rDELETE A\rIF @@TRANCOUNT <> 0 COMMIT\rRETURN";
    EXPECT_EQ(SqlAsOneUnit(own, UnitTransaction::OfTheStatements),
              "BEGIN TRY\r" + own + "\rEND TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH");
}

// 60 ids give one create-or-truncate batch and then ceil(60/25)=3 insert batches: 1–25, 26–50 and
// 51–60, so 4 in all.
TEST_F(SqlPomocnikyTest, NaplnTempTabulkuIDRunsInsertsInBatchesOf25)
{
    std::string ids;
    for (int i = 1; i <= 60; ++i)
        ids += (i > 1 ? "," : "") + std::to_string(i);
    NaplnTempTabulkuID(helios, ids, "#OznDoklady");

    const auto batches = provedene();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0], "IF OBJECT_ID('tempdb..#OznDoklady')IS NULL CREATE TABLE #OznDoklady(ID INT NOT NULL) "
                          "ELSE TRUNCATE TABLE #OznDoklady");
    std::string first;
    for (int i = 1; i <= 25; ++i)
        first += "INSERT #OznDoklady(ID) VALUES(" + std::to_string(i) + ")\r";
    EXPECT_EQ(batches[1], first);
    std::string last;
    for (int i = 51; i <= 60; ++i)
        last += "INSERT #OznDoklady(ID) VALUES(" + std::to_string(i) + ")\r";
    EXPECT_EQ(batches[3], last);
    // The middle batch is checked only by its count of '\r' terminators, one per INSERT.
    EXPECT_EQ(std::count(batches[2].begin(), batches[2].end(), '\r'), 25);
}

// Items are trimmed, empty items are skipped and values are written in canonical form ("+5"
// becomes 5, "007" becomes 7). Blank input still creates the table but runs no insert batch.
TEST_F(SqlPomocnikyTest, NaplnTempTabulkuIDTrimsAndSkipsEmptyItems)
{
    const struct { const char* ids; const char* inserts; } cases[] = {
        {"", ""},
        {"   ", ""},
        {" 7 , ,8,,", "INSERT #T(ID) VALUES(7)\rINSERT #T(ID) VALUES(8)\r"},
        {"+5,007,-3", "INSERT #T(ID) VALUES(5)\rINSERT #T(ID) VALUES(7)\rINSERT #T(ID) VALUES(-3)\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ids);
        hd->clearLog();
        NaplnTempTabulkuID(helios, c.ids, "#T");
        const auto batches = provedene();
        // A non-empty expected insert text means two batches (create plus inserts), otherwise only
        // the create batch.
        ASSERT_EQ(batches.size(), c.inserts[0] ? 2u : 1u);
        EXPECT_NE(batches[0].find("CREATE TABLE #T(ID INT NOT NULL)"), std::string::npos);
        if (c.inserts[0]) {
            EXPECT_EQ(batches[1], c.inserts);
        }
    }
}

// Each list has a bad item after a valid one, so these cases show the whole list is checked before
// the create batch runs. "3,99999999999" fails because the value exceeds int range, and "1 2"
// fails because of the inner blank.
TEST_F(SqlPomocnikyTest, NaplnTempTabulkuIDRefusesAnythingButIntegersBeforeRunningAnything)
{
    for (const char* ids : {"1,abc", "1,2.5", "1);DROP TABLE TabX--", "1,0x10", "1 2", "3,99999999999"}) {
        SCOPED_TRACE(ids);
        hd->clearLog();
        try {
            NaplnTempTabulkuID(helios, ids, "#T");
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("není celé číslo"), std::string::npos) << e.what();
        }
        // Not even the CREATE TABLE batch may have been run.
        EXPECT_TRUE(provedene().empty());
    }
}

TEST_F(SqlPomocnikyTest, ZrusTempTabulku)
{
    ZrusTempTabulku(helios, "#OznDoklady");
    EXPECT_EQ(provedene(), std::vector<std::string>{
        "IF OBJECT_ID('tempdb..#OznDoklady') IS NOT NULL DROP TABLE #OznDoklady"});
}

// With nothing set, and again with a null current ID, the result is "0". Marked IDs, once set,
// take precedence over the current ID.
TEST_F(SqlPomocnikyTest, OznaceneNeboAktualniID)
{
    EXPECT_EQ(OznaceneNeboAktualniID(helios), "0");
    EXPECT_EQ(AktualniIDCislo(helios), 0);
    hd->setAktualniID(Variant());
    EXPECT_EQ(OznaceneNeboAktualniID(helios), "0");
    hd->setAktualniID(Variant(17));
    EXPECT_EQ(OznaceneNeboAktualniID(helios), "17");
    EXPECT_EQ(AktualniIDCislo(helios), 17);
    hd->setOznaceneID("3,4");
    EXPECT_EQ(OznaceneNeboAktualniID(helios), "3,4");
}

// Scripted results are matched by a fragment of the SQL text. A blank condition adds no WHERE, so
// the second query ends in "FROM TabA)". NeexistujeZaznam is true when the query selects 0.
TEST_F(SqlPomocnikyTest, ExistenceTests)
{
    db.on("FROM TabA X WHERE X.ID=1").returns({""}, {{Variant(1)}});
    db.on("FROM TabA)").returns({""}, {{Variant(0)}});
    EXPECT_FALSE(NeexistujeZaznam(helios, "TabA X", "X.ID=1"));
    EXPECT_TRUE(NeexistujeZaznam(helios, "TabA", "  "));
    EXPECT_EQ(hd->firstArguments("OtevriSQL"), (std::vector<std::string>{
        "IF EXISTS(SELECT * FROM TabA X WHERE X.ID=1) SELECT 1 ELSE SELECT 0",
        "IF EXISTS(SELECT * FROM TabA) SELECT 1 ELSE SELECT 0"}));

    db.on("DB_NAME()").returns({""}, {{Variant("Helios001")}});
    EXPECT_EQ(NazevDatabaze(helios), "Helios001");
}

// Names become N'' literals with quotes doubled, e.g. Tab'X becomes N'Tab''X'. The first query
// contains both scripted fragments and gets 1, so the earlier rule is the one applied. The second
// query contains only COLUMNPROPERTY and gets 0.
TEST_F(SqlPomocnikyTest, ExistujeSloupecQuotesItsNames)
{
    db.on("N'TabCisOrg'").returns({""}, {{Variant(1)}});
    db.on("COLUMNPROPERTY").returns({""}, {{Variant(0)}});
    EXPECT_TRUE(ExistujeSloupec(helios, "TabCisOrg", "ICO"));
    EXPECT_FALSE(ExistujeSloupec(helios, "Tab'X", "a')--"));
    EXPECT_EQ(hd->firstArguments("OtevriSQL"), (std::vector<std::string>{
        "IF COLUMNPROPERTY(OBJECT_ID(N'TabCisOrg',N'U'),N'ICO',N'AllowsNull')IS NOT NULL SELECT 1 ELSE SELECT 0",
        "IF COLUMNPROPERTY(OBJECT_ID(N'Tab''X',N'U'),N'a'')--',N'AllowsNull')IS NOT NULL SELECT 1 ELSE SELECT 0"}));
}

// The text is prefixed with the name and " - ", quotes are doubled, and the whole is cut to 255:
// "Lessar - " is 9 characters, so 300 x's keep 246. The numeric arguments, -1 included, pass
// through unchanged.
TEST_F(SqlPomocnikyTest, ZapisDoZurnaluPrefixesCutsAndQuotes)
{
    ZapisDoZurnaluSJmenem(helios, "Lessar", 2, 15, "Instalace O'K");
    ZapisDoZurnaluSJmenem(helios, "Lessar", 0, -1, std::string(300, 'x'));
    // 130 x's, one ž and 115 y's make 246, so the ž counts as a single character even though it is
    // not a single byte.
    ZapisDoZurnaluSJmenem(helios, "Lessar", 1, 1, std::string(130, 'x') + "ž" + std::string(200, 'y'));
    const auto b = provedene();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0], "EXEC dbo.hp_ZapisDoZurnalu 2,15,N'Lessar - Instalace O''K'");
    EXPECT_EQ(b[1], "EXEC dbo.hp_ZapisDoZurnalu 0,-1,N'Lessar - " + std::string(246, 'x') + "'");
    // 255 characters, not bytes
    EXPECT_EQ(b[2], "EXEC dbo.hp_ZapisDoZurnalu 1,1,N'Lessar - " + std::string(130, 'x') + "ž"
                    + std::string(115, 'y') + "'");
}

// ---- KontrolaBlokovani ---------------------------------------------------------------------

const std::string hlavaUpozorneni = "\x01\x03Upozornění\x03\x01\r\r";

// The lower-case table name still selects the TabKmenZbozi query, and KontrolaBlokovaniID builds
// the condition X.ID=5. The description is trimmed. Answering No gives 2, calls the focus callback
// once and shows no information box.
TEST_F(SqlPomocnikyTest, BlockedGoodsAskedNoGivesTwoAndFocuses)
{
    db.on("FROM TabKmenZbozi X WHERE X.ID=5").returns({"a", "b", "c", "d"},
        {{Variant(" 100 R1 Šroub "), Variant(1), Variant(0), Variant::null()}});
    hd->answerDotazAnoNe(false);
    int focused = 0;
    EXPECT_EQ(KontrolaBlokovaniID(helios, "tabkmenzbozi", 5, true, [&] { ++focused; }, 0), 2);
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(hd->firstArguments("OtevriSQL"), std::vector<std::string>{
        "SELECT X.SkupZbo+N' '+X.RegCis+N' '+X.Nazev1, X.Blokovano, 0, X.Upozorneni FROM TabKmenZbozi X WHERE X.ID=5"});
    EXPECT_EQ(hd->firstArguments("DotazAnoNe"), std::vector<std::string>{
        hlavaUpozorneni + "100 R1 Šroub\r\rVybraná položka kmene zboží je blokovaná.\r\rPřesto vybrat ?"});
    EXPECT_EQ(hd->count("ZobrazInformaci"), 0u);
}

// Answering Yes gives 1 without calling the focus callback. A true bool counts as blocked, and the
// trimmed warning sits between the message and the question.
TEST_F(SqlPomocnikyTest, BlockedGoodsAskedYesGivesOne)
{
    db.on("FROM TabKmenZbozi").returns({"a", "b", "c", "d"},
        {{Variant("100 R1"), Variant(true), Variant(0), Variant("Pozor, dodavatel mění balení ")}});
    hd->answerDotazAnoNe(true);
    int focused = 0;
    EXPECT_EQ(KontrolaBlokovani(helios, "TabKmenZbozi", "X.ID=5", true, [&] { ++focused; }, 0), 1);
    EXPECT_EQ(focused, 0);
    EXPECT_EQ(hd->firstArguments("DotazAnoNe"), std::vector<std::string>{
        hlavaUpozorneni + "100 R1\r\rVybraná položka kmene zboží je blokovaná.\r\rPozor, dodavatel mění balení"
        "\r\rPřesto vybrat ?"});
}

// When asking is off, a blocked row is only shown as information and the result is 1. An empty
// focus callback is accepted.
TEST_F(SqlPomocnikyTest, BlockedWithoutAskingIsShownAsInformation)
{
    db.on("FROM TabUmisteni").returns({"a", "b", "c", "d"},
        {{Variant("A1 Regál"), Variant(1), Variant(0), Variant::null()}});
    EXPECT_EQ(KontrolaBlokovani(helios, "TabUmisteni", "X.ID=1", false, {}, 0), 1);
    EXPECT_EQ(hd->firstArguments("ZobrazInformaci"), std::vector<std::string>{
        hlavaUpozorneni + "A1 Regál\r\rVybrané umístění je blokované."});
}

// A set forbidden flag skips the question entirely. It shows information, returns 2 and calls the
// focus callback.
TEST_F(SqlPomocnikyTest, ForbiddenOrganisationGivesTwoAfterTheInformation)
{
    db.on("FROM TabCisOrg").returns({"a", "b", "c", "d"},
        {{Variant("12 Firma"), Variant(1), Variant(1), Variant::null()}});
    int focused = 0;
    EXPECT_EQ(KontrolaBlokovaniID(helios, "TabCisOrg", 12, true, [&] { ++focused; }, 0), 2);
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(hd->count("DotazAnoNe"), 0u);
    EXPECT_EQ(hd->firstArguments("ZobrazInformaci"), std::vector<std::string>{
        hlavaUpozorneni + "12 Firma\r\rVybraná organizace je zakázána."});
}

// The last argument, 42, becomes IdObdobi in the join with the Def table. Seven rows list the
// first five, then "..." and then the total count.
TEST_F(SqlPomocnikyTest, SevenBlockedRowsListFiveThenDotsThenTheCount)
{
    std::vector<std::vector<Variant>> rows;
    for (int i = 1; i <= 7; ++i)
        rows.push_back({Variant("S" + std::to_string(i)), Variant(1), Variant(0), Variant("varování")});
    db.on("FROM TabStrom X INNER JOIN TabStromDef D ON (D.IdStrom=X.ID AND D.IdObdobi=42) WHERE X.ID IN (1,2)")
        .returns({"a", "b", "c", "d"}, rows);
    EXPECT_EQ(KontrolaBlokovani(helios, "TabStrom", "X.ID IN (1,2)", false, {}, 42), 1);
    // With more than one row the single line and the warning are dropped.
    EXPECT_EQ(hd->firstArguments("ZobrazInformaci"), std::vector<std::string>{
        hlavaUpozorneni + "S1\rS2\rS3\rS4\rS5\r...\r(Celkový počet záznamů: 7)\r\rVybrané středisko je blokované."});
}

// A row that is neither blocked nor forbidden (null here) but has a warning shows only the trimmed
// warning and returns 0.
TEST_F(SqlPomocnikyTest, WarningAloneIsShownAndNothingElse)
{
    db.on("FROM TabZakazka").returns({"a", "b", "c", "d"},
        {{Variant("Z1 Zakázka"), Variant(0), Variant::null(), Variant("  Jen pro tuto zakázku. ")}});
    EXPECT_EQ(KontrolaBlokovani(helios, "TabZakazka", "X.ID=1", true, {}, 0), 0);
    EXPECT_EQ(hd->firstArguments("ZobrazInformaci"), std::vector<std::string>{
        hlavaUpozorneni + "Z1 Zakázka\r\rJen pro tuto zakázku."});
}

// A table without a blocking query runs no SQL at all, so only TabCSmeny accounts for the single
// OtevriSQL call. Neither case shows anything.
TEST_F(SqlPomocnikyTest, NothingToSayOrUnknownTable)
{
    db.on("FROM TabCSmeny").returns({"a", "b", "c", "d"}, {{Variant("R Ranní"), Variant(0), Variant(0), Variant::null()}});
    EXPECT_EQ(KontrolaBlokovani(helios, "TabCSmeny", "X.ID=1", true, {}, 0), 0);
    EXPECT_EQ(KontrolaBlokovani(helios, "TabNeznama", "X.ID=1", true, {}, 0), 0);
    EXPECT_EQ(hd->count("OtevriSQL"), 1u);
    EXPECT_EQ(hd->count("ZobrazInformaci"), 0u);
}

// The condition and the period are placed into the SQL verbatim, so %1:d and %s reach the query
// unchanged. An empty result set is scripted here.
TEST_F(SqlPomocnikyTest, ConditionTextIsNotScannedForPlaceholders)
{
    db.on("FROM TabDruhDokZbo").returns({"a", "b", "c", "d"}, {});
    KontrolaBlokovani(helios, "TabDruhDokZbo", "X.Nazev=N'%1:d %s'", false, {}, 7);
    EXPECT_EQ(hd->firstArguments("OtevriSQL"), std::vector<std::string>{
        "SELECT X.RadaDokladu+N' '+X.nazev, convert(int,D.Blokovano), 0, NULL FROM TabDruhDokZbo X "
        "INNER JOIN TabDruhDokZboDef D ON (D.IdDruhDZ=X.ID AND D.IdObdobi=7) WHERE X.Nazev=N'%1:d %s'"});
}

// ---- THGlob and ZarovnejHodnotu ------------------------------------------------------------

class HGlobTest : public SqlPomocnikyTest {
protected:
    // HGlob() is shared by all tests, so it is reset on both sides to keep one test's loaded
    // settings from reaching another.
    void SetUp() override { HGlob().Reset(); }
    void TearDown() override { HGlob().Reset(); }

    // Scripts a one-row TabHGlob result and loads it. ZarovnaniOperaceTechPos is added only when
    // given, so the missing-column case can be tested.
    void nacti(int delkaKV, int zarKV, int delkaRC, int zarRC, std::optional<int> zarOp)
    {
        std::vector<std::string> cols{"DelkaPoziceKV", "ZarovnaniPoziceKV", "DelkaRegCislaZbozi",
                                      "ZarovnaniRegCislaZbozi"};
        std::vector<Variant> row{Variant(delkaKV), Variant(zarKV), Variant(delkaRC), Variant(zarRC)};
        if (zarOp) {
            cols.push_back("ZarovnaniOperaceTechPos");
            row.push_back(Variant(*zarOp));
        }
        db.on("SELECT * FROM TabHGlob").returns(cols, {row}).thenNoMore();
        HGlob().NactiHGlob(helios);
    }
};

TEST_F(HGlobTest, ReadsOnceAndOnlyWithAContext)
{
    // A default-constructed host::Helios loads nothing and leaves the settings unread.
    HGlob().NactiHGlob(host::Helios());
    EXPECT_FALSE(HGlob().JeNacten());
    nacti(8, 2, 10, 3, std::nullopt);
    EXPECT_TRUE(HGlob().JeNacten());
    EXPECT_EQ(HGlob().DelkaPoziceKV, 8);
    EXPECT_EQ(HGlob().ZarovnaniPoziceKV, 2);
    EXPECT_EQ(HGlob().DelkaRegCislaZbozi, 10);
    EXPECT_EQ(HGlob().ZarovnaniRegCislaZbozi, 3);
    EXPECT_EQ(HGlob().ZarovnaniOperaceTechPos, 0);  // the column is missing
    // A second load after a successful one runs no further query, so OtevriSQL is counted once.
    HGlob().NactiHGlob(helios);
    EXPECT_EQ(hd->count("OtevriSQL"), 1u);
}

TEST_F(HGlobTest, ZarovnejHodnotuBeforeTheSettingsAreRead)
{
    // Before loading, zrNumber truncates toward zero, clamps to int range, turns non-numbers into
    // "0" and keeps empty input empty. zrByte clamps to 0..255. zrOperace pads to width 4 and
    // keeps the leading characters when longer. zrPoziceKVazby and zrRegCis only trim.
    const struct { TZarovnani kind; const char* in; const char* out; } cases[] = {
        {TZarovnani::zrNic, "  a ", "  a "},
        {TZarovnani::zrTrimOnly, "  a ", "a"},
        {TZarovnani::zrTrimOnly, "   ", ""},
        {TZarovnani::zrNumber, " 12,7 ", "12"},
        {TZarovnani::zrNumber, "-12.9", "-12"},            // toward zero
        {TZarovnani::zrNumber, "abc", "0"},
        {TZarovnani::zrNumber, "", ""},
        {TZarovnani::zrNumber, "1e12", "2147483647"},
        {TZarovnani::zrNumber, "-1e12", "-2147483648"},
        {TZarovnani::zrByte, "300", "255"},
        {TZarovnani::zrByte, "-5", "0"},
        {TZarovnani::zrByte, "x", "0"},
        {TZarovnani::zrByte, "254.99", "254"},
        {TZarovnani::zrPoziceKVazby, " 12345 ", "12345"},
        {TZarovnani::zrRegCis, " 123 ", "123"},
        {TZarovnani::zrOperace, "12", "  12"},            // blanks when not told otherwise
        {TZarovnani::zrOperace, "123456", "1234"},
        {TZarovnani::zrOperace, " ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZarovnejHodnotu(c.kind, c.in), c.out) << static_cast<int>(c.kind) << " '" << c.in << "'";
}

TEST_F(HGlobTest, ZarovnejHodnotuWithTheSettings)
{
    struct Case { int delkaKV, zarKV, delkaRC, zarRC, zarOp; TZarovnani kind; const char* in; const char* out; };
    // zrRegCis and zrPoziceKVazby follow their loaded setting: 2 pads with zeros on the left, 3
    // (for zrRegCis) pads with zeros on the right, and 1 (for zrPoziceKVazby) pads with blanks on
    // the left. Values longer than the set length keep their leading characters. zrOperace uses
    // width 4: 1 pads with zeros, 2 with blanks.
    const Case cases[] = {
        {0, 0, 8, 2, 0, TZarovnani::zrRegCis, "123", "00000123"},
        {0, 0, 8, 3, 0, TZarovnani::zrRegCis, "123", "12300000"},
        {0, 0, 8, 1, 0, TZarovnani::zrRegCis, "123", "123"},
        {0, 0, 4, 2, 0, TZarovnani::zrRegCis, "1234567", "1234"},
        {5, 1, 0, 0, 0, TZarovnani::zrPoziceKVazby, "12", "   12"},
        {5, 2, 0, 0, 0, TZarovnani::zrPoziceKVazby, "12", "00012"},
        {5, 0, 0, 0, 0, TZarovnani::zrPoziceKVazby, "1234567", "12345"},
        {0, 0, 0, 0, 1, TZarovnani::zrOperace, "7", "0007"},
        {0, 0, 0, 0, 2, TZarovnani::zrOperace, "7", "   7"},
    };
    for (const auto& c : cases) {
        // Reset is needed per case because NactiHGlob does not read again once the settings are
        // loaded.
        HGlob().Reset();
        db.clearLog();
        nacti(c.delkaKV, c.zarKV, c.delkaRC, c.zarRC, c.zarOp);
        EXPECT_EQ(ZarovnejHodnotu(c.kind, c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace plg
