#pragma once
// A check of batch texts for tests: every variable of a batch is spelled the same way wherever
// the batch uses it, so that the batch also runs on a server whose collation tells letter case
// apart (variable names follow the server's collation, not the database's).

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

namespace db::test_support {

// The variables written in more than one way, each as "@a / @A"; empty when there is none.
// System functions (@@ROWCOUNT) are not variables.
inline std::string variablesSpelledDifferently(const std::string& batch)
{
    const auto nameChar = [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '@' || c == '#' || c == '$'; };
    std::map<std::string, std::set<std::string>> spellings;
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (batch[i] != '@')
            continue;
        if (i + 1 < batch.size() && batch[i + 1] == '@') {  // @@function
            while (i < batch.size() && nameChar(static_cast<unsigned char>(batch[i])))
                ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < batch.size() && nameChar(static_cast<unsigned char>(batch[end])))
            ++end;
        const std::string name = batch.substr(i, end - i);
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        spellings[key].insert(name);
        i = end - 1;
    }
    std::string out;
    for (const auto& [key, names] : spellings) {
        if (names.size() < 2)
            continue;
        if (!out.empty())
            out += ", ";
        std::string joined;
        for (const auto& n : names)
            joined += (joined.empty() ? "" : " / ") + n;
        out += joined;
    }
    return out;
}

}  // namespace db::test_support
