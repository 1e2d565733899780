// Pins the generator's output so every shuffle stays reproducible.
#include <gtest/gtest.h>

#include <vector>

#include "cards/Lcg.h"

namespace {

// Advances the caller's generator, so a second call goes on where the first stopped unless it is
// seeded again.
std::vector<int> FirstValues(Lcg& lcg, int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(lcg.Next());
    return values;
}

// The first value follows from one step: 1 * 214013 + 2531011 = 2745024, and dropping the low 16
// bits leaves 41. From seed 0 the sum is 2531011, which gives 38.
TEST(Lcg, SeededSequencesArePinned) {
    Lcg lcg;
    lcg.Seed(1);
    EXPECT_EQ(FirstValues(lcg, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));
    lcg.Seed(0);
    EXPECT_EQ(FirstValues(lcg, 3), (std::vector<int>{38, 7719, 21238}));
}

TEST(Lcg, UnseededBehavesAsSeedOne) {
    Lcg lcg;
    EXPECT_EQ(FirstValues(lcg, 2), (std::vector<int>{41, 18467}));
}

TEST(Lcg, ReseedingRestartsTheSequence) {
    Lcg lcg;
    lcg.Seed(12345);
    const std::vector<int> first = FirstValues(lcg, 10);
    lcg.Seed(12345);
    EXPECT_EQ(FirstValues(lcg, 10), first);
}

TEST(Lcg, StateWrapsAtThirtyTwoBits) {
    Lcg lcg;
    lcg.Seed(0xFFFFFFFFu);
    // (2^32 - 1) * 214013 + 2531011 mod 2^32 = 2316998, whose bits 16..30 are 35.
    EXPECT_EQ(lcg.Next(), 35);
    // The state keeps all 32 bits, while the value returned is only a part of them.
    EXPECT_EQ(lcg.State(), 2316998u);
}

}  // namespace
