// The 21 EX dealer: once every card is placed it turns up its hidden card and draws one card a
// second until it stands on 17, then pays 5000 to every pile that beats it and ends the round.
#include <string>

#include "games/TwentyOne.h"
#include "view/CFdWinView.h"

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
void DrawBonusLabel(CFdWinView& view, int pileX) {
    Playfield& field = view.playfield;
    const int x = pileX + 5, y = 98;
    for (int py = y; py < y + 16; ++py) {
        for (int px = x; px < x + 40; ++px) {
            const Rgb c = field.backgroundBuffer.Pixel(px, py);
            field.composeBuffer.SetPixel(px, py,
                                         RGB(Dim(RedOf(c)), Dim(GreenOf(c)), Dim(BlueOf(c))));
        }
    }
    view.DrawText(x, y, "bonus", kWhite, false);
    view.DrawNumber(pileX + 9, y + 8, kDealerBonus, kGreen, false);
    view.PresentRect(x, y, 40, 16);
}

}  // namespace

void TwentyOne::StartDealerTurn(CFdWinView& view) {
    view.dealerTurn = true;
    // "  My turn...  " centred on x = 321.
    view.playfield.composeBuffer.FillRect({265, 225, 112, 24}, kDark);
    view.DrawText(265, 233, "  My turn...  ", kRed, false);
    view.PresentRect(265, 225, 112, 24);
    view.ArmTimer(TimerDealerDraw);
}

void TwentyOne::Timer(CFdWinView& view, int id) {
    if (id == TimerDealerDraw && view.dealerTurn) DealerDraw(view);
}

// The round's end stops the dealer where it stands.
void TwentyOne::Stop(CFdWinView& view) {
    if (!view.dealerTurn) return;
    view.StopTimer(TimerDealerDraw);
    view.dealerTurn = false;
}

void TwentyOne::DealerDraw(CFdWinView& view) {
    CardColumn& dealer = view.columns[kDealerPile];
    if (dealer.IsFaceDown(0)) {
        dealer.SetFaceUp(0);
    } else {
        dealer.Push(view.deck.Draw(), false);
    }
    const int total = PileTotal(dealer);
    dealer.SetTag(total);
    view.DrawColumn(kDealerPile);
    if (!DealerStands(total)) return;

    PayWinners(view, total);
    view.StopTimer(TimerDealerDraw);
    view.dealerTurn = false;
    view.roundEndReason = Completed;
    view.screenPhase = RoundOver;
    view.roundUnrecorded = true;
    view.EndRound();
}

void TwentyOne::PayWinners(CFdWinView& view, int dealerTotal) {
    int winners = 0;
    for (int i = 0; i < kPiles; ++i) {
        const CardColumn& pile = view.columns[static_cast<std::size_t>(i)];
        if (!BeatsDealer(pile.Tag(), dealerTotal)) continue;
        winners += 1;
        DrawBonusLabel(view, pile.X());
    }
    if (winners == 0) return;

    view.score += kDealerBonus * winners;
    bool bestChanged = false;
    if (view.score > view.highScoreShown) {
        view.highScoreShown = view.score;
        bestChanged = true;
    }
    view.DrawText(17, 17, "      ", kWhite, true);
    view.DrawNumberEndingAt(65, 17, view.score, kWhite, true);
    view.PresentRect(17, 17, 48, 8);
    if (bestChanged) {
        view.DrawNumberEndingAt(345, 17, view.highScoreShown, kWhite, true);
        view.PresentRect(297, 17, 48, 8);
    }
}
