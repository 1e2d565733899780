// The bonus tally's running account, and the shapes of the bonus lines the games add to it.
#pragma once

class Round;

struct Tally {
    int bonus = 0;  // paid so far: the time bonus, then each game line
};

// Each line draws its white label at (labelX, y) and, only when the round was completed,
// its amounts in green and adds them to the bonus; otherwise a single 0 at (433, y).

// "stock bonus": 1000 x the cards left in the stock.
void StockBonusLine(Round& round, Tally& tally, int y);
// "complete": a fixed amount.
void CompleteLine(Round& round, Tally& tally, int y, int amount);
// "skip bonus": 2500 x the skips not used.
void SkipBonusLine(Round& round, Tally& tally, int y, int skipsUsed);
