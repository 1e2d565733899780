// The rules of 21 and 21 EX on the player's side: the pile totals, the deal, adding cards to
// the piles, the 21s and busts, the EX skips, the end of the round and the bonus lines.
#include "games/TwentyOne.h"

#include <algorithm>

#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/Round.h"
#include "view/ViewIds.h"

namespace {

constexpr int kCurrent = 0;     // cards[0] holds the card to place
// Pile i and its "Add" button share the index i, which lets Click pass a button index straight to
// Add.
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
    // The value is 0 for a two up to 11 for a King, so value + 2 gives the pips and the cap brings
    // Jack, Queen and King to 10. Number 24 has value 11, and 13 is capped to 10.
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
    // Must return before the Ace step, which would otherwise take one point off a pile without
    // Aces.
    if (aces == 0) return total;
    // All Aces but one count 1, and the last counts 11 if that keeps the total at 21 or less. Two
    // Aces and a nine give 9 + 1 = 10, then 10 + 11 = 21; two Aces and a ten give 11, then 12.
    total += aces - 1;
    return total + (total < 11 ? 11 : 1);
}

int TwentyOne::PileTotal(const CardColumn& column) {
    std::vector<int> numbers;
    for (int k = 0; k < column.Count(); ++k) numbers.push_back(column.CardAt(k));
    return PileTotal(numbers);
}

std::string TwentyOne::AddCue(int total) {
    // Two totals share a cue: 1 and 2 give card1, 19 and 20 give card10.
    return "sound\\card" + std::to_string((total + 1) / 2) + ".wav";
}

bool TwentyOne::BeatsDealer(int pileTag, int dealerTotal) {
    // A tie goes to the dealer, and a busted pile loses even if the dealer busts too. A pile
    // emptied by a 21 has tag 0, so it wins only against a busted dealer.
    return pileTag <= 21 && (dealerTotal > 21 || pileTag > dealerTotal);
}

// --- The round ---

void TwentyOne::Deal(Round round) {
    const bool ex = round.gameId == GameTwentyOneEx;
    round.LoadBackground(FindGame(round.gameId)->background);
    for (int i = 0; i < kPiles; ++i) {
        CardColumn& pile = round.columns[static_cast<std::size_t>(i)];
        pile.Place(PileX(ex, i), kPileY, 0);
        pile.SetTag(0);
        round.DrawColumn(i);
        Button& add = round.buttons[static_cast<std::size_t>(i)];
        add.Activate();
        add.SetRect(PileX(ex, i), 50, 49, 30);
        add.SetText("Add");
        round.DrawButton(i);
    }
    // Timer draws no dealer card while this is false; StartDealerTurn sets it once all cards are
    // placed.
    round.dealerTurn = false;
    if (ex) {
        CardColumn& dealer = round.columns[kDealerPile];
        dealer.Place(580, kPileY, 0);
        dealer.SetTag(-2);
        round.DrawColumn(kDealerPile);
        round.columns[kSkipPile].Place(580, 310, 0);
        round.DrawColumn(kSkipPile);
        Button& skip = round.buttons[kSkipButton];
        skip.Activate();
        skip.SetRect(500, 310, 71, 41);
        skip.SetText("Skip");
        round.DrawButton(kSkipButton);
    }

    round.stock.Place(30, 220);
    // The first current card is popped from these, so the player gets 30 cards in all, or 35 in
    // EX.
    for (int k = 0; k < (ex ? 35 : 30); ++k) round.stock.Push(round.deck.Draw());
    Card& current = round.cards[kCurrent];
    current.Place(30, kPileY, 0);
    current.TurnFaceUp();
    current.SetNumber(round.stock.Pop());
    round.DrawCardSlot(kCurrent);
    round.DrawStock();

    round.giveUpX = 140;
    round.giveUpY = 403;
    twentyOnes = 0;
    round.timeLeft = RoundSeconds(round.gameId, round.timeDifficulty, round.timeLimitOn);

    round.DrawText(464, 416, "no of 21s", kWhite, false);
    round.DrawText(464, 424, "record", kWhite, false);
    DrawCounters(round);

    if (ex) {
        CardColumn& dealer = round.columns[kDealerPile];
        // The first card goes in face down. DealerDraw turns it up as its first step and only then
        // draws new ones.
        dealer.Push(round.deck.Draw(), true);
        dealer.Push(round.deck.Draw(), false);
        round.DrawColumn(kDealerPile);
    }
}

void TwentyOne::Click(Round round) {
    if (round.hitKind == HitButton) {
        const int i = round.hitIndex;
        if (i >= 0 && i < kPiles) {
            Add(round, i);
        } else if (i == kSkipButton && round.gameId == GameTwentyOneEx) {
            Skip(round);
        }
    }
    // Add and Skip only move cards and return early when they can't act; the end of the round is
    // decided here for both.
    AfterClick(round);
}

// What Click would do with the object, without doing it: an active Add or Skip button takes
// the card to place.
bool TwentyOne::CanAct(const Round& round, int kind, int index) const {
    // An empty current place means every card has been placed, so no button has anything to act
    // on.
    if (kind != HitButton || round.cards[kCurrent].IsEmpty()) return false;
    const bool button =
        (index >= 0 && index < kPiles) || (index == kSkipButton && round.gameId == GameTwentyOneEx);
    return button && round.buttons[static_cast<std::size_t>(index)].IsActive();
}

