/*
 * Connects to SQL Server through the unixODBC driver manager's wide entry points and runs batches
 * on that connection. buildConnectionString quotes the settings into a connection string,
 * openConnectionString stores it with the passwords found in it, and Impl::connect makes the
 * handles under a UTF-8 LC_CTYPE. execute and query send a batch on a fresh Statement through
 * start, then step through every result with next; query turns the first result that has columns
 * into a ResultSet, converting each cell by its SQL type. Failures pass through check and fail,
 * which build a scrubbed DbError from the diagnostic records and disconnect when the session is
 * lost.
 */
#include "db/odbc_connection.h"

#include "platform/utf8.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace db {

namespace {

// SQL Server types the driver manager headers do not name.
constexpr SQLSMALLINT kSsTime2 = -154;

// --- UTF-16 <-> UTF-8 ----------------------------------------------------------------------------

// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(const std::u16string& in)
{
    std::string out;
    // The reserve is only a lower bound: each UTF-16 unit gives at least one UTF-8 byte.
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        // A high surrogate followed by a low one combines into one code point, and i skips the low
        // half. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        platform::utf8::append(out, c);
    }
    return out;
}

// Malformed sequences become U+FFFD.
std::u16string utf8ToUtf16(const std::string& in)
{
    std::u16string out;
    out.reserve(in.size());
    for (std::size_t pos = 0; pos < in.size();) {
        // decodeNext advances pos itself; the loop has no other increment.
        char32_t cp = platform::utf8::decodeNext(in, pos);
        // Code points above the BMP are split into a surrogate pair. For example, 0x1F600 minus
        // 0x10000 is 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// Views the string's buffer as SQLWCHAR, one char16_t per SQLWCHAR, for the W entry points. The
// string must outlive the call and must not be resized during it.
SQLWCHAR* wide(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }

// --- connection string -----------------------------------------------------------------------------

std::string braced(const std::string& value)
{
    // Brace-quotes a value and doubles each "}" inside it, so a}b becomes {a}}b}.
    std::string out = "{";
    for (char c : value) {
        out += c;
        if (c == '}')
            out += '}';
    }
    return out + "}";
}

// Values of PWD / Password in a ready connection string, as written and unquoted.
std::vector<std::string> passwordsIn(const std::string& cs)
{
    // Walks the key=value pairs separated by ";". For each PWD or Password key it keeps both the
    // raw form (with braces and doubled "}") and the unquoted value, so scrub catches either
    // spelling. For example, PWD={a}}b}; yields "{a}}b}" and "a}b".
    std::vector<std::string> found;
    std::size_t i = 0;
    while (i < cs.size()) {
        const std::size_t eq = cs.find('=', i);
        if (eq == std::string::npos)
            break;
        std::string key = cs.substr(i, eq - i);
        // Spaces and tabs around the key are cut, so " PWD " still matches; an all-blank key
        // becomes empty.
        key.erase(0, key.find_first_not_of(" \t"));
        key.erase(key.find_last_not_of(" \t") + 1);
        std::size_t j = eq + 1;
        std::string raw, value;
        if (j < cs.size() && cs[j] == '{') {
            std::size_t k = j + 1;
            while (k < cs.size()) {
                if (cs[k] == '}') {
                    if (k + 1 < cs.size() && cs[k + 1] == '}') { value += '}'; k += 2; continue; }
                    break;
                }
                value += cs[k++];
            }
            // If the closing brace is missing, k runs to the end and raw takes the rest of the
            // string. The min keeps the substr within range, and the later find gives npos, which
            // ends the scan.
            raw = cs.substr(j, std::min(k + 1, cs.size()) - j);
            j = cs.find(';', k);
        } else {
            const std::size_t semi = cs.find(';', j);
            // An unbraced value runs to the next ";" or to the end of the string, and its raw and
            // unquoted forms are the same.
            value = raw = cs.substr(j, semi == std::string::npos ? std::string::npos : semi - j);
            j = semi;
        }
        if (platform::utf8::equalsIgnoreCase(key, "PWD") || platform::utf8::equalsIgnoreCase(key, "Password")) {
            found.push_back(raw);
            found.push_back(value);
        }
        if (j == std::string::npos)
            break;
        i = j + 1;
    }
    return found;
}

// --- values ----------------------------------------------------------------------------------------

// Date-time values to the host's form, to the millisecond.
platform::DateTime toDateTime(int year, int month, int day, int hour, int minute, int second,
                              unsigned long fractionNs)
{
    // Rounds the nanosecond fraction to the nearest millisecond: 1499999 ns gives 1 ms and 1500000
    // ns gives 2 ms.
    return platform::DateTime::fromCivil(
        {year, month, day, hour, minute, second, static_cast<int>((fractionNs + 500000) / 1000000)});
}

std::string trimRight(std::string s)
{
    // Only spaces are cut. For an all-space string, find_last_not_of returns npos, and npos + 1
    // wraps to 0, which empties the string.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// One diagnostic record: the SQLSTATE, the server's error number, and the text with the driver
// prefixes removed.
struct Diag {
    std::string state;
    SQLINTEGER native = 0;
    std::string text;
};

// Driver texts start with "[vendor][driver][server]"; the server's own text follows.
std::string withoutPrefixes(std::string text)
{
    // Strips each leading bracketed tag in turn, so "[A][B]Invalid" becomes "Invalid". A "[" with
    // no closing "]" stops the loop and leaves the text as it is.
    while (!text.empty() && text[0] == '[') {
        const std::size_t end = text.find(']');
        if (end == std::string::npos)
            break;
        text.erase(0, end + 1);
    }
    return text;
}

std::vector<Diag> diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    std::vector<Diag> out;
    // A null handle yields no records instead of a call on that handle.
    if (!handle)
        return out;
    // Records are numbered from 1 and are read until SQLGetDiagRecW stops succeeding after the
    // last one.
    for (SQLSMALLINT rec = 1;; ++rec) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::u16string msg(1024, u'\0');
        SQLSMALLINT len = 0;
        SQLRETURN rc = SQLGetDiagRecW(type, handle, rec, state, &native, wide(msg),
                                      static_cast<SQLSMALLINT>(msg.size()), &len);
        // A message longer than the buffer comes back as SQL_SUCCESS_WITH_INFO, with its full
        // length in len. The buffer is regrown to len + 1 characters to leave room for the
        // terminator, and the same record is read again.
        if (rc == SQL_SUCCESS_WITH_INFO && len >= static_cast<SQLSMALLINT>(msg.size())) {
            msg.assign(static_cast<std::size_t>(len) + 1, u'\0');
            rc = SQLGetDiagRecW(type, handle, rec, state, &native, wide(msg),
                                static_cast<SQLSMALLINT>(msg.size()), &len);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        // len is clamped to the range 0 to buffer size, and the text is then cut at the first NUL,
        // so the text never ends in zero characters.
        msg.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(len, 0)), msg.size()));
        const auto nul = msg.find(u'\0');
        if (nul != std::u16string::npos)
            msg.resize(nul);
        Diag d;
        // The sixth element holds the terminator. Zero characters are skipped, so a short state
        // gives a shorter string.
        for (SQLWCHAR c : state)
            if (c)
                d.state += static_cast<char>(c);
        d.native = native;
        d.text = withoutPrefixes(utf16ToUtf8(msg));
        out.push_back(std::move(d));
    }
    return out;
}

