#include "framework/core/general/zaokrouhleni.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plg {
namespace {

struct RoundCase {
    int code;
    int threshold;
    double value;
    double expected;
};

// One table of the rounding codes: the documented examples, the boundaries of code 127 and
// the cutting through text.
TEST(Zaokrouhleni, RoundByCodeTable)
{
    const RoundCase cases[] = {
        // decimal positions, half away from zero with threshold 4
        {2, 4, 2.345, 2.35},
        {2, 4, -2.345, -2.35},
        {2, 10, 2.349, 2.34},            // threshold above 9: cut
        {2, 10, -2.349, -2.34},
        {0, 4, 2.5, 3},
        {0, 4, 2.4999, 2},
        {0, 4, -2.5, -3},
        {-2, 4, 1250, 1300},
        {-2, 4, 1249, 1200},
        {-3, 4, 1500, 2000},
        {-1, 4, 14, 10},
        {1, 0, 2.01, 2.1},               // threshold 0: any non-zero next digit rounds up
        {1, 0, 2.001, 2.0},              // ... and only that one digit is looked at
        {3, 4, 1.23449, 1.234},
        {3, 4, 1.2345, 1.235},
        {4, 4, 0.00005, 0.0001},
        {8, 4, 0.123456785, 0.12345679},
        {9, 4, 2.345, 2.35},             // codes outside the table: 2 decimal places
        {42, 4, 1.005, 1.01},
        {-4, 4, 2.344, 2.34},
        {2, 4, 0.004, 0},
        {2, 4, 0, 0},
        // a value 244.99999999 after scaling is taken as 245 (three decimals of the text)
        {2, 10, 2.4499999999, 2.45},
        {0, 10, 244.9996, 245},
        {0, 10, 244.9994, 244},
        // code 126: nearest multiple of 0.05, hundredths first half to even
        {126, 4, 0.03, 0.05},
        {126, 4, 0.0000005, 0},
        {126, 4, 0.000001, 0.05},
        {126, 4, 1.124, 1.10},
        {126, 4, 1.126, 1.15},
        {126, 4, 1.125, 1.10},
        {126, 4, -1.126, -1.15},
        {126, 4, 0, 0},
        // code 127: nearest half with the host's asymmetric limits
        {127, 4, 2.2, 2.0},
        {127, 4, 2.3, 2.5},
        {127, 4, 2.74, 2.5},
        {127, 4, 2.76, 3.0},
        {127, 4, -2.3, -2.5},
        {127, 4, 2.0, 2.0},
        {127, 4, 2.24, 2.0},
        {127, 4, 2.2408, 2.0},
        {127, 4, 2.2410, 2.5},
        {127, 4, 2.0010, 2.0},
        {127, 4, 2.7490, 2.5},
        {127, 4, 2.7492, 3.0},
        // the limits themselves leave the value unchanged (binary fractions must not tip them)
        {127, 4, 2.0009, 2.0009},
        {127, 4, 2.2409, 2.2409},
        {127, 4, 2.7491, 2.7491},
        {127, 4, -2.0009, -2.0009},
        {127, 4, -2.2409, -2.2409},
        {127, 4, 0.0009, 0.0009},
        {127, 4, 12345.2409, 12345.2409},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " threshold " << c.threshold
                                        << " value " << c.value);
        EXPECT_DOUBLE_EQ(RoundByCode(c.code, c.threshold, c.value), c.expected);
    }
}

TEST(Zaokrouhleni, AuxiliaryRoutines)
{
    EXPECT_DOUBLE_EQ(ZaokrouhliNaCele(2.5), 3);
    EXPECT_DOUBLE_EQ(ZaokrouhliNaCele(-0.5), -1);
    EXPECT_DOUBLE_EQ(ZaokrouhliNaPetSetin(1.126), 1.15);
    EXPECT_NEAR(KorekceNaPolovinu(2.3), 0.2, 1e-12);
    EXPECT_NEAR(KorekceNaPolovinu(-2.3), -0.2, 1e-12);
    EXPECT_DOUBLE_EQ(KorekceNaPolovinu(2.0009), 0);

    EXPECT_DOUBLE_EQ(TruncByFormat(244.9996), 245);
    EXPECT_DOUBLE_EQ(TruncByFormat(244.9994), 244);
    EXPECT_DOUBLE_EQ(TruncByFormat(-7.9), -7);  // toward zero
    EXPECT_FALSE(std::signbit(TruncByFormat(-0.2)));
    EXPECT_TRUE(std::isinf(TruncByFormat(INFINITY)));  // no text to cut: the value itself
    EXPECT_DOUBLE_EQ(TruncByFormat(1e20), 1e20);

    EXPECT_DOUBLE_EQ(RozdilNaSetiny(3.456, 1.2), 2.26);
    EXPECT_DOUBLE_EQ(RozdilNaSetiny(1.2, 3.456), -2.26);
    EXPECT_DOUBLE_EQ(RozdilNaSetiny(1.004, 1.0), 0);

    double v = 0.004;
    NulujPodPresnosti(v, 100);
    EXPECT_EQ(v, 0);
    v = 0.01;
    NulujPodPresnosti(v, 100);
    EXPECT_EQ(v, 0.01);
    v = 5;
    NulujPodPresnosti(v, 0.01);  // factors below 1 leave the value alone
    EXPECT_EQ(v, 5);
}

}  // namespace
}  // namespace plg
