#include "importer/sql_unit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "db/odbc_connection.h"
#include "platform/utf8.h"

namespace tamrok {

namespace {

const char* const kCrLf = "\r\n";

bool driverMissing(const db::DbError& e) {
    // IM002: data source or driver not found; IM003: the driver could not be loaded.
    return e.sqlState() == "IM002" || e.sqlState() == "IM003";
}

db::DbError notOpenError() {
    return db::DbError("Spojení s SQL serverem není otevřeno.", 0, "08003", true);
}

}  // namespace

// ---- driver and connection ---------------------------------------------------------------------

const std::vector<std::string>& SqlServerDriverNames() {
    static const std::vector<std::string> names = {
        "ODBC Driver 18 for SQL Server",
        "ODBC Driver 17 for SQL Server",
        "FreeTDS",
    };
    return names;
}

std::string ChooseSqlServerDriver(const std::function<bool(const std::string&)>& isInstalled) {
    const auto& names = SqlServerDriverNames();
    for (const auto& name : names)
        if (isInstalled && isInstalled(name)) return name;
    return names.back();
}

ConnectionFactory OdbcConnectionFactory() {
    return [](const SqlConnectSettings& s) -> std::unique_ptr<db::Connection> {
        db::OdbcSettings o;
        o.driver = s.driver;
        o.server = s.server;
        o.database = s.database;
        o.user = s.userName;
        o.password = s.password;
        o.integratedAuth = s.integrated;
        o.applicationName = s.applicationName;
        o.loginTimeoutSeconds = s.loginTimeoutSeconds;
        o.trimTrailingBlanks = true;
        // Text goes as UTF-16 through the driver's wide entry points, so FreeTDS needs no
        // client character set.
        o.extra = db::sqlServerDriverKeywords(s.driver);
        auto c = std::make_unique<db::OdbcConnection>();
        c->open(o);
        return c;
    };
}

const std::string& AfterConnectBatch() {
    static const std::string batch = [] {
        const char* lines[] = {
            "SET NOCOUNT ON", "SET ANSI_NULLS ON", "SET ANSI_NULL_DFLT_ON ON", "SET ANSI_PADDING ON",
            "SET ANSI_WARNINGS ON", "SET QUOTED_IDENTIFIER ON", "SET CURSOR_CLOSE_ON_COMMIT OFF",
            "SET CONCAT_NULL_YIELDS_NULL ON", "SET IMPLICIT_TRANSACTIONS OFF", "SET DATEFORMAT dmy",
            "SET DATEFIRST 1", "SET XACT_ABORT ON", "SET ARITHABORT ON", "SET NUMERIC_ROUNDABORT OFF",
            "SET LOCK_TIMEOUT -1",
        };
        std::string b;
        for (const char* l : lines) {
            if (!b.empty()) b += kCrLf;
            b += l;
        }
        return b;
    }();
    return batch;
}

namespace {

// Where the reading of a script stands: in plain code, in a line comment, or inside a string
// literal, a quoted identifier or a block comment. Block comments nest as the server reads them
// ("/* /* */ ' */" is one comment), so their depth is kept.
enum class Lex { Code, LineComment, Literal, Bracket, DoubleQuoted, BlockComment };

// Blank as the text helpers trim: every byte up to ' '.
bool isBlankByte(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// A line that trimmed and in upper case is "GO". Batch text runs to gigabytes in a large file,
// so the trimmed length is looked at first: only two bytes can be "GO" (no other character
// upper-cases to an ASCII letter), and only those few lines are upper-cased.
bool isGoLine(std::string_view line) {
    std::size_t b = 0, e = line.size();
    while (b < e && isBlankByte(line[b])) ++b;
    while (e > b && isBlankByte(line[e - 1])) --e;
    return e - b == 2 && platform::utf8::toUpper(line.substr(b, 2)) == "GO";
}

bool isBlankText(std::string_view text) {
    for (const char c : text)
        if (!isBlankByte(c)) return false;
    return true;
}

}  // namespace

std::vector<std::string> SplitGoBatches(const std::string& script) {
    std::vector<std::string> batches;
    std::string batch;
    const std::string_view text(script);
    const std::size_t size = text.size();
    auto flush = [&] {
        if (!isBlankText(batch)) batches.push_back(std::move(batch));
        batch.clear();
    };
    // A line ends only at a line break in code or in a line comment, so a line always starts
    // in code and a "GO" inside a literal, a quoted name or a comment never ends a batch.
    // The script's text goes into the batch in runs as long as it can: lines that end in CR LF
    // stay in the run as written; a CR or LF alone, a GO line and the end of the script close
    // the run.
    std::size_t lineStart = 0;  // the current line
    std::size_t copied = 0;     // the text before this is in the batch or was a GO line
    auto endLine = [&](std::size_t end, std::size_t breakLength) {  // breakLength 0: the end
        if (isGoLine(text.substr(lineStart, end - lineStart))) {
            batch.append(text.substr(copied, lineStart - copied));
            flush();
            copied = end + breakLength;
        } else if (breakLength != 2) {
            batch.append(text.substr(copied, end - copied));
            batch += kCrLf;
            copied = end + breakLength;
        }
        lineStart = end + breakLength;
    };
    // The batch's own line break at i (CR LF, LF or CR), sent as CR LF; the next character.
    auto lineBreak = [&](std::size_t i) {
        const std::size_t length = text[i] == '\r' && i + 1 < size && text[i + 1] == '\n' ? 2 : 1;
        endLine(i, length);
        return i + length;
    };
    // The characters that change anything in code; everything between them is skipped at once.
    static const std::array<bool, 256> codeStop = [] {
        std::array<bool, 256> t{};
        for (const char c : std::string_view("'[\"-/\r\n")) t[static_cast<unsigned char>(c)] = true;
        return t;
    }();
    auto at = [&](std::size_t i) { return i < size ? text[i] : '\0'; };
    Lex lex = Lex::Code;
    std::size_t depth = 0;  // open block comments
    std::size_t i = 0;
    while (i < size) {
        switch (lex) {
        case Lex::Code: {
            while (i < size && !codeStop[static_cast<unsigned char>(text[i])]) ++i;
            if (i == size) break;
            const char c = text[i];
            const char n = at(i + 1);
            if (c == '\r' || c == '\n') { i = lineBreak(i); break; }
            if (c == '\'') lex = Lex::Literal;
            else if (c == '[') lex = Lex::Bracket;
            else if (c == '"') lex = Lex::DoubleQuoted;
            else if (c == '-' && n == '-') { lex = Lex::LineComment; ++i; }
            else if (c == '/' && n == '*') { lex = Lex::BlockComment; depth = 1; ++i; }
            ++i;
            break;
        }
        case Lex::LineComment:  // ends at its line break, which is the batch's own
            i = std::min(text.find_first_of("\r\n", i), size);
            if (i < size) {
                i = lineBreak(i);
                lex = Lex::Code;
            }
            break;
        case Lex::Literal: {  // '' inside a literal is an apostrophe: leave and enter again
            const std::size_t end = text.find('\'', i);
            if (end == std::string_view::npos) { i = size; break; }
            i = end + 1;
            lex = Lex::Code;
            break;
        }
        case Lex::Bracket: {  // "]]" is a bracket of the name
            const std::size_t end = text.find(']', i);
            if (end == std::string_view::npos) { i = size; break; }
            if (at(end + 1) == ']') { i = end + 2; break; }
            i = end + 1;
            lex = Lex::Code;
            break;
        }
        case Lex::DoubleQuoted: {  // "" likewise
            const std::size_t end = text.find('"', i);
            if (end == std::string_view::npos) { i = size; break; }
            i = end + 1;
            lex = Lex::Code;
            break;
        }
        case Lex::BlockComment: {
            const std::size_t mark = text.find_first_of("/*", i);
            if (mark == std::string_view::npos) { i = size; break; }
            const char c = text[mark];
            const char n = at(mark + 1);
            if (c == '/' && n == '*') { ++depth; i = mark + 2; }
            else if (c == '*' && n == '/') { if (--depth == 0) lex = Lex::Code; i = mark + 2; }
            else i = mark + 1;
            break;
        }
        }
    }
    if (lineStart < size) endLine(size, 0);
    batch.append(text.substr(copied));
    flush();
    return batches;
}

// ---- TSQL --------------------------------------------------------------------------------------

TSQL::TSQL() : TSQL(OdbcConnectionFactory()) {}

TSQL::TSQL(ConnectionFactory factory, std::function<bool(const std::string&)> isDriverInstalled)
    : factory_(std::move(factory)), isDriverInstalled_(std::move(isDriverInstalled)) {
    if (!isDriverInstalled_) isDriverInstalled_ = [](const std::string& n) { return db::odbcDriverInstalled(n); };
}

TSQL::~TSQL() { CloseSQLServer(); }

bool TSQL::OpenSQLServer(const std::string& applicationName, std::string& errMsg,
                         const std::string& server, const std::string& database,
                         const std::string& userName, const std::string& password,
                         bool integratedAuthentication) {
    errMsg.clear();
    CloseSQLServer();
    settings_ = SqlConnectSettings{};
    settings_.applicationName = applicationName;
    settings_.server = server;
    settings_.database = database;
    settings_.integrated = integratedAuthentication;
    if (!integratedAuthentication) {
        settings_.userName = userName;
        settings_.password = password;
    }
    settings_.loginTimeoutSeconds = 5;
    settings_.driver = ChooseSqlServerDriver(isDriverInstalled_);
    try {
        connect();
        opened_ = true;
        return true;
    } catch (const db::DbError& e) {
        errMsg = e.what();
        if (driverMissing(e) || !isDriverInstalled_(settings_.driver))
            errMsg = "Na lokálním počítači není nainstalován " + settings_.driver + "\r(" + e.what() + ")";
    } catch (const std::exception& e) {
        errMsg = e.what();
    }
    conn_.reset();
    return false;
}

void TSQL::connect() {
    if (conn_) {
        conn_->reopen();
    } else {
        conn_ = factory_(settings_);
    }
    conn_->execute(AfterConnectBatch());
    lossDetected_ = false;
}

void TSQL::CloseSQLServer() {
    if (conn_) {
        try { conn_->close(); } catch (...) {}
    }
    conn_.reset();
    opened_ = false;
    transactionOpen_ = false;
    lossDetected_ = false;
}

bool TSQL::IsSQLOpen() const { return conn_ && conn_->isOpen(); }

void TSQL::handleError(const db::DbError& e) {
    if (e.nativeError() == 121 && conn_) {
        try { conn_->close(); } catch (...) {}
    }
}

template <class F>
auto TSQL::run(F&& op) -> decltype(op(std::declval<db::Connection&>())) {
    if (!opened_ || !conn_) throw notOpenError();
    if (!conn_->isOpen()) {
        // Lost or closed earlier. Inside the run's transaction the work is gone with the old
        // session: fail rather than go on outside the transaction.
        if (transactionOpen_) throw notOpenError();
        connect();
    }
    try {
        return op(*conn_);
    } catch (const db::DbError& e) {
        handleError(e);
        if (!e.connectionLost() || transactionOpen_ || lossDetected_) throw;
        lossDetected_ = true;
    }
    connect();  // clears lossDetected_; raises when the server is still away
    try {
        return op(*conn_);
    } catch (const db::DbError& e) {
        handleError(e);
        throw;
    }
}

std::int64_t TSQL::ExecuteBatch(const std::string& batch) {
    return run([&](db::Connection& c) { return c.execute(batch); });
}

db::ResultSet TSQL::QueryBatch(const std::string& batch) {
    return run([&](db::Connection& c) { return c.query(batch); });
}

void TSQL::ExecSQL(const std::string& sql) {
    for (const auto& batch : SplitGoBatches(sql)) ExecuteBatch(batch);
}

int TSQL::SELECT(const std::string& select, const std::vector<SelectTarget>& values) {
    const db::ResultSet rs = QueryBatch(select);
    const bool hasRow = !rs.empty();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool has = hasRow && i < rs.columnCount();
        const platform::Variant v = has ? rs.value(0, i) : platform::Variant::null();
        std::visit(
            [&](auto* target) {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, platform::Variant>) {
                    *target = v;
                } else if constexpr (std::is_same_v<T, double>) {
                    *target = v.isNullOrEmpty() ? 0.0 : v.toDouble();
                } else if constexpr (std::is_same_v<T, Currency>) {
                    target->scaled = v.isNullOrEmpty() ? 0 : static_cast<std::int64_t>(std::llround(v.toDouble() * 10000.0));
                } else {
                    *target = v.isNullOrEmpty() ? 0 : v.toInt64();
                }
            },
            values[i]);
    }
    return static_cast<int>(rs.rowCount());
}

