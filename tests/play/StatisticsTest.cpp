// Counting rounds into the game's statistics and the running game's: which end reasons
// count as completed and which move the lowest and highest round score, and when a round
// left unfinished counts.
#include <gtest/gtest.h>

#include "tests/play/PlayFixture.h"

namespace {

// The figures of one game, lasting or of the running game alike.
struct Figures {
    // The lowest score is 99999 and the highest 0 until a round sets them, so the first recorded
    // score replaces both.
    int played, completed, total, lowest, highest;
};

// Start sets both groups of figures, the test makes the view count a round, and Lasting and
// Session read the results back in one shape for ExpectFigures to compare.
class StatisticsTest : public PlayTest {
protected:
    // Game 5's statistics (others stay at their defaults) and the running game's.
    void Start(const Figures& lasting, const Figures& session) {
        view.gameId = GameFormEleven;
        view.roundsPlayed[kG] = lasting.played;
        view.roundsCompleted[kG] = lasting.completed;
        view.roundScoreTotal[kG] = lasting.total;
        view.lowestRoundScore[kG] = lasting.lowest;
        view.highestRoundScore[kG] = lasting.highest;
        view.sessionCompleted = session.completed;
        view.sessionTotal = session.total;
        view.sessionLowest = session.lowest;
        view.sessionHighest = session.highest;
    }
    Figures Lasting() const {
        return {view.roundsPlayed[kG], view.roundsCompleted[kG], view.roundScoreTotal[kG],
                view.lowestRoundScore[kG], view.highestRoundScore[kG]};
    }
    // The session fields read here include no count of rounds played, so that figure is filled
    // with 0 and the expected session figures must carry 0 there too.
    Figures Session() const {
        return {0, view.sessionCompleted, view.sessionTotal, view.sessionLowest,
                view.sessionHighest};
    }
    // Catches a count written under the wrong index: the other games must still hold their
    // defaults, 99999 for the lowest score and 0 for the rest.
    void ExpectOtherGamesUntouched() const {
        for (std::size_t g = 0; g < kGameCount; ++g) {
            if (g == kG) continue;
            EXPECT_EQ(view.roundsPlayed[g], 0) << g;
            EXPECT_EQ(view.roundsCompleted[g], 0) << g;
            EXPECT_EQ(view.roundScoreTotal[g], 0) << g;
            EXPECT_EQ(view.lowestRoundScore[g], 99999) << g;
            EXPECT_EQ(view.highestRoundScore[g], 0) << g;
        }
    }
    // Game numbers start at 1, the per-game arrays at 0.
    static constexpr std::size_t kG = GameFormEleven - 1;
};

void ExpectFigures(const Figures& got, const Figures& want, const char* which) {
    EXPECT_EQ(got.played, want.played) << which;
    EXPECT_EQ(got.completed, want.completed) << which;
    EXPECT_EQ(got.total, want.total) << which;
    EXPECT_EQ(got.lowest, want.lowest) << which;
    EXPECT_EQ(got.highest, want.highest) << which;
}

// The lasting figures stand apart from the running game's, so that each is seen to move on
// its own: 7 rounds, 2 completed, lowest 20000, highest 40000; this game 1 completed of
// sum 50000, lowest 30000, highest 35000.
constexpr Figures kLasting{7, 2, 200000, 20000, 40000};
constexpr Figures kSession{0, 1, 50000, 30000, 35000};

// Each reason adds 1 to the rounds played and the round's score to both totals. Only Completed
// raises the completed counts, and GaveUp leaves lowest and highest alone. Lasting and session
// records are compared separately: 25000 is under the session's low of 30000 but not under the
// lasting 20000, so only the session's low moves.
TEST_F(StatisticsTest, EveryReasonCountsTheRoundButOnlySomeMoveTheRecords) {
    const struct {
        const char* name;
        int reason, roundScore;
        Figures lasting, session;  // after the round
    } cases[] = {
        // clang-format off
        {"completed, between the records", Completed, 32000,
         {8, 3, 232000, 20000, 40000}, {0, 2, 82000, 30000, 35000}},
        {"completed, a new low of both", Completed, 1000,
         {8, 3, 201000, 1000, 40000}, {0, 2, 51000, 1000, 35000}},
        {"no more moves, the running game's low only", NoMoreMoves, 25000,
         {8, 2, 225000, 20000, 40000}, {0, 1, 75000, 25000, 35000}},
        {"no more moves, the running game's high only", NoMoreMoves, 38000,
         {8, 2, 238000, 20000, 40000}, {0, 1, 88000, 30000, 38000}},
        {"time up, a new high of both", TimeUp, 45000,
         {8, 2, 245000, 20000, 45000}, {0, 1, 95000, 30000, 45000}},
        {"time up, a new low of both", TimeUp, 0,
         {8, 2, 200000, 0, 40000}, {0, 1, 50000, 0, 35000}},
        {"given up below every low", GaveUp, 500,
         {8, 2, 200500, 20000, 40000}, {0, 1, 50500, 30000, 35000}},
        {"given up above every high", GaveUp, 90000,
         {8, 2, 290000, 20000, 40000}, {0, 1, 140000, 30000, 35000}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Recording adds to the current figures, so each case has to start again from the same
        // base.
        Start(kLasting, kSession);
        view.roundEndReason = c.reason;
        // Despite its name the field holds the round's own score at this point, and that is the
        // amount added to the totals.
        view.roundStartScore = c.roundScore;  // as the tally leaves it
        view.roundUnrecorded = true;
        view.RecordRoundResult();
        ExpectFigures(Lasting(), c.lasting, "lasting");
        ExpectFigures(Session(), c.session, "running game");
        // The cleared flag keeps CountUnfinishedRound from counting the same ended round again.
        EXPECT_FALSE(view.roundUnrecorded);
        ExpectOtherGamesUntouched();
    }
}

TEST_F(StatisticsTest, TheFirstRecordedRoundSetsBothRecordsUnlessItWasGivenUp) {
    for (const int reason : {Completed, NoMoreMoves, TimeUp, GaveUp}) {
        SCOPED_TRACE(reason);
        Start({0, 0, 0, 99999, 0}, {0, 0, 0, 99999, 0});
        view.roundEndReason = reason;
        view.roundStartScore = 12345;
        // The flag roundUnrecorded is not set again between these rounds, so RecordRoundResult has
        // to count without consulting it; that check belongs to CountUnfinishedRound.
        view.RecordRoundResult();
        const bool kept = reason == GaveUp;
        EXPECT_EQ(view.lowestRoundScore[kG], kept ? 99999 : 12345);
        EXPECT_EQ(view.highestRoundScore[kG], kept ? 0 : 12345);
        EXPECT_EQ(view.sessionLowest, kept ? 99999 : 12345);
        EXPECT_EQ(view.sessionHighest, kept ? 0 : 12345);
    }
}

// A round counts in two situations: Playing with the clock started, or RoundOver with
// roundUnrecorded still set, where the clock no longer matters. In the other phases a started
// clock is not enough.
TEST_F(StatisticsTest, AnUnfinishedRoundCountsOnlyIfBegunOrEndedUncounted) {
    const struct {
        const char* name;
        int phase;
        bool clockStarted, unrecorded;
        bool counted;
    } cases[] = {
        {"in play after its first click", Playing, true, false, true},
        {"in play, never clicked", Playing, false, false, false},
        {"ended, before its tally", RoundOver, true, true, true},
        {"ended with the clock off, before its tally", RoundOver, false, true, true},
        {"ended and tallied", RoundOver, true, false, false},
        {"game over", GameOver, true, false, false},
        {"on the title", Title, true, false, false},
        {"being dealt", Dealing, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kLasting, kSession);
        view.screenPhase = c.phase;
        view.clockStarted = c.clockStarted;
        view.roundUnrecorded = c.unrecorded;
        view.roundEndReason = c.phase == RoundOver ? Completed : 0;  // never counts here
        view.roundStartScore = 10000;
        view.score = 10000 + 900;  // 900 points so far, below every record
        view.CountUnfinishedRound();
        if (c.counted) {
            // The round is booked like one given up: played goes from 7 to 8 and 900 joins the
            // totals, but completed stays at 2 even where the reason was Completed, and 900 does
            // not become the low though it is under both.
            ExpectFigures(Lasting(), {8, 2, 200900, 20000, 40000}, "lasting");
            ExpectFigures(Session(), {0, 1, 50900, 30000, 35000}, "running game");
            // The starting score is replaced by the difference, 10900 - 10000 = 900, which is the
            // form RecordRoundResult works with.
            EXPECT_EQ(view.roundStartScore, 900) << "the round's score";
        } else {
            ExpectFigures(Lasting(), kLasting, "lasting");
            ExpectFigures(Session(), kSession, "running game");
            EXPECT_EQ(view.roundStartScore, 10000);
        }
        // Counted or not, the flag ends up false, so a second call on an ended round adds nothing.
        EXPECT_FALSE(view.roundUnrecorded);
        ExpectOtherGamesUntouched();
    }
}

}  // namespace
