// The rules of 5x5 Poker: the deal with its payout panel, placing and replacing cards,
// skips, the live re-score of the ten lines with their cues, and the end of the round.
#include "games/FiveByFivePoker.h"

#include <string>

#include "games/PokerHands.h"
#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/Round.h"
#include "view/ViewIds.h"

namespace {

constexpr int kSide = 5;
constexpr int kSlots = kSide * kSide;  // cards[0..24]; cards[25] is the next card
constexpr int kNext = 25;
constexpr int kUsed = 0;     // columns[0]: replaced and skipped cards
constexpr int kMaxUsed = 3;  // replacements and skips of a round
constexpr int kRowBoxX = 447;
constexpr int kBoxWidth = 40, kBoxHeight = 8;
constexpr Rgb kMagenta = RGB(200, 0, 200);

// The payout panel: each hand's name and its points line.
constexpr const char* kPanelLines[][2] = {
    {"royal flush      ", "............30000"}, {"straight flush   ", "............20000"},
    {"4 of a kind     ", "............12000"},  {"full house       ", "............10000"},
    {"straight         ", ".............7000"}, {"flush            ", ".............6000"},
    {"3 of a kind      ", ".............4000"}, {"two pair         ", ".............2000"},
    {"jacks or better  ", ".............1000"},
};

// The hand a payout stands for, as the panel names it; empty for no hand.
std::string HandName(int payout) {
    for (const auto& line : kPanelLines) {
        const std::string points = line[1];
        if (std::stoi(points.substr(points.find_first_not_of('.'))) != payout) continue;
        const std::string name = line[0];
        return name.substr(0, name.find_last_not_of(' ') + 1);
    }
    return "";
}

int Digits(int value) {
    return static_cast<int>(std::to_string(value).size());
}

int RowBoxY(int row) {
    return 85 + 76 * row;
}

// Two thirds of a channel, as the dimmed tag box shows it.
int Dim(int channel) {
    return 2 * (channel / 3);
}

// A 40 x 8 box of the background dimmed to two thirds, as under a card's tag.
void DimBox(Round& field, int x, int y) {
    for (int row = 0; row < kBoxHeight; ++row) {
        for (int col = 0; col < kBoxWidth; ++col) {
            const Rgb c = field.backgroundBuffer.Pixel(x + col, y + row);
            field.composeBuffer.SetPixel(x + col, y + row,
                                         RGB(Dim(RedOf(c)), Dim(GreenOf(c)), Dim(BlueOf(c))));
        }
    }
}

void DrawPayoutPanel(Round& round) {
    round.composeBuffer.FillRect({6, 41, 148, 176}, kDark);
    round.DrawFrame(6, 41, 154, 217, kWhite);
    round.DrawText(13, 45, "-----PAYOUTS-----", kGreen, false);
    int k = 0;
    for (const auto& line : kPanelLines) {
        round.DrawText(13, 71 + 16 * k, line[0], kGreen, false);
        round.DrawText(13, 79 + 16 * k, line[1], kMagenta, false);
        ++k;
    }
}

bool GridFull(const Round& round) {
    for (int i = 0; i < kSlots; ++i) {
        if (round.cards[static_cast<std::size_t>(i)].IsEmpty()) return false;
    }
    return true;
}

}  // namespace

// --- The rules ---

std::string FiveByFivePoker::PayoutCue(int payout) {
    switch (payout) {
        case 1000:
            return "sound\\pile2.wav";
        case 2000:
            return "sound\\pile3.wav";
        case 4000:
            return "sound\\pile4.wav";
        case 6000:
            return "sound\\pile5.wav";
        case 7000:
            return "sound\\pile6.wav";
        case 10000:
            return "sound\\pile7.wav";
        case 12000:
            return "sound\\pile8.wav";
        case 20000:
            return "sound\\pile9.wav";
        case 30000:
            return "sound\\pile10.wav";
        default:
            return "";
    }
}

FiveByFivePoker::Place FiveByFivePoker::PlaceOf(int slot) {
    return {162 + 57 * (slot % kSide), 55 + 76 * (slot / kSide)};
}

// --- The round ---