std::unique_ptr<TSQLQuery> TSQL::CreateQuery() { return std::make_unique<TSQLQuery>(*this); }

void TSQL::BeginTran() {
    ExecuteBatch("BEGIN TRAN");
    transactionOpen_ = true;
}

void TSQL::CommitTran() {
    // The transaction ends whatever the answer: a failed COMMIT under XACT_ABORT rolls back.
    struct End { bool& f; ~End() { f = false; } } end{transactionOpen_};
    ExecuteBatch("COMMIT TRAN");
}

void TSQL::RollbackTranIfOpen() {
    struct End { bool& f; ~End() { f = false; } } end{transactionOpen_};
    if (!IsSQLOpen()) return;
    try {
        conn_->execute("IF @@trancount>0 ROLLBACK TRAN");
    } catch (const db::DbError& e) {
        handleError(e);
        // With the session gone the server has rolled the work back already.
        if (!e.connectionLost()) throw;
    }
}

// ---- TSQLQuery ---------------------------------------------------------------------------------

void TSQLQuery::Open() {
    Close();
    result_ = owner_.QueryBatch(SQL);
    row_ = 0;
    active_ = true;
}

void TSQLQuery::Close() {
    result_ = db::ResultSet();
    row_ = 0;
    active_ = false;
}

void TSQLQuery::Execute() {
    Close();
    owner_.ExecuteBatch(SQL);
}

bool TSQLQuery::Eof() const { return row_ >= result_.rowCount(); }
void TSQLQuery::Next() { if (!Eof()) ++row_; }
void TSQLQuery::First() { row_ = 0; }
std::size_t TSQLQuery::RecordCount() const { return result_.rowCount(); }
std::size_t TSQLQuery::FieldCount() const { return result_.columnCount(); }

const platform::Variant& TSQLQuery::FieldByName(const std::string& name) const {
    if (Eof()) throw db::DbError("Dotaz nemá aktuální řádek.");
    return result_.value(row_, name);
}

const platform::Variant& TSQLQuery::Field(std::size_t index) const {
    if (Eof()) throw db::DbError("Dotaz nemá aktuální řádek.");
    return result_.value(row_, index);
}

}  // namespace tamrok
