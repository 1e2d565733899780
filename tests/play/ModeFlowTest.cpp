// How a game begins, goes from round to round by its mode and ends: Arcade's bonus round,
// Challenge's courses, the Random course, Marathon's page, and what "replay last" starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>

#include "tests/play/PlayFixture.h"

namespace {

using Stages = std::array<int, 3>;

// Challenge ids 1 to 8 name the fixed courses whose stages a test below lists; this one has no
// fixed stages to compare with.
constexpr int kRandom = 9;  // the course whose stages are drawn

// Plays no cards: the tests set the view's members to the state a round would leave, then let the
// headless host's clock deliver the ticks that carry the game on.
class ModeFlowTest : public PlayTest {
protected:
    // In Challenge the id is a course. BeginGame moves it to courseId and leaves the first stage's
    // game in gameId, so a test that needs the course afterwards must not read it from gameId.
    void Begin(int mode, int id) {
        view.gameMode = mode;
        view.gameId = id;
        view.BeginGame();
    }
    // The round has been tallied with the score; its advance comes due.
    void Advance(int score) {
        // The mode and round number must already be set, since they and this score decide where
        // the advance leads.
        view.score = score;
        view.screenPhase = RoundOver;
        view.roundUnrecorded = false;
        host.SetTimer(TimerRoundAdvance, 6000);
        // As long as the period armed above, so the tick comes due within this call and the view
        // has moved on when it returns.
        host.Advance(6000);
    }
    void Click(int x, int y) { view.OnLButtonDown(x, y); }
    // A failed ASSERT leaves only this helper, not the test that called it.
    void ClickReplayLast() {
        ASSERT_EQ(view.screenPhase, Title);
        const Button& b = view.buttons[1];
        ASSERT_TRUE(b.IsActive());
        // The middle of the button, so the click does not depend on where its edges lie.
        Click(b.X() + b.Width() / 2, b.Y() + b.Height() / 2);
    }
    void EndFromTheMenu() {
        // The answer is queued first because the menu command asks for it before it returns.
        host.QueueMessageBox({"yes"});
        view.OnEndCurrentGame();
    }
    // A centred white line of the score table page, in the font's letters.
    std::string CentredLine(int y, const std::string& like) const {
        // Cells are 8 pixels wide, so half a line is 4 * n: the 14 letters of "Challenge Mode"
        // start at 320 - 56 = 264. Only the length of `like` is used, never its letters.
        const int n = static_cast<int>(like.size());
        return ReadText(320 - 4 * n, y, n, kWhite);
    }
};

// ReadText gives letters in lower case only, so expected names are lowered before they are
// compared. The unsigned char matters because tolower is undefined for negative values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// What the advance leads to. GameIsOver is named apart from GameOver, the screen phase it is
// checked against.
enum Outcome { NextRound, GameIsOver, StatsPage };
// How a case leaves its game: by the menu command, by "quit" on Marathon's page, or by a final
// score too low for the table.
enum Ending { Menu, Quit, TableMissed };

TEST_F(ModeFlowTest, EachModeGoesOnOrEndsByItsRoundAndScore) {
    // bonusLevel sets Arcade's threshold as (level + 7) * 10000, so levels 0, 1 and 2 ask for
    // 70000, 80000 and 90000. The pairs one point apart show that reaching it is enough, and that
    // only round 2 is held to it.
    const struct {
        const char* name;
        int mode, bonusLevel, round, score;
        Outcome outcome;
    } cases[] = {
        {"Arcade round 1, no points", Arcade, 1, 1, 0, NextRound},
        {"Arcade round 1, highest threshold", Arcade, 2, 1, 0, NextRound},
        {"Arcade round 2 at the threshold", Arcade, 1, 2, 80000, NextRound},
        {"Arcade round 2 one below", Arcade, 1, 2, 79999, GameIsOver},
        {"Arcade threshold 70000 reached", Arcade, 0, 2, 70000, NextRound},
        {"Arcade threshold 70000 missed", Arcade, 0, 2, 69999, GameIsOver},
        {"Arcade threshold 90000 reached", Arcade, 2, 2, 90000, NextRound},
        {"Arcade threshold 90000 missed", Arcade, 2, 2, 89999, GameIsOver},
        {"Arcade bonus round", Arcade, 0, 3, 999999, GameIsOver},
        {"Challenge stage 1", Challenge, 1, 1, 0, NextRound},
        {"Challenge stage 2, no threshold", Challenge, 2, 2, 0, NextRound},
        {"Challenge stage 3", Challenge, 0, 3, 999999, GameIsOver},
        {"Marathon round 2", Marathon, 1, 2, 0, StatsPage},
        {"Marathon round 3", Marathon, 1, 3, 0, StatsPage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.bonusLevel = c.bonusLevel;
        Begin(c.mode, GameThreePeaks);  // in Challenge the course "Pipsquare-3"
        // Jumps straight to the round under test; the rounds before it are not played.
        view.roundNumber = c.round;
        if (c.mode == Challenge)
            view.gameId = view.courseGames[static_cast<std::size_t>(c.round - 1)];
        // Cleared so that the check below can only see a page opened by this advance.
        view.statsPageShown = false;
        Advance(c.score);

        EXPECT_EQ(view.statsPageShown, c.outcome == StatsPage);
        // The game-over wait is armed just when the game ends; a later test lets it run out to
        // reach the score table.
        EXPECT_EQ(Armed(TimerGameOverWait), c.outcome == GameIsOver);
        switch (c.outcome) {
            case NextRound: {
                EXPECT_EQ(view.screenPhase, Playing);
                EXPECT_EQ(view.roundNumber, c.round + 1);
                EXPECT_EQ(view.score, c.score) << "the score runs on";
                EXPECT_EQ(ReadText(9, 456, 5, kWhite), c.mode == Challenge ? "stage" : "round");
                EXPECT_EQ(ReadText(58, 456, 1, kGreen), std::to_string(c.round + 1));
                // Arcade reminds of the bonus round's threshold before the bonus round only.
                const bool reminder = c.mode == Arcade && c.round + 1 < 3;
                // Compared as a truth value, so a reminder that should be absent fails as surely
                // as one that is missing.
                EXPECT_EQ(ReadText(464, 456, 14, kWhite) == "bonus round at", reminder);
                if (reminder) {
                    EXPECT_EQ(ReadText(592, 456, 5, kGreen),
                              std::to_string((c.bonusLevel + 7) * 10000));
                }
                break;
            }
            case GameIsOver:
                EXPECT_EQ(view.screenPhase, GameOver);
                EXPECT_EQ(view.roundNumber, c.round);
                // The blanks count too: a cell reads as a blank only when none of its pixels is
                // red.
                EXPECT_EQ(ReadText(257, 233, 16, kRed), "   game  over   ");
                break;
            // The page opens over the finished round, so the phase and the round number stay as
            // they were.
            case StatsPage:
                EXPECT_EQ(view.screenPhase, RoundOver);
                EXPECT_EQ(view.roundNumber, c.round);
                break;
        }
    }
}

TEST_F(ModeFlowTest, ACoursePlaysItsThreeGamesInOrderAndEntersItsOwnTable) {
    const struct {
        int course;
        Stages stages;
    } cases[] = {
        {1, {GameThreePeaks, GameFiveOnThree, GameTwentyOne}},
        {2, {GameThreePeaksEx, GameFiveOnThreeEx, GameTwentyOneEx}},
        {3, {GameThreePeaks, GameTwentyOne, GameFormEleven}},
        {4, {GameFiveOnThreeEx, GameFiveByFivePoker, GameThreePeaksEx}},
        {5, {GameTwentyOne, GameFiveByFivePoker, GameTwentyOneEx}},
        {6, {GameFiveOnThree, GameFormEleven, GameThreePeaks}},
        {7, {GameTwentyOneEx, GameThreePeaksEx, GameMemoryDeck}},
        {8, {GameMemoryDeck, GameFiveByFivePoker, GameFiveOnThreeEx}},
    };
    // The final score is entered under these initials, which are looked for at the head of the
    // table.
    view.initials = "ABC";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.course);
        const auto arcadeBefore = view.arcadeScores;
        // Not const, unlike the Arcade copy: the played course's own table is patched into it
        // before the comparison.
        auto challengeBefore = view.challengeScores;
        Begin(Challenge, c.course);
        EXPECT_TRUE(view.isChallenge);
        EXPECT_EQ(view.courseId, c.course);
        EXPECT_EQ(view.courseGames, c.stages);
        for (int stage = 1; stage <= 3; ++stage) {
            EXPECT_EQ(view.roundNumber, stage);
            EXPECT_EQ(view.gameId, c.stages[static_cast<std::size_t>(stage - 1)]) << stage;
            EXPECT_EQ(view.screenPhase, Playing);
            // Stages 1 and 2 leave 1000 and 2000; the last leaves a score that names its course,
            // such as 60004 for course 4, so an entry in another course's table could not pass for
            // the right one.
            Advance(stage < 3 ? 1000 * stage : 60000 + c.course);
        }
        ASSERT_EQ(view.screenPhase, GameOver);
        // Lets the game-over wait run out, after which the score is entered and the table shown.
        host.Advance(3000);

        // The final score heads the course's table, and only that table changed.
        EXPECT_EQ(view.gameId, c.course) << "the course id again";
        EXPECT_TRUE(view.tableShown);
        // Courses count from 1 and their tables from 0, so course 8 uses index 7.
        const std::size_t t = static_cast<std::size_t>(c.course - 1);
        EXPECT_EQ(view.challengeScores[t][0], 60000 + c.course);
        EXPECT_EQ(view.challengeInitials[t][0], "ABC");
        // Takes over the one table that may change; the comparison of the whole set then fails on
        // a change to any other course.
        challengeBefore[t] = view.challengeScores[t];
        EXPECT_EQ(view.challengeScores, challengeBefore);
        EXPECT_EQ(view.arcadeScores, arcadeBefore);
        EXPECT_EQ(CentredLine(57, "Challenge Mode"), "challenge mode");
        EXPECT_EQ(CentredLine(65, view.courseNames[t]), Lower(view.courseNames[t]));
        view.BackToTitle();
    }
}

