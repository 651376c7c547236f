// The ODBC connection against the SQLite3 ODBC driver (a database file of the test's own) and,
// for connecting and logging in, the FreeTDS driver against a local socket.
//
// The SQLite3 driver runs one statement per SQLExecDirect and refuses a batch of several
// ("only one SQL statement allowed"), so the draining of later results is shown on an error
// that appears only while the rows are read (StepAPI=1 makes the driver step row by row):
// execute() must read through the rows it does not return, or such an error is lost.
// The SQLite3 driver does not take brace-quoted values either, so these tests connect with a
// ready connection string; the brace-quoted builder is checked as text and through FreeTDS.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>
#include <string>

#include "db/odbc_connection.h"
#include "db/tests/support/tds_login_listener.h"
#include "db/tests/variant_print.h"

namespace {

using platform::Variant;

const std::string kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

class SqliteOdbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!db::odbcDriverInstalled("SQLite3"))
            GTEST_SKIP() << "SQLite3 ODBC driver not installed";
        std::string pattern = std::string(TEST_BINARY_DIR) + "/odbc_XXXXXX";
        const int fd = mkstemp(pattern.data());
        ASSERT_GE(fd, 0);
        ::close(fd);
        path_ = pattern;
        conn_.openConnectionString(connectionString());
        ASSERT_TRUE(conn_.isOpen());
    }
    void TearDown() override
    {
        conn_.close();
        if (!path_.empty())
            std::filesystem::remove(path_);
    }

    std::string connectionString() const { return "Driver={SQLite3};Database=" + path_ + ";"; }

    std::string path_;
    db::OdbcConnection conn_;
};

TEST_F(SqliteOdbc, ValuesArriveAsVariants)
{
    conn_.execute("CREATE TABLE t (id integer, big bigint, price float, name varchar(100), "
                  "note varchar(100), born datetime, data blob)");
    EXPECT_EQ(conn_.execute("INSERT INTO t VALUES (1, 9000000000, 12.75, '" + kCzech +
                            "', NULL, '2024-03-15 13:30:00', X'00FF10')"),
              1);

    const auto rs = conn_.query("SELECT id, big, price, name, note, born, data FROM t");
    ASSERT_EQ(rs.rowCount(), 1u);
    EXPECT_EQ(rs.columns(), (std::vector<std::string>{"id", "big", "price", "name", "note", "born", "data"}));
    EXPECT_EQ(rs.value(0, "ID").type(), Variant::Type::Int32);
    EXPECT_EQ(rs.value(0, "ID"), Variant(1));
    EXPECT_EQ(rs.value(0, "big").type(), Variant::Type::Int64);
    EXPECT_EQ(rs.value(0, "big"), Variant(std::int64_t{9000000000}));
    EXPECT_EQ(rs.value(0, "price").type(), Variant::Type::Double);
    EXPECT_EQ(rs.value(0, "price"), Variant(12.75));
    EXPECT_EQ(rs.value(0, "name"), Variant(kCzech));
    EXPECT_TRUE(rs.value(0, "note").isNull());
    ASSERT_EQ(rs.value(0, "born").type(), Variant::Type::DateTime);
    // 2024-03-15 is day 45366 after 1899-12-30; 13:30 is 0.5625 of a day.
    EXPECT_DOUBLE_EQ(rs.value(0, "born").toDateTime().days, 45366.5625);
    EXPECT_EQ(rs.value(0, "data"), Variant(platform::Bytes{0x00, 0xFF, 0x10}));
}

TEST_F(SqliteOdbc, DatesAroundTheEpoch)
{
    conn_.execute("CREATE TABLE d (k integer, v datetime)");
    conn_.execute("INSERT INTO d VALUES (1, '1899-12-30 00:00:00'), (2, '1899-12-29 06:00:00'), "
                  "(3, '1900-01-01 18:00:00')");
    const auto rs = conn_.query("SELECT v FROM d ORDER BY k");
    ASSERT_EQ(rs.rowCount(), 3u);
    EXPECT_DOUBLE_EQ(rs.value(0, 0).toDateTime().days, 0.0);
    EXPECT_DOUBLE_EQ(rs.value(1, 0).toDateTime().days, -1.25);
    EXPECT_DOUBLE_EQ(rs.value(2, 0).toDateTime().days, 2.75);
}