std::string TwentyOne::PlaceName(int kind, int index) const {
    if ((kind == HitColumn || kind == HitButton) && index >= 0 && index < kPiles) {
        return "Pile " + std::to_string(index + 1);
    }
    if (kind == HitColumn && index == kDealerPile) return "Dealer";
    if (kind == HitColumn && index == kSkipPile) return "Skipped";
    return kind == HitCard && index == kCurrent ? "Card to place" : "";
}

void TwentyOne::Add(Round& round, int i) {
    Button& add = round.buttons[static_cast<std::size_t>(i)];
    Card& current = round.cards[kCurrent];
    if (!add.IsActive() || current.IsEmpty()) return;

    // Each card placed earns 100, including one that busts the pile.
    round.score += 100;
    CardColumn& pile = round.columns[static_cast<std::size_t>(i)];
    pile.Push(current.Number(), false);
    // The place must be emptied before NextCard, which leaves it untouched when the stock is out;
    // otherwise the last card would stay there and the round would not end.
    current.SetNumber(-1);
    const int total = PileTotal(pile);
    // PayWinners compares this tag with the dealer's total, so it has to follow each change to the
    // pile.
    pile.SetTag(total);
    // 21 and a bust have cues of their own below.
    if (total <= 20) round.PlayCue(AddCue(total));
    NextCard(round);

    if (total == 21) {
        round.PlayCue("sound\\21.wav");
        twentyOnes += 1;
        // The count is raised first, so the first 21 pays 1000, the second 2000 and the third
        // 3000, which makes 6000 for three.
        round.score += TwentyOnePoints(twentyOnes);
        pile.Clear();
        // The pile starts again from nothing and its button stays active, so it can reach 21 more
        // than once.
        pile.SetTag(0);
        round.composeBuffer.FillRect({pile.X(), 208, 50, 180}, round.EraseColour());
        round.PresentRect(pile.X(), 208, 50, 180);
        int& record = round.bestRun[static_cast<std::size_t>(round.gameId - 1)];
        if (twentyOnes > record) record = twentyOnes;
        round.DrawText(544, 416, "  ", kWhite, true);
        DrawCounters(round);
        round.PresentRect(544, 416, 16, 16);
    } else if (total > 21) {
        round.PlayCue("sound\\bust.wav");
        add.SetText("Bust");
        // An inactive button closes the pile for the rest of the round, and its tag stays above
        // 21, so it can't beat the dealer either.
        add.Deactivate();
        round.DrawButton(i);
    }
    round.DrawColumn(i);
}

void TwentyOne::Skip(Round& round) {
    Button& skip = round.buttons[kSkipButton];
    Card& current = round.cards[kCurrent];
    if (!skip.IsActive() || current.IsEmpty()) return;

    round.PlayCue("sound\\undo.wav");
    CardColumn& skipped = round.columns[kSkipPile];
    skipped.Push(current.Number(), false);
    round.DrawColumn(kSkipPile);
    current.SetNumber(-1);
    // The skipped column doubles as the counter of skips used, so nothing else may be pushed onto
    // it; BonusLines reads the same count.
    if (skipped.Count() == kSkips) {
        skip.Deactivate();
        round.DrawButton(kSkipButton);
    }
    NextCard(round);
}

// The stock's top card becomes the current card; once the stock is out, the place stays
// empty.
void TwentyOne::NextCard(Round& round) {
    // Callers empty the place first, so once the stock is out an empty place tells AfterClick that
    // all cards are used.
    if (!round.stock.IsEmpty()) round.cards[kCurrent].SetNumber(round.stock.Pop());
    round.DrawStock();
    round.DrawCardSlot(kCurrent);
}

void TwentyOne::AfterClick(Round& round) {
    const bool allPlaced = round.stock.IsEmpty() && round.cards[kCurrent].IsEmpty();
    if (allPlaced) {
        if (round.gameId == GameTwentyOneEx) {
            // In EX no end reason is set here: the round goes on under the dealer's timer, and
            // DealerDraw completes it.
            StartDealerTurn(round);
        } else {
            round.roundEndReason = Completed;
        }
    }
    // Only the four "Add" buttons count; skips that are left do not keep the round alive.
    bool anyOpen = false;
    for (int i = 0; i < kPiles; ++i)
        anyOpen = anyOpen || round.buttons[static_cast<std::size_t>(i)].IsActive();
    // Comes after the test above, so if the last card also busts the last open pile, NoMoreMoves
    // replaces Completed.
    if (!anyOpen) round.roundEndReason = NoMoreMoves;  // every pile busted: lost in any case
}

// The count of 21s and the record, right-aligned in two-character fields ending at x = 560.
void TwentyOne::DrawCounters(Round& round) const {
    const int record = round.bestRun[static_cast<std::size_t>(round.gameId - 1)];
    // Two digits are enough: a 21 takes at least two cards, so 35 cards make 17 at most.
    round.DrawNumber(twentyOnes < 10 ? 552 : 544, 416, twentyOnes, kGreen, true);
    round.DrawNumber(record < 10 ? 552 : 544, 424, record, kRed, true);
}

void TwentyOne::BonusLines(Round round, Tally& tally) {
    if (round.gameId == GameTwentyOneEx) {
        SkipBonusLine(round, tally, 49, round.columns[kSkipPile].Count());
    } else {
        CompleteLine(round, tally, 49, 10000);
    }
}

std::vector<GameField> TwentyOne::WorkingFields() const {
    return {{"twentyOnes", {twentyOnes}}};
}

GameSection& TwentyOneSection() {
    // The object outlives the round, so twentyOnes keeps its value until Deal resets it.
    static TwentyOne unit;
    return unit;
}
