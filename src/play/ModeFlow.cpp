// How a game begins, goes from round to round by its mode, and ends: Arcade's bonus round,
// Challenge's three stages, Marathon's endless rounds, and the game-over wait.
#include <vector>

#include "resources/Courses.h"
#include "view/CFdWinView.h"

// Resets the running game's score and session figures, picks the high score to show and, in
// Challenge, fixes all three stages before the first round is dealt.
void CFdWinView::BeginGame() {
    score = 0;
    replayAvailable = true;
    // Ids count from 1, the tables from 0.
    const std::size_t index = static_cast<std::size_t>(gameId - 1);
    switch (gameMode) {
        case Marathon:
            // Marathon shows the best single round; the other modes show the top entry of a score
            // table.
            highScoreShown = highestRoundScore[index];
            break;
        case Challenge:
            highScoreShown = challengeScores[index][0];  // gameId holds the course id here
            break;
        default:
            highScoreShown = arcadeScores[index][0];
            break;
    }
    roundNumber = 1;
    timeLeft = 0;
    sessionCompleted = 0;
    sessionTotal = 0;
    // Starts high so that the first recorded round can lower it through std::min.
    sessionLowest = 99999;
    sessionHighest = 0;
    statsPageShown = false;
    dealerTurn = false;
    isChallenge = false;
    if (gameMode == Challenge) {
        // Keeps the course id apart from gameId, since EnterScoreTable later needs it to find the
        // course's table.
        courseId = gameId;
        isChallenge = true;
        if (courseId == kRandomCourse) {
            // Each stage any of the ranked games, repeats allowed.
            std::vector<int> ranked;
            for (const GameRow& row : kGameTable) {
                if (row.ranked) ranked.push_back(row.id);
            }
            random.Seed(static_cast<std::uint32_t>(host.CalendarSeconds()));
            for (int& stage : courseGames) {
                // The remainder keeps the index within the ranked list, whatever its length.
                stage = ranked[static_cast<std::size_t>(random.Next()) % ranked.size()];
            }
        } else {
            courseGames = kCourseStages[index];
        }
    }
    screenPhase = Dealing;
    StartRound();
}

void CFdWinView::AdvanceRound() {
    StopTimer(TimerRoundAdvance);
    // Does nothing if the phase has moved on since the round ended.
    if (screenPhase != RoundOver) return;
    bool over = false;
    switch (gameMode) {
        case Marathon:
            // Marathon has no last round: the statistics page is drawn while the phase stays
            // RoundOver and the round number is unchanged.
            DrawStatsPage();
            return;
        case Challenge:
            over = roundNumber == 3;
            break;
        default:
            // Round 3 is played only if the score after round 2 has reached BonusThreshold(); a
            // score equal to it is enough.
            over = roundNumber == 3 || (roundNumber == 2 && score < BonusThreshold());
            break;
    }
    if (over) {
        // EnterScoreTable, reached through GameOverWait, returns at once in any other phase.
        screenPhase = GameOver;
        DrawGameOverBanner();
        ArmTimer(TimerGameOverWait);
        return;
    }
    roundNumber += 1;
    screenPhase = Dealing;
    StartRound();
}

void CFdWinView::DrawGameOverBanner() {
    const Rect box = kGameOverBanner;
    playfield.composeBuffer.FillRect(box, kDark);
    // The 16 characters, 8 pixels each, span x = 257 to 385 and so centre on 321, like the
    // round-end banner.
    DrawText(257, 233, "   game  over   ", kRed, false);
    PresentRect(box.x, box.y, box.w, box.h);
}

void CFdWinView::GameOverWait() {
    StopTimer(TimerGameOverWait);
    // Refreshes the eligibility that the next line tests.
    ComputeRankingEligible();
    if (rankingEligible && rankingWanted) ShowRankingPassword();
    EnterScoreTable();
}
