// The time allowed for a round of each game.
#pragma once

// 15 x (K - timeDifficulty) seconds with the time limit on, else 0; K is 12 for Three Peaks,
// 21, Form-11 and their EX variants, 16 for 5-On-3, 5x5 Poker, 5-On-3 EX and Memory Deck.
constexpr int RoundSeconds(int gameId, int timeDifficulty, bool timeLimitOn) {
    if (!timeLimitOn) return 0;
    const bool longer = gameId == 2 || gameId == 4 || gameId == 7 || gameId == 9;
    return 15 * ((longer ? 16 : 12) - timeDifficulty);
}
