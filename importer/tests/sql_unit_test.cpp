#include <gtest/gtest.h>

#include "importer/sql_unit.h"
#include "importer/tests/importer_test_support.h"

namespace tamrok {
namespace {

using test::ScriptedFactory;

struct GoCase {
    const char* name;
    std::string script;
    std::vector<std::string> batches;
};

TEST(SplitGoBatches, CaseTable) {
    const GoCase cases[] = {
        {"one batch", "SELECT 1", {"SELECT 1\r\n"}},
        {"two batches", "A\r\nGO\r\nB", {"A\r\n", "B\r\n"}},
        {"lower case with blanks", "A\n  go  \nB\n", {"A\r\n", "B\r\n"}},
        {"CR alone as line end", "A\rGO\rB", {"A\r\n", "B\r\n"}},
        {"last line GO", "A\r\nB\r\nGO", {"A\r\nB\r\n"}},
        {"GO twice", "A\nGO\nGO\nB", {"A\r\n", "B\r\n"}},
        {"GO as a part of a word", "GOTO x\nGO2", {"GOTO x\r\nGO2\r\n"}},
        {"GO inside a literal", "SELECT 'x\nGO\ny'\nGO\nB", {"SELECT 'x\nGO\ny'\r\n", "B\r\n"}},
        {"doubled apostrophe keeps the literal open", "SELECT 'it''s\nGO\n'", {"SELECT 'it''s\nGO\n'\r\n"}},
        // A value's own line breaks stay as they are, only the batch's own become CR LF.
        {"CR, CR LF and LF inside a literal", "A\rSET @p=N'a\rb\r\nc\nd'\rB",
         {"A\r\nSET @p=N'a\rb\r\nc\nd'\r\nB\r\n"}},
        {"CR LF GO CR LF inside a literal", "SELECT 'x\r\nGO\r\n'\r\nGO\r\nB",
         {"SELECT 'x\r\nGO\r\n'\r\n", "B\r\n"}},
        {"a literal that ends right after its own CR", "SELECT 'a\r'\rB", {"SELECT 'a\r'\r\nB\r\n"}},
        {"GO inside a block comment", "/* a\nGO\n*/ B", {"/* a\nGO\n*/ B\r\n"}},
        {"block comments nest", "/* /* */ ' */ SELECT 'a\nGO\nb'", {"/* /* */ ' */ SELECT 'a\nGO\nb'\r\n"}},
        {"GO inside the outer of two comments", "/* /* */\nGO\n*/ A\nGO\nB", {"/* /* */\nGO\n*/ A\r\n", "B\r\n"}},
        {"\"/*/\" opens a comment only", "/*/ A\nGO\n*/ B", {"/*/ A\nGO\n*/ B\r\n"}},
        // A line comment ends at its line break, which goes as CR LF: the next line is code.
        {"apostrophe in a line comment", "A -- don't\nGO\nB", {"A -- don't\r\n", "B\r\n"}},
        {"line comment ended by CR alone", "-- note\rSELECT 'a'\rGO\rB", {"-- note\r\nSELECT 'a'\r\n", "B\r\n"}},
        {"a comment opener inside a line comment opens nothing", "A -- /*\nGO\nB", {"A -- /*\r\n", "B\r\n"}},
        {"GO inside brackets", "SELECT [a\nGO\n]", {"SELECT [a\nGO\n]\r\n"}},
        {"GO inside double quotes", "SELECT \"a\rGO\r\"\rGO\rB", {"SELECT \"a\rGO\r\"\r\n", "B\r\n"}},
        {"empty script", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitGoBatches(c.script), c.batches) << c.name;
}

// Which lines end a batch: trimmed of every byte up to the blank (tabs, control characters, NUL)
// and upper-cased, exactly "GO"; nothing else does, however close.
TEST(SplitGoBatches, WhichLinesAreGo) {
    using namespace std::string_literals;
    const struct {
        std::string line;
        bool go;
    } lines[] = {
        {"GO", true},
        {"go", true},
        {"Go", true},
        {"gO", true},
        {" go ", true},
        {"  GO  ", true},
        {"\tGO\t", true},
        {"\t \tgo", true},
        {"\x0bGO\x0c", true},       // vertical tab and form feed are blanks of the trim
        {"\x01GO\x1f", true},       // so is every other control character
        {"GO\0"s, true},             // and NUL
        {"GOTO", false},
        {"G", false},
        {"O", false},
        {"", false},
        {"  GO  x", false},
        {"x GO", false},
        {"G O", false},
        {"GO;", false},
        {"GO 2", false},
        {"GOO", false},
        {"\xc2\xa0GO", false},       // a non-breaking space is no blank of the trim
        {"GO\xc2\xa0", false},
        {"\xe3\x80\x80GO", false},   // nor is the ideographic space
        {"\xef\xbc\xa7\xef\xbc\xaf", false},  // full-width G and O
        {"\xc4\x9do", false},        // g with circumflex
        {"G\xff", false},             // a byte that is no UTF-8
        {"\x7fGO", false},            // DEL is not trimmed
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::PrintToString(l.line));
        for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
            const std::string script = "A" + std::string(lineEnd) + l.line + lineEnd + "B";
            const std::vector<std::string> expected =
                l.go ? std::vector<std::string>{"A\r\n", "B\r\n"}
                     : std::vector<std::string>{"A\r\n" + l.line + "\r\nB\r\n"};
            EXPECT_EQ(SplitGoBatches(script), expected) << testing::PrintToString(lineEnd);
        }
        // As the first and as the last line of a script.
        EXPECT_EQ(SplitGoBatches(l.line + "\nB"),
                  l.go ? std::vector<std::string>{"B\r\n"} : std::vector<std::string>{l.line + "\r\nB\r\n"});
        if (!l.line.empty()) {  // an empty last line is no line
            const std::vector<std::string> last = SplitGoBatches("A\n" + l.line);
            EXPECT_EQ(last, l.go ? std::vector<std::string>{"A\r\n"} : std::vector<std::string>{"A\r\n" + l.line + "\r\n"});
        }
    }
    // "GO" followed by CR alone: the CR ends the line, the GO line ends the batch.
    EXPECT_EQ(SplitGoBatches("A\nGO\rB"), (std::vector<std::string>{"A\r\n", "B\r\n"}));
    // A batch of nothing but blanks and control characters between two GO lines is not sent.
    EXPECT_EQ(SplitGoBatches("A\nGO\n \t\x01\nGO\nB"), (std::vector<std::string>{"A\r\n", "B\r\n"}));
    // A non-breaking space alone is text, so its batch is sent.
    EXPECT_EQ(SplitGoBatches("GO\n\xc2\xa0\nGO"), (std::vector<std::string>{"\xc2\xa0\r\n"}));
}

TEST(ChooseSqlServerDriver, PrefersMicrosoftThenFreeTds) {
    EXPECT_EQ(ChooseSqlServerDriver([](const std::string& n) { return n == "FreeTDS" || n == "ODBC Driver 17 for SQL Server"; }),
              "ODBC Driver 17 for SQL Server");
    EXPECT_EQ(ChooseSqlServerDriver([](const std::string& n) { return n == "FreeTDS"; }), "FreeTDS");
    EXPECT_EQ(ChooseSqlServerDriver([](const std::string&) { return false; }), "FreeTDS");
}

class TsqlTest : public ::testing::Test {
protected:
    db::ScriptedConnection db;
    int connects = 0;
    TSQL sql{ScriptedFactory(db, &connects), test::AllDriversInstalled};

