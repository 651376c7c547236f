#pragma once
// The database of the writers' benches for notes of thousands of lines: batches that name one
// row of the note (a pallet, a package, a label, a delivery line, a contract) are answered from
// tables keyed by that name; every other batch goes to the ScriptedConnection under it, which
// keeps its rules and its log. ScriptedConnection tries its rules one after another, so a rule
// for each pallet of a note of 16,000 lines would make every batch cost the double time in
// proportion to the note, and the bench would measure the double instead of the writer.
// The keyed batches are not logged: a note of 16,000 lines sends a hundred thousand of them.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/scripted_connection.h"

namespace bench {

class KeyedConnection final : public db::Connection {
public:
    explicit KeyedConnection(db::ScriptedConnection& rules) : rules_(rules) {}

    // Batches that hold both `fragment` and `key` are answered by the rows of the text that
    // follows `key` (up to a blank, tab, CR, LF, ")" or the end), or by `otherwise` when the
    // table has no rows for that text; without `otherwise` such a batch is a fault of the
    // bench's script and raises UnmatchedBatch. Families are tried in the order they were
    // added; a batch that holds the fragment but not the key goes on to the next family and
    // then to the rules.
    void on(std::string fragment, std::string key, std::unordered_map<std::string, db::ResultSet> answers,
            std::optional<db::ResultSet> otherwise = std::nullopt)
    {
        families_.push_back({std::move(fragment), std::move(key), std::move(answers), std::move(otherwise)});
    }

    bool isOpen() const override { return rules_.isOpen(); }
    void close() override { rules_.close(); }
    void reopen() override { rules_.reopen(); }
    std::int64_t execute(const std::string& batch) override { return rules_.execute(batch); }

    db::ResultSet query(const std::string& batch) override
    {
        for (const Family& f : families_) {
            if (batch.find(f.fragment) == std::string::npos) continue;
            const std::size_t at = batch.find(f.key);
            if (at == std::string::npos) continue;
            const std::size_t from = at + f.key.size();
            const std::size_t to = batch.find_first_of(" \t\r\n)", from);
            const auto it = f.answers.find(batch.substr(from, to == std::string::npos ? std::string::npos : to - from));
            if (it != f.answers.end()) return it->second;
            if (f.otherwise) return *f.otherwise;
            throw db::UnmatchedBatch("KeyedConnection: no rows for the key of:\n" + batch);
        }
        return rules_.query(batch);
    }

private:
    struct Family {
        std::string fragment;
        std::string key;
        std::unordered_map<std::string, db::ResultSet> answers;
        std::optional<db::ResultSet> otherwise;
    };
    db::ScriptedConnection& rules_;
    std::vector<Family> families_;
};

}  // namespace bench