TEST_F(ModeFlowTest, TheRandomCourseDrawsAnyRankedGameForEachStageAtEachStart) {
    std::set<int> drawn;
    std::set<Stages> different;
    bool repeats = false;
    // Forty starts of three stages make 120 draws, enough for the chance-based checks after the
    // loop.
    for (int start = 0; start < 40; ++start) {
        Begin(Challenge, kRandom);
        const Stages stages = view.courseGames;
        EXPECT_EQ(view.courseId, kRandom);
        EXPECT_EQ(view.gameId, stages[0]);
        for (const int game : stages) {
            // Must stop the test on an unknown game, because the next line reads through the
            // pointer.
            ASSERT_NE(FindGame(game), nullptr) << game;
            EXPECT_TRUE(FindGame(game)->ranked) << game;
            drawn.insert(game);
        }
        repeats |= stages[0] == stages[1] || stages[1] == stages[2] || stages[0] == stages[2];
        different.insert(stages);
        // A start in the same second draws the same stages.
        Begin(Challenge, kRandom);
        EXPECT_EQ(view.courseGames, stages) << start;
        // Moves the host's clock to another second, which gives the next start a draw of its own.
        host.Advance(1000);
    }
    const auto ranked = std::count_if(kGameTable.begin(), kGameTable.end(),
                                      [](const GameRow& row) { return row.ranked; });
    EXPECT_EQ(static_cast<long>(drawn.size()), ranked);  // every ranked game comes up
    EXPECT_TRUE(repeats);
    // Up to 9 of the 40 starts may repeat earlier stages by chance.
    EXPECT_GT(different.size(), 30u);
}