bool meansLostConnection(const std::string& state)
{
    // A prefix test: any state of class 08, such as 08S01, or HYT01 counts as a lost session.
    return state.rfind("08", 0) == 0 || state == "HYT01";
}

// unixODBC converts between the W entry points and a driver without them (the SQLite3 driver)
// in the character set of LC_CTYPE as it is when the handles are made. Under a UTF-8 LC_CTYPE
// for that moment (this thread only) the conversion keeps every character, whatever the
// process's locale is.
class Utf8CType {
public:
    Utf8CType()
    {
        // If the thread's codeset is already UTF-8, nothing is switched; loc_ stays null and the
        // destructor has nothing to undo.
        if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
            return;
        // The first of these locales that exists becomes current for this thread only, through
        // uselocale. If none exists, the locale stays as it is.
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            loc_ = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
            if (loc_) {
                old_ = uselocale(loc_);
                return;
            }
        }
    }
    // Restores the previous thread locale before freeing this one, because the locale in use must
    // not be freed.
    ~Utf8CType()
    {
        if (loc_) {
            uselocale(old_);
            freelocale(loc_);
        }
    }
    // Not copyable, since a copy would restore and free the same locale twice.
    Utf8CType(const Utf8CType&) = delete;
    Utf8CType& operator=(const Utf8CType&) = delete;

