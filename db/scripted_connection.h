#pragma once
// The test double of Connection: answers batches by rules instead of a server.
//
// A rule matches a batch that contains its fragment (plain substring, case-sensitive); rules are
// tried in the order they were added and the first one that still has an answer wins. A rule's
// answers are given in sequence, one per matching batch; after the last one the last answer
// repeats, unless the rule was marked thenNoMore(), in which case it stops matching (the batch
// falls through to later rules, or counts as unmatched).
//
//     db::ScriptedConnection db;
//     db.on("FROM TabCisOrg").returns({"ICO"}, {{"12345678"}});
//     db.on("INSERT INTO TabImport").affects(1).fails(2627, "Violation of PRIMARY KEY ...");
//     db.on("UPDATE TabStav").losesConnection().affects(1);
//
// Every batch sent while the connection is open is logged in order with its kind; reopen() is
// logged too, so reconnect sequences can be compared as a whole (logText()). The same batches
// go to the SQL trace when HELIOS_SQL_TRACE names a folder (db/sql_trace.h).
//
// An unmatched query raises UnmatchedBatch (not a DbError, so code that handles database errors
// does not swallow it) and is recorded in unmatched(). An unmatched execute answers -1 and is
// only logged, unless strict mode is on, where it is treated like an unmatched query.
// db/tests/scripted_expect.h has GoogleTest helpers.
//
// A lost connection (a rule's answer or an injected one) closes the connection and raises a
// DbError with connectionLost() and SQLSTATE "08S01"; using a closed connection raises DbError
// with SQLSTATE "08003" and nothing is logged; reopen() opens it again.

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/connection.h"

namespace db {

// A batch no rule answers: a fault of the test's script, not of the database.
class UnmatchedBatch : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ScriptedConnection : public Connection {
public:
    struct Answer {
        enum class Kind { Rows, RowCount, Error, ConnectionLost };
        Kind kind = Kind::RowCount;
        ResultSet rows;               // Rows: the result of query(); execute() answers -1
        std::int64_t rowCount = -1;   // RowCount: the result of execute(); query() answers no rows
        int nativeError = 0;          // Error
        std::string sqlState;         // Error, ConnectionLost
        std::string text;             // Error, ConnectionLost

        static Answer result(ResultSet rows);
        static Answer count(std::int64_t n);
        static Answer error(int nativeError, std::string text, std::string sqlState = "42000");
        static Answer lost(std::string text = "Communication link failure");
    };

    class Rule {
    public:
        explicit Rule(std::string fragment) : fragment_(std::move(fragment)) {}
        // Each call appends one answer to the rule's sequence.
        Rule& returns(std::vector<std::string> columns, std::vector<std::vector<platform::Variant>> rows);
        Rule& returns(ResultSet rows);
        Rule& affects(std::int64_t rowCount);
        Rule& fails(int nativeError, std::string text, std::string sqlState = "42000");
        Rule& losesConnection(std::string text = "Communication link failure");
        Rule& answers(Answer answer);
        // After the last answer the rule stops matching instead of repeating it.
        Rule& thenNoMore();

        const std::string& fragment() const { return fragment_; }
        int hits() const { return hits_; }  // batches this rule answered

    private:
        friend class ScriptedConnection;
        bool available() const { return !noMore_ || hits_ < static_cast<int>(answers_.size()); }
        Answer take();

        std::string fragment_;
        std::vector<Answer> answers_;
        bool noMore_ = false;
        int hits_ = 0;
    };

    enum class Kind { Execute, Query, Reopen };
    struct Entry {
        Kind kind;
        std::string batch;   // empty for Reopen
        bool matched;        // a rule or an injected answer answered it
    };

    explicit ScriptedConnection(bool open = true) : open_(open) {}

    // A new rule (a rule without answers answers execute with -1 and query with no rows).
    // References stay valid for the life of the connection.
    Rule& on(std::string fragment);

    // The next batch, whatever it is, gets this answer instead of the rules' (queued in order).
    void injectNext(Answer answer);
    void injectError(int nativeError, std::string text, std::string sqlState = "42000");
    void injectConnectionLoss(std::string text = "Communication link failure");
    // While set, reopen() fails with this text (SQLSTATE 08001) and the connection stays closed.
    void failReopen(std::optional<std::string> text);

    // Unmatched execute raises and is recorded like an unmatched query.
    void setStrict(bool strict) { strict_ = strict; }

    const std::vector<Entry>& log() const { return log_; }
    std::vector<std::string> batches() const;             // the batches of the log, in order
    // The log as text: one entry per line, "execute: <batch>", "query: <batch>" or "reopen",
    // with CR and LF inside a batch written as "\r" and "\n".
    std::string logText() const;
    const std::vector<std::string>& unmatched() const { return unmatched_; }
    void clearLog() { log_.clear(); }
    int reopenCount() const { return reopens_; }

    bool isOpen() const override { return open_; }
    void close() override { open_ = false; }
    void reopen() override;
    std::int64_t execute(const std::string& batch) override;
    ResultSet query(const std::string& batch) override;

private:
    std::optional<Answer> answerFor(const std::string& batch);
    void ensureOpen() const;
    [[noreturn]] void raise(const Answer& a);

    std::deque<Rule> rules_;
    std::deque<Answer> injected_;
    std::optional<std::string> reopenError_;
    std::vector<Entry> log_;
    std::vector<std::string> unmatched_;
    bool open_;
    bool strict_ = false;
    int reopens_ = 0;
};

}  // namespace db
