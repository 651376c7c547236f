#include "dispatch/structure/pol_unikat.h"

#include <algorithm>

namespace lessar {

std::int32_t TPolUnikat::UnikatniCislo(std::int32_t aCisloPolozky) {
    if (std::find(FlPouzite.begin(), FlPouzite.end(), aCisloPolozky) == FlPouzite.end()) {
        FlPouzite.push_back(aCisloPolozky);
        return aCisloPolozky;
    }
    std::sort(FlPouzite.begin(), FlPouzite.end());
    const std::int32_t posledni = FlPouzite.back();
    FlPouzite.push_back(posledni < FiMaxCisloDoklad ? FiMaxCisloDoklad : posledni + 1);
    return FlPouzite.back();
}

}  // namespace lessar
