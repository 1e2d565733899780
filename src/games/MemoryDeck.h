// Memory Deck: thirty cards face down in a grid, turned up two at a time; pairs of a value
// are cleared under a rising multiplier and refilled from the stock.
#pragma once

#include <string>
#include <vector>

#include "view/GameSection.h"

class MemoryDeck : public GameSection {
public:
    void Deal(Round round) override;
    void Click(Round round) override;
    void BonusLines(Round round, Tally& tally) override;
    bool CanAct(const Round& round, int kind, int index) const override;
    std::string PlaceName(int kind, int index) const override;
    std::vector<GameField> WorkingFields() const override;

    // The rules as plain functions of their inputs.
    // Whether a pair of value v follows one of value previous (-1 before the first pair)
    // one up or down; the Ace and the two are neighbours.
    static bool Adjacent(int v, int previous);
    // How much the multiplier rises for a pair: two straight after another pair, else one.
    static int MultiplierRise(bool afterAPair) { return afterAPair ? 2 : 1; }
    // The points of a pair cleared with the multiplier at this value.
    static int PairPoints(int multiplier, bool doubled) {
        return (doubled ? 100 : 50) * multiplier;
    }
    struct Place {
        int x, y;
    };
    static Place PlaceOf(int position);  // screen place of grid position 0..29

private:
    void Turn(Round& round, int position);
    void ClearPair(Round& round, int a, int b);
    static void DrawPanel(Round& round, int rise, int points, bool doubled);

    bool lastWasMatch = false;  // the last two cards turned up were cleared as a pair
};
