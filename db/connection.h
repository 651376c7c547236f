#pragma once
// The one way to a SQL Server database: execute a batch, open a batch's result.
// Implementations: OdbcConnection (odbc_connection.h) and ScriptedConnection, the test double
// (scripted_connection.h).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/variant.h"

namespace db {

// A failure reported by the server or the driver. what() is the server's text; it never holds
// a password or a connection string. Using a closed connection raises DbError with SQLSTATE
// "08003" (connectionLost false: the connection was closed, not lost).
class DbError : public std::runtime_error {
public:
    DbError(const std::string& text, int nativeError = 0, std::string sqlState = {},
            bool connectionLost = false)
        : std::runtime_error(text), nativeError_(nativeError), sqlState_(std::move(sqlState)),
          connectionLost_(connectionLost) {}
    int nativeError() const { return nativeError_; }           // the server's error number
    const std::string& sqlState() const { return sqlState_; }   // e.g. "42S02", "08S01"
    bool connectionLost() const { return connectionLost_; }     // the session is gone
private:
    int nativeError_;
    std::string sqlState_;
    bool connectionLost_;
};

// The rows of one result set. Column names compare without regard to case.
class ResultSet {
public:
    ResultSet() = default;
    ResultSet(std::vector<std::string> columns, std::vector<std::vector<platform::Variant>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}

    const std::vector<std::string>& columns() const { return columns_; }
    const std::vector<std::vector<platform::Variant>>& rows() const { return rows_; }
    std::size_t rowCount() const { return rows_.size(); }
    std::size_t columnCount() const { return columns_.size(); }
    bool empty() const { return rows_.empty(); }

    // Position of a column by name (case-insensitive), or nothing.
    std::optional<std::size_t> findColumn(const std::string& name) const;
    // Value by row and column name; raises DbError naming the column when it is absent.
    const platform::Variant& value(std::size_t row, const std::string& column) const;
    const platform::Variant& value(std::size_t row, std::size_t column) const;

private:
    std::vector<std::string> columns_;
    std::vector<std::vector<platform::Variant>> rows_;
};

class Connection {
public:
    virtual ~Connection() = default;

    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    // Connects again the way the last successful open did (after a close or a lost
    // connection); raises DbError when that fails. An open connection is closed first.
    virtual void reopen() = 0;

    // Sends the batch whole and drains every result, so that an error of any statement
    // raises DbError. Returns the row count of the last statement that reported one, or -1.
    virtual std::int64_t execute(const std::string& batch) = 0;

    // Sends the batch whole and returns the first result set that has columns; every later
    // result is drained so that their errors raise too. No result set: an empty ResultSet.
    virtual ResultSet query(const std::string& batch) = 0;
};

}  // namespace db
