// 21 and 21 EX: one card at a time goes on one of four piles, each 21 scores more than the
// last and empties its pile; EX adds three skips and a dealer who plays the piles at the end.
#pragma once

#include <string>
#include <vector>

#include "view/GameSection.h"

class CardColumn;

class TwentyOne : public GameSection {
public:
    void Deal(Round round) override;
    void Click(Round round) override;
    void Timer(Round round, int id) override;
    void Stop(Round round) override;
    void BonusLines(Round round, Tally& tally) override;
    bool CanAct(const Round& round, int kind, int index) const override;
    std::string PlaceName(int kind, int index) const override;
    std::vector<GameField> WorkingFields() const override;

    // The rules as plain functions of their inputs.
    // A card number's points, the Ace counted 1.
    static int Points(int number);
    // The blackjack total of these card numbers: at most one Ace, the last, counts 11, and
    // only when the total before it is below 11.
    static int PileTotal(const std::vector<int>& numbers);
    static int PileTotal(const CardColumn& column);
    // What the n-th 21 of the round scores.
    static int TwentyOnePoints(int n) { return 1000 * n; }
    // The cue of a pile that now totals this much and stays in play (1..20).
    static std::string AddCue(int total);
    // The dealer stops drawing from this total on.
    static bool DealerStands(int total) { return total >= 17; }
    // Whether a player pile showing this tag beats a dealer that stands on this total.
    static bool BeatsDealer(int pileTag, int dealerTotal);
    // Left edge of player pile i in this variant.
    static int PileX(bool ex, int i) { return (ex ? 130 : 200) + 100 * i; }

private:
    void Add(Round& round, int pile);
    void Skip(Round& round);
    void NextCard(Round& round);
    void AfterClick(Round& round);
    void DrawCounters(Round& round) const;
    // The dealer's turn (TwentyOneDealer.cpp).
    static void StartDealerTurn(Round& round);
    static void DealerDraw(Round& round);
    static void PayWinners(Round& round, int dealerTotal);

    int twentyOnes = 0;  // piles that reached 21 this round
};
