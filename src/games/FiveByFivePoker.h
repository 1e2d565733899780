// 5x5 Poker: the next card goes into a slot of a 5 x 5 grid whose ten rows and columns pay
// as poker hands, live; three replacements or skips go to the used pile.
#pragma once

#include <array>
#include <string>

#include "view/GameSection.h"

class FiveByFivePoker : public GameSection {
public:
    void Deal(Round round) override;
    void Click(Round round) override;
    void GiveUp(Round round) override;
    void BonusLines(Round round, Tally& tally) override;
    bool CanAct(const Round& round, int kind, int index) const override;
    std::string PlaceName(int kind, int index) const override;
    std::vector<ScreenText> Texts(const Round& round) const override;
    std::vector<GameField> WorkingFields() const override;

    // The cue a new payout plays, or an empty name for 0.
    static std::string PayoutCue(int payout);
    struct Place {
        int x, y;
    };
    static Place PlaceOf(int slot);  // screen place of grid slot 0..24

private:
    void PlaceNext(Round& round, int slot);
    void Skip(Round& round);
    static void CountUse(Round& round);
    void Rescore(Round& round, int placed);
    void CheckGridFull(Round& round);
    void DrawRowBox(Round& round, int row) const;

    std::array<int, 5> rowPayouts{};  // the payout of each row, shown right of it
    int handsTotal = 0;               // the ten payouts as last added to score
};
