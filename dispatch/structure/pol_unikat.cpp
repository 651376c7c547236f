#include "dispatch/structure/pol_unikat.h"

#include <algorithm>

namespace lessar {

std::int32_t TPolUnikat::UnikatniCislo(std::int32_t aCisloPolozky) {
    const bool prvni = FlPouzite.empty();
    if (FlPouzite.insert(aCisloPolozky).second) {
        FiNejvyssi = prvni ? aCisloPolozky : std::max(FiNejvyssi, aCisloPolozky);
        return aCisloPolozky;
    }
    // Above every number handed out: the note's highest line number while it is still free.
    FiNejvyssi = FiNejvyssi < FiMaxCisloDoklad ? FiMaxCisloDoklad : FiNejvyssi + 1;
    FlPouzite.insert(FiNejvyssi);
    return FiNejvyssi;
}

}  // namespace lessar