TEST_F(SqliteOdbc, LongValuesComeWhole)
{
    // Several fetch chunks long, with two-byte characters on the chunk borders. (Characters
    // outside the BMP do not pass unixODBC's conversion for a driver without W entry points.)
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "žluť";
    platform::Bytes bytes(20000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    std::string hex;
    for (auto b : bytes) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02X", b);
        hex += buf;
    }
    conn_.execute("CREATE TABLE l (t text, b blob)");
    conn_.execute("INSERT INTO l VALUES ('" + text + "', X'" + hex + "')");
    const auto rs = conn_.query("SELECT t, b FROM l");
    EXPECT_EQ(rs.value(0, "t"), Variant(text));
    EXPECT_EQ(rs.value(0, "b"), Variant(bytes));
}

TEST_F(SqliteOdbc, TrailingBlanksKeptUnlessAsked)
{
    conn_.execute("CREATE TABLE c (v varchar(10))");
    conn_.execute("INSERT INTO c VALUES ('ab  ')");
    EXPECT_EQ(conn_.query("SELECT v FROM c").value(0, 0), Variant("ab  "));

    db::OdbcConnection trimming;
    trimming.openConnectionString(connectionString(), 0, true);
    EXPECT_EQ(trimming.query("SELECT v FROM c").value(0, 0), Variant("ab"));
}

TEST_F(SqliteOdbc, RowCountsAndEmptyResults)
{
    conn_.execute("CREATE TABLE n (v integer)");
    EXPECT_EQ(conn_.execute("INSERT INTO n VALUES (1), (2), (3)"), 3);
    EXPECT_EQ(conn_.execute("UPDATE n SET v = v + 1 WHERE v > 1"), 2);
    EXPECT_EQ(conn_.execute("DELETE FROM n WHERE v > 100"), 0);
    const auto rs = conn_.query("SELECT v FROM n WHERE v > 100");
    EXPECT_TRUE(rs.empty());
    EXPECT_EQ(rs.columns(), std::vector<std::string>{"v"});
    EXPECT_TRUE(conn_.query("DELETE FROM n WHERE v = 2").columns().empty());
}

TEST_F(SqliteOdbc, ServerErrorCarriesItsTextAndKeepsTheConnection)
{
    try {
        conn_.query("SELECT * FROM TabNeni");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_STREQ(e.what(), "no such table: TabNeni (1)");  // no "[SQLite]" prefix
        EXPECT_EQ(e.nativeError(), 1);
        EXPECT_EQ(e.sqlState(), "HY000");
        EXPECT_FALSE(e.connectionLost());
    }
    EXPECT_TRUE(conn_.isOpen());
    EXPECT_EQ(conn_.query("SELECT 1 AS one").value(0, "one"), Variant(1));
}

TEST_F(SqliteOdbc, ErrorAmongTheRowsRaisesFromExecuteAndQuery)
{
    conn_.execute("CREATE TABLE j (k integer, v varchar(10))");
    conn_.execute("INSERT INTO j VALUES (1, '1'), (2, 'bad'), (3, '3')");
    // Row by row: the error comes with the second row, after SQLExecDirect succeeded.
    db::OdbcConnection stepping;
    stepping.openConnectionString(connectionString() + "StepAPI=1;");
    const std::string batch = "SELECT k, json(v) FROM j";
    for (bool useQuery : {false, true}) {
        SCOPED_TRACE(useQuery ? "query" : "execute");
        try {
            if (useQuery)
                stepping.query(batch);
            else
                stepping.execute(batch);
            FAIL() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_STREQ(e.what(), "malformed JSON (1)");
        }
    }
}

TEST_F(SqliteOdbc, BatchOfSeveralStatementsRaises)
{
    // The driver refuses a second statement instead of running it; the error must surface and
    // the first statement must not have run on its own.
    conn_.execute("CREATE TABLE m (v integer)");
    EXPECT_THROW(conn_.execute("INSERT INTO m VALUES (1); INSERT INTO TabNeni VALUES (2)"), db::DbError);
    EXPECT_EQ(conn_.query("SELECT count(*) AS n FROM m").value(0, "n"), Variant(0));
}

TEST_F(SqliteOdbc, TextWithDiacriticsInTheBatchReachesTheDatabase)
{
    conn_.execute("CREATE TABLE w (v varchar(100))");
    conn_.execute("INSERT INTO w VALUES ('" + kCzech + "')");
    const auto rs = conn_.query("SELECT length(v) AS n, v FROM w WHERE v = '" + kCzech + "'");
    ASSERT_EQ(rs.rowCount(), 1u);
    EXPECT_EQ(rs.value(0, "n"), Variant(38));  // characters, not bytes
}

