// The rules of Memory Deck: the deal of the grid, turning cards up and back, clearing pairs
// with the multiplier and the doubling, the score panel and the end of the round.
#include "games/MemoryDeck.h"

#include <string>

#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/CFdWinView.h"

namespace {

constexpr int kGridCards = 30;  // cards[0..29]
constexpr int kStockCards = 22;
constexpr int kPanelX = 505;
constexpr int kNumbersEnd = 617;
constexpr Rgb kMagenta = RGB(255, 0, 255);
constexpr Rgb kBrightGreen = RGB(0, 255, 0);  // the increase mark

// The strip behind "LAST": the background at two thirds brightness.
void DimCaptionStrip(Playfield& field) {
    const auto dim = [](int channel) { return 2 * (channel / 3); };
    for (int y = 121; y < 129; ++y) {
        for (int x = 566; x < 606; ++x) {
            const Rgb c = field.backgroundBuffer.Pixel(x, y);
            field.composeBuffer.SetPixel(x, y, RGB(dim(RedOf(c)), dim(GreenOf(c)), dim(BlueOf(c))));
        }
    }
}

Card& GridCard(CFdWinView& view, int position) {
    return view.cards[static_cast<std::size_t>(position)];
}

// The positions of the cards turned up, in ascending order.
std::vector<int> FaceUpPositions(CFdWinView& view) {
    std::vector<int> up;
    for (int p = 0; p < kGridCards; ++p) {
        const Card& card = GridCard(view, p);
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

void MemoryDeck::Deal(CFdWinView& view) {
    view.LoadBackground(FindGame(view.gameId)->background);
    for (int p = 0; p < kGridCards; ++p) {
        Card& card = GridCard(view, p);
        card.SetNumber(view.deck.Draw());
        card.TurnFaceDown();
        const Place place = PlaceOf(p);
        card.Place(place.x, place.y, 1);
        view.DrawCardSlot(p);
    }
    view.columns[0].Place(561, 131, 0);
    view.DrawColumn(0);
    DimCaptionStrip(view.playfield);
    view.DrawText(570, 121, "LAST", kWhite, false);
    view.stock.Place(32, 283);
    for (int i = 0; i < kStockCards; ++i) view.stock.Push(view.deck.Draw());
    view.DrawStock();

    view.giveUpX = 551;
    view.giveUpY = 359;
    view.gameCounter = 0;
    lastWasMatch = false;
    view.timeLeft = RoundSeconds(view.gameId, view.timeDifficulty, view.timeLimitOn);
}

void MemoryDeck::Click(CFdWinView& view) {
    const int i = view.hitIndex;
    if (view.hitKind == HitCard && i >= 0 && i < kGridCards && !GridCard(view, i).IsEmpty()) {
        Turn(view, i);
    }
    bool empty = true;
    for (int p = 0; p < kGridCards; ++p) empty = empty && GridCard(view, p).IsEmpty();
    if (empty) view.roundEndReason = Completed;
}

void MemoryDeck::Turn(CFdWinView& view, int i) {
    Card& card = GridCard(view, i);
    const std::vector<int> up = FaceUpPositions(view);
    if (up.size() == 2) {
        // A miss is showing: this click turns it back and may start the next try.
        for (const int p : up) {
            GridCard(view, p).TurnFaceDown();
            view.DrawCardSlot(p);
        }
        lastWasMatch = false;
        view.PlayCue("sound\\undo.wav");
    } else if (up.size() < 2 && !card.IsFaceDown()) {
        // The single card turned up goes back: the streak is broken.
        card.TurnFaceDown();
        view.DrawCardSlot(i);
        lastWasMatch = false;
        return;
    }
    if (!card.IsFaceDown()) return;
    view.PlayCue("sound\\stock.wav");
    card.TurnFaceUp();
    view.DrawCardSlot(i);
    const std::vector<int> shown = FaceUpPositions(view);
    if (shown.size() == 2 && GridCard(view, shown[0]).Value() == GridCard(view, shown[1]).Value()) {
        ClearPair(view, shown[0], shown[1]);
    }
}

void MemoryDeck::ClearPair(CFdWinView& view, int a, int b) {
    Card& first = GridCard(view, a);
    Card& second = GridCard(view, b);
    const int rise = MultiplierRise(lastWasMatch);
    view.gameCounter += 1;
    view.PlayCue("sound\\pile7.wav");
    if (rise == 2) {
        view.gameCounter += 1;
        view.PlayCue("sound\\pile10.wav");
    }
    CardColumn& last = view.columns[0];
    const bool doubled = Adjacent(first.Value(), last.Value(0));  // -1 while no pair yet
    const int points = PairPoints(view.gameCounter, doubled);
    view.score += points;
    DrawPanel(view, rise, points, doubled);
    lastWasMatch = true;

    last.Clear();
    last.Push(first.Number(), false);
    last.Push(second.Number(), false);
    view.DrawColumn(0);

    for (Card* card : {&first, &second}) {
        card->TurnFaceDown();
        card->SetNumber(view.stock.IsEmpty() ? -1 : view.stock.Pop());
    }
    view.DrawCardSlot(a);
    view.DrawCardSlot(b);
    view.DrawStock();
}

void MemoryDeck::DrawPanel(CFdWinView& view, int rise, int points, bool doubled) {
    view.DrawText(kPanelX, 242, "multiplier x   ", kWhite, false);
    view.DrawNumberEndingAt(kNumbersEnd, 242, view.gameCounter, kMagenta, true);
    // The font has no plus: a minus with a short upright through it.
    view.DrawText(593, 250, rise == 2 ? "- 2" : "- 1", kBrightGreen, true);
    DrawVerticalLine(view.playfield.composeBuffer, 596, 251, 255, kBrightGreen);
    if (doubled) {
        view.DrawText(kPanelX, 266, "consecutive x2", kGreen, true);
        view.PlayCue("sound\\tower.wav");
    } else {
        view.DrawText(kPanelX, 266, std::string(14, ' '), kWhite, true);
    }
    view.DrawText(kPanelX, 282, "points          ", kWhite, true);
    view.DrawNumberEndingAt(kNumbersEnd, 282, points, kMagenta, true);
    // The numbers end at x 617: the panel is presented up to there.
    view.PresentRect(kPanelX, 242, kNumbersEnd - kPanelX, 48);
}

void MemoryDeck::BonusLines(CFdWinView& view, Tally& tally) {
    CompleteLine(view, tally, 49, 10000);
}

std::vector<GameField> MemoryDeck::WorkingFields() const {
    return {{"lastWasMatch", {lastWasMatch ? 1 : 0}, false, true}};
}

GameSection& MemoryDeckSection() {
    static MemoryDeck unit;
    return unit;
}
