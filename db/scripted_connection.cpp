/*
 * Implements the scripted double. Each execute or query first checks the open flag, traces the
 * batch, and takes an answer. The answer comes from the injected queue first, otherwise from the
 * first available rule whose fragment the batch contains. The batch is logged before the answer is
 * acted on. Error answers become a DbError through raise(). A lost connection also clears the open
 * flag that ensureOpen() and reopen() share.
 */
#include "db/scripted_connection.h"

#include <algorithm>

#include "db/sql_trace.h"

namespace db {

using Answer = ScriptedConnection::Answer;

Answer Answer::result(ResultSet rows)
{
    Answer a;
    a.kind = Kind::Rows;
    a.rows = std::move(rows);
    return a;
}

Answer Answer::count(std::int64_t n)
{
    Answer a;
    a.kind = Kind::RowCount;
    a.rowCount = n;
    return a;
}

Answer Answer::error(int nativeError, std::string text, std::string sqlState)
{
    Answer a;
    a.kind = Kind::Error;
    a.nativeError = nativeError;
    a.text = std::move(text);
    a.sqlState = std::move(sqlState);
    return a;
}

Answer Answer::lost(std::string text)
{
    Answer a;
    a.kind = Kind::ConnectionLost;
    a.text = std::move(text);
    a.sqlState = "08S01";
    return a;
}

using Rule = ScriptedConnection::Rule;

Rule& Rule::returns(std::vector<std::string> columns, std::vector<std::vector<platform::Variant>> rows)
{
    return answers(Answer::result(ResultSet(std::move(columns), std::move(rows))));
}

Rule& Rule::returns(ResultSet rows) { return answers(Answer::result(std::move(rows))); }
Rule& Rule::affects(std::int64_t rowCount) { return answers(Answer::count(rowCount)); }

Rule& Rule::fails(int nativeError, std::string text, std::string sqlState)
{
    return answers(Answer::error(nativeError, std::move(text), std::move(sqlState)));
}

Rule& Rule::losesConnection(std::string text) { return answers(Answer::lost(std::move(text))); }

Rule& Rule::answers(Answer answer)
{
    answers_.push_back(std::move(answer));
    return *this;
}

Rule& Rule::thenNoMore()
{
    noMore_ = true;
    return *this;
}

Answer Rule::take()
{
    // hits_ grows on every call, also past the last answer. With three answers, the fourth and
    // later calls give answers_[2], unless thenNoMore() made available() false first.
    const std::size_t i = static_cast<std::size_t>(hits_++);
    // A rule without answers gives a default Answer (RowCount, rowCount -1), so execute answers -1
    // and query answers an empty ResultSet.
    if (answers_.empty())
        return Answer{};
    return answers_[std::min(i, answers_.size() - 1)];
}

Rule& ScriptedConnection::on(std::string fragment)
{
    // rules_ is a deque, so appending keeps the references returned earlier valid, which chained
    // and stored Rule references rely on.
    rules_.emplace_back(std::move(fragment));
    return rules_.back();
}

void ScriptedConnection::injectNext(Answer answer) { injected_.push_back(std::move(answer)); }

void ScriptedConnection::injectError(int nativeError, std::string text, std::string sqlState)
{
    injectNext(Answer::error(nativeError, std::move(text), std::move(sqlState)));
}

void ScriptedConnection::injectConnectionLoss(std::string text) { injectNext(Answer::lost(std::move(text))); }

void ScriptedConnection::failReopen(std::optional<std::string> text) { reopenError_ = std::move(text); }

std::vector<std::string> ScriptedConnection::batches() const
{
    std::vector<std::string> out;
    for (const auto& e : log_)
        if (e.kind != Kind::Reopen)
            out.push_back(e.batch);
    return out;
}

std::string ScriptedConnection::logText() const
{
    std::string out;
    for (const auto& e : log_) {
        if (e.kind == Kind::Reopen) {
            out += "reopen\n";
            continue;
        }
        out += e.kind == Kind::Execute ? "execute: " : "query: ";
        for (char c : e.batch) {
            if (c == '\r')
                out += "\\r";
            else if (c == '\n')
                out += "\\n";
            else
                out += c;
        }
        out += '\n';
    }
    return out;
}

void ScriptedConnection::reopen()
{
    if (reopenError_) {
        open_ = false;
        // reopens_ and the log are left untouched, so a failed reopen shows neither in
        // reopenCount() nor in logText().
        throw DbError(*reopenError_, 0, "08001", false);
    }
    open_ = true;
    ++reopens_;
    log_.push_back({Kind::Reopen, {}, true});
}

void ScriptedConnection::ensureOpen() const
{
    if (!open_)
        throw DbError("Spojení s databází není otevřené.", 0, "08003", false);
}

std::optional<Answer> ScriptedConnection::answerFor(const std::string& batch)
{
    // Injected answers come before every rule, in the order queued, whatever the batch; they count
    // as no rule's hit.
    if (!injected_.empty()) {
        Answer a = std::move(injected_.front());
        injected_.pop_front();
        return a;
    }
    for (auto& rule : rules_)
        if (rule.available() && batch.find(rule.fragment_) != std::string::npos)
            return rule.take();
    return std::nullopt;
}

void ScriptedConnection::raise(const Answer& a)
{
    // Only a lost connection closes the double; an Error answer leaves it open for the next batch.
    if (a.kind == Answer::Kind::ConnectionLost) {
        open_ = false;
        throw DbError(a.text, 0, a.sqlState, true);
    }
    throw DbError(a.text, a.nativeError, a.sqlState, false);
}

std::int64_t ScriptedConnection::execute(const std::string& batch)
{
    ensureOpen();
    traceSqlBatch(batch);
    const auto answer = answerFor(batch);
    // Logged before acting on the answer, so batches that fail or lose the connection still
    // appear. matched is false only when neither the queue nor a rule answered.
    log_.push_back({Kind::Execute, batch, answer.has_value()});
    if (!answer) {
        if (strict_) {
            unmatched_.push_back(batch);
            throw UnmatchedBatch("ScriptedConnection: no rule answers execute of:\n" + batch);
        }
        return -1;
    }
    switch (answer->kind) {
    case Answer::Kind::RowCount:
        return answer->rowCount;
    case Answer::Kind::Rows:
        // A Rows answer to execute gives -1 and its rows are dropped.
        return -1;
    // Error and ConnectionLost go to raise(), which never returns, so nothing follows the switch.
    default:
        raise(*answer);
    }
}

ResultSet ScriptedConnection::query(const std::string& batch)
{
    ensureOpen();
    traceSqlBatch(batch);
    auto answer = answerFor(batch);
    log_.push_back({Kind::Query, batch, answer.has_value()});
    if (!answer) {
        unmatched_.push_back(batch);
        throw UnmatchedBatch("ScriptedConnection: no rule answers query of:\n" + batch);
    }
    switch (answer->kind) {
    case Answer::Kind::Rows:
        // answer is a copy taken from the rule or the queue, so moving its rows out leaves the
        // rule's stored answer intact for the next match.
        return std::move(answer->rows);
    case Answer::Kind::RowCount:
        return ResultSet();
    default:
        raise(*answer);
    }
}

}  // namespace db