TEST_F(ModeFlowTest, ReplayLastStartsWhatTheLastGameWasHoweverItEnded) {
    const struct {
        const char* name;
        int mode, id;
        Ending ending;
        int firstGame;  // what round 1 plays again; 0 for a drawn stage
    } cases[] = {
        {"Arcade ended from the menu", Arcade, GameFormEleven, Menu, GameFormEleven},
        {"Marathon quit on its page", Marathon, GameFiveByFivePoker, Quit, GameFiveByFivePoker},
        {"Challenge ended from the menu", Challenge, 4, Menu, GameFiveOnThreeEx},
        {"Challenge below its table", Challenge, 6, TableMissed, GameFiveOnThree},
        {"Random ended from the menu", Challenge, kRandom, Menu, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.mode, c.id);
        Advance(0);  // into round or stage 2, or onto the Marathon page
        switch (c.ending) {
            case Menu:
                EndFromTheMenu();
                break;
            case Quit:
                ASSERT_TRUE(view.statsPageShown);
                // A point inside the page's "quit".
                Click(380, 350);
                break;
            case TableMissed:
                // Stage 1 was passed above; these two finish stages 2 and 3 with no points, which
                // ends the game.
                Advance(0);
                Advance(0);
                ASSERT_EQ(view.screenPhase, GameOver);
                // With 0 points nothing enters the table, and the wait leads back to the title,
                // where "replay last" can be clicked.
                host.Advance(3000);
                break;
        }
        // The stages had put their own games into gameId; replaying needs the course back in it.
        EXPECT_EQ(view.gameId, c.id) << "the course id again";
        host.Advance(1000);  // a later second: the Random course draws again
        ClickReplayLast();
        EXPECT_EQ(view.screenPhase, Playing);
        EXPECT_EQ(view.gameMode, c.mode);
        EXPECT_EQ(view.roundNumber, 1);
        EXPECT_EQ(view.score, 0);
        EXPECT_EQ(view.isChallenge, c.mode == Challenge);
        if (c.mode == Challenge) {
            EXPECT_EQ(view.courseId, c.id);
        }
        // A drawn stage cannot be known beforehand, so it is compared with the first of the stages
        // just drawn.
        EXPECT_EQ(view.gameId, c.firstGame ? c.firstGame : view.courseGames[0]);
        EndFromTheMenu();
    }
}

