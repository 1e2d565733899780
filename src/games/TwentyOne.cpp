// The rules of 21 and 21 EX on the player's side: the pile totals, the deal, adding cards to
// the piles, the 21s and busts, the EX skips, the end of the round and the bonus lines.
#include "games/TwentyOne.h"

#include <algorithm>

#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/CFdWinView.h"

namespace {

constexpr int kCurrent = 0;     // cards[0] holds the card to place
constexpr int kPiles = 4;       // columns[0..3], each with its "Add" button
constexpr int kDealerPile = 4;  // EX: columns[4]
constexpr int kSkipPile = 5;    // EX: columns[5]
constexpr int kSkipButton = 4;  // EX: buttons[4]
constexpr int kSkips = 3;
constexpr int kPileY = 140;
constexpr int kAce = 12;

}  // namespace

// --- The rules ---

int TwentyOne::Points(int number) {
    const int value = number % 13;
    if (value == kAce) return 1;
    return std::min(value + 2, 10);
}

int TwentyOne::PileTotal(const std::vector<int>& numbers) {
    int total = 0, aces = 0;
    for (const int n : numbers) {
        if (n % 13 == kAce) {
            aces += 1;
        } else {
            total += Points(n);
        }
    }
    if (aces == 0) return total;
    total += aces - 1;
    return total + (total < 11 ? 11 : 1);
}

int TwentyOne::PileTotal(const CardColumn& column) {
    std::vector<int> numbers;
    for (int k = 0; k < column.Count(); ++k) numbers.push_back(column.CardAt(k));
    return PileTotal(numbers);
}

std::string TwentyOne::AddCue(int total) {
    return "sound\\card" + std::to_string((total + 1) / 2) + ".wav";
}

bool TwentyOne::BeatsDealer(int pileTag, int dealerTotal) {
    return pileTag <= 21 && (dealerTotal > 21 || pileTag > dealerTotal);
}

// --- The round ---

void TwentyOne::Deal(CFdWinView& view) {
    const bool ex = view.gameId == GameTwentyOneEx;
    view.LoadBackground(FindGame(view.gameId)->background);
    for (int i = 0; i < kPiles; ++i) {
        CardColumn& pile = view.columns[static_cast<std::size_t>(i)];
        pile.Place(PileX(ex, i), kPileY, 0);
        pile.SetTag(0);
        view.DrawColumn(i);
        Button& add = view.buttons[static_cast<std::size_t>(i)];
        add.Activate();
        add.SetRect(PileX(ex, i), 50, 49, 30);
        add.SetText("Add");
        view.DrawButton(i);
    }
    view.dealerTurn = false;
    if (ex) {
        CardColumn& dealer = view.columns[kDealerPile];
        dealer.Place(580, kPileY, 0);
        dealer.SetTag(-2);
        view.DrawColumn(kDealerPile);
        view.columns[kSkipPile].Place(580, 310, 0);
        view.DrawColumn(kSkipPile);
        Button& skip = view.buttons[kSkipButton];
        skip.Activate();
        skip.SetRect(500, 310, 71, 41);
        skip.SetText("Skip");
        view.DrawButton(kSkipButton);
    }

    view.stock.Place(30, 220);
    for (int k = 0; k < (ex ? 35 : 30); ++k) view.stock.Push(view.deck.Draw());
    Card& current = view.cards[kCurrent];
    current.Place(30, kPileY, 0);
    current.TurnFaceUp();
    current.SetNumber(view.stock.Pop());
    view.DrawCardSlot(kCurrent);
    view.DrawStock();

    view.giveUpX = 140;
    view.giveUpY = 403;
    twentyOnes = 0;
    view.timeLeft = RoundSeconds(view.gameId, view.timeDifficulty, view.timeLimitOn);

    view.DrawText(464, 416, "no of 21s", kWhite, false);
    view.DrawText(464, 424, "record", kWhite, false);
    DrawCounters(view);

    if (ex) {
        CardColumn& dealer = view.columns[kDealerPile];
        dealer.Push(view.deck.Draw(), true);
        dealer.Push(view.deck.Draw(), false);
        view.DrawColumn(kDealerPile);
    }
}

