// Counting rounds into the per-game statistics and those of the running game.
#include <algorithm>

#include "savedata/StatisticsArithmetic.h"
#include "view/CFdWinView.h"

void CFdWinView::CountUnfinishedRound() {
    // Only a round that has had its first click, or one that ended and was not yet counted.
    if (!((screenPhase == Playing && clockStarted) || roundUnrecorded)) return;
    const std::size_t g = static_cast<std::size_t>(gameId - 1);
    roundsPlayed[g] = SaturatingAdd(roundsPlayed[g], 1);
    roundStartScore = score - roundStartScore;  // the round's score so far
    roundScoreTotal[g] = SaturatingAdd(roundScoreTotal[g], roundStartScore);
    sessionTotal = SaturatingAdd(sessionTotal, roundStartScore);
    roundUnrecorded = false;
}

void CFdWinView::RecordRoundResult() {
    const std::size_t g = static_cast<std::size_t>(gameId - 1);
    const int roundScore = roundStartScore;  // the tally has made it the round's score
    roundsPlayed[g] = SaturatingAdd(roundsPlayed[g], 1);
    roundScoreTotal[g] = SaturatingAdd(roundScoreTotal[g], roundScore);
    sessionTotal = SaturatingAdd(sessionTotal, roundScore);
    if (roundEndReason == Completed) {
        roundsCompleted[g] = SaturatingAdd(roundsCompleted[g], 1);
        sessionCompleted += 1;
    }
    // A round given up says nothing about how low or high a round can score.
    if (roundEndReason == Completed || roundEndReason == NoMoreMoves || roundEndReason == TimeUp) {
        lowestRoundScore[g] = std::min(lowestRoundScore[g], roundScore);
        sessionLowest = std::min(sessionLowest, roundScore);
        highestRoundScore[g] = std::max(highestRoundScore[g], roundScore);
        sessionHighest = std::max(sessionHighest, roundScore);
    }
    roundUnrecorded = false;
}