private:
    locale_t loc_ = static_cast<locale_t>(0);
    locale_t old_ = static_cast<locale_t>(0);
};

// Owns one statement handle. free() releases it and nulls h, so the destructor does not free it
// again; fail() frees it before any disconnect.
class Statement {
public:
    Statement() = default;
    ~Statement() { free(); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void free()
    {
        if (h) {
            SQLFreeHandle(SQL_HANDLE_STMT, h);
            h = nullptr;
        }
    }
    SQLHSTMT h = nullptr;
};

// The column's name, plus its ODBC SQL type, which decides the C type that getValue reads it as.
struct Column {
    std::string name;
    SQLSMALLINT type = 0;
};

// A value as FreeTDS takes it. FreeTDS reads a brace-quoted value up to the first "}" that a
// ";" follows and keeps a doubled "}" doubled, while the driver manager (which finds the
// driver in the same string) reads it as ODBC specifies; so a value with a "}" would reach the
// server changed, or could even make the driver manager read a keyword out of it. Such a value
// goes without braces instead: both read it up to the next ";", as it is. A value with a "}"
// that cannot go so (it holds a ";", or begins with "{") is refused before connecting.
std::string freeTdsValue(const std::string& key, const std::string& value)
{
    // Without a "}", both readers agree on the ordinary braced form, so that form is used.
    if (value.find('}') == std::string::npos)
        return braced(value);
    const std::size_t first = value.find_first_not_of(" \t");
    // A value goes unbraced only if it has no ";", no NUL, and no "{" as its first non-blank
    // character. For example, a}b is sent as a}b, while a};b and {ab} are refused.
    if (value.find(';') == std::string::npos && value.find('\0') == std::string::npos
        && (first == std::string::npos || value[first] != '{'))
        return value;
    const std::string why = "obsahuje znak \"}\" a zároveň středník, nebo začíná znakem \"{\"";
    // Neither message includes the value itself; a refused PWD gets its own text.
    if (platform::utf8::equalsIgnoreCase(key, "PWD"))
        throw DbError("Heslo k SQL serveru nelze ovladačem FreeTDS předat: " + why
                      + ". Změňte heslo, nebo použijte ovladač Microsoft ODBC Driver for SQL Server.");
    throw DbError("Hodnotu " + key + " nelze ovladačem FreeTDS předat: " + why + ".");
}

}  // namespace

std::string buildConnectionString(const OdbcSettings& s)
{
    // Every pair ends with ";": FreeTDS misreads a brace-quoted value that ends the string.
    const bool freeTds = platform::utf8::equalsIgnoreCase(s.driver, "FreeTDS");
    std::string cs;
    // Throws before anything connects when freeTdsValue refuses a value. For example, driver
    // FreeTDS with server db1 gives "Driver={FreeTDS};Server={db1};".
    auto add = [&cs, freeTds](const std::string& key, const std::string& value) {
        cs += key + "=" + (freeTds ? freeTdsValue(key, value) : braced(value)) + ";";
    };
    add("Driver", s.driver);
    if (!s.server.empty())
        add("Server", s.server);
    if (!s.database.empty())
        add("Database", s.database);
    // Integrated authentication sends no UID or PWD even when a user is set. Otherwise a user is
    // needed for either to be sent, and PWD is sent even when the password is empty.
    if (s.integratedAuth) {
        add("Trusted_Connection", "yes");
    } else if (!s.user.empty()) {
        add("UID", s.user);
        add("PWD", s.password);
    }
    if (!s.applicationName.empty())
        add("APP", s.applicationName);
    // Extra pairs come last and are quoted the same way; a key that repeats an earlier one appears
    // twice in the string.
    for (const auto& [key, value] : s.extra)
        add(key, value);
    return cs;
}