TEST_F(SqliteOdbc, ClosedConnectionRefusesAndReopens)
{
    conn_.execute("CREATE TABLE s (v integer)");
    conn_.execute("INSERT INTO s VALUES (42)");
    conn_.close();
    EXPECT_FALSE(conn_.isOpen());
    conn_.close();  // closing twice is harmless
    for (bool useQuery : {false, true}) {
        try {
            if (useQuery)
                conn_.query("SELECT v FROM s");
            else
                conn_.execute("SELECT v FROM s");
            FAIL() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), "08003");
            EXPECT_FALSE(e.connectionLost());
        }
    }
    conn_.reopen();
    EXPECT_TRUE(conn_.isOpen());
    EXPECT_EQ(conn_.query("SELECT v FROM s").value(0, 0), Variant(42));
}

TEST(OdbcConnection, NeverOpenedRefuses)
{
    db::OdbcConnection conn;
    EXPECT_FALSE(conn.isOpen());
    EXPECT_THROW(conn.execute("SELECT 1"), db::DbError);
    EXPECT_THROW(conn.reopen(), db::DbError);
}

TEST(OdbcConnection, DriverInstalled)
{
    EXPECT_TRUE(db::odbcDriverInstalled("SQLite3"));
    EXPECT_TRUE(db::odbcDriverInstalled("sqlite3"));
    EXPECT_FALSE(db::odbcDriverInstalled("SQLite3 "));
    EXPECT_FALSE(db::odbcDriverInstalled("ODBC Driver 99 for SQL Server"));
}

TEST(OdbcConnectionString, EveryValueBraceQuoted)
{
    struct Case {
        const char* what;
        db::OdbcSettings settings;
        const char* expected;
    };
    db::OdbcSettings full;
    full.driver = "ODBC Driver 18 for SQL Server";
    full.server = "srv\\HELIOS";
    full.database = "Helios001";
    full.user = "sa";
    full.password = "Ta}jne;123{";
    full.applicationName = "Tamrok";
    full.extra = {{"TrustServerCertificate", "yes"}, {"AutoTranslate", "no"}};
    db::OdbcSettings integrated = full;
    integrated.integratedAuth = true;
    db::OdbcSettings bare;
    bare.driver = "FreeTDS";
    bare.server = "10.0.0.5,1433";
    bare.user = "u=1";
    bare.extra = {{"ClientCharset", "UTF-8"}};
    db::OdbcSettings injected;
    injected.driver = "ODBC Driver 17 for SQL Server";
    injected.database = "x};Driver={Evil";
    // FreeTDS keeps a doubled "}" doubled: a value with "}" goes without braces.
    db::OdbcSettings freeTds = bare;
    freeTds.database = "Helios}";
    freeTds.password = "Ta}jne={x";
    const Case cases[] = {
        {"full", full,
         "Driver={ODBC Driver 18 for SQL Server};Server={srv\\HELIOS};Database={Helios001};UID={sa};"
         "PWD={Ta}}jne;123{};APP={Tamrok};TrustServerCertificate={yes};AutoTranslate={no};"},
        {"integrated leaves out user and password", integrated,
         "Driver={ODBC Driver 18 for SQL Server};Server={srv\\HELIOS};Database={Helios001};"
         "Trusted_Connection={yes};APP={Tamrok};TrustServerCertificate={yes};AutoTranslate={no};"},
        {"empty values left out, empty password kept", bare,
         "Driver={FreeTDS};Server={10.0.0.5,1433};UID={u=1};PWD={};ClientCharset={UTF-8};"},
        {"a brace in a value cannot end it", injected, "Driver={ODBC Driver 17 for SQL Server};Database={x}};Driver={Evil};"},
        {"FreeTDS: a value with a brace goes without braces", freeTds,
         "Driver={FreeTDS};Server={10.0.0.5,1433};Database=Helios};UID={u=1};PWD=Ta}jne={x;ClientCharset={UTF-8};"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::buildConnectionString(c.settings), c.expected) << c.what;

    // What FreeTDS cannot be given unchanged is refused, naming the setting and not its value.
    const std::string why = "obsahuje znak \"}\" a zároveň středník, nebo začíná znakem \"{\"";
    struct Refused {
        std::string database, password, message;
    };
    const Refused refused[] = {
        {"x};Driver={Evil", "", "Hodnotu Database nelze ovladačem FreeTDS předat: " + why + "."},
        {"{Helios}", "", "Hodnotu Database nelze ovladačem FreeTDS předat: " + why + "."},
        {"Helios", "Taj}ne;", "Heslo k SQL serveru nelze ovladačem FreeTDS předat: " + why +
                                  ". Změňte heslo, nebo použijte ovladač Microsoft ODBC Driver for SQL Server."},
    };
    for (const auto& r : refused) {
        db::OdbcSettings s = bare;
        s.database = r.database;
        s.password = r.password;
        try {
            db::buildConnectionString(s);
            ADD_FAILURE() << "accepted: " << r.database << " / " << r.password;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.what(), r.message);
        }
    }
}