TEST_F(ModeFlowTest, AGameStartsAfreshWithTheBestScoreOfItsMode) {
    // Game or course 5 and its neighbours hold different bests in each kind of record.
    for (std::size_t i = 3; i <= 5; ++i) {
        // The thousands tell the kind of record and the last digit its index, so a wrong best
        // shows where it was read: 61003 would be Arcade's neighbour below game 5, which is index
        // 4.
        view.arcadeScores[i][0] = 61000 + static_cast<int>(i);
        view.highestRoundScore[i] = 62000 + static_cast<int>(i);
        view.challengeScores[i][0] = 63000 + static_cast<int>(i);
    }
    const struct {
        int mode, best;
    } cases[] = {{Arcade, 61004}, {Marathon, 62004}, {Challenge, 63004}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Leftovers of an earlier game, all unlike their starting values, so one that BeginGame
        // forgot would show.
        view.score = 12345;
        view.sessionCompleted = 3, view.sessionTotal = 4000;
        view.sessionLowest = 10, view.sessionHighest = 3000;
        view.roundNumber = 7;
        view.statsPageShown = true;
        Begin(c.mode, 5);
        EXPECT_EQ(view.highScoreShown, c.best);
        EXPECT_EQ(ReadEndingAt(345, 17, 6, kWhite), std::to_string(c.best));
        EXPECT_EQ(view.score, 0);
        EXPECT_EQ(view.roundNumber, 1);
        EXPECT_EQ(view.sessionCompleted, 0);
        EXPECT_EQ(view.sessionTotal, 0);
        // The lowest starts high where the others start at 0, since no round could score below a
        // 0.
        EXPECT_EQ(view.sessionLowest, 99999);
        EXPECT_EQ(view.sessionHighest, 0);
        EXPECT_FALSE(view.statsPageShown);
        EXPECT_EQ(view.isChallenge, c.mode == Challenge);
        EndFromTheMenu();
    }
}

}  // namespace