std::vector<std::pair<std::string, std::string>> sqlServerDriverKeywords(const std::string& driver)
{
    // FreeTDS gets only a TDS protocol version. Other drivers get MARS and AutoTranslate switched
    // off, plus Encrypt=Optional from major version 18 on.
    if (platform::utf8::equalsIgnoreCase(driver, "FreeTDS"))
        return {{"TDS_Version", "7.4"}};
    std::vector<std::pair<std::string, std::string>> keywords = {{"MARS_Connection", "no"}, {"AutoTranslate", "no"}};
    // "ODBC Driver 18 for SQL Server" and later encrypt by default; 17 and earlier do not.
    const std::string_view prefix = "ODBC Driver ";
    int version = 0;
    // The version is the run of digits after a case-insensitive "ODBC Driver " prefix, so "ODBC
    // Driver 18 for SQL Server" gives 18 and a name without the prefix stays 0. The bound of 1000
    // keeps a long digit run from overflowing the int.
    if (platform::utf8::equalsIgnoreCase(std::string_view(driver).substr(0, prefix.size()), prefix))
        for (std::size_t i = prefix.size(); i < driver.size() && driver[i] >= '0' && driver[i] <= '9' && version < 1000; ++i)
            version = version * 10 + (driver[i] - '0');
    if (version >= 18)
        keywords.emplace_back("Encrypt", "Optional");
    return keywords;
}

