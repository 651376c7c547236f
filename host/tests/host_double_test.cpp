/*
 * Tests host::HostDouble. The double wraps a db::ScriptedConnection and is driven through
 * host::Helios. The tests check that SQL batches reach the connection and read back through
 * host::HeQuery, and that the marked-ID batch is built and its input checked. They also check that
 * each batch is traced once, that scripted answers and injected failures are consumed in order,
 * and that one call log is shared by a family of contexts. Each test gets a fresh fixture.
 * Scripting calls (db.on, answer…, failOn, onCall) have to come before the call they affect.
 */
#include <gtest/gtest.h>

#include "db/scripted_connection.h"
#include "db/tests/support/sql_trace_folder.h"
#include "host/helios.h"
#include "host/host_double.h"

namespace {

using platform::Variant;

class HostDoubleTest : public ::testing::Test {
protected:
    // Declaration order matters: hd is created from db and helios from hd, and members are
    // initialised in this order.
    db::ScriptedConnection db;
    platform::ComPtr<host::HostDouble> hd = host::HostDouble::create(db);
    host::Helios helios{platform::ComPtr<host::IHelios>(hd)};
};

TEST_F(HostDoubleTest, BatchesGoToTheConnectionAndResultsReadLikeTheHosts) {
    db.on("SELECT Cislo").returns({"Cislo", "Nazev"}, {{Variant(1), Variant("A")},
                                                       {Variant(2), Variant::null()}});
    helios.ProvedSQL("UPDATE T SET X=1");
    host::HeQuery q = helios.OtevriSQL("SELECT Cislo, Nazev FROM T");
    EXPECT_EQ(q.PocetRadku(), 2);
    EXPECT_FALSE(q.JeKonec());
    EXPECT_EQ(q.HodnotaPodleJmena("cislo").toInt(), 1);
    q.Dalsi();
    EXPECT_TRUE(q.HodnotaPodleIndexu(1).isNull());
    EXPECT_TRUE(static_cast<bool>(q.NajdiSloupec("NAZEV")));
    EXPECT_FALSE(static_cast<bool>(q.NajdiSloupec("Chybi")));
    q.Dalsi();
    EXPECT_TRUE(q.JeKonec());
    // Once JeKonec is true, reading a value throws HostError instead of returning one; Prvni then
    // rewinds to the first row.
    EXPECT_THROW(q.HodnotaPodleIndexu(0), host::HostError);
    q.Prvni();
    EXPECT_EQ(q.HodnotaPodleIndexu(1).toString(), "A");
    // The connection receives each batch's exact text in call order, while operations() records
    // only the operation names.
    EXPECT_EQ(db.batches(), (std::vector<std::string>{"UPDATE T SET X=1", "SELECT Cislo, Nazev FROM T"}));
    EXPECT_EQ(hd->operations(), (std::vector<std::string>{"ProvedSQL", "OtevriSQL"}));
}

TEST_F(HostDoubleTest, DatabaseFailureReachesThePlugInWithTheServersText) {
    // The failure rule carries an error number and the server's message; the test expects the
    // message to reach HostError::what() unchanged.
    db.on("INSERT").fails(2627, "Violation of PRIMARY KEY constraint");
    try {
        helios.ProvedSQL("INSERT INTO T VALUES (1)");
        FAIL();
    } catch (const host::HostError& e) {
        EXPECT_STREQ(e.what(), "Violation of PRIMARY KEY constraint");
    }
}

TEST_F(HostDoubleTest, MarkedIdsGoIntoTheTemporaryTableInOneBatch) {
    // The ID list tolerates spaces after commas; each ID becomes its own INSERT, in the given
    // order, after the create-or-clear statement, all joined by CRLF.
    hd->setOznaceneID("12, 7,3");
    helios.OznaceneIDDoTempTabulky("#TabSezOznIDPlug", 0);
    ASSERT_EQ(db.batches().size(), 1u);
    EXPECT_EQ(db.batches()[0],
              "IF OBJECT_ID('tempdb..#TabSezOznIDPlug') IS NULL CREATE TABLE #TabSezOznIDPlug (ID INT NOT NULL) "
              "ELSE DELETE FROM #TabSezOznIDPlug\r\n"
              "INSERT INTO #TabSezOznIDPlug (ID) VALUES (12)\r\n"
              "INSERT INTO #TabSezOznIDPlug (ID) VALUES (7)\r\n"
              "INSERT INTO #TabSezOznIDPlug (ID) VALUES (3)");
    // An empty ID list still produces the create-or-clear statement alone.
    EXPECT_EQ(host::HostDouble::markedIdsBatch("#X", ""),
              "IF OBJECT_ID('tempdb..#X') IS NULL CREATE TABLE #X (ID INT NOT NULL) ELSE DELETE FROM #X");
}

TEST_F(HostDoubleTest, MarkedIdsRefuseHostileNamesAndValues) {
    // Table names rejected: empty, a lone "#", quotes and comments, a space, a digit after "#",
    // brackets, and an embedded line break.
    for (const char* table : {"", "#", "#T'; DROP TABLE X--", "T X", "#1T", "[T]", "#T\r\nGO"})
        EXPECT_THROW(host::HostDouble::markedIdsBatch(table, "1"), std::invalid_argument) << table;
    // IDs rejected: a semicolon, an empty item between commas, a non-digit, a quote, and a value
    // too large for an int.
    for (const char* ids : {"1;DROP", "1,,2", "x", "1,2'", "99999999999"})
        EXPECT_THROW(host::HostDouble::markedIdsBatch("#T", ids), std::invalid_argument) << ids;
    hd->setOznaceneID("1) DELETE FROM T --");
    // Through Helios the invalid_argument arrives as HostError, and nothing is sent to the
    // connection.
    EXPECT_THROW(helios.OznaceneIDDoTempTabulky("#T", 0), host::HostError);
    EXPECT_TRUE(db.batches().empty());
}

// Each batch the host double receives is in the SQL trace once, though the scripted connection
// under it traces what it receives too; a batch made to fail before the database counts as well.
TEST_F(HostDoubleTest, EveryBatchItReceivesIsTracedOnce) {
    db::test_support::SqlTraceFolder trace;
    // Each traced batch is preceded by this header naming the running test.
    const std::string test = "-- test: HostDoubleTest.EveryBatchItReceivesIsTracedOnce\n";
    db.on("SELECT 1").returns({"x"}, {{Variant(1)}});
    helios.ProvedSQL("UPDATE T SET X=1");
    helios.OtevriSQL("SELECT 1");
    hd->setOznaceneID("4");
    helios.OznaceneIDDoTempTabulky("#T", 0);
    // With count 1 only the next ProvedSQL fails; it fails before the connection, yet is still
    // traced as "DELETE T".
    hd->failOn("ProvedSQL", "odmítnuto", 1);
    EXPECT_THROW(helios.ProvedSQL("DELETE T"), host::HostError);
    // Batches are separated by "\n-- 8<-- batch\n"; the last one ends with a single newline.
    EXPECT_EQ(trace.text(), test + "UPDATE T SET X=1\n-- 8<-- batch\n" + test + "SELECT 1\n-- 8<-- batch\n" + test +
                                host::HostDouble::markedIdsBatch("#T", "4") + "\n-- 8<-- batch\n" + test + "DELETE T\n");
}

TEST_F(HostDoubleTest, QuestionsAnswerFromTheScriptAndAnUnscriptedOneFails) {
    // Each answer is queued for its question and consumed once; a std::nullopt answer makes the
    // second VyberZPrehledu call return false.
    hd->answerDotazAnoNe(false).answerDotazAnoNeStorno(6).answerVyberZPrehledu(Variant(42))
        .answerVyberZPrehledu(std::nullopt)
        .answerVyberZCiselniku(std::pair{Variant("A1"), Variant(5)})
        .answerImportujDefinici(true);
    EXPECT_FALSE(helios.DotazAnoNe("Smazat?"));
    EXPECT_EQ(helios.DotazAnoNeStorno("EDI - Provést export?", -1), 6);
    Variant v;
    EXPECT_TRUE(helios.VyberZPrehledu(74, "ID", v, "", "Výběr", -1));
    EXPECT_EQ(v.toInt(), 42);
    Variant unchanged(7);
    // When the scripted answer is std::nullopt, the output Variant keeps its previous value, 7.
    EXPECT_FALSE(helios.VyberZPrehledu(74, "ID", unchanged, "", "Výběr", -1));
    EXPECT_EQ(unchanged.toInt(), 7);
    Variant shown, key;
    EXPECT_TRUE(helios.VyberZCiselniku(1, "Nazev", "Cislo", shown, key, "", "", 0, 0, false, 1));
    EXPECT_EQ(shown.toString(), "A1");
    EXPECT_EQ(key.toInt(), 5);
    EXPECT_TRUE(helios.ImportujDefinici(1, "a.HFMX"));
    EXPECT_EQ(hd->pendingAnswers(), 0u);

    // With no answer left, the question throws HostError and is recorded in unscripted() as
    // "name(text)".
    EXPECT_THROW(helios.DotazAnoNe("Další?"), host::HostError);
    EXPECT_EQ(hd->unscripted(), (std::vector<std::string>{"DotazAnoNe(Další?)"}));
    // Log entries render the question and the answer given, for example "DotazAnoNe(Smazat?,
    // True)".
    EXPECT_EQ(hd->calls()[0].toString(), "DotazAnoNe(Smazat?, True)");
}

TEST_F(HostDoubleTest, AnyOperationCanFailAsOftenAsAsked) {
    // A count of 1 fails once; without a count the operation fails on every call until
    // clearFailures.
    hd->failOn("VratCisloPrehledu", "Prehled neni", 1).failOn("ZobrazInformaci", "Okno zavreno");
    EXPECT_THROW(helios.VratCisloPrehledu(), host::HostError);
    // After its one failure the call returns the configured value, 0 here because no
    // setCisloPrehledu was made.
    EXPECT_EQ(helios.VratCisloPrehledu(), 0);  // only once
    for (int i = 0; i < 2; ++i) {
        try {
            helios.ZobrazInformaci("x");
            FAIL();
        } catch (const host::HostError& e) {
            EXPECT_STREQ(e.what(), "Okno zavreno");
        }
    }
    hd->clearFailures();
    EXPECT_NO_THROW(helios.ZobrazInformaci("x"));
    // failOn rejects operation names the double does not know.
    EXPECT_THROW(hd->failOn("NeniTakova", "x"), std::invalid_argument);
    // Three calls: the two that failed and the one after clearFailures.
    EXPECT_EQ(hd->count("ZobrazInformaci"), 3u);  // failed calls are logged too
}

TEST_F(HostDoubleTest, ChildContextsKnowTheirOwnerAndShareTheLog) {
    hd->setCisloPrehledu(18).setVerzeHeliosu(0x0000030020200152LL);
    auto child = hd->createChild();
    host::Helios c{platform::ComPtr<host::IHelios>(child)};
    const int childIdentity = c.VratIdentituHeliosu();
    const int ownIdentity = helios.VratIdentituHeliosu();
    EXPECT_NE(childIdentity, ownIdentity);
    EXPECT_EQ(c.VratHeliosVlastnik().get(), hd.get());
    // The root context has no owner, so the returned pointer tests false.
    EXPECT_FALSE(helios.VratHeliosVlastnik());
    EXPECT_EQ(c.VratVerziHeliosu(), 0x0000030020200152LL);

    auto same = hd->createSameIdentity();
    host::Helios s{platform::ComPtr<host::IHelios>(same)};
    EXPECT_EQ(s.VratIdentituHeliosu(), helios.VratIdentituHeliosu());
    EXPECT_EQ(s.VratCisloPrehledu(), 18);
    // Equal identities do not make the two wrappers compare equal.
    EXPECT_FALSE(s == helios);

    // one log for the family, each call with the identity of its context
    const auto& log = hd->calls();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].identity, child->identita());
    EXPECT_EQ(hd->count("VratIdentituHeliosu"), 4u);
}

TEST_F(HostDoubleTest, HooksRunInsideTheCallForNestedCalls) {
    auto child = hd->createChild();
    std::vector<std::string> seen;
    // The hook runs inside DotazAnoNe, so the child's nested ZobrazInformaci is logged after
    // DotazAnoNe in the shared operations list.
    hd->onCall("DotazAnoNe", [&](host::HostDouble&) {
        host::Helios c{platform::ComPtr<host::IHelios>(child)};
        c.ZobrazInformaci("vnořené volání");
        seen.push_back("hook");
    });
    hd->answerDotazAnoNe(true);
    EXPECT_TRUE(helios.DotazAnoNe("Pokračovat?"));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(hd->operations(), (std::vector<std::string>{"DotazAnoNe", "ZobrazInformaci"}));
}

}  // namespace
