// The rules of Memory Deck: the deal of the grid, turning cards up and back, clearing pairs
// with the multiplier and the doubling, the score panel and the end of the round.
#include "games/MemoryDeck.h"

#include <string>

#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/Round.h"
#include "view/ViewIds.h"

namespace {

constexpr int kGridCards = 30;  // cards[0..29]
constexpr int kStockCards = 22;
constexpr int kPanelX = 505;
constexpr int kNumbersEnd = 617;
constexpr Rgb kMagenta = RGB(255, 0, 255);
constexpr Rgb kBrightGreen = RGB(0, 255, 0);  // the increase mark

// The strip behind "LAST": the background at two thirds brightness.
void DimCaptionStrip(Round& field) {
    const auto dim = [](int channel) { return 2 * (channel / 3); };
    for (int y = 121; y < 129; ++y) {
        for (int x = 566; x < 606; ++x) {
            const Rgb c = field.backgroundBuffer.Pixel(x, y);
            field.composeBuffer.SetPixel(x, y, RGB(dim(RedOf(c)), dim(GreenOf(c)), dim(BlueOf(c))));
        }
    }
}

Card& GridCard(Round& round, int position) {
    return round.cards[static_cast<std::size_t>(position)];
}

// The positions of the cards turned up, in ascending order.
std::vector<int> FaceUpPositions(Round& round) {
    std::vector<int> up;
    for (int p = 0; p < kGridCards; ++p) {
        const Card& card = GridCard(round, p);
        if (!card.IsEmpty() && !card.IsFaceDown()) up.push_back(p);
    }
    return up;
}

// A vertical line of the pen's colour from y1 to y2, both included.
void DrawVerticalLine(Surface& surface, int x, int y1, int y2, Rgb colour) {
    for (int y = y1; y <= y2; ++y) surface.SetPixel(x, y, colour);
}

}  // namespace

// --- The rules ---

bool MemoryDeck::Adjacent(int v, int previous) {
    return v == previous + 1 || v == previous - 1 || (v == 12 && previous == 0) ||
           (v == 0 && previous == 12);
}

MemoryDeck::Place MemoryDeck::PlaceOf(int position) {
    const int column = position / 5, row = position % 5;
    return {157 + 57 * column, 55 + 76 * row};
}

// --- The round ---

void MemoryDeck::Deal(Round round) {
    round.LoadBackground(FindGame(round.gameId)->background);
    for (int p = 0; p < kGridCards; ++p) {
        Card& card = GridCard(round, p);
        card.SetNumber(round.deck.Draw());
        card.TurnFaceDown();
        const Place place = PlaceOf(p);
        card.Place(place.x, place.y, 1);
        round.DrawCardSlot(p);
    }
    round.columns[0].Place(561, 131, 0);
    round.DrawColumn(0);
    DimCaptionStrip(round);
    round.DrawText(570, 121, "LAST", kWhite, false);
    round.stock.Place(32, 283);
    for (int i = 0; i < kStockCards; ++i) round.stock.Push(round.deck.Draw());
    round.DrawStock();

    round.giveUpX = 551;
    round.giveUpY = 359;
    round.gameCounter = 0;
    lastWasMatch = false;
    round.timeLeft = RoundSeconds(round.gameId, round.timeDifficulty, round.timeLimitOn);
}

void MemoryDeck::Click(Round round) {
    const int i = round.hitIndex;
    if (round.hitKind == HitCard && i >= 0 && i < kGridCards && !GridCard(round, i).IsEmpty()) {
        Turn(round, i);
    }
    bool empty = true;
    for (int p = 0; p < kGridCards; ++p) empty = empty && GridCard(round, p).IsEmpty();
    if (empty) round.roundEndReason = Completed;
}

// What Click would do with the object, without doing it: any card of the grid turns.
bool MemoryDeck::CanAct(const Round& round, int kind, int index) const {
    return kind == HitCard && index >= 0 && index < kGridCards &&
           !round.cards[static_cast<std::size_t>(index)].IsEmpty();
}