// The importer connects with whichever SQL Server driver is installed; each must behave the same.
// Driver 18 encrypts and checks the server certificate unless told otherwise, so it gets
// Encrypt=Optional (Driver 17's default) and never TrustServerCertificate.
TEST(OdbcConnectionString, SqlServerDriversConnectAlike)
{
    struct Case {
        const char* driver;
        const char* expected;
    };
    const Case cases[] = {
        {"ODBC Driver 18 for SQL Server",
         "Driver={ODBC Driver 18 for SQL Server};Server={srv\\HELIOS};Database={Helios001};UID={sa};PWD={x};"
         "APP={Tamrok};MARS_Connection={no};AutoTranslate={no};Encrypt={Optional};"},
        {"ODBC Driver 17 for SQL Server",
         "Driver={ODBC Driver 17 for SQL Server};Server={srv\\HELIOS};Database={Helios001};UID={sa};PWD={x};"
         "APP={Tamrok};MARS_Connection={no};AutoTranslate={no};"},
        {"FreeTDS",
         "Driver={FreeTDS};Server={srv\\HELIOS};Database={Helios001};UID={sa};PWD={x};APP={Tamrok};"
         "TDS_Version={7.4};"},
        {"ODBC Driver 19 for SQL Server",
         "Driver={ODBC Driver 19 for SQL Server};Server={srv\\HELIOS};Database={Helios001};UID={sa};PWD={x};"
         "APP={Tamrok};MARS_Connection={no};AutoTranslate={no};Encrypt={Optional};"},
    };
    for (const auto& c : cases) {
        db::OdbcSettings s;
        s.driver = c.driver;
        s.server = "srv\\HELIOS";
        s.database = "Helios001";
        s.user = "sa";
        s.password = "x";
        s.applicationName = "Tamrok";
        s.extra = db::sqlServerDriverKeywords(c.driver);
        const std::string cs = db::buildConnectionString(s);
        EXPECT_EQ(cs, c.expected) << c.driver;
        EXPECT_EQ(cs.find("TrustServerCertificate"), std::string::npos) << c.driver;
    }
}

// A local TCP port: listening but never answering (silent) or closed.
class LocalPort {
public:
    explicit LocalPort(bool listening)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) == 0
            && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
        if (listening)
            ::listen(fd_, 4);
        else
            close();
    }
    ~LocalPort() { close(); }
    int port() const { return port_; }

private:
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
    int port_ = 0;
};

TEST(OdbcConnection, LoginTimeOutEndsAWaitForASilentServer)
{
    // The server accepts the connection and never answers. TDS_Version comes last, so this
    // also shows that FreeTDS reads a brace-quoted value at the end of the string (it waits
    // without end when it falls back to other TDS versions).
    if (!db::odbcDriverInstalled("FreeTDS"))
        GTEST_SKIP() << "FreeTDS not installed";
    struct Attempt {
        LocalPort silent{true};
        db::OdbcConnection conn;
        std::promise<std::string> outcome;
    };
    auto attempt = std::make_shared<Attempt>();
    ASSERT_NE(attempt->silent.port(), 0);
    db::OdbcSettings s;
    s.driver = "FreeTDS";
    s.server = "127.0.0.1";
    s.user = "sa";
    s.password = "Tajne123";
    s.loginTimeoutSeconds = 1;
    s.extra = {{"Port", std::to_string(attempt->silent.port())}, {"TDS_Version", "7.4"}};
    auto result = attempt->outcome.get_future();
    // A driver that ignores the time-out must fail the test, not hang it: the attempt runs on
    // a thread of its own that keeps what it uses alive.
    std::thread([attempt, s] {
        try {
            attempt->conn.open(s);
            attempt->outcome.set_value("connected");
        } catch (const db::DbError& e) {
            attempt->outcome.set_value(std::string("error: ") + e.what());
        }
    }).detach();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "login time-out ignored";
    const std::string text = result.get();
    EXPECT_EQ(text.rfind("error: ", 0), 0u) << text;
    EXPECT_EQ(text.find("Tajne123"), std::string::npos) << text;
    EXPECT_FALSE(attempt->conn.isOpen());
}