    void open() {
        std::string err;
        ASSERT_TRUE(sql.OpenSQLServer("Tamrok", err, "srv", "Helios", "", "", true)) << err;
        db.clearLog();
    }
};

TEST_F(TsqlTest, OpenRunsTheAfterConnectBatch) {
    std::string err = "old";
    ASSERT_TRUE(sql.OpenSQLServer("Tamrok", err, "srv", "Helios", "u", "p", false));
    EXPECT_EQ(err, "");
    EXPECT_TRUE(sql.IsSQLOpen());
    ASSERT_EQ(db.batches().size(), 1u);
    EXPECT_EQ(db.batches()[0],
              "SET NOCOUNT ON\r\nSET ANSI_NULLS ON\r\nSET ANSI_NULL_DFLT_ON ON\r\nSET ANSI_PADDING ON\r\n"
              "SET ANSI_WARNINGS ON\r\nSET QUOTED_IDENTIFIER ON\r\nSET CURSOR_CLOSE_ON_COMMIT OFF\r\n"
              "SET CONCAT_NULL_YIELDS_NULL ON\r\nSET IMPLICIT_TRANSACTIONS OFF\r\nSET DATEFORMAT dmy\r\n"
              "SET DATEFIRST 1\r\nSET XACT_ABORT ON\r\nSET ARITHABORT ON\r\nSET NUMERIC_ROUNDABORT OFF\r\n"
              "SET LOCK_TIMEOUT -1");
}

TEST_F(TsqlTest, SettingsPassedToTheConnection) {
    SqlConnectSettings seen;
    TSQL s([&](const SqlConnectSettings& st) -> std::unique_ptr<db::Connection> {
        seen = st;
        return std::make_unique<test::ForwardingConnection>(db);
    }, [](const std::string& n) { return n == "FreeTDS"; });
    std::string err;
    ASSERT_TRUE(s.OpenSQLServer("Tamrok", err, "srv\\inst", "Helios", "", "secret", true));
    EXPECT_EQ(seen.applicationName, "Tamrok");
    EXPECT_EQ(seen.server, "srv\\inst");
    EXPECT_EQ(seen.database, "Helios");
    EXPECT_TRUE(seen.integrated);
    EXPECT_EQ(seen.userName, "");
    EXPECT_EQ(seen.password, "");  // integrated authentication sends no password
    EXPECT_EQ(seen.driver, "FreeTDS");
    EXPECT_EQ(seen.loginTimeoutSeconds, 5);
}

TEST(Tsql, MissingDriverNamesIt) {
    TSQL s([](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
        throw db::DbError("Data source name not found and no default driver specified", 0, "IM002");
    }, [](const std::string&) { return false; });
    std::string err;
    EXPECT_FALSE(s.OpenSQLServer("Tamrok", err, "srv", "Helios", "sa", "Heslo", false));
    EXPECT_EQ(err, "Na lokálním počítači není nainstalován FreeTDS\r(Data source name not found and no default driver specified)");
    EXPECT_FALSE(s.IsSQLOpen());
}

TEST(Tsql, FailedOpenGivesTheServersText) {
    TSQL s([](const SqlConnectSettings&) -> std::unique_ptr<db::Connection> {
        throw db::DbError("Login failed for user 'sa'.", 18456, "28000");
    }, test::AllDriversInstalled);
    std::string err;
    EXPECT_FALSE(s.OpenSQLServer("Tamrok", err, "srv", "Helios", "sa", "Heslo", false));
    EXPECT_EQ(err, "Login failed for user 'sa'.");
}

// Through FreeTDS a password with "}" and ";" cannot arrive unchanged: the run gets a clear
// text before anything is sent (the password itself is not in it).
TEST(Tsql, PasswordFreeTdsCannotTakeIsRefusedBeforeConnecting) {
    TSQL s(OdbcConnectionFactory(), [](const std::string& n) { return n == "FreeTDS"; });
    std::string err;
    EXPECT_FALSE(s.OpenSQLServer("Tamrok", err, "127.0.0.1,1", "Helios", "sa", "Taj};ne", false));
    EXPECT_EQ(err, "Heslo k SQL serveru nelze ovladačem FreeTDS předat: obsahuje znak \"}\" a zároveň středník, "
                   "nebo začíná znakem \"{\". Změňte heslo, nebo použijte ovladač Microsoft ODBC Driver for SQL Server.");
    EXPECT_FALSE(s.IsSQLOpen());
}

TEST_F(TsqlTest, ExecSqlStopsAtTheFirstFailingBatch) {
    open();
    db.on("B").fails(547, "conflict");
    EXPECT_THROW(sql.ExecSQL("A\nGO\nB\nGO\nC"), db::DbError);
    EXPECT_EQ(db.batches(), (std::vector<std::string>{"A\r\n", "B\r\n"}));
}

TEST_F(TsqlTest, LostConnectionIsRetriedOnceOutsideATransaction) {
    open();
    db.on("UPDATE x").losesConnection().affects(1);
    EXPECT_EQ(sql.ExecuteBatch("UPDATE x"), 1);
    // The statement, the reconnect with its after-connect batch, the statement again.
    ASSERT_EQ(db.log().size(), 4u);
    EXPECT_EQ(db.log()[0].batch, "UPDATE x");
    EXPECT_EQ(db.log()[1].kind, db::ScriptedConnection::Kind::Reopen);
    EXPECT_EQ(db.log()[2].batch, AfterConnectBatch());
    EXPECT_EQ(db.log()[3].batch, "UPDATE x");
}

TEST_F(TsqlTest, SecondLossRaises) {
    open();
    db.on("UPDATE x").losesConnection().losesConnection().affects(1);
    try {
        sql.ExecuteBatch("UPDATE x");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.connectionLost());
    }
    EXPECT_EQ(db.reopenCount(), 1);
}