std::string MemoryDeck::PlaceName(int kind, int index) const {
    if (kind == HitColumn && index == 0) return "Last pair";
    if (kind != HitCard || index < 0 || index >= kGridCards) return "";
    return "Row " + std::to_string(index % 5 + 1) + ", column " + std::to_string(index / 5 + 1);
}

void MemoryDeck::Turn(Round& round, int i) {
    Card& card = GridCard(round, i);
    const std::vector<int> up = FaceUpPositions(round);
    if (up.size() == 2) {
        // A miss is showing: this click turns it back and may start the next try.
        for (const int p : up) {
            GridCard(round, p).TurnFaceDown();
            round.DrawCardSlot(p);
        }
        lastWasMatch = false;
        round.PlayCue("sound\\undo.wav");
    } else if (up.size() < 2 && !card.IsFaceDown()) {
        // The single card turned up goes back: the streak is broken.
        card.TurnFaceDown();
        round.DrawCardSlot(i);
        lastWasMatch = false;
        return;
    }
    if (!card.IsFaceDown()) return;
    round.PlayCue("sound\\stock.wav");
    card.TurnFaceUp();
    round.DrawCardSlot(i);
    const std::vector<int> shown = FaceUpPositions(round);
    if (shown.size() == 2 &&
        GridCard(round, shown[0]).Value() == GridCard(round, shown[1]).Value()) {
        ClearPair(round, shown[0], shown[1]);
    }
}

void MemoryDeck::ClearPair(Round& round, int a, int b) {
    Card& first = GridCard(round, a);
    Card& second = GridCard(round, b);
    const int rise = MultiplierRise(lastWasMatch);
    round.gameCounter += 1;
    round.PlayCue("sound\\pile7.wav");
    if (rise == 2) {
        round.gameCounter += 1;
        round.PlayCue("sound\\pile10.wav");
    }
    CardColumn& last = round.columns[0];
    const bool doubled = Adjacent(first.Value(), last.Value(0));  // -1 while no pair yet
    const int points = PairPoints(round.gameCounter, doubled);
    round.score += points;
    DrawPanel(round, rise, points, doubled);
    lastWasMatch = true;

    last.Clear();
    last.Push(first.Number(), false);
    last.Push(second.Number(), false);
    round.DrawColumn(0);

    for (Card* card : {&first, &second}) {
        card->TurnFaceDown();
        card->SetNumber(round.stock.IsEmpty() ? -1 : round.stock.Pop());
    }
    round.DrawCardSlot(a);
    round.DrawCardSlot(b);
    round.DrawStock();
}

void MemoryDeck::DrawPanel(Round& round, int rise, int points, bool doubled) {
    round.DrawText(kPanelX, 242, "multiplier x   ", kWhite, false);
    round.DrawNumberEndingAt(kNumbersEnd, 242, round.gameCounter, kMagenta, true);
    // The font has no plus: a minus with a short upright through it.
    round.DrawText(593, 250, rise == 2 ? "- 2" : "- 1", kBrightGreen, true);
    DrawVerticalLine(round.composeBuffer, 596, 251, 255, kBrightGreen);
    if (doubled) {
        round.DrawText(kPanelX, 266, "consecutive x2", kGreen, true);
        round.PlayCue("sound\\tower.wav");
    } else {
        round.DrawText(kPanelX, 266, std::string(14, ' '), kWhite, true);
    }
    round.DrawText(kPanelX, 282, "points          ", kWhite, true);
    round.DrawNumberEndingAt(kNumbersEnd, 282, points, kMagenta, true);
    // The numbers end at x 617: the panel is presented up to there.
    round.PresentRect(kPanelX, 242, kNumbersEnd - kPanelX, 48);
}

void MemoryDeck::BonusLines(Round round, Tally& tally) {
    CompleteLine(round, tally, 49, 10000);
}

std::vector<GameField> MemoryDeck::WorkingFields() const {
    return {{"lastWasMatch", {lastWasMatch ? 1 : 0}, false, true}};
}

GameSection& MemoryDeckSection() {
    static MemoryDeck unit;
    return unit;
}