TEST(OdbcConnection, FailedConnectShowsNoPasswordOrConnectionString)
{
    LocalPort closed(false);
    struct Case {
        const char* what;
        db::OdbcSettings settings;
    };
    auto settings = [](std::string driver, std::string server, std::string port, std::string password) {
        db::OdbcSettings s;
        s.driver = std::move(driver);
        s.server = std::move(server);
        s.database = "Helios001";
        s.user = "sa";
        s.password = std::move(password);
        s.loginTimeoutSeconds = 1;
        if (!port.empty())
            s.extra = {{"Port", port}};
        return s;
    };
    const Case cases[] = {
        {"FreeTDS, closed port", settings("FreeTDS", "127.0.0.1", std::to_string(closed.port()), "Tajne123")},
        {"SQLite3, no such folder", [&] {
             auto s = settings("SQLite3", "", "", "Tajne123");
             s.database = "/nonexistent/Helios001/x.db";
             return s;
         }()},
        // The driver manager echoes the driver's name: a password that is also there stays hidden.
        {"driver name echoed", settings("Tajne123", "", "", "Tajne123")},
        {"password with a brace, echoed", settings("Taj}ne123", "", "", "Taj}ne123")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::OdbcConnection conn;
        try {
            conn.open(c.settings);
            FAIL() << "connected";
        } catch (const db::DbError& e) {
            const std::string text = e.what();
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find("Tajne123"), std::string::npos) << text;
            EXPECT_EQ(text.find("Taj}ne123"), std::string::npos) << text;
            EXPECT_EQ(text.find("PWD"), std::string::npos) << text;
            EXPECT_EQ(text.find("Helios001"), std::string::npos) << text;
            EXPECT_FALSE(e.connectionLost());
        }
        EXPECT_FALSE(conn.isOpen());
    }

    // A ready connection string: its PWD value stays hidden too.
    db::OdbcConnection conn;
    try {
        conn.openConnectionString("Driver={Tajne123};Database=/nonexistent/x.db;UID=sa;PWD=Tajne123");
        FAIL() << "connected";
    } catch (const db::DbError& e) {
        EXPECT_EQ(std::string(e.what()).find("Tajne123"), std::string::npos) << e.what();
    }
}

}  // namespace

namespace {

// The login as FreeTDS sends it to a stand-in server on 127.0.0.1: user name and password
// arrive exactly as configured, whatever characters the password holds. The few passwords
// that FreeTDS cannot be given unchanged (a "}" together with a ";", or a "{" first) are refused
// before anything is sent, with a message that does not show them.
TEST(OdbcConnection, FreeTdsSendsThePasswordAsConfigured)
{
    if (!db::odbcDriverInstalled("FreeTDS"))
        GTEST_SKIP() << "the FreeTDS ODBC driver (tdsodbc) is not installed";
    struct Case {
        std::string password;
        bool refused;
    };
    const Case cases[] = {
        {"Tajne123", false}, {"Ta}jne", false}, {"}", false}, {"abc}", false}, {"}}", false},
        {"}{", false}, {"a}DRIVER={Evil", false}, {" a}b ", false}, {"a=b}", false},
        {"a;b", false}, {";", false}, {"{x", false}, {"p=q", false}, {"x;Driver={Evil", false},
        {"Heslo:ěščřžýáíé€}", false}, {"\xF0\x9F\x94\x91}", false}, {"", false},
        {"a};b", true}, {"x;Driver={Evil}", true}, {"{x}", true}, {" {x}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("password: " + c.password);
        db::test_support::TdsLoginListener server;
        ASSERT_NE(server.port(), 0);
        db::OdbcSettings s;
        s.driver = "FreeTDS";
        s.server = "127.0.0.1";
        s.database = "Helios}001";
        s.user = "sa";
        s.password = c.password;
        s.applicationName = "Tamrok";
        s.loginTimeoutSeconds = 5;
        s.extra = {{"Port", std::to_string(server.port())}, {"TDS_Version", "7.4"}};
        db::OdbcConnection conn;
        std::string error;
        try {
            conn.open(s);
        } catch (const db::DbError& e) {
            error = e.what();
        }
        EXPECT_FALSE(conn.isOpen());
        if (c.refused) {
            EXPECT_EQ(error, "Heslo k SQL serveru nelze ovladačem FreeTDS předat: obsahuje znak \"}\" a "
                             "zároveň středník, nebo začíná znakem \"{\". Změňte heslo, nebo použijte "
                             "ovladač Microsoft ODBC Driver for SQL Server.");
            EXPECT_FALSE(server.login(std::chrono::seconds(0)).has_value());
            continue;
        }
        const auto login = server.login();
        ASSERT_TRUE(login.has_value()) << "no login arrived; " << error;
        EXPECT_EQ(login->password, c.password);
        EXPECT_EQ(login->user, "sa");
        EXPECT_EQ(login->application, "Tamrok");
        EXPECT_EQ(login->database, "Helios}001");
    }
}

}  // namespace