bool odbcDriverInstalled(const std::string& name)
{
    SQLHENV env = nullptr;
    // If the environment cannot be made, the driver counts as not installed.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return false;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    bool found = false;
    SQLCHAR desc[512];
    SQLCHAR attrs[2048];
    SQLSMALLINT descLen = 0, attrLen = 0;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    // The first call uses SQL_FETCH_FIRST and later calls use SQL_FETCH_NEXT. The loop stops on a
    // case-insensitive match of the description, or when SQLDrivers stops succeeding.
    while (!found && SQL_SUCCEEDED(SQLDrivers(env, direction, desc, sizeof desc, &descLen, attrs,
                                              sizeof attrs, &attrLen))) {
        direction = SQL_FETCH_NEXT;
        found = platform::utf8::equalsIgnoreCase(reinterpret_cast<const char*>(desc), name);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return found;
}

// env is made once and reused by every connect, while dbc exists only between connect and
// disconnect. connectionString, secrets, loginTimeout and trim are set by openConnectionString and
// are read again by each reconnect.
struct OdbcConnection::Impl {
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    bool open = false;
    std::string connectionString;
    // Sorted longest first, so a secret that contains another is replaced whole before the shorter
    // one can split it. For example, the full connection string comes before the PWD value inside
    // it.
    std::vector<std::string> secrets;  // longest first
    int loginTimeout = 0;
    bool trim = false;

    // The connection goes first, because an environment cannot be freed while a connection handle
    // on it still exists.
    ~Impl()
    {
        disconnect();
        if (env)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }

    // Replaces each occurrence of each non-empty secret with "***". An empty secret is skipped,
    // since find("") would match at every position.
    std::string scrub(std::string text) const
    {
        for (const auto& secret : secrets) {
            if (secret.empty())
                continue;
            for (std::size_t at = text.find(secret); at != std::string::npos;
                 at = text.find(secret, at + 3))
                text.replace(at, secret.size(), "***");
        }
        return text;
    }

    DbError error(const std::vector<Diag>& diags, SQLRETURN rc, bool afterOpen) const
    {
        if (diags.empty())
            return DbError("Chyba ODBC bez popisu (návratový kód " + std::to_string(rc) + ").");
        // The primary record supplies the DbError's SQLSTATE and native number. It is the first
        // record that is not a warning (class 01), or the first record of all if every one is a
        // warning.
        const Diag* primary = &diags.front();
        for (const auto& d : diags)
            if (d.state.rfind("01", 0) != 0) {
                primary = &d;
                break;
            }
        std::string text;
        bool lost = false;
        for (const auto& d : diags) {
            // Only after the connection has opened can a state mark the session as lost, so a
            // failed login never reports connectionLost.
            if (afterOpen && meansLostConnection(d.state))
                lost = true;
            // Empty texts are skipped, and so is a text equal to the line just before it, so a
            // driver that repeats a record adds no duplicate line.
            if (d.text.empty() || text == d.text || text.ends_with("\n" + d.text))
                continue;
            if (!text.empty())
                text += "\n";
            text += d.text;
        }
        // The joined text is scrubbed, so a password the driver echoes reaches what() as "***".
        return DbError(scrub(text), static_cast<int>(primary->native), primary->state, lost);
    }

    void disconnect()
    {
        // Does nothing without a dbc. Otherwise it disconnects if the connection is open, then
        // frees the handle, leaving dbc null and open false.
        if (!dbc)
            return;
        if (open) {
            // An open transaction is rolled back rather than left to the server.
            if (!SQL_SUCCEEDED(SQLDisconnect(dbc))) {
                SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
                SQLDisconnect(dbc);
            }
        }
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        dbc = nullptr;
        open = false;
    }

    void connect()
    {
        // Any earlier connection is dropped first, so the same path serves reopen. The Utf8CType
        // below lives until connect returns, which covers the handle creation and
        // SQLDriverConnectW.
        disconnect();
        Utf8CType utf8;
        // On failure env is reset to null, so the next connect tries again.
        if (!env) {
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
                env = nullptr;
                throw DbError("Nelze inicializovat ODBC (správce ovladačů unixODBC).");
            }
            SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        }
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
            // The error comes from the environment's diagnostics, because no connection handle
            // exists to report it.
            auto e = error(diagnostics(SQL_HANDLE_ENV, env), SQL_ERROR, false);
            dbc = nullptr;
            throw e;
        }
        // FreeTDS waits for the login answer under SQL_ATTR_CONNECTION_TIMEOUT, not under
        // SQL_ATTR_LOGIN_TIMEOUT, so both hold the login time-out while connecting; the
        // connection time-out goes back to none afterwards so that no statement is cut short.
        if (loginTimeout > 0) {
            // The seconds travel in the pointer argument itself, as ODBC integer attributes do; a
            // loginTimeout of 15 is passed as the pointer value 15. Zero or less leaves both
            // attributes as the driver sets them.
            const auto seconds = reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(loginTimeout));
            SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, seconds, 0);
            SQLSetConnectAttr(dbc, SQL_ATTR_CONNECTION_TIMEOUT, seconds, 0);
        }
        std::u16string cs = utf8ToUtf16(connectionString);
        // The length is given in UTF-16 units, so the string needs no terminator.
        const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, wide(cs), static_cast<SQLSMALLINT>(cs.size()),
                                               nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
        if (!SQL_SUCCEEDED(rc)) {
            // Diagnostics are read from dbc before it is freed, since freeing the handle discards
            // them.
            auto e = error(diagnostics(SQL_HANDLE_DBC, dbc), rc, false);
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
            dbc = nullptr;
            throw e;
        }
        if (loginTimeout > 0)
            SQLSetConnectAttr(dbc, SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLLEN{0}), 0);
        // open is set only here, so isOpen() stays false whenever any step above throws.
        open = true;
    }

    void ensureOpen() const
    {
        // SQLSTATE 08003 with connectionLost false means closed or never opened, not lost.
        if (!open)
            throw DbError("Spojení s databází není otevřené.", 0, "08003", false);
    }

    // Raises the statement's error; a lost connection is closed first.
    [[noreturn]] void fail(Statement& st, SQLRETURN rc)
    {
        // Diagnostics are read before st.free(), which would discard them. When a state marks the
        // session as lost, dbc is disconnected and freed, so isOpen() turns false and only
        // reopen() continues.
        auto e = error(diagnostics(SQL_HANDLE_STMT, st.h), rc, true);
        st.free();
        if (e.connectionLost())
            disconnect();
        throw e;
    }

    void check(Statement& st, SQLRETURN rc)
    {
        // SQL_SUCCESS_WITH_INFO passes as success. SQL_NO_DATA also passes, so callers test for it
        // first; NEED_DATA and STILL_EXECUTING are raised like errors.
        if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE || rc == SQL_NEED_DATA || rc == SQL_STILL_EXECUTING)
            fail(st, rc);
    }

    // Allocates a statement and sends the batch; afterwards the first result is current.
    void start(Statement& st, const std::string& batch)
    {
        // Checked first, so a closed connection raises 08003 before any handle is made.
        ensureOpen();
        SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st.h);
        if (!SQL_SUCCEEDED(rc)) {
            st.h = nullptr;
            // The diagnostics come from the dbc, because no statement handle exists yet.
            auto e = error(diagnostics(SQL_HANDLE_DBC, dbc), rc, true);
            if (e.connectionLost())
                disconnect();
            throw e;
        }
        // Plain text: no ODBC escape clauses are rewritten.
        SQLSetStmtAttr(st.h, SQL_ATTR_NOSCAN, reinterpret_cast<SQLPOINTER>(SQL_NOSCAN_ON), 0);
        std::u16string text = utf8ToUtf16(batch);
        rc = SQLExecDirectW(st.h, wide(text), static_cast<SQLINTEGER>(text.size()));
        // SQL_NO_DATA from SQLExecDirectW is not treated as an error.
        if (rc != SQL_NO_DATA)
            check(st, rc);
    }

    // Moves to the next result; false when there is none.
    bool next(Statement& st)
    {
        // SQLMoreResults moves past whatever remains of the current result; SQL_NO_DATA ends the
        // walk.
        const SQLRETURN rc = SQLMoreResults(st.h);
        if (rc == SQL_NO_DATA)
            return false;
        check(st, rc);
        return true;
    }

    SQLSMALLINT columnCount(Statement& st)
    {
        SQLSMALLINT n = 0;
        // Zero columns means the current result carries a row count or nothing, rather than rows.
        check(st, SQLNumResultCols(st.h, &n));
        return n;
    }

    // Reads through the rows of the current result so that errors among them surface.
    void drainRows(Statement& st)
    {
        // Rows are fetched without reading any column, so the only effect is to surface errors
        // that arrive mid-result.
        for (;;) {
            const SQLRETURN rc = SQLFetch(st.h);
            if (rc == SQL_NO_DATA)
                return;
            check(st, rc);
        }
    }

    std::vector<Column> describe(Statement& st, SQLSMALLINT count)
    {
        std::vector<Column> cols;
        // ODBC numbers columns from 1.
        for (SQLUSMALLINT i = 1; i <= static_cast<SQLUSMALLINT>(count); ++i) {
            std::u16string name(256, u'\0');
            SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
            SQLULEN size = 0;
            check(st, SQLDescribeColW(st.h, i, wide(name), static_cast<SQLSMALLINT>(name.size()), &nameLen,
                                      &type, &size, &digits, &nullable));
            // A name of 256 or more characters is reported through nameLen and read again into
            // nameLen + 1 characters, as in diagnostics.
            if (nameLen >= static_cast<SQLSMALLINT>(name.size())) {
                name.assign(static_cast<std::size_t>(nameLen) + 1, u'\0');
                check(st, SQLDescribeColW(st.h, i, wide(name), static_cast<SQLSMALLINT>(name.size()),
                                          &nameLen, &type, &size, &digits, &nullable));
            }
            // Drops the terminator and the unused part of the buffer; a negative nameLen gives an
            // empty name.
            name.resize(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLen, 0)));
            cols.push_back({utf16ToUtf8(name), type});
        }
        return cols;
    }

    // Fixed-size value; false when NULL.
    template <typename T>
    bool getFixed(Statement& st, SQLUSMALLINT col, SQLSMALLINT cType, T& out)
    {
        SQLLEN ind = 0;
        // The size of out serves as the buffer length, and the indicator tells NULL apart from a
        // value.
        check(st, SQLGetData(st.h, col, cType, &out, sizeof out, &ind));
        return ind != SQL_NULL_DATA;
    }

    platform::Variant getText(Statement& st, SQLUSMALLINT col, bool trimBlanks)
    {
        // Reads in chunks. For 5000 characters, the first call returns 4095 characters plus a
        // terminator with ind 10000 bytes, so 4095 are appended; the second returns ind 1810, so
        // 905 more are appended and the loop ends.
        constexpr std::size_t kChunk = 4096;  // characters, terminator included
        std::u16string all;
        std::u16string buf(kChunk, u'\0');
        const SQLLEN bytes = static_cast<SQLLEN>(kChunk * sizeof(SQLWCHAR));
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN rc = SQLGetData(st.h, col, SQL_C_WCHAR, wide(buf), bytes, &ind);
            if (rc == SQL_NO_DATA)
                break;
            check(st, rc);
            if (ind == SQL_NULL_DATA)
                return platform::Variant::null();
            // A part counts as truncated when the driver gives no total, or when the remaining
            // length exceeds the buffer minus its terminator.
            const bool truncated = ind == SQL_NO_TOTAL || ind > bytes - static_cast<SQLLEN>(sizeof(SQLWCHAR));
            if (truncated) {
                all.append(buf.data(), kChunk - 1);
                continue;
            }
            all.append(buf.data(), static_cast<std::size_t>(ind) / sizeof(SQLWCHAR));
            break;
        }
        std::string text = utf16ToUtf8(all);
        // Trimming happens after conversion and removes only trailing spaces, not tabs.
        return trimBlanks ? trimRight(std::move(text)) : text;
    }

    platform::Variant getBytes(Statement& st, SQLUSMALLINT col)
    {
        // Binary parts have no terminator, so a part is full when ind exceeds kChunk or is
        // SQL_NO_TOTAL. For example, 10000 bytes arrive as 8192 and then 1808.
        constexpr SQLLEN kChunk = 8192;
        platform::Bytes all;
        platform::Bytes buf(kChunk);
        for (;;) {
            SQLLEN ind = 0;
            const SQLRETURN rc = SQLGetData(st.h, col, SQL_C_BINARY, buf.data(), kChunk, &ind);
            if (rc == SQL_NO_DATA)
                break;
            check(st, rc);
            if (ind == SQL_NULL_DATA)
                return platform::Variant::null();
            const bool truncated = ind == SQL_NO_TOTAL || ind > kChunk;
            const SQLLEN got = truncated ? kChunk : ind;
            all.insert(all.end(), buf.begin(), buf.begin() + got);
            if (!truncated)
                break;
        }
        // An empty binary value gives empty Bytes, which is distinct from NULL.
        return all;
    }

    platform::Variant getValue(Statement& st, SQLUSMALLINT col, SQLSMALLINT type)
    {
        // Small integers widen to 32 bits, every numeric type including DECIMAL and NUMERIC is
        // read as a double, and date and timestamp types are read as timestamps.
        switch (type) {
        case SQL_BIT: {
            unsigned char v = 0;
            return getFixed(st, col, SQL_C_BIT, v) ? platform::Variant(v != 0) : platform::Variant::null();
        }
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER: {
            SQLINTEGER v = 0;
            return getFixed(st, col, SQL_C_SLONG, v) ? platform::Variant(static_cast<std::int32_t>(v))
                                                     : platform::Variant::null();
        }
        case SQL_BIGINT: {
            SQLBIGINT v = 0;
            return getFixed(st, col, SQL_C_SBIGINT, v) ? platform::Variant(static_cast<std::int64_t>(v))
                                                       : platform::Variant::null();
        }
        case SQL_REAL:
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_DECIMAL:
        case SQL_NUMERIC: {
            double v = 0;
            return getFixed(st, col, SQL_C_DOUBLE, v) ? platform::Variant(v) : platform::Variant::null();
        }
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIMESTAMP:
        case SQL_DATE:
        case SQL_TIMESTAMP: {
            SQL_TIMESTAMP_STRUCT v{};
            if (!getFixed(st, col, SQL_C_TYPE_TIMESTAMP, v))
                return platform::Variant::null();
            return toDateTime(v.year, v.month, v.day, v.hour, v.minute, v.second, v.fraction);
        }
        case SQL_TYPE_TIME:
        case SQL_TIME:
        case kSsTime2: {
            SQL_TIME_STRUCT v{};
            if (!getFixed(st, col, SQL_C_TYPE_TIME, v))
                return platform::Variant::null();
            // Time-only values get the fixed date given here and a fraction of 0, so any
            // fractional seconds are dropped.
            return toDateTime(1899, 12, 30, v.hour, v.minute, v.second, 0);
        }
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return getBytes(st, col);
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
            // Only the fixed and variable character types are trimmed, and only when trim is set;
            // the default case is never trimmed.
            return getText(st, col, trim);
        default:  // long text, GUID, XML, anything else: as text
            return getText(st, col, false);
        }
    }

    ResultSet readRows(Statement& st, SQLSMALLINT count)
    {
        // Columns are described once per result. Each fetched row is then read left to right, in
        // the ascending column order that SQLGetData is used in here.
        const auto cols = describe(st, count);
        std::vector<std::string> names;
        for (const auto& c : cols)
            names.push_back(c.name);
        std::vector<std::vector<platform::Variant>> rows;
        for (;;) {
            const SQLRETURN rc = SQLFetch(st.h);
            if (rc == SQL_NO_DATA)
                break;
            check(st, rc);
            std::vector<platform::Variant> row;
            row.reserve(cols.size());
            for (std::size_t i = 0; i < cols.size(); ++i)
                row.push_back(getValue(st, static_cast<SQLUSMALLINT>(i + 1), cols[i].type));
            rows.push_back(std::move(row));
        }
        return ResultSet(std::move(names), std::move(rows));
    }
};

