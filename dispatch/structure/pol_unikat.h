#pragma once
// Line numbers unique within one message: the DESADV writer offers each item's own line
// number; a number already handed out is replaced by a free one (the note's highest line
// number, or one above every number used).

#include <cstdint>
#include <unordered_set>

namespace lessar {

class TPolUnikat {
public:
    explicit TPolUnikat(std::int32_t aMaxCisloDoklad) : FiMaxCisloDoklad(aMaxCisloDoklad) {}

    // The number to write for the wanted one; never one handed out before by this object.
    std::int32_t UnikatniCislo(std::int32_t aCisloPolozky);

private:
    std::int32_t FiMaxCisloDoklad;
    // Every number handed out, and the highest of them: a repeated number is answered from
    // these two alone, so a message of many lines costs in proportion to its lines.
    std::unordered_set<std::int32_t> FlPouzite;
    std::int32_t FiNejvyssi = 0;
};

}  // namespace lessar
