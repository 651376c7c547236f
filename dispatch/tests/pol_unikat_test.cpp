// Line numbers unique within one message.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// The plain form: a search of every number handed out, and a sort whenever one repeats.
class PlainUnikat {
public:
    explicit PlainUnikat(std::int32_t max) : max_(max) {}
    std::int32_t UnikatniCislo(std::int32_t n) {
        if (std::find(pouzite_.begin(), pouzite_.end(), n) == pouzite_.end()) {
            pouzite_.push_back(n);
            return n;
        }
        std::sort(pouzite_.begin(), pouzite_.end());
        const std::int32_t posledni = pouzite_.back();
        pouzite_.push_back(posledni < max_ ? max_ : posledni + 1);
        return pouzite_.back();
    }

private:
    std::int32_t max_;
    std::vector<std::int32_t> pouzite_;
};

// Random messages (numbers repeated or not, below, at and above the note's highest, negative and
// zero among them) get the numbers of the plain form, one by one.
TEST(PolUnikat, GivesTheNumbersOfThePlainFormForEveryMessage) {
    std::mt19937 nahoda(20261214);
    int opakovani = 0;
    for (int pokus = 0; pokus < 2000; ++pokus) {
        const int max = std::uniform_int_distribution<int>(-2, 40)(nahoda);
        const int rozsah = std::uniform_int_distribution<int>(1, 60)(nahoda);
        const int delka = std::uniform_int_distribution<int>(0, 80)(nahoda);
        TPolUnikat u(max);
        PlainUnikat p(max);
        std::set<std::int32_t> videne;
        for (int i = 0; i < delka; ++i) {
            const std::int32_t n = std::uniform_int_distribution<int>(-3, rozsah)(nahoda);
            opakovani += !videne.insert(n).second;
            ASSERT_EQ(u.UnikatniCislo(n), p.UnikatniCislo(n)) << "pokus " << pokus << ", cislo " << i;
        }
    }
    EXPECT_GT(opakovani, 10000);
}

}  // namespace
}  // namespace lessar
