#pragma once
// TSQL: the importer's one connection to the host's SQL Server database.
//
// Every batch of the run, the readers, the saves and the mail goes through one TSQL. It owns a
// db::Connection (ODBC in the program, a scripted double in tests), runs the after-connect batch
// after every successful connect, splits scripts at "GO" lines, reconnects once after a lost
// connection (only while no transaction of the run is open) and closes the session on server
// error 121.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "db/connection.h"
#include "platform/variant.h"

namespace tamrok {

// What a connection is opened with.
struct SqlConnectSettings {
    std::string applicationName;   // "Tamrok"
    std::string server;            // host[\instance] or host,port as SQL Server clients write it
    std::string database;
    std::string userName;          // empty together with integrated = true: Kerberos
    std::string password;
    bool integrated = false;       // integrated (Windows / Kerberos) authentication
    std::string driver;            // the ODBC driver's name, chosen by ChooseSqlServerDriver
    int loginTimeoutSeconds = 5;
};

// Connects and returns an open connection, or raises db::DbError. The program uses
// OdbcConnectionFactory(); tests pass their own.
using ConnectionFactory = std::function<std::unique_ptr<db::Connection>(const SqlConnectSettings&)>;
ConnectionFactory OdbcConnectionFactory();

// The ODBC drivers for SQL Server in the order of preference: Microsoft's drivers, then FreeTDS.
const std::vector<std::string>& SqlServerDriverNames();
// The first installed driver of SqlServerDriverNames(); when none is installed, the last one
// (FreeTDS), whose name then appears in the "not installed" message.
std::string ChooseSqlServerDriver(const std::function<bool(const std::string&)>& isInstalled);

// The batch run after every successful connect, one statement a line (CR LF between lines).
const std::string& AfterConnectBatch();

// Splits a script into the batches ExecSQL sends: lines (CR LF, LF or CR) gathered with CR LF
// after each; a line that trimmed and in upper case is "GO" ends a batch and belongs to none.
// A line break inside a string literal, a quoted name or a block comment (block comments nest,
// as the server reads them) is text of its value and stays as it is: a note's own CR arrives in
// the note unchanged, and a "GO" there ends nothing. A line comment ends at its line break,
// which is sent as CR LF like every line break of the batch's own.
// A batch of nothing but blanks and line ends (two GO lines in a row) is not sent.
std::vector<std::string> SplitGoBatches(const std::string& script);

// Delphi's Currency: a fixed-point number with four decimals.
struct Currency {
    std::int64_t scaled = 0;  // value * 10000
    double value() const { return static_cast<double>(scaled) / 10000.0; }
};

// A variable that TSQL::SELECT fills from one column of the first row.
using SelectTarget = std::variant<double*, Currency*, platform::Variant*, std::int64_t*>;

class TSQL;

// A query object on the TSQL's connection (the caller owns it). Text values lose their trailing
// blanks, as char and varchar columns are read; the SQL text is sent as written (no parameter
// markers, so a colon in a literal stays a colon).
class TSQLQuery {
public:
    explicit TSQLQuery(TSQL& owner) : owner_(owner) {}

    std::string SQL;                       // the batch text

    void Open();                           // runs SQL and keeps its first result set
    void Close();
    void Execute();                        // runs SQL without a result set
    bool Active() const { return active_; }

    // The open result, positioned on a current row.
    bool Eof() const;
    void Next();
    void First();
    std::size_t RecordCount() const;
    const platform::Variant& FieldByName(const std::string& name) const;  // raises db::DbError
    const platform::Variant& Field(std::size_t index) const;
    std::size_t FieldCount() const;
    const db::ResultSet& Result() const { return result_; }

private:
    TSQL& owner_;
    db::ResultSet result_;
    std::size_t row_ = 0;
    bool active_ = false;
};

class TSQL {
public:
    TSQL();                                        // closed; connects through ODBC
    // Closed; connects through the factory. isDriverInstalled tells which ODBC drivers exist
    // (default: the ODBC driver manager's list).
    explicit TSQL(ConnectionFactory factory,
                  std::function<bool(const std::string&)> isDriverInstalled = {});
    ~TSQL();                                       // closes
    TSQL(const TSQL&) = delete;
    TSQL& operator=(const TSQL&) = delete;

    // Opens the connection. On failure returns false with the error text in errMsg (cleared at
    // entry); no password or connection string is ever part of it. When the chosen driver is
    // not installed the text is "Na lokálním počítači není nainstalován " + the driver's name,
    // CR, "(" + the driver manager's message + ")".
    bool OpenSQLServer(const std::string& applicationName, std::string& errMsg,
                       const std::string& server, const std::string& database,
                       const std::string& userName, const std::string& password,
                       bool integratedAuthentication);
    void CloseSQLServer();
    bool IsSQLOpen() const;

    // Runs a script of one or more batches split at "GO" lines (SplitGoBatches), each sent with
    // CR LF after every line; the first failing batch raises db::DbError and the rest are not
    // sent. Every batch the importer builds goes this way.
    void ExecSQL(const std::string& sql);

    // Runs the query and copies the first row's columns into the variables, as far as both
    // reach: double and Currency and int64 take the value as such a number (NULL as 0), a
    // Variant takes it as it is (NULL included). Variables beyond the columns, and every
    // variable when there is no row, are reset (0 or NULL). Returns the row count.
    int SELECT(const std::string& select, const std::vector<SelectTarget>& values);

    // A new query object on this connection.
    std::unique_ptr<TSQLQuery> CreateQuery();

    // Transactions of the run: while one is open a lost connection is not retried (the server
    // has already rolled the work back), so the statement fails instead.
    void BeginTran();            // "BEGIN TRAN"
    void CommitTran();           // "COMMIT TRAN"
    // "IF @@trancount>0 ROLLBACK TRAN", only while connected; a connection lost on the way is
    // no error (the server drops the work with the session).
    void RollbackTranIfOpen();
    bool TransactionOpen() const { return transactionOpen_; }

    // Low level: one batch exactly as given (no GO splitting, line breaks untouched), with the
    // loss and error-121 handling; for the run's one-line transaction statements.
    std::int64_t ExecuteBatch(const std::string& batch);
    db::ResultSet QueryBatch(const std::string& batch);

    // The driver chosen at the last OpenSQLServer (empty before).
    const std::string& DriverName() const { return settings_.driver; }

private:
    template <class F> auto run(F&& op) -> decltype(op(std::declval<db::Connection&>()));
    void connect();              // raises db::DbError
    void handleError(const db::DbError& e);

    ConnectionFactory factory_;
    std::function<bool(const std::string&)> isDriverInstalled_;
    std::unique_ptr<db::Connection> conn_;
    SqlConnectSettings settings_;
    bool opened_ = false;            // OpenSQLServer succeeded and CloseSQLServer not called since
    bool lossDetected_ = false;      // FBylaDetekceZtratySpojeni
    bool transactionOpen_ = false;
};

}  // namespace tamrok
