#pragma once
// Test support for the call-off line saves and the VDA readers: a TSQL on a scripted
// connection, a store that keeps copies of the saved records, and a T-SQL literal scanner that
// shows where values landed in a batch.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "db/scripted_connection.h"
#include "importer/deljit_save.h"
#include "importer/radek_odvolavky.h"
#include "importer/sql_unit.h"
#include "platform/utf8.h"

namespace tamrok::testing {

// A builder's batch as the store sends it (through ExecSQL), for a batch none of whose values
// holds a CR alone: the builder's own line breaks, CR alone, become CR LF, and a CR LF ends
// the batch.
inline std::string AsSent(const std::string& batch)
{
    std::string out;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        out += batch[i];
        if (batch[i] == '\r' && (i + 1 == batch.size() || batch[i + 1] != '\n'))
            out += '\n';
    }
    if (!out.ends_with("\r\n"))
        out += "\r\n";
    return out;
}

// The batches sent, each followed by a line "----", every line break shown: a CR LF as a line
// end, a CR alone as "<CR>" and a line end, an LF alone as "<LF>" and a line end. Save batches
// go through ExecSQL and so end every line with CR LF, the last one too (an empty line stands
// before their "----"); queries go as they were written.
inline std::string BatchesText(const db::ScriptedConnection& db)
{
    std::string text;
    for (const std::string& b : db.batches()) {
        for (std::size_t i = 0; i < b.size(); ++i) {
            if (b[i] == '\r' && i + 1 < b.size() && b[i + 1] == '\n') {
                text += '\n';
                ++i;
            } else if (b[i] == '\r') {
                text += "<CR>\n";
            } else if (b[i] == '\n') {
                text += "<LF>\n";
            } else {
                text += b[i];
            }
        }
        text += "\n----\n";
    }
    return text;
}

// A TSQL connected to a ScriptedConnection (owned by the TSQL; db() reaches it).
class ScriptedSql {
public:
    ScriptedSql()
        : sql_([this](const SqlConnectSettings&) {
                  auto c = std::make_unique<db::ScriptedConnection>();
                  db_ = c.get();
                  return std::unique_ptr<db::Connection>(std::move(c));
              },
              [](const std::string&) { return true; })
    {
        std::string error;
        EXPECT_TRUE(sql_.OpenSQLServer("Tamrok", error, "server", "db", "user", "pw", false)) << error;
        db_->clearLog();
    }
    TSQL& sql() { return sql_; }
    db::ScriptedConnection& db() { return *db_; }

private:
    db::ScriptedConnection* db_ = nullptr;
    TSQL sql_;
};

// Keeps a copy of every record saved and of every note update.
class CapturingStore : public LineStore {
public:
    void SaveVdaScheduleLine(TRadekOdvolavky& radek) override { saved.push_back(radek); }
    void UpdateCallOffNote(const TRadekOdvolavky& radek) override { notes.push_back(radek); }
    void SaveDelforLine(const TRadekOdvolavky& radek) override { delforSaved.push_back(radek); }
    void UpdateLineNote(const TRadekOdvolavky& radek) override { lineNotes.push_back(radek); }
    void SaveDeljitLine(const TRadekOdvolavky& radek, DeljitDirectory) override { deljitSaved.push_back(radek); }
    void SaveDelinsLine(const TRadekOdvolavky& radek, int goodsId, bool firm) override
    {
        delinsSaved.push_back(radek);
        delinsGoods.push_back(goodsId);
        delinsFirm.push_back(firm);
    }
    void SaveX12Line(const TRadekOdvolavky& radek) override { x12Saved.push_back(radek); }
    void UpdateLastDelivery(const TRadekOdvolavky& radek, const std::string& number, double quantity,
                            double date) override
    {
        TRadekOdvolavky r = radek;
        r.DodListPoslDodavky_cislo = number;
        r.MnozstviPoslDodavky = quantity;
        r.DatumPoslDodavky = date;
        lastDeliveries.push_back(r);
    }
    std::vector<TRadekOdvolavky> saved;
    std::vector<TRadekOdvolavky> notes;
    std::vector<TRadekOdvolavky> delforSaved;
    std::vector<TRadekOdvolavky> lineNotes;
    std::vector<TRadekOdvolavky> deljitSaved;
    std::vector<TRadekOdvolavky> delinsSaved;   // every DEL, the skip rule is the store's
    std::vector<int> delinsGoods;
    std::vector<bool> delinsFirm;
    std::vector<TRadekOdvolavky> x12Saved;
    std::vector<TRadekOdvolavky> lastDeliveries;   // the record with the delivery written
};

// The string literals of a T-SQL text (their contents, quotes undone), in order.
inline std::vector<std::string> Literals(const std::string& sql)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        if (sql[i] != '\'')
            continue;
        std::string content;
        std::size_t j = i + 1;
        for (; j < sql.size(); ++j) {
            if (sql[j] == '\'') {
                if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                    content += '\'';
                    ++j;
                    continue;
                }
                break;
            }
            content += sql[j];
        }
        EXPECT_LT(j, sql.size()) << "unterminated literal in: " << sql;
        out.push_back(content);
        i = j;
    }
    return out;
}

// The text with every literal's content replaced by "?": what the server parses as code.
inline std::string Skeleton(const std::string& sql)
{
    std::string out;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        out += sql[i];
        if (sql[i] != '\'')
            continue;
        std::size_t j = i + 1;
        for (; j < sql.size(); ++j) {
            if (sql[j] == '\'') {
                if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                    ++j;
                    continue;
                }
                break;
            }
        }
        out += "?'";
        i = j;
    }
    return out;
}

// The batch built from hostile values has the code of the batch built from harmless ones, also
// inside literals that hold statements of their own (dynamic SQL), and every hostile value
// stands whole in one literal.
inline void ExpectValuesStayInLiterals(const std::string& harmless, const std::string& hostile,
                                       const std::vector<std::string>& hostileValues)
{
    EXPECT_EQ(Skeleton(hostile), Skeleton(harmless));
    const auto a = Literals(harmless);
    const auto b = Literals(hostile);
    ASSERT_EQ(a.size(), b.size());
    std::vector<std::string> all = b;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].find('\'') != std::string::npos) {   // a statement inside a literal
            EXPECT_EQ(Skeleton(b[i]), Skeleton(a[i]));
            for (const auto& inner : Literals(b[i]))
                all.push_back(inner);
        }
    }
    for (const std::string& value : hostileValues) {
        bool found = false;
        for (const std::string& literal : all)
            if (literal == value || literal == "%" + value + "%")
                found = true;
        EXPECT_TRUE(found) << "value not whole in one literal: " << value;
    }
}

inline std::string ReadTestFile(const std::string& name)
{
    std::ifstream in(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A VDA record of 128 characters: the type and version, then texts at their positions (counted
// in characters from 1).
inline std::string Rec(const std::string& typeAndVersion, std::vector<std::pair<int, std::string>> fields)
{
    std::u32string r(128, U' ');
    auto put = [&](int pos, const std::string& text) {
        const std::u32string t = platform::utf8::toU32(text);
        r.replace(pos - 1, t.size(), t);
    };
    put(1, typeAndVersion);
    for (const auto& [pos, text] : fields)
        put(pos, text);
    return platform::utf8::fromU32(r);
}

}  // namespace tamrok::testing