TEST_F(TsqlTest, LostConnectionInsideTheTransactionFailsAndTheNextTransactionReconnects) {
    open();
    sql.BeginTran();
    db.on("INSERT").losesConnection().affects(1);
    EXPECT_THROW(sql.ExecuteBatch("INSERT 1"), db::DbError);
    EXPECT_EQ(db.reopenCount(), 0);
    // Nothing more runs inside the lost transaction...
    EXPECT_THROW(sql.ExecuteBatch("INSERT 2"), db::DbError);
    EXPECT_FALSE(sql.IsSQLOpen());
    sql.RollbackTranIfOpen();  // nothing to send: the server dropped the work with the session
    EXPECT_FALSE(sql.TransactionOpen());
    // ...and the next file's transaction starts on a new session.
    sql.BeginTran();
    EXPECT_EQ(db.reopenCount(), 1);
    EXPECT_EQ(db.batches(), (std::vector<std::string>{"BEGIN TRAN", "INSERT 1", AfterConnectBatch(), "BEGIN TRAN"}));
}

TEST_F(TsqlTest, Error121ClosesTheConnection) {
    open();
    db.on("SELECT slow").fails(121, "The semaphore timeout period has expired.", "08S01");
    EXPECT_THROW(sql.QueryBatch("SELECT slow"), db::DbError);
    EXPECT_FALSE(sql.IsSQLOpen());
}

