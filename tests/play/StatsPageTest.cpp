// The Marathon statistics page after each round: each row's figure for the running game
// and for all time, the rows 5x5 Poker has no figure for, and the data file it writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/play/PlayFixture.h"

namespace {

using StatsPageTest = PlayTest;

// One line of the page as it should be read back: the label, then two figures in fields six
// characters wide. The figures are padded on the left, so the spaces are part of the expected
// text.
struct Row {
    const char* label;
    int y;
    const char* session;
    const char* total;
};

// The running game's rounds played come from roundNumber, and "lost or gave up" is played less
// completed, 3 - 1 = 2. The average divides the total by rounds played, not completed, and drops
// the fraction: 50000 / 3 gives 16666 and 123457 / 10 gives 12345. When every round was given up,
// the starting 99999 and 0 are shown as they stand.
TEST_F(StatsPageTest, TheStatisticsPageShowsTheRunningGameBesideTheGamesTotals) {
    const struct {
        const char* name;
        int game, roundNumber, sessionCompleted, sessionTotal, sessionLowest, sessionHighest;
        int played, completed, total, lowest, highest;
        Row rows[6];
    } cases[] = {
        // clang-format off
        {"averages truncated", GameThreePeaks,
         3, 1, 50000, 1000, 30000,
         10, 4, 123457, 0, 99999,
         {{"rounds played",   274, "     3", "    10"},
          {"completed",       282, "     1", "     4"},
          {"lost or gave up", 290, "     2", "     6"},
          {"highest score",   306, " 30000", " 99999"},
          {"lowest score",    314, "  1000", "     0"},
          {"avg score",       322, " 16666", " 12345"}}},
        {"only given-up rounds this game", GameMemoryDeck,
         2, 0, 7, 99999, 0,
         2, 0, 7, 99999, 0,
         {{"rounds played",   274, "     2", "     2"},
          {"completed",       282, "     0", "     0"},
          {"lost or gave up", 290, "     2", "     2"},
          {"highest score",   306, "     0", "     0"},
          {"lowest score",    314, " 99999", " 99999"},
          {"avg score",       322, "     3", "     3"}}},
        {"5x5 Poker counts no completed or lost rounds", GameFiveByFivePoker,
         4, 4, 180002, 40000, 50000,
         12, 12, 480000, 15000, 150000,
         {{"rounds played",   274, "     4", "    12"},
          {"completed",       282, "   ---", "   ---"},
          {"lost or gave up", 290, "   ---", "   ---"},
          {"highest score",   306, " 50000", "150000"},
          {"lowest score",    314, " 40000", " 15000"},
          {"avg score",       322, " 45000", " 40000"}}},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed so that the figures read through Saved() at the end must have been written by
        // this case's page, not by the one before.
        std::filesystem::remove(folder.path / "FDWin.dat");
        view.gameMode = Marathon;
        view.gameId = c.game;
        view.roundNumber = c.roundNumber;
        view.sessionCompleted = c.sessionCompleted;
        view.sessionTotal = c.sessionTotal;
        view.sessionLowest = c.sessionLowest;
        view.sessionHighest = c.sessionHighest;
        const std::size_t g = static_cast<std::size_t>(c.game - 1);
        view.roundsPlayed[g] = c.played;
        view.roundsCompleted[g] = c.completed;
        view.roundScoreTotal[g] = c.total;
        view.lowestRoundScore[g] = c.lowest;
        view.highestRoundScore[g] = c.highest;
        view.screenPhase = RoundOver;
        // The case before left the page open, so it has to be closed for the timer to open it
        // again.
        view.statsPageShown = false;
        host.SetTimer(TimerRoundAdvance, 6000);  // the round's end has passed
        // Time runs exactly to the timer's due moment; its tick opens the page while the phase
        // stays RoundOver.
        host.Advance(6000);

        EXPECT_EQ(view.screenPhase, RoundOver);
        EXPECT_TRUE(view.statsPageShown);
        // The 29 characters are 15 spaces, "session", two spaces and "total".
        EXPECT_EQ(ReadText(205, 258, 29, RGB(0, 200, 200)), "               session  total");
        for (const Row& row : c.rows) {
            SCOPED_TRACE(row.label);
            // ReadText is given a character count, so each label is read at its own length.
            const int length = static_cast<int>(std::string(row.label).size());
            EXPECT_EQ(ReadText(205, row.y, length, kGreen), row.label);
            EXPECT_EQ(ReadText(333, row.y, 6, kWhite), row.session);
            EXPECT_EQ(ReadText(389, row.y, 6, kWhite), row.total);
        }
        EXPECT_EQ(ReadText(241, 346, 10, kRed), "next round");
        EXPECT_EQ(ReadText(369, 346, 4, kRed), "quit");
        // The page writes the data file.
        EXPECT_EQ(Saved().roundsPlayed[g], c.played);
        EXPECT_EQ(Saved().roundScoreTotal[g], c.total);
    }
}

}  // namespace
