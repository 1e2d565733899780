// The 21 EX dealer: once every card is placed it turns up its hidden card and draws one card a
// second until it stands on 17, then pays 5000 to every pile that beats it and ends the round.
#include <string>

#include "games/TwentyOne.h"
#include "view/Round.h"
#include "view/ViewIds.h"

namespace {

constexpr int kPiles = 4;
constexpr int kDealerPile = 4;
constexpr int kDealerBonus = 5000;

// Two thirds of a channel, as the dimmed label boxes show it.
int Dim(int channel) {
    return 2 * (channel / 3);
}

// The 40 x 16 box above a pile that beat the dealer: the background dimmed, "bonus" and
// "5000".
void DrawBonusLabel(Round& round, int pileX) {
    Round& field = round;
    const int x = pileX + 5, y = 98;
    for (int py = y; py < y + 16; ++py) {
        for (int px = x; px < x + 40; ++px) {
            const Rgb c = field.backgroundBuffer.Pixel(px, py);
            field.composeBuffer.SetPixel(px, py,
                                         RGB(Dim(RedOf(c)), Dim(GreenOf(c)), Dim(BlueOf(c))));
        }
    }
    round.DrawText(x, y, "bonus", kWhite, false);
    round.DrawNumber(pileX + 9, y + 8, kDealerBonus, kGreen, false);
    round.PresentRect(x, y, 40, 16);
}

}  // namespace

void TwentyOne::StartDealerTurn(Round& round) {
    round.dealerTurn = true;
    // "  My turn...  " centred on x = 321.
    round.composeBuffer.FillRect({265, 225, 112, 24}, kDark);
    round.DrawText(265, 233, "  My turn...  ", kRed, false);
    round.PresentRect(265, 225, 112, 24);
    round.ArmTimer(TimerDealerDraw);
}

void TwentyOne::Timer(Round round, int id) {
    if (id == TimerDealerDraw && round.dealerTurn) DealerDraw(round);
}

// The round's end stops the dealer where it stands.
void TwentyOne::Stop(Round round) {
    if (!round.dealerTurn) return;
    round.StopTimer(TimerDealerDraw);
    round.dealerTurn = false;
}

void TwentyOne::DealerDraw(Round& round) {
    CardColumn& dealer = round.columns[kDealerPile];
    if (dealer.IsFaceDown(0)) {
        dealer.SetFaceUp(0);
    } else {
        dealer.Push(round.deck.Draw(), false);
    }
    const int total = PileTotal(dealer);
    dealer.SetTag(total);
    round.DrawColumn(kDealerPile);
    if (!DealerStands(total)) return;

    PayWinners(round, total);
    round.StopTimer(TimerDealerDraw);
    round.dealerTurn = false;
    round.roundEndReason = Completed;
    round.EndRound();
}

void TwentyOne::PayWinners(Round& round, int dealerTotal) {
    int winners = 0;
    for (int i = 0; i < kPiles; ++i) {
        const CardColumn& pile = round.columns[static_cast<std::size_t>(i)];
        if (!BeatsDealer(pile.Tag(), dealerTotal)) continue;
        winners += 1;
        DrawBonusLabel(round, pile.X());
    }
    if (winners == 0) return;

    round.score += kDealerBonus * winners;
    bool bestChanged = false;
    if (round.score > round.highScoreShown) {
        round.highScoreShown = round.score;
        bestChanged = true;
    }
    round.DrawText(17, 17, "      ", kWhite, true);
    round.DrawNumberEndingAt(65, 17, round.score, kWhite, true);
    round.PresentRect(17, 17, 48, 8);
    if (bestChanged) {
        round.DrawNumberEndingAt(345, 17, round.highScoreShown, kWhite, true);
        round.PresentRect(297, 17, 48, 8);
    }
}