TEST_F(TsqlTest, SelectIntoVariables) {
    open();
    db.on("SELECT a").returns({"i", "f", "t", "n"}, {{std::int32_t{7}, 2.5, "12.25", platform::Variant::null()}});
    platform::Variant vi, vn;
    double f = -1;
    std::int64_t i64 = -1;
    Currency cur;
    platform::Variant beyond = "x";
    EXPECT_EQ(sql.SELECT("SELECT a", {&vi, &f, &cur, &i64, &beyond}), 1);
    EXPECT_EQ(vi, platform::Variant(std::int32_t{7}));
    EXPECT_EQ(f, 2.5);
    EXPECT_EQ(cur.scaled, 122500);
    EXPECT_EQ(i64, 0);  // NULL
    EXPECT_TRUE(beyond.isNull());

    db.on("SELECT none").returns({"a"}, {});
    double g = 5;
    platform::Variant v = 1;
    EXPECT_EQ(sql.SELECT("SELECT none", {&g, &v}), 0);
    EXPECT_EQ(g, 0);
    EXPECT_TRUE(v.isNull());
}

TEST_F(TsqlTest, QueryObject) {
    open();
    db.on("SELECT ID").returns({"ID", "Nazev"}, {{1, "a"}, {2, "b"}});
    auto q = sql.CreateQuery();
    q->SQL = "SELECT ID, Nazev FROM T WHERE x=':y'";
    q->Open();
    std::vector<std::string> names;
    for (; !q->Eof(); q->Next()) names.push_back(q->FieldByName("nazev").toString());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(db.batches().back(), "SELECT ID, Nazev FROM T WHERE x=':y'");
}

}  // namespace
}  // namespace tamrok
