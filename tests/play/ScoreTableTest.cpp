// A finished game's entry into its score table: where a score goes among equal ones, and
// when it does not enter at all.
#include <gtest/gtest.h>

#include "tests/view/ViewFixture.h"

namespace {

// Each case fills the table, finishes a game with a chosen score and compares the entries with the
// table it started from. The initials carry each entry's old index, which shows how far an entry
// moved even where the scores are equal.
class ScoreTableTest : public ViewTest {
protected:
    // The Arcade table of Three Peaks as 20 given scores, initials "T00" to "T19".
    void FillTable(const std::array<int, kTableEntries>& scores) {
        for (int e = 0; e < kTableEntries; ++e) {
            view.arcadeScores[0][static_cast<std::size_t>(e)] = scores[static_cast<std::size_t>(e)];
            view.arcadeInitials[0][static_cast<std::size_t>(e)] =
                "T" + std::string(e < 10 ? "0" : "") + std::to_string(e);
        }
    }
    // Puts the view at the end of an Arcade game and enters its score. tableShown is cleared first
    // because the cases share one view, and a value left by an earlier case would spoil the check
    // that a score too low leaves it false.
    void FinishGame(int score) {
        view.screenPhase = GameOver;
        view.gameMode = Arcade;
        view.gameId = GameThreePeaks;
        view.score = score;
        view.initials = "NEW";
        view.tableShown = false;
        view.EnterScoreTable();
    }
};

// Falls from 50000 at entry 0 to 31000 at entry 19 in steps of 1000, so 45500 has five larger
// scores above it and belongs at position 5.
std::array<int, kTableEntries> Descending() {
    std::array<int, kTableEntries> scores{};
    for (int e = 0; e < kTableEntries; ++e) scores[static_cast<std::size_t>(e)] = 50000 - 1000 * e;
    return scores;
}

TEST_F(ScoreTableTest, ANewScoreGoesBelowEveryEqualOneAndEntersOnlyAboveTheLast) {
    std::array<int, kTableEntries> allEqual{};
    allEqual.fill(30000);
    const struct {
        const char* name;
        std::array<int, kTableEntries> table;
        int score;
        int position;  // from 0; -1 = not entered
    } cases[] = {
        {"above the best", Descending(), 60000, 0},
        {"equal to the best", Descending(), 50000, 1},
        {"between two", Descending(), 45500, 5},
        {"equal to an entry", Descending(), 45000, 6},
        {"one above the last", Descending(), 31001, 19},
        {"equal to the last", Descending(), 31000, -1},
        {"below the last", Descending(), 0, -1},
        {"equal to every entry", allEqual, 30000, -1},
        {"above every equal entry", allEqual, 30001, 0},
    };
    for (const auto& c : cases) {
        FillTable(c.table);
        FinishGame(c.score);
        const auto& scores = view.arcadeScores[0];
        const auto& names = view.arcadeInitials[0];
        // Checking the last initials as well catches an entry replaced by one of equal score,
        // which comparing the scores alone can't show.
        if (c.position < 0) {
            EXPECT_EQ(scores, c.table) << c.name;
            EXPECT_EQ(names[19], "T19") << c.name;
            EXPECT_FALSE(view.tableShown) << c.name;
            continue;
        }
        const auto p = static_cast<std::size_t>(c.position);
        EXPECT_EQ(scores[p], c.score) << c.name;
        EXPECT_EQ(names[p], "NEW") << c.name;
        for (std::size_t e = 0; e < kTableEntries; ++e) {
            if (e == p) continue;
            // Entries above keep their places; those below move down one, the last one goes.
            const std::size_t from = e < p ? e : e - 1;
            // With the new score at 5, entry 6 must hold old entry 5, "T05", and entry 19 must
            // hold old entry 18.
            EXPECT_EQ(scores[e], c.table[from]) << c.name << " entry " << e;
            EXPECT_EQ(names[e], "T" + std::string(from < 10 ? "0" : "") + std::to_string(from))
                << c.name << " entry " << e;
        }
    }
}

}  // namespace
