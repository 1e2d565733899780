// The time allowed for a round, by game and difficulty.
#include <gtest/gtest.h>

#include "resources/GameTable.h"

namespace {

// Games 1, 3, 5, 6 and 8 use the constant 12, games 2, 4, 7 and 9 use 16; game 2 at difficulty 1
// gets 15 * (16 - 1) = 225.
TEST(RoundTime, FifteenSecondsTimesTheGamesConstantLessTheDifficulty) {
    const struct {
        int game, difficulty, seconds;
    } cases[] = {{1, 4, 120}, {1, 1, 165}, {1, 8, 60},  {3, 4, 120}, {5, 4, 120},
                 {6, 8, 60},  {8, 1, 165}, {2, 4, 180}, {2, 1, 225}, {2, 8, 120},
                 {4, 4, 180}, {7, 8, 120}, {9, 1, 225}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundSeconds(c.game, c.difficulty, true), c.seconds) << c.game << c.difficulty;
        // With the time limit off the result is 0.
        EXPECT_EQ(RoundSeconds(c.game, c.difficulty, false), 0);
    }
}

}  // namespace
