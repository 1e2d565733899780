// 5x5 Poker: the next card goes into a slot of a 5 x 5 grid whose ten rows and columns pay
// as poker hands, live; three replacements or skips go to the used pile.
#pragma once

#include <array>
#include <string>

#include "view/GameSection.h"

class FiveByFivePoker : public GameSection {
public:
    void Deal(CFdWinView& view) override;
    void Click(CFdWinView& view) override;
    void GiveUp(CFdWinView& view) override;
    void BonusLines(CFdWinView& view, Tally& tally) override;
    std::vector<GameField> WorkingFields() const override;

    // The cue a new payout plays, or an empty name for 0.
    static std::string PayoutCue(int payout);
    struct Place {
        int x, y;
    };
    static Place PlaceOf(int slot);  // screen place of grid slot 0..24

private:
    void PlaceNext(CFdWinView& view, int slot);
    void Skip(CFdWinView& view);
    static void CountUse(CFdWinView& view);
    void Rescore(CFdWinView& view, int placed);
    void CheckGridFull(CFdWinView& view);
    void DrawRowBox(CFdWinView& view, int row) const;

    std::array<int, 5> rowPayouts{};  // the payout of each row, shown right of it
    int handsTotal = 0;               // the ten payouts as last added to score
};
