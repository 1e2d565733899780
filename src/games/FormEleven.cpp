// The rules of Form-11: the deal, selecting free cards, forming 11s, stock draws that put the
// old current card back on the field, and the end of the round.
#include "games/FormEleven.h"

#include <string>

#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/CFdWinView.h"

namespace {

constexpr int kPlayfieldCards = 22;  // cards[0..21]; cards[22] is the current card
constexpr int kCurrent = 22;
constexpr int kStockCards = 30;  // pushed at the deal; the current card comes from them
constexpr int kEleven = 11;
constexpr int kMaxCombination = 5;  // the end check looks at two to five cards

constexpr FormEleven::Place kPlaces[kPlayfieldCards] = {
    {170, 35},  {290, 35},  {410, 35},                                       // row 1
    {140, 105}, {200, 105}, {260, 105}, {320, 105}, {380, 105}, {440, 105},  // row 2
    {110, 175}, {170, 175}, {230, 175}, {290, 175}, {350, 175}, {410, 175},
    {470, 175}, {140, 245}, {200, 245}, {380, 245}, {440, 245},  // row 4
    {170, 315}, {410, 315},                                      // row 5
};

constexpr std::array<int, 2> kBlockers[kPlayfieldCards] = {
    {3, 4},   {5, 6},   {7, 8},   {9, 10},  {10, 11}, {11, 12}, {12, 13}, {13, 14},
    {14, 15}, {16, -1}, {16, 17}, {17, -1}, {-1, -1}, {18, -1}, {18, 19}, {19, -1},
    {20, -1}, {20, -1}, {21, -1}, {21, -1}, {-1, -1}, {-1, -1},
};

int Digits(int value) {
    return static_cast<int>(std::to_string(value).size());
}

// A number right-aligned in the two-character field that ends at x = 560.
void DrawInField(CFdWinView& view, int y, int value, Rgb colour) {
    view.DrawNumber(Digits(value) >= 2 ? 544 : 552, y, value, colour, false);
}

// Whether cards from points[start..] added to this combination can make exactly 11.
bool ExtendsToEleven(const std::vector<int>& points, std::size_t start, int count, int total) {
    for (std::size_t k = start; k < points.size(); ++k) {
        const int sum = total + points[k];
        if (sum == kEleven && count + 1 >= 2) return true;
        if (sum < kEleven && count + 1 < kMaxCombination &&
            ExtendsToEleven(points, k + 1, count + 1, sum)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// --- The rules ---

int FormEleven::Points(int number) {
    if (number == -1) return 0;
    const int value = number % 13;
    return value == 12 ? 1 : value + 2;
}

int FormEleven::ElevenPoints(int cards) {
    return 100 * cards * (cards + 1) + 400;
}

FormEleven::Place FormEleven::PlaceOf(int position) {
    return kPlaces[position];
}

std::array<int, 2> FormEleven::BlockedBy(int position) {
    if (position < 0 || position >= kPlayfieldCards) return {-1, -1};
    return kBlockers[position];
}

bool FormEleven::IsBlocked(const CFdWinView& view, int position) {
    for (const int b : BlockedBy(position)) {
        if (b != -1 && !view.cards[static_cast<std::size_t>(b)].IsEmpty()) return true;
    }
    return false;
}

bool FormEleven::ElevenAmong(const std::vector<int>& points) {
    return ExtendsToEleven(points, 0, 0, 0);
}

// --- The round ---

void FormEleven::Deal(CFdWinView& view) {
    view.LoadBackground(FindGame(view.gameId)->background);
    view.deck.ShuffleNoCourtCards();
    for (int p = 0; p < kPlayfieldCards; ++p) {
        Card& card = view.cards[static_cast<std::size_t>(p)];
        card.SetNumber(view.deck.Draw());
        card.Place(kPlaces[p].x, kPlaces[p].y, 1);
        card.TurnFaceUp();
        view.DrawCardSlot(p);
    }
    view.stock.Place(238, 390);
    for (int i = 0; i < kStockCards; ++i) view.stock.Push(view.deck.Draw());
    Card& current = view.cards[kCurrent];
    current.Place(342, 390, 0);
    current.TurnFaceUp();
    current.SetNumber(view.stock.Pop());
    view.DrawCardSlot(kCurrent);
    view.DrawStock();

    view.giveUpX = 90;
    view.giveUpY = 403;
    view.timeLeft = RoundSeconds(view.gameId, view.timeDifficulty, view.timeLimitOn);

    view.gameCounter = 0;
    view.DrawText(464, 416, "no of 11s", kWhite, false);
    view.DrawText(464, 424, "record", kWhite, false);
    DrawCounters(view);
}

void FormEleven::Click(CFdWinView& view) {
    const int i = view.hitIndex;
    if (view.hitKind == HitCard && i >= 0 && i <= kCurrent) {
        ClickCard(view, i);
    } else if (view.hitKind == HitStock && !view.stock.IsEmpty()) {
        DrawFromStock(view);
    }
    CheckRoundEnd(view);
}

void FormEleven::ClickCard(CFdWinView& view, int position) {
    if (IsBlocked(view, position)) {
        view.PlayCue("sound\\undo.wav");
        return;
    }
    Card& card = view.cards[static_cast<std::size_t>(position)];
    if (card.IsEmpty()) return;
    if (card.IsSelected()) {
        card.Deselect();
    } else {
        card.Select();
    }
    int selected = 0, sum = 0;
    for (int p = 0; p <= kCurrent; ++p) {
        const Card& c = view.cards[static_cast<std::size_t>(p)];
        if (!c.IsSelected()) continue;
        selected += 1;
        sum += Points(c.Number());
    }
    if (selected >= 1 && selected <= 8) {
        view.PlayCue("sound\\card" + std::to_string(selected) + ".wav");
    }
    view.DrawCardSlot(position);

    if (sum > kEleven) {
        DeselectAll(view);
        view.PlayCue("sound\\undo.wav");
    } else if (sum == kEleven) {
        TakeEleven(view);
    }
}

// The selected cards leave in index order, each worth 200 more than the one before.
void FormEleven::TakeEleven(CFdWinView& view) {
    Card& current = view.cards[kCurrent];
    int taken = 0;
    for (int p = 0; p <= kCurrent; ++p) {
        Card& card = view.cards[static_cast<std::size_t>(p)];
        if (!card.IsSelected()) continue;
        card.Deselect();
        card.SetNumber(-1);
        view.DrawCardSlot(p);
        taken += 1;
        view.score += 200 * taken;
        if (current.IsEmpty() && !view.stock.IsEmpty()) {
            current.SetNumber(view.stock.Pop());
            view.DrawCardSlot(kCurrent);
            view.DrawStock();
        }
    }
    view.score += 400;
    view.PlayCue("sound\\21.wav");

    view.gameCounter += 1;
    int& record = view.bestRun[static_cast<std::size_t>(view.gameId - 1)];
    if (view.gameCounter > record) record = view.gameCounter;
    // Both cells are blanked, so a number that grows a digit leaves no old one beneath.
    view.DrawText(544, 416, "  ", kWhite, true);
    view.DrawText(544, 424, "  ", kWhite, true);
    DrawCounters(view);
    view.PresentRect(544, 416, 16, 16);
}

// The old current card goes to the first empty place, or under the stock when none is.
void FormEleven::DrawFromStock(CFdWinView& view) {
    view.PlayCue("sound\\stock.wav");
    Card& current = view.cards[kCurrent];
    int empty = -1;
    for (int p = 0; p < kPlayfieldCards && empty == -1; ++p) {
        if (view.cards[static_cast<std::size_t>(p)].IsEmpty()) empty = p;
    }
    if (empty != -1) {
        view.cards[static_cast<std::size_t>(empty)].SetNumber(current.Number());
        view.DrawCardSlot(empty);
    } else {
        view.stock.PushBottom(current.Number());
    }
    current.SetNumber(view.stock.Pop());
    view.DrawCardSlot(kCurrent);
    view.DrawStock();
    DeselectAll(view);
}

void FormEleven::DeselectAll(CFdWinView& view) {
    for (int p = 0; p <= kCurrent; ++p) {
        Card& card = view.cards[static_cast<std::size_t>(p)];
        if (!card.IsSelected()) continue;
        card.Deselect();
        view.DrawCardSlot(p);
    }
}

void FormEleven::CheckRoundEnd(CFdWinView& view) {
    if (view.stock.IsEmpty()) {
        std::vector<int> free;
        for (int p = 0; p <= kCurrent; ++p) {
            const Card& card = view.cards[static_cast<std::size_t>(p)];
            if (!card.IsEmpty() && !IsBlocked(view, p)) free.push_back(Points(card.Number()));
        }
        if (!ElevenAmong(free)) view.roundEndReason = NoMoreMoves;
    }
    bool cleared = true;
    for (int p = 0; p < kPlayfieldCards; ++p) {
        cleared = cleared && view.cards[static_cast<std::size_t>(p)].IsEmpty();
    }
    if (cleared) view.roundEndReason = Completed;
}

void FormEleven::DrawCounters(CFdWinView& view) {
    DrawInField(view, 416, view.gameCounter, kGreen);
    DrawInField(view, 424, view.bestRun[static_cast<std::size_t>(view.gameId - 1)], kRed);
}

void FormEleven::BonusLines(CFdWinView& view, Tally& tally) {
    StockBonusLine(view, tally, 49);
    CompleteLine(view, tally, 57, 20000);
}

GameSection& FormElevenSection() {
    static FormEleven unit;
    return unit;
}
