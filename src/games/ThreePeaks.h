// Three Peaks and Three Peaks EX: thirty cards in three peaks, taken one value up or down
// from the current card in runs that score more and more; EX adds three reveals and one Undo.
#pragma once

#include <array>
#include <string>

#include "view/GameSection.h"

class ThreePeaks : public GameSection {
public:
    void Deal(Round round) override;
    void Click(Round round) override;
    void Timer(Round round, int id) override;
    void Suspend(Round round) override;
    void Resume(Round round) override;
    void Stop(Round round) override;
    void GiveUp(Round round) override;
    void BonusLines(Round round, Tally& tally) override;
    bool CanAct(const Round& round, int kind, int index) const override;
    bool Blocked(const Round& round, int index) const override;
    std::string PlaceName(int kind, int index) const override;
    std::vector<GameField> WorkingFields() const override;

    // The rules as plain functions of their inputs.
    static bool Adjacent(int a, int b);  // card values, the Ace next to both King and two
    static int RunPoints(int run);       // points of the card that makes the run this long
    struct Place {
        int x, y;
    };
    static Place PlaceOf(int position);  // screen place of playfield position 0..29
    // The two positions covering a position, or {-1, -1} for the bottom row.
    static std::array<int, 2> CoveredBy(int position);

private:
    void Reveal(Round& round);
    void Play(Round& round);
    void DrawFromStock(Round& round);
    void Take(Round& round, int position);
    void Undo(Round& round);
    void CheckRoundEnd(Round& round);
    void DrawRun(Round& round) const;
    bool AnyMoveOnto(const Round& round, int value) const;

    int peaksCleared = 0;                     // peak tops taken
    std::array<int, 3> revealed{-1, -1, -1};  // EX: positions revealed so far
    int lastMove = -2;  // -2 no move yet, -1 a stock draw, 0..29 the position taken
};
