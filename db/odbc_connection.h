#pragma once
// Connection over unixODBC: SQL Server through "ODBC Driver 18/17 for SQL Server" or FreeTDS,
// and any other ODBC driver (the tests use the SQLite3 driver).
//
// Text goes both ways as UTF-16 (the W entry points and SQL_C_WCHAR), so diacritics arrive
// intact whatever the driver's own character set. For a driver without W entry points the
// driver manager converts to UTF-8 (the handles are made under a UTF-8 LC_CTYPE). Errors carry the server's native number,
// the SQLSTATE and the text of every diagnostic record, one per line, without the driver's
// "[vendor][driver]" prefixes; a password or connection string never appears in them.
//
// A connection counts as lost when, after a successful open, a diagnostic record has a
// SQLSTATE of class 08 (08S01 communication link failure, 08003 connection not open,
// 08007 failure during transaction, ...) or HYT01 (connection time-out: the session cannot be
// trusted any more). The connection is then closed, isOpen() is false and the DbError says
// connectionLost(); reopen() connects again.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"

namespace db {

struct OdbcSettings {
    std::string driver;           // installed driver name, e.g. "ODBC Driver 18 for SQL Server"
    std::string server;           // host, "host\\instance" or "host,port"
    std::string database;
    std::string user;             // ignored with integratedAuth
    std::string password;         // ignored with integratedAuth
    bool integratedAuth = false;  // Windows / Kerberos authentication (Trusted_Connection)
    std::string applicationName;  // APP
    // Longest wait for connecting and logging in (SQL_ATTR_LOGIN_TIMEOUT, and
    // SQL_ATTR_CONNECTION_TIMEOUT while connecting, which FreeTDS uses); 0: the driver's default.
    // FreeTDS without a TDS_Version waits without end for a server that accepts the connection
    // but never answers (its fallback to TDS 5.0); give {"TDS_Version", "7.4"} with it.
    int loginTimeoutSeconds = 0;
    // Further keywords in this order, e.g. {"ClientCharset", "UTF-8"} for FreeTDS or
    // {"AutoTranslate", "no"} for the Microsoft driver (sqlServerDriverKeywords gives the usual).
    std::vector<std::pair<std::string, std::string>> extra;
    // Cut the trailing blanks of char/varchar/nchar/nvarchar values (the importer's queries
    // want that; fixed-width columns come padded otherwise).
    bool trimTrailingBlanks = false;
};

// The connection string of the settings. Every value is brace-quoted ("}" doubled) and every
// pair ends with ";", keywords in this order: Driver, Server, Database, then
// Trusted_Connection={yes} or UID and PWD, APP, extra. Empty server, database, user and
// application name are left out; PWD is there whenever UID is.
// FreeTDS does not undo a doubled "}", so for it a value holding "}" is written without braces
// (it then reads up to the next ";", as the driver manager does); such a value that also holds
// a ";" or begins with "{" cannot reach FreeTDS unchanged and raises DbError with a message
// that names the setting (the value is never part of it).
std::string buildConnectionString(const OdbcSettings& settings);

// The keywords that make every SQL Server driver behave alike, for the settings' extra:
// - FreeTDS: TDS_Version 7.4 (without a protocol version it falls back to an old protocol and can
//   wait for ever on a server that does not answer the login).
// - Microsoft's "ODBC Driver N for SQL Server" (any other name counts as one of them): no
//   multiple active result sets, no character translation of the client; from version 18 on also
//   Encrypt=Optional, because version 18 encrypts and validates the server certificate by default
//   and so refuses the usual self-signed certificate of a server. With Encrypt=Optional it
//   connects as version 17 does by default: encrypted when the server asks for it, the server
//   certificate trusted no more blindly than before (TrustServerCertificate stays at its default).
std::vector<std::pair<std::string, std::string>> sqlServerDriverKeywords(const std::string& driver);

// True when unixODBC knows a driver of this name (odbcinst.ini; case-insensitive).
bool odbcDriverInstalled(const std::string& name);

class OdbcConnection : public Connection {
public:
    OdbcConnection();
    ~OdbcConnection() override;
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    // Connects with the settings (an open connection is closed first); raises DbError.
    void open(const OdbcSettings& settings);
    // Connects with a ready connection string, for drivers that do not take brace-quoted values
    // (the SQLite3 driver). Values of PWD/Password are kept out of error texts all the same.
    void openConnectionString(const std::string& connectionString, int loginTimeoutSeconds = 0,
                              bool trimTrailingBlanks = false);

    bool isOpen() const override;
    void close() override;
    void reopen() override;
    std::int64_t execute(const std::string& batch) override;
    ResultSet query(const std::string& batch) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace db