void TwentyOne::Click(CFdWinView& view) {
    if (view.hitKind == HitButton) {
        const int i = view.hitIndex;
        if (i >= 0 && i < kPiles) {
            Add(view, i);
        } else if (i == kSkipButton && view.gameId == GameTwentyOneEx) {
            Skip(view);
        }
    }
    AfterClick(view);
}

void TwentyOne::Add(CFdWinView& view, int i) {
    Button& add = view.buttons[static_cast<std::size_t>(i)];
    Card& current = view.cards[kCurrent];
    if (!add.IsActive() || current.IsEmpty()) return;

    view.score += 100;
    CardColumn& pile = view.columns[static_cast<std::size_t>(i)];
    pile.Push(current.Number(), false);
    current.SetNumber(-1);
    const int total = PileTotal(pile);
    pile.SetTag(total);
    if (total <= 20) view.PlayCue(AddCue(total));
    NextCard(view);

    if (total == 21) {
        view.PlayCue("sound\\21.wav");
        twentyOnes += 1;
        view.score += TwentyOnePoints(twentyOnes);
        pile.Clear();
        pile.SetTag(0);
        view.playfield.composeBuffer.FillRect({pile.X(), 208, 50, 180},
                                              view.playfield.EraseColour());
        view.PresentRect(pile.X(), 208, 50, 180);
        int& record = view.bestRun[static_cast<std::size_t>(view.gameId - 1)];
        if (twentyOnes > record) record = twentyOnes;
        view.DrawText(544, 416, "  ", kWhite, true);
        DrawCounters(view);
        view.PresentRect(544, 416, 16, 16);
    } else if (total > 21) {
        view.PlayCue("sound\\bust.wav");
        add.SetText("Bust");
        add.Deactivate();
        view.DrawButton(i);
    }
    view.DrawColumn(i);
}

void TwentyOne::Skip(CFdWinView& view) {
    Button& skip = view.buttons[kSkipButton];
    Card& current = view.cards[kCurrent];
    if (!skip.IsActive() || current.IsEmpty()) return;

    view.PlayCue("sound\\undo.wav");
    CardColumn& skipped = view.columns[kSkipPile];
    skipped.Push(current.Number(), false);
    view.DrawColumn(kSkipPile);
    current.SetNumber(-1);
    if (skipped.Count() == kSkips) {
        skip.Deactivate();
        view.DrawButton(kSkipButton);
    }
    NextCard(view);
}

// The stock's top card becomes the current card; once the stock is out, the place stays
// empty.
void TwentyOne::NextCard(CFdWinView& view) {
    if (!view.stock.IsEmpty()) view.cards[kCurrent].SetNumber(view.stock.Pop());
    view.DrawStock();
    view.DrawCardSlot(kCurrent);
}

void TwentyOne::AfterClick(CFdWinView& view) {
    const bool allPlaced = view.stock.IsEmpty() && view.cards[kCurrent].IsEmpty();
    if (allPlaced) {
        if (view.gameId == GameTwentyOneEx) {
            StartDealerTurn(view);
        } else {
            view.roundEndReason = Completed;
        }
    }
    bool anyOpen = false;
    for (int i = 0; i < kPiles; ++i)
        anyOpen = anyOpen || view.buttons[static_cast<std::size_t>(i)].IsActive();
    if (!anyOpen) view.roundEndReason = NoMoreMoves;  // every pile busted: lost in any case
}

// The count of 21s and the record, right-aligned in two-character fields ending at x = 560.
void TwentyOne::DrawCounters(CFdWinView& view) const {
    const int record = view.bestRun[static_cast<std::size_t>(view.gameId - 1)];
    view.DrawNumber(twentyOnes < 10 ? 552 : 544, 416, twentyOnes, kGreen, true);
    view.DrawNumber(record < 10 ? 552 : 544, 424, record, kRed, true);
}

void TwentyOne::BonusLines(CFdWinView& view, Tally& tally) {
    if (view.gameId == GameTwentyOneEx) {
        SkipBonusLine(view, tally, 49, view.columns[kSkipPile].Count());
    } else {
        CompleteLine(view, tally, 49, 10000);
    }
}

std::vector<GameField> TwentyOne::WorkingFields() const {
    return {{"twentyOnes", {twentyOnes}}};
}

GameSection& TwentyOneSection() {
    static TwentyOne unit;
    return unit;
}
