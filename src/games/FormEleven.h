// Form-11: twenty-two cards without court cards in five rows; free cards selected together
// leave the field as soon as they are worth exactly 11 points.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "view/GameSection.h"

class FormEleven : public GameSection {
public:
    void Deal(Round round) override;
    void Click(Round round) override;
    void BonusLines(Round round, Tally& tally) override;
    bool CanAct(const Round& round, int kind, int index) const override;
    std::string PlaceName(int kind, int index) const override;
    bool Blocked(const Round& round, int index) const override;

    // The rules as plain functions of their inputs.
    static int Points(int number);       // a card number's points, 0 for no card (-1)
    static int ElevenPoints(int cards);  // what an 11 of this many cards scores in all
    struct Place {
        int x, y;
    };
    static Place PlaceOf(int position);  // screen place of playfield position 0..21
    // The positions whose cards block a position, -1 where there are fewer than two.
    static std::array<int, 2> BlockedBy(int position);
    static bool IsBlocked(const Round& round, int position);
    // Whether two to five different cards of these points add up to exactly 11.
    static bool ElevenAmong(const std::vector<int>& points);

private:
    void ClickCard(Round& round, int position);
    void TakeEleven(Round& round);
    void DrawFromStock(Round& round);
    void DeselectAll(Round& round);
    void CheckRoundEnd(Round& round);
    void DrawCounters(Round& round);
};
