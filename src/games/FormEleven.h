// Form-11: twenty-two cards without court cards in five rows; free cards selected together
// leave the field as soon as they are worth exactly 11 points.
#pragma once

#include <array>
#include <vector>

#include "view/GameSection.h"

class FormEleven : public GameSection {
public:
    void Deal(CFdWinView& view) override;
    void Click(CFdWinView& view) override;
    void BonusLines(CFdWinView& view, Tally& tally) override;

    // The rules as plain functions of their inputs.
    static int Points(int number);       // a card number's points, 0 for no card (-1)
    static int ElevenPoints(int cards);  // what an 11 of this many cards scores in all
    struct Place {
        int x, y;
    };
    static Place PlaceOf(int position);  // screen place of playfield position 0..21
    // The positions whose cards block a position, -1 where there are fewer than two.
    static std::array<int, 2> BlockedBy(int position);
    static bool IsBlocked(const CFdWinView& view, int position);
    // Whether two to five different cards of these points add up to exactly 11.
    static bool ElevenAmong(const std::vector<int>& points);

private:
    void ClickCard(CFdWinView& view, int position);
    void TakeEleven(CFdWinView& view);
    void DrawFromStock(CFdWinView& view);
    void DeselectAll(CFdWinView& view);
    void CheckRoundEnd(CFdWinView& view);
    void DrawCounters(CFdWinView& view);
};
