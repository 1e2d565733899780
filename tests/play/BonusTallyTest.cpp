// The bonus tally one second after a round's end: what each game pays for which end, what
// it draws, and the best score it raises.
#include <gtest/gtest.h>

#include <string>

#include "tests/play/PlayFixture.h"

namespace {

class BonusTallyTest : public PlayTest {
protected:
    // A dealt round of the game that ends for the reason with the time, the cards left in
    // the stock and the skips used; the round had earned 4000 points on a score of 10000.
    void EndRoundWith(int game, int reason, int timeLeft, int stockLeft, int skipsUsed) {
        view.gameMode = Arcade;
        view.gameId = game;
        view.roundNumber = 1;
        view.score = 10000;
        view.StartRound();
        view.ClearPlayfield();  // only what the round end and the tally draw
        while (!view.stock.IsEmpty()) view.stock.Pop();
        for (int k = 0; k < stockLeft; ++k) view.stock.Push(k);
        CardColumn& skips = view.columns[game == GameTwentyOneEx ? 5 : 0];
        skips.Clear();
        for (int k = 0; k < skipsUsed; ++k) skips.Push(k, false);
        view.score = 14000;
        view.timeLeft = timeLeft;
        view.roundEndReason = reason;
        view.screenPhase = RoundOver;
        view.roundUnrecorded = true;
        view.EndRound();
        host.Advance(1000);
    }
};

TEST_F(BonusTallyTest, EachGamePaysTheTimeAndItsOwnLinesForTheReasonsThatEarnThem) {
    const struct {
        const char* name;
        int game, reason, timeLeft, stockLeft, skipsUsed;
        int bonus;
    } cases[] = {
        {"Three Peaks completed", GameThreePeaks, Completed, 75, 12, 0, 3750 + 12000},
        {"Three Peaks EX, a short stock", GameThreePeaksEx, Completed, 100, 3, 0, 5000 + 3000},
        {"Three Peaks, no stock left", GameThreePeaks, Completed, 9, 0, 0, 450},
        {"Three Peaks stuck", GameThreePeaks, NoMoreMoves, 40, 5, 0, 2000},
        {"Form-11 completed", GameFormEleven, Completed, 120, 2, 0, 6000 + 2000 + 20000},
        {"Form-11 stuck", GameFormEleven, NoMoreMoves, 120, 10, 0, 6000},
        {"5-On-3 completed", GameFiveOnThree, Completed, 1, 0, 0, 50 + 20000},
        {"5-On-3 EX completed", GameFiveOnThreeEx, Completed, 0, 0, 0, 20000},
        {"5-On-3 EX stuck", GameFiveOnThreeEx, NoMoreMoves, 10, 0, 0, 500},
        {"21 completed", GameTwentyOne, Completed, 60, 0, 0, 3000 + 10000},
        {"21 stuck", GameTwentyOne, NoMoreMoves, 60, 0, 0, 3000},
        {"Memory Deck completed", GameMemoryDeck, Completed, 151, 0, 0, 7550 + 10000},
        {"Memory Deck stuck", GameMemoryDeck, NoMoreMoves, 151, 0, 0, 7550},
        {"5x5 Poker, no skip used", GameFiveByFivePoker, Completed, 30, 0, 0, 1500 + 7500},
        {"5x5 Poker, one skip used", GameFiveByFivePoker, Completed, 30, 0, 1, 1500 + 5000},
        {"5x5 Poker, every skip used", GameFiveByFivePoker, Completed, 30, 0, 3, 1500},
        {"5x5 Poker stuck", GameFiveByFivePoker, NoMoreMoves, 30, 0, 0, 1500},
        {"21 EX, two skips used", GameTwentyOneEx, Completed, 118, 0, 2, 5900 + 2500},
        {"21 EX stuck", GameTwentyOneEx, NoMoreMoves, 118, 0, 0, 5900},
        {"time up", GameThreePeaks, TimeUp, 0, 12, 0, 0},
        {"time up, a full grid", GameFiveByFivePoker, TimeUp, 0, 0, 0, 0},
        {"given up with time left", GameFormEleven, GaveUp, 90, 5, 0, 0},
        {"given up, no skip used", GameTwentyOneEx, GaveUp, 100, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EndRoundWith(c.game, c.reason, c.timeLeft, c.stockLeft, c.skipsUsed);
        EXPECT_EQ(view.score, 14000 + c.bonus);
        EXPECT_EQ(view.roundStartScore, 4000 + c.bonus) << "the round's score";
        EXPECT_FALSE(view.roundUnrecorded);
        EXPECT_EQ(ReadEndingAt(441, 84, 6, kGreen), std::to_string(4000 + c.bonus));
        if (c.reason == TimeUp || c.reason == GaveUp) {
            EXPECT_EQ(ReadText(289, 49, 8, kWhite), c.reason == TimeUp ? "time  up" : "gave  up");
            EXPECT_EQ(ReadText(289, 57, 8, kRed), "no bonus");
            EXPECT_EQ(ReadEndingAt(441, 65, 6, kGreen), "") << "no total bonus";
            EXPECT_EQ(ReadEndingAt(441, 41, 6, kGreen), "") << "no time bonus";
            continue;
        }
        EXPECT_EQ(ReadEndingAt(441, 41, 6, kGreen), std::to_string(50 * c.timeLeft));
        EXPECT_EQ(ReadEndingAt(441, 65, 6, kGreen), std::to_string(c.bonus));
        // A line not paid shows a single 0 in place of its amounts.
        const bool singleZero =
            ReadText(433, 49, 1, kGreen) == "0" && ReadEndingAt(433, 49, 17, kGreen) == "";
        EXPECT_EQ(singleZero, c.reason == NoMoreMoves);
    }
}

TEST_F(BonusTallyTest, AScoreAboveTheBestShownBecomesTheBestAndIsDrawnAtOnce) {
    const struct {
        int best, reason;
        int bestAfter;
    } cases[] = {
        {20000, Completed, 14000 + 6000 + 2000},  // above the best through the bonus
        {20000, NoMoreMoves, 20000},              // 14000 + 6000 is not above it
        {19999, NoMoreMoves, 20000},
        {10000, GaveUp, 10000},  // no bonus: the tally leaves the best to the clicks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.best);
        SCOPED_TRACE(c.reason);
        view.highScoreShown = c.best;
        EndRoundWith(GameThreePeaks, c.reason, 120, 2, 0);
        EXPECT_EQ(view.highScoreShown, c.bestAfter);
        if (c.bestAfter != c.best) {
            EXPECT_EQ(ReadEndingAt(345, 17, 6, kWhite), std::to_string(c.bestAfter));
        } else {
            EXPECT_EQ(ReadEndingAt(345, 17, 6, kWhite), "");
        }
    }
}

}  // namespace
