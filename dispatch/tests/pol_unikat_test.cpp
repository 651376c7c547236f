// Line numbers unique within one message.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "dispatch/structure/pol_unikat.h"

namespace lessar {
namespace {

TEST(PolUnikat, RepeatedNumbersGetFreeOnes) {
    struct Case {
        const char* co;
        int max;
        std::vector<int> chtene;
        std::vector<int> vydane;
    };
    const Case cases[] = {
        {"druha 2 bere 3, kdo chce 3, dostane 4", 3, {1, 2, 2, 3}, {1, 2, 3, 4}},
        {"opakovani pod nejvyssim dostane nejvyssi", 10, {5, 5, 10}, {5, 10, 11}},
        {"doklad bez radku", 1, {0, 0}, {0, 1}},
        {"cislo nad vsemi poprve beze zmeny", 3, {7, 1, 7}, {7, 1, 8}},
        {"trikrat totez", 5, {2, 2, 2}, {2, 5, 6}},
        {"bez opakovani", 4, {4, 3, 2, 1}, {4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        TPolUnikat u(c.max);
        std::vector<int> vydane;
        for (int n : c.chtene) vydane.push_back(u.UnikatniCislo(n));
        EXPECT_EQ(vydane, c.vydane) << c.co;
        EXPECT_EQ(std::set<int>(vydane.begin(), vydane.end()).size(), vydane.size()) << c.co;
    }
}

}  // namespace
}  // namespace lessar
