/*
 * Exercises ScriptedConnection, a double that answers query and execute batches from rules
 * registered with on(). A rule answers a batch whose text contains the rule's text. Each rule
 * holds a sequence of answers (rows, an affected count, a failure, a lost connection) that are
 * used in order. The connection logs what it received, keeps the batches no rule answered, and can
 * be closed, reopened, or made to fail on demand. gtest-spi.h supplies EXPECT_NONFATAL_FAILURE.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "db/scripted_connection.h"
#include "db/tests/scripted_expect.h"

namespace {

using db::ScriptedConnection;
using platform::Variant;

// Rules are tried in the order they were registered. The "TabCisOrg" rule also occurs in the
// SELECT, yet it never answers because the "FROM TabCisOrg" rule comes first.
TEST(ScriptedConnection, FirstMatchingRuleAnswers)
{
    ScriptedConnection db;
    db.on("FROM TabCisOrg").returns({"ICO"}, {{Variant("12345678")}});
    db.on("TabCisOrg").returns({"ICO"}, {{Variant("never")}});
    db.on("UPDATE TabStav").affects(3);

    const auto rs = db.query("SELECT ICO FROM TabCisOrg WHERE CisloOrg = 0");
    EXPECT_EQ(rs.value(0, "ico"), Variant("12345678"));
    EXPECT_EQ(db.execute("UPDATE TabStav SET X=1"), 3);
    // A rule that answers rows gives execute -1; one that answers a count gives query no rows.
    EXPECT_EQ(db.execute("DELETE FROM TabCisOrg"), -1);
    EXPECT_TRUE(db.query("UPDATE TabStav SET X=2").empty());
    // Each entry is its kind and the batch, followed by a newline, in the order of the calls.
    EXPECT_EQ(db.logText(),
              "query: SELECT ICO FROM TabCisOrg WHERE CisloOrg = 0\n"
              "execute: UPDATE TabStav SET X=1\n"
              "execute: DELETE FROM TabCisOrg\n"
              "query: UPDATE TabStav SET X=2\n");
    // The DELETE counts as matched because it contains "FROM TabCisOrg".
    EXPECT_TRUE(db::test::AllMatched(db));
}

TEST(ScriptedConnection, AnswersInSequenceThenTheLastRepeats)
{
    ScriptedConnection db;
    // The answers run 1, then the failure, then 7 for every later batch.
    auto& rule = db.on("INSERT INTO TabImport").affects(1).fails(2627, "Violation of PRIMARY KEY").affects(7);

    EXPECT_EQ(db.execute("INSERT INTO TabImport VALUES (1)"), 1);
    try {
        db.execute("INSERT INTO TabImport VALUES (2)");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.nativeError(), 2627);
        EXPECT_STREQ(e.what(), "Violation of PRIMARY KEY");
        // A failure given without an SQL state reports "42000".
        EXPECT_EQ(e.sqlState(), "42000");
        EXPECT_FALSE(e.connectionLost());
    }
    // A scripted failure leaves the connection open, unlike losesConnection.
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.execute("INSERT INTO TabImport VALUES (3)"), 7);
    EXPECT_EQ(db.execute("INSERT INTO TabImport VALUES (4)"), 7);
    // The hit count includes the batch that failed, giving four.
    EXPECT_EQ(rule.hits(), 4);
}

TEST(ScriptedConnection, RuleWithNoMoreAnswersFallsThrough)
{
    ScriptedConnection db;
    // Once its single answer is used, this rule stops matching, so the second "SELECT @ret" falls
    // through to the broader "SELECT" rule and gets 0.
    db.on("SELECT @ret").returns({"r"}, {{Variant(5)}}).thenNoMore();
    db.on("SELECT").returns({"r"}, {{Variant(0)}});

    EXPECT_EQ(db.query("SELECT @ret").value(0, 0), Variant(5));
    EXPECT_EQ(db.query("SELECT @ret").value(0, 0), Variant(0));

    ScriptedConnection alone;
    alone.on("SELECT 1").returns({"x"}, {{Variant(1)}}).thenNoMore();
    alone.query("SELECT 1");
    // With no other rule left, the exhausted rule leaves the batch unmatched.
    EXPECT_THROW(alone.query("SELECT 1"), db::UnmatchedBatch);
}

TEST(ScriptedConnection, UnmatchedQueryRaisesAndIsRecorded)
{
    ScriptedConnection db;
    db.on("SELECT 1").returns({"x"}, {{Variant(1)}});
    EXPECT_THROW(db.query("SELECT ICO FROM TabCisOrg"), db::UnmatchedBatch);
    ASSERT_EQ(db.unmatched().size(), 1u);
    EXPECT_EQ(db.unmatched()[0], "SELECT ICO FROM TabCisOrg");
    EXPECT_FALSE(db::test::AllMatched(db));
    // The guard fails the test even when the code under test swallowed the exception.
    EXPECT_NONFATAL_FAILURE({ db::test::ExpectAllMatched guard(db); }, "SELECT ICO FROM TabCisOrg");
}

TEST(ScriptedConnection, UnmatchedExecuteIsLoggedUnlessStrict)
{
    ScriptedConnection db;
    // An unanswered execute in non-strict mode returns -1 and is logged as unmatched, but it is
    // not listed by unmatched().
    EXPECT_EQ(db.execute("SET NOCOUNT ON"), -1);
    ASSERT_EQ(db.log().size(), 1u);
    EXPECT_FALSE(db.log()[0].matched);
    EXPECT_TRUE(db.unmatched().empty());

    // Strict mode makes an unanswered execute throw and list its batch.
    db.setStrict(true);
    EXPECT_THROW(db.execute("DELETE FROM TabImport"), db::UnmatchedBatch);
    EXPECT_EQ(db.unmatched(), std::vector<std::string>{"DELETE FROM TabImport"});
}

TEST(ScriptedConnection, InjectedErrorComesBeforeTheRules)
{
    ScriptedConnection db;
    db.on("SELECT").returns({"x"}, {{Variant(1)}});
    // The injected error answers only the next batch, before any rule is consulted. The query at
    // 161 gets the rule's answer.
    db.injectError(245, "Conversion failed", "22018");

    try {
        db.query("SELECT x");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.nativeError(), 245);
        EXPECT_EQ(e.sqlState(), "22018");
        EXPECT_STREQ(e.what(), "Conversion failed");
    }
    EXPECT_EQ(db.query("SELECT x").value(0, 0), Variant(1));
    // The batch that failed was received all the same.
    EXPECT_EQ(db.batches(), (std::vector<std::string>{"SELECT x", "SELECT x"}));
}

TEST(ScriptedConnection, LostConnectionClosesUntilReopened)
{
    ScriptedConnection db;
    // The first matching batch loses the connection; after a reopen, later ones affect one row.
    db.on("UPDATE TabStav").losesConnection().affects(1);

    try {
        db.execute("UPDATE TabStav SET X=1");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.connectionLost());
        EXPECT_EQ(e.sqlState(), "08S01");
    }
    EXPECT_FALSE(db.isOpen());
    try {
        db.execute("UPDATE TabStav SET X=1");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        // A closed connection refuses the batch with "08003" and does not report it as a lost
        // connection.
        EXPECT_EQ(e.sqlState(), "08003");
        EXPECT_FALSE(e.connectionLost());
    }

    db.reopen();
    EXPECT_TRUE(db.isOpen());
    db.execute("SET NOCOUNT ON");
    EXPECT_EQ(db.execute("UPDATE TabStav SET X=1"), 1);
    // Only explicit reopen() calls are counted.
    EXPECT_EQ(db.reopenCount(), 1);
    // The batch refused while closed was never sent, so it is not in the log.
    EXPECT_EQ(db.logText(),
              "execute: UPDATE TabStav SET X=1\n"
              "reopen\n"
              "execute: SET NOCOUNT ON\n"
              "execute: UPDATE TabStav SET X=1\n");
}

TEST(ScriptedConnection, InjectedLossAndFailingReopen)
{
    ScriptedConnection db;
    // The loss answers the next batch whatever the rules say, and it closes the connection.
    db.injectConnectionLoss();
    EXPECT_THROW(db.query("SELECT 1"), db::DbError);
    EXPECT_FALSE(db.isOpen());

    // While set, reopen throws with this message and state "08001", and the connection stays
    // closed. Passing nullopt at 215 clears it.
    db.failReopen("Login timeout expired");
    try {
        db.reopen();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_STREQ(e.what(), "Login timeout expired");
        EXPECT_EQ(e.sqlState(), "08001");
    }
    EXPECT_FALSE(db.isOpen());
    db.failReopen(std::nullopt);
    db.reopen();
    EXPECT_TRUE(db.isOpen());
    // The query that lost the connection had an answer: it is no unmatched batch.
    EXPECT_TRUE(db.unmatched().empty());
}

TEST(ScriptedConnection, CloseAndStartClosed)
{
    // Passing false starts the connection closed.
    ScriptedConnection db(false);
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.query("SELECT 1"), db::DbError);
    db.reopen();
    db.close();
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(db.execute("SELECT 1"), db::DbError);
    // Batches refused while closed are not logged, and neither is close(); only the reopen
    // appears.
    EXPECT_EQ(db.logText(), "reopen\n");
}

TEST(ScriptedConnection, LogTextShowsLineBreaks)
{
    ScriptedConnection db;
    db.execute("SET NOCOUNT ON\r\nSET XACT_ABORT ON\r\n");
    db.execute("A\rB");
    // Carriage returns and line feeds inside a batch are written as \r and \n, so each entry stays
    // on one line.
    EXPECT_EQ(db.logText(), "execute: SET NOCOUNT ON\\r\\nSET XACT_ABORT ON\\r\\n\nexecute: A\\rB\n");
}

}  // namespace