void FiveByFivePoker::Deal(Round round) {
    round.LoadBackground(FindGame(round.gameId)->background);
    for (int c = 0; c < kSide; ++c) round.cards[static_cast<std::size_t>(c)].SetTag(0);
    for (int i = 0; i < kSlots; ++i) {
        Card& slot = round.cards[static_cast<std::size_t>(i)];
        const Place place = PlaceOf(i);
        slot.Place(place.x, place.y, 2);
        slot.TurnFaceUp();
        round.DrawCardSlot(i);
    }
    for (int r = 0; r < kSide; ++r) {
        rowPayouts[static_cast<std::size_t>(r)] = 0;
        DrawRowBox(round, r);
    }

    Card& next = round.cards[kNext];
    next.Place(504, 55, 0);
    next.TurnFaceUp();
    next.SetNumber(round.deck.Draw());
    round.DrawCardSlot(kNext);
    DimBox(round, 509, 45);
    round.DrawText(513, 45, "NEXT", kWhite, false);

    round.columns[kUsed].Place(504, 283, 0);
    round.DrawColumn(kUsed);
    Button& skip = round.buttons[0];
    skip.Activate();
    skip.SetRect(561, 283, 71, 41);
    skip.SetText("Skip");
    round.DrawButton(0);

    round.giveUpX = 561;
    round.giveUpY = 359;
    DrawPayoutPanel(round);

    handsTotal = 0;
    round.endOffered = false;
    round.timeLeft = RoundSeconds(round.gameId, round.timeDifficulty, round.timeLimitOn);
}

void FiveByFivePoker::Click(Round round) {
    const int i = round.hitIndex;
    if (round.hitKind == HitCard && i >= 0 && i < kSlots) {
        PlaceNext(round, i);
    } else if (round.hitKind == HitButton && i == 0 && round.buttons[0].IsActive()) {
        Skip(round);
    }
    CheckGridFull(round);
}

// The full grid's "end" button takes the give-up button's place: pressing it completes the
// round.
void FiveByFivePoker::GiveUp(Round round) {
    if (round.buttons[0].IsActive() && round.endOffered) round.roundEndReason = Completed;
}

// What Click would do with the object, without doing it: the next card goes into an empty
// slot, or replaces a card while replacements are left; Skip while it is lit.
bool FiveByFivePoker::CanAct(const Round& round, int kind, int index) const {
    if (kind == HitCard && index >= 0 && index < kSlots) {
        return round.cards[static_cast<std::size_t>(index)].IsEmpty() ||
               round.columns[kUsed].Count() < kMaxUsed;
    }
    return kind == HitButton && index == 0 && round.buttons[0].IsActive();
}

std::string FiveByFivePoker::PlaceName(int kind, int index) const {
    if (kind == HitCard && index >= 0 && index < kSlots) {
        return "Row " + std::to_string(index / kSide + 1) + ", column " +
               std::to_string(index % kSide + 1);
    }
    if (kind == HitCard && index == kNext) return "Next";
    return kind == HitColumn && index == kUsed ? "Used" : "";
}

// The hand value of each row, right of it, and of each column, above it.
std::vector<ScreenText> FiveByFivePoker::Texts(const Round& round) const {
    std::vector<ScreenText> texts;
    const auto value = [](int payout) {
        const std::string hand = HandName(payout);
        return hand.empty() ? std::string("nothing") : hand + ", " + std::to_string(payout);
    };
    for (int r = 0; r < kSide; ++r) {
        texts.push_back(
            {"Row " + std::to_string(r + 1) + ": " + value(rowPayouts[static_cast<std::size_t>(r)]),
             {kRowBoxX, RowBoxY(r), kBoxWidth, kBoxHeight}});
    }
    for (int c = 0; c < kSide; ++c) {
        const Card& top = round.cards[static_cast<std::size_t>(c)];
        texts.push_back({"Column " + std::to_string(c + 1) + ": " + value(top.Tag()),
                         {top.X() + 5, top.Y() - 10, kBoxWidth, kBoxHeight}});
    }
    return texts;
}