OdbcConnection::OdbcConnection() : d_(std::make_unique<Impl>()) {}
OdbcConnection::~OdbcConnection() = default;

void OdbcConnection::open(const OdbcSettings& settings)
{
    // May throw for a FreeTDS value that cannot be passed, and does so before any current
    // connection is touched.
    const std::string cs = buildConnectionString(settings);
    // The password is kept out of error texts through the PWD entry of the string.
    openConnectionString(cs, settings.loginTimeoutSeconds, settings.trimTrailingBlanks);
}

void OdbcConnection::openConnectionString(const std::string& connectionString, int loginTimeoutSeconds,
                                          bool trimTrailingBlanks)
{
    // The current connection is closed before the settings change. If connect then fails, the new
    // string and secrets stay stored, so reopen() retries with them.
    d_->disconnect();
    d_->connectionString = connectionString;
    d_->secrets = passwordsIn(connectionString);
    // The whole string is a secret too, so an echo of it shows as "***"; after the sort it comes
    // before the passwords inside it.
    d_->secrets.push_back(connectionString);
    std::sort(d_->secrets.begin(), d_->secrets.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    d_->loginTimeout = loginTimeoutSeconds;
    d_->trim = trimTrailingBlanks;
    d_->connect();
}

bool OdbcConnection::isOpen() const { return d_->open; }

void OdbcConnection::close() { d_->disconnect(); }

void OdbcConnection::reopen()
{
    // An empty stored string raises 08003 rather than connecting with nothing.
    if (d_->connectionString.empty())
        throw DbError("Spojení s databází ještě nebylo otevřeno.", 0, "08003", false);
    d_->connect();
}

std::int64_t OdbcConnection::execute(const std::string& batch)
{
    // st frees its handle on every exit, including a throw.
    Statement st;
    d_->start(st, batch);
    std::int64_t count = -1;
    // Results with columns are drained, and those without set the count when SQLRowCount gives a
    // non-negative value. For example, an INSERT followed by a SELECT returns the INSERT's count.
    do {
        if (d_->columnCount(st) > 0) {
            d_->drainRows(st);
        } else {
            SQLLEN n = -1;
            if (SQL_SUCCEEDED(SQLRowCount(st.h, &n)) && n >= 0)
                count = n;
        }
    } while (d_->next(st));
    return count;
}

ResultSet OdbcConnection::query(const std::string& batch)
{
    Statement st;
    d_->start(st, batch);
    std::optional<ResultSet> first;
    do {
        const SQLSMALLINT n = d_->columnCount(st);
        // The continue still reaches the loop condition, so next() runs for a result without
        // columns.
        if (n == 0)
            continue;
        if (!first)
            first = d_->readRows(st, n);
        else
            d_->drainRows(st);
    } while (d_->next(st));
    // A batch with no result that has columns gives a ResultSet with no column names and no rows.
    return first ? std::move(*first) : ResultSet();
}

}  // namespace db
