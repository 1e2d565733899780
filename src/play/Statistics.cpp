// Counting rounds into the per-game statistics.
#include "view/CFdWinView.h"

void CFdWinView::CountUnfinishedRound() {
    // Only a round that has had its first click, or one that ended and was not yet counted.
    if (!((screenPhase == Playing && clockStarted) || roundUnrecorded)) return;
    const std::size_t g = static_cast<std::size_t>(gameId - 1);
    roundsPlayed[g] += 1;
    roundStartScore = score - roundStartScore;  // the round's score so far
    roundScoreTotal[g] += roundStartScore;
    sessionTotal += roundStartScore;
    roundUnrecorded = false;
}