// The next card goes into the slot; an occupied slot gives its card to the used pile while
// replacements are left.
void FiveByFivePoker::PlaceNext(Round& round, int slot) {
    Card& card = round.cards[static_cast<std::size_t>(slot)];
    Card& next = round.cards[kNext];
    int placed = -1;
    if (card.IsEmpty()) {
        card.SetNumber(next.Number());
        next.SetNumber(round.deck.Draw());
        round.DrawCardSlot(slot);
        round.DrawCardSlot(kNext);
        round.PlayCue("sound\\stock.wav");
        placed = slot;
    } else if (round.columns[kUsed].Count() < kMaxUsed) {
        round.columns[kUsed].Push(card.Number(), false);
        card.SetNumber(next.Number());
        next.SetNumber(round.deck.Draw());
        round.DrawColumn(kUsed);
        round.DrawCardSlot(slot);
        round.DrawCardSlot(kNext);
        CountUse(round);
        placed = slot;
    }
    Rescore(round, placed);
}

void FiveByFivePoker::Skip(Round& round) {
    Card& next = round.cards[kNext];
    round.columns[kUsed].Push(next.Number(), false);
    next.SetNumber(round.deck.Draw());
    round.DrawColumn(kUsed);
    round.DrawCardSlot(kNext);
    CountUse(round);
}

// The cue of a replacement or skip; the third one ends the skips.
void FiveByFivePoker::CountUse(Round& round) {
    round.PlayCue("sound\\undo.wav");
    if (round.columns[kUsed].Count() == kMaxUsed) {
        round.buttons[0].Deactivate();
        round.DrawButton(0);
    }
}

// Scores the ten lines afresh: rows first, then columns. A line through the slot just
// filled plays the cue of its payout, so the column's cue cuts off the row's.
void FiveByFivePoker::Rescore(Round& round, int placed) {
    round.score -= handsTotal;
    handsTotal = 0;
    for (int r = 0; r < kSide; ++r) {
        std::array<int, kSide> line{};
        for (int c = 0; c < kSide; ++c) {
            line[static_cast<std::size_t>(c)] =
                round.cards[static_cast<std::size_t>(kSide * r + c)].Number();
        }
        const int payout = LinePayout(line);
        handsTotal += payout;
        if (placed != -1 && placed / kSide == r && payout != 0) round.PlayCue(PayoutCue(payout));
        rowPayouts[static_cast<std::size_t>(r)] = payout;
        DrawRowBox(round, r);
        round.PresentRect(kRowBoxX, RowBoxY(r), kBoxWidth, kBoxHeight);
    }
    for (int c = 0; c < kSide; ++c) {
        std::array<int, kSide> line{};
        for (int r = 0; r < kSide; ++r) {
            line[static_cast<std::size_t>(r)] =
                round.cards[static_cast<std::size_t>(kSide * r + c)].Number();
        }
        const int payout = LinePayout(line);
        handsTotal += payout;
        if (placed != -1 && placed % kSide == c && payout != 0) round.PlayCue(PayoutCue(payout));
        round.cards[static_cast<std::size_t>(c)].SetTag(payout);
        round.DrawCardSlot(c);
    }
    round.score += handsTotal;
}

// A full grid ends the round once nothing is left to use; otherwise the give-up button
// becomes the "end" button.
void FiveByFivePoker::CheckGridFull(Round& round) {
    if (!GridFull(round)) return;
    if (!round.buttons[0].IsActive()) {
        round.roundEndReason = Completed;
        return;
    }
    round.endOffered = true;
    round.composeBuffer.FillRect({561, 359, 71, 41}, kDark);
    round.DrawFrame(561, 359, 632, 400, kWhite);
    round.DrawText(585, 376, "end", kRed, false);
    round.PresentRect(561, 359, 71, 41);
}

void FiveByFivePoker::DrawRowBox(Round& round, int row) const {
    const int payout = rowPayouts[static_cast<std::size_t>(row)];
    DimBox(round, kRowBoxX, RowBoxY(row));
    round.DrawNumber(467 - 4 * Digits(payout), RowBoxY(row), payout, kWhite, false);
}

void FiveByFivePoker::BonusLines(Round round, Tally& tally) {
    SkipBonusLine(round, tally, 49, round.columns[kUsed].Count());
}

std::vector<GameField> FiveByFivePoker::WorkingFields() const {
    return {
        {"rowPayouts", {rowPayouts.begin(), rowPayouts.end()}, true},
        {"handsTotal", {handsTotal}},
    };
}

GameSection& FiveByFivePokerSection() {
    static FiveByFivePoker unit;
    return unit;
}
