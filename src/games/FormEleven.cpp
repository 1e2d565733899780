// The rules of Form-11: the deal, selecting free cards, forming 11s, stock draws that put the
// old current card back on the field, and the end of the round.
#include "games/FormEleven.h"

#include <string>

#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/Round.h"
#include "view/ViewIds.h"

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

// The cards that lie over each position, -1 for none: position 0 waits for 3 and 4, position 9 for
// 16 alone, and 12, 20 and 21 are free from the start.
constexpr std::array<int, 2> kBlockers[kPlayfieldCards] = {
    {3, 4},   {5, 6},   {7, 8},   {9, 10},  {10, 11}, {11, 12}, {12, 13}, {13, 14},
    {14, 15}, {16, -1}, {16, 17}, {17, -1}, {-1, -1}, {18, -1}, {18, 19}, {19, -1},
    {20, -1}, {20, -1}, {21, -1}, {21, -1}, {-1, -1}, {-1, -1},
};

int Digits(int value) {
    return static_cast<int>(std::to_string(value).size());
}

// A number right-aligned in the two-character field that ends at x = 560.
void DrawInField(Round& round, int y, int value, Rgb colour) {
    // Characters are 8 pixels wide, so 7 starts at 552 and 12 at 544.
    round.DrawNumber(Digits(value) >= 2 ? 544 : 552, y, value, colour, false);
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

// This is the closed form of what TakeEleven adds card by card: for three cards 200 + 400 + 600 +
// 400 = 1600, and 100 * 3 * 4 + 400 gives the same.
int FormEleven::ElevenPoints(int cards) {
    return 100 * cards * (cards + 1) + 400;
}

FormEleven::Place FormEleven::PlaceOf(int position) {
    return kPlaces[position];
}

std::array<int, 2> FormEleven::BlockedBy(int position) {
    // The current card's index, 22, lies outside the table; this check lets callers pass it and
    // makes it a card that is never blocked.
    if (position < 0 || position >= kPlayfieldCards) return {-1, -1};
    return kBlockers[position];
}

// One remaining blocker is enough. The answer is worked out from the cards each time, because
// DrawFromStock can refill an emptied place and block others again.
bool FormEleven::IsBlocked(const Round& round, int position) {
    for (const int b : BlockedBy(position)) {
        if (b != -1 && !round.cards[static_cast<std::size_t>(b)].IsEmpty()) return true;
    }
    return false;
}

bool FormEleven::ElevenAmong(const std::vector<int>& points) {
    return ExtendsToEleven(points, 0, 0, 0);
}

// --- The round ---

void FormEleven::Deal(Round round) {
    round.LoadBackground(FindGame(round.gameId)->background);
    // This must come before the first Draw, which takes cards in the order it leaves.
    round.deck.ShuffleNoCourtCards();
    for (int p = 0; p < kPlayfieldCards; ++p) {
        Card& card = round.cards[static_cast<std::size_t>(p)];
        card.SetNumber(round.deck.Draw());
        card.Place(kPlaces[p].x, kPlaces[p].y, 1);
        card.TurnFaceUp();
        round.DrawCardSlot(p);
    }
    round.stock.Place(238, 390);
    for (int i = 0; i < kStockCards; ++i) round.stock.Push(round.deck.Draw());
    Card& current = round.cards[kCurrent];
    current.Place(342, 390, 0);
    current.TurnFaceUp();
    // The first current card comes off the stock, so 29 cards remain to be drawn.
    current.SetNumber(round.stock.Pop());
    round.DrawCardSlot(kCurrent);
    round.DrawStock();

    round.giveUpX = 90;
    round.giveUpY = 403;
    round.timeLeft = RoundSeconds(round.gameId, round.timeDifficulty, round.timeLimitOn);

    // Only the count of this round starts again; the record in bestRun is kept.
    round.gameCounter = 0;
    round.DrawText(464, 416, "no of 11s", kWhite, false);
    round.DrawText(464, 424, "record", kWhite, false);
    DrawCounters(round);
}

void FormEleven::Click(Round round) {
    const int i = round.hitIndex;
    if (round.hitKind == HitCard && i >= 0 && i <= kCurrent) {
        ClickCard(round, i);
    } else if (round.hitKind == HitStock && !round.stock.IsEmpty()) {
        // DrawFromStock pops without a test of its own, so the check for an empty stock above is
        // its precondition.
        DrawFromStock(round);
    }
    CheckRoundEnd(round);
}

// What Click would do with the object, without doing it: a free card is selected or put
// back; the stock draws while it has cards.
bool FormEleven::CanAct(const Round& round, int kind, int index) const {
    if (kind == HitStock) return !round.stock.IsEmpty();
    if (kind != HitCard || index < 0 || index > kCurrent) return false;
    return !round.cards[static_cast<std::size_t>(index)].IsEmpty() && !IsBlocked(round, index);
}

bool FormEleven::Blocked(const Round& round, int index) const {
    return IsBlocked(round, index);
}

// "Row 2, card 3" on the field, counted from the left of each of the five rows.
std::string FormEleven::PlaceName(int kind, int index) const {
    if (kind != HitCard) return "";
    if (index == kCurrent) return "Waste";
    if (index < 0 || index >= kPlayfieldCards) return "";
    int row = 1, first = 0;
    for (int p = 1; p <= index; ++p) {
        if (kPlaces[p].y != kPlaces[p - 1].y) row += 1, first = p;
    }
    return "Row " + std::to_string(row) + ", card " + std::to_string(index - first + 1);
}

void FormEleven::ClickCard(Round& round, int position) {
    // A blocked card only plays the cue, and the selection made so far is kept.
    if (IsBlocked(round, position)) {
        round.PlayCue("sound\\undo.wav");
        return;
    }
    Card& card = round.cards[static_cast<std::size_t>(position)];
    if (card.IsEmpty()) return;
    if (card.IsSelected()) {
        card.Deselect();
    } else {
        card.Select();
    }
    int selected = 0, sum = 0;
    // The count and sum are taken afresh from the selected cards, the current card included, so
    // deselecting needs no bookkeeping of its own.
    for (int p = 0; p <= kCurrent; ++p) {
        const Card& c = round.cards[static_cast<std::size_t>(p)];
        if (!c.IsSelected()) continue;
        selected += 1;
        sum += Points(c.Number());
    }
    // The cue follows how many cards are now selected, also after a deselect; deselecting the last
    // one plays none.
    if (selected >= 1 && selected <= 8) {
        round.PlayCue("sound\\card" + std::to_string(selected) + ".wav");
    }
    round.DrawCardSlot(position);

    // Going over drops the whole selection, not just the last card: 10 selected and then a 4 makes
    // 14, and both are deselected.
    if (sum > kEleven) {
        DeselectAll(round);
        round.PlayCue("sound\\undo.wav");
    } else if (sum == kEleven) {
        TakeEleven(round);
    }
}

// The selected cards leave in index order, each worth 200 more than the one before.
void FormEleven::TakeEleven(Round& round) {
    Card& current = round.cards[kCurrent];
    int taken = 0;
    for (int p = 0; p <= kCurrent; ++p) {
        Card& card = round.cards[static_cast<std::size_t>(p)];
        if (!card.IsSelected()) continue;
        card.Deselect();
        card.SetNumber(-1);
        round.DrawCardSlot(p);
        taken += 1;
        round.score += 200 * taken;
        // The current card has the highest index, so it is refilled on the loop's last pass and
        // the new card cannot be taken by the same 11. With the stock empty its place stays empty.
        if (current.IsEmpty() && !round.stock.IsEmpty()) {
            current.SetNumber(round.stock.Pop());
            round.DrawCardSlot(kCurrent);
            round.DrawStock();
        }
    }
    // With this a two-card 11 earns 200 + 400 + 400 = 1000, as ElevenPoints computes.
    round.score += 400;
    round.PlayCue("sound\\21.wav");

    round.gameCounter += 1;
    // Game ids count from 1 and the array from 0. The reference lets the next line update the
    // record in place.
    int& record = round.bestRun[static_cast<std::size_t>(round.gameId - 1)];
    if (round.gameCounter > record) record = round.gameCounter;
    // Both cells are blanked, so a number that grows a digit leaves no old one beneath.
    round.DrawText(544, 416, "  ", kWhite, true);
    round.DrawText(544, 424, "  ", kWhite, true);
    DrawCounters(round);
    // The 16 x 16 area covers both two-character fields, at y 416 and 424.
    round.PresentRect(544, 416, 16, 16);
}

// The old current card goes to the first empty place, or under the stock when none is.
void FormEleven::DrawFromStock(Round& round) {
    round.PlayCue("sound\\stock.wav");
    Card& current = round.cards[kCurrent];
    int empty = -1;
    for (int p = 0; p < kPlayfieldCards && empty == -1; ++p) {
        if (round.cards[static_cast<std::size_t>(p)].IsEmpty()) empty = p;
    }
    if (empty != -1) {
        // The card covers its neighbours again: one put at position 16 blocks 9 and 10 once more.
        round.cards[static_cast<std::size_t>(empty)].SetNumber(current.Number());
        round.DrawCardSlot(empty);
    } else {
        // The stock holds at least one card here, so the Pop below takes a different card from the
        // one just put under it.
        round.stock.PushBottom(current.Number());
    }
    current.SetNumber(round.stock.Pop());
    round.DrawCardSlot(kCurrent);
    round.DrawStock();
    // A half-made selection does not survive a draw, so the new current card cannot join a sum
    // begun with the old one.
    DeselectAll(round);
}

void FormEleven::DeselectAll(Round& round) {
    for (int p = 0; p <= kCurrent; ++p) {
        Card& card = round.cards[static_cast<std::size_t>(p)];
        if (!card.IsSelected()) continue;
        card.Deselect();
        round.DrawCardSlot(p);
    }
}

void FormEleven::CheckRoundEnd(Round& round) {
    // While the stock has cards a draw can still bring a new current card, so running out of moves
    // is tested only once it is empty.
    if (round.stock.IsEmpty()) {
        std::vector<int> free;
        for (int p = 0; p <= kCurrent; ++p) {
            const Card& card = round.cards[static_cast<std::size_t>(p)];
            // Blocked cards cannot be selected, so only free ones count; the current card is among
            // them unless its place is empty.
            if (!card.IsEmpty() && !IsBlocked(round, p)) free.push_back(Points(card.Number()));
        }
        if (!ElevenAmong(free)) round.roundEndReason = NoMoreMoves;
    }
    bool cleared = true;
    for (int p = 0; p < kPlayfieldCards; ++p) {
        cleared = cleared && round.cards[static_cast<std::size_t>(p)].IsEmpty();
    }
    // This comes last so that a cleared field overrides NoMoreMoves. The loop stops before the
    // current card, so neither it nor the stock has to be used up.
    if (cleared) round.roundEndReason = Completed;
}

void FormEleven::DrawCounters(Round& round) {
    DrawInField(round, 416, round.gameCounter, kGreen);
    DrawInField(round, 424, round.bestRun[static_cast<std::size_t>(round.gameId - 1)], kRed);
}

void FormEleven::BonusLines(Round round, Tally& tally) {
    StockBonusLine(round, tally, 49);
    CompleteLine(round, tally, 57, 20000);
}

GameSection& FormElevenSection() {
    static FormEleven unit;
    return unit;
}
