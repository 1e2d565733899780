// The rules of 5x5 Poker: the deal with its payout panel, placing and replacing cards,
// skips, the live re-score of the ten lines with their cues, and the end of the round.
#include "games/FiveByFivePoker.h"

#include "games/PokerHands.h"
#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/CFdWinView.h"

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
void DimBox(Playfield& field, int x, int y) {
    for (int row = 0; row < kBoxHeight; ++row) {
        for (int col = 0; col < kBoxWidth; ++col) {
            const Rgb c = field.backgroundBuffer.Pixel(x + col, y + row);
            field.composeBuffer.SetPixel(x + col, y + row,
                                         RGB(Dim(RedOf(c)), Dim(GreenOf(c)), Dim(BlueOf(c))));
        }
    }
}

void DrawPayoutPanel(CFdWinView& view) {
    view.playfield.composeBuffer.FillRect({6, 41, 148, 176}, kDark);
    view.playfield.DrawFrame(6, 41, 154, 217, kWhite);
    view.DrawText(13, 45, "-----PAYOUTS-----", kGreen, false);
    int k = 0;
    for (const auto& line : kPanelLines) {
        view.DrawText(13, 71 + 16 * k, line[0], kGreen, false);
        view.DrawText(13, 79 + 16 * k, line[1], kMagenta, false);
        ++k;
    }
}

bool GridFull(const CFdWinView& view) {
    for (int i = 0; i < kSlots; ++i) {
        if (view.cards[static_cast<std::size_t>(i)].IsEmpty()) return false;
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

void FiveByFivePoker::Deal(CFdWinView& view) {
    view.LoadBackground(FindGame(view.gameId)->background);
    for (int c = 0; c < kSide; ++c) view.cards[static_cast<std::size_t>(c)].SetTag(0);
    for (int i = 0; i < kSlots; ++i) {
        Card& slot = view.cards[static_cast<std::size_t>(i)];
        const Place place = PlaceOf(i);
        slot.Place(place.x, place.y, 2);
        slot.TurnFaceUp();
        view.DrawCardSlot(i);
    }
    for (int r = 0; r < kSide; ++r) {
        rowPayouts[static_cast<std::size_t>(r)] = 0;
        DrawRowBox(view, r);
    }

    Card& next = view.cards[kNext];
    next.Place(504, 55, 0);
    next.TurnFaceUp();
    next.SetNumber(view.deck.Draw());
    view.DrawCardSlot(kNext);
    DimBox(view.playfield, 509, 45);
    view.DrawText(513, 45, "NEXT", kWhite, false);

    view.columns[kUsed].Place(504, 283, 0);
    view.DrawColumn(kUsed);
    Button& skip = view.buttons[0];
    skip.Activate();
    skip.SetRect(561, 283, 71, 41);
    skip.SetText("Skip");
    view.DrawButton(0);

    view.giveUpX = 561;
    view.giveUpY = 359;
    DrawPayoutPanel(view);

    handsTotal = 0;
    view.endOffered = false;
    view.timeLeft = RoundSeconds(view.gameId, view.timeDifficulty, view.timeLimitOn);
}

void FiveByFivePoker::Click(CFdWinView& view) {
    const int i = view.hitIndex;
    if (view.hitKind == HitCard && i >= 0 && i < kSlots) {
        PlaceNext(view, i);
    } else if (view.hitKind == HitButton && i == 0 && view.buttons[0].IsActive()) {
        Skip(view);
    }
    CheckGridFull(view);
}

// The full grid's "end" button takes the give-up button's place: pressing it completes the
// round.
void FiveByFivePoker::GiveUp(CFdWinView& view) {
    if (view.buttons[0].IsActive() && view.endOffered) view.roundEndReason = Completed;
}

// The next card goes into the slot; an occupied slot gives its card to the used pile while
// replacements are left.
void FiveByFivePoker::PlaceNext(CFdWinView& view, int slot) {
    Card& card = view.cards[static_cast<std::size_t>(slot)];
    Card& next = view.cards[kNext];
    int placed = -1;
    if (card.IsEmpty()) {
        card.SetNumber(next.Number());
        next.SetNumber(view.deck.Draw());
        view.DrawCardSlot(slot);
        view.DrawCardSlot(kNext);
        view.PlayCue("sound\\stock.wav");
        placed = slot;
    } else if (view.columns[kUsed].Count() < kMaxUsed) {
        view.columns[kUsed].Push(card.Number(), false);
        card.SetNumber(next.Number());
        next.SetNumber(view.deck.Draw());
        view.DrawColumn(kUsed);
        view.DrawCardSlot(slot);
        view.DrawCardSlot(kNext);
        CountUse(view);
        placed = slot;
    }
    Rescore(view, placed);
}

void FiveByFivePoker::Skip(CFdWinView& view) {
    Card& next = view.cards[kNext];
    view.columns[kUsed].Push(next.Number(), false);
    next.SetNumber(view.deck.Draw());
    view.DrawColumn(kUsed);
    view.DrawCardSlot(kNext);
    CountUse(view);
}

// The cue of a replacement or skip; the third one ends the skips.
void FiveByFivePoker::CountUse(CFdWinView& view) {
    view.PlayCue("sound\\undo.wav");
    if (view.columns[kUsed].Count() == kMaxUsed) {
        view.buttons[0].Deactivate();
        view.DrawButton(0);
    }
}

// Scores the ten lines afresh: rows first, then columns. A line through the slot just
// filled plays the cue of its payout, so the column's cue cuts off the row's.
void FiveByFivePoker::Rescore(CFdWinView& view, int placed) {
    view.score -= handsTotal;
    handsTotal = 0;
    for (int r = 0; r < kSide; ++r) {
        std::array<int, kSide> line{};
        for (int c = 0; c < kSide; ++c) {
            line[static_cast<std::size_t>(c)] =
                view.cards[static_cast<std::size_t>(kSide * r + c)].Number();
        }
        const int payout = LinePayout(line);
        handsTotal += payout;
        if (placed != -1 && placed / kSide == r && payout != 0) view.PlayCue(PayoutCue(payout));
        rowPayouts[static_cast<std::size_t>(r)] = payout;
        DrawRowBox(view, r);
        view.PresentRect(kRowBoxX, RowBoxY(r), kBoxWidth, kBoxHeight);
    }
    for (int c = 0; c < kSide; ++c) {
        std::array<int, kSide> line{};
        for (int r = 0; r < kSide; ++r) {
            line[static_cast<std::size_t>(r)] =
                view.cards[static_cast<std::size_t>(kSide * r + c)].Number();
        }
        const int payout = LinePayout(line);
        handsTotal += payout;
        if (placed != -1 && placed % kSide == c && payout != 0) view.PlayCue(PayoutCue(payout));
        view.cards[static_cast<std::size_t>(c)].SetTag(payout);
        view.DrawCardSlot(c);
    }
    view.score += handsTotal;
}

// A full grid ends the round once nothing is left to use; otherwise the give-up button
// becomes the "end" button.
void FiveByFivePoker::CheckGridFull(CFdWinView& view) {
    if (!GridFull(view)) return;
    if (!view.buttons[0].IsActive()) {
        view.roundEndReason = Completed;
        return;
    }
    view.endOffered = true;
    view.playfield.composeBuffer.FillRect({561, 359, 71, 41}, kDark);
    view.playfield.DrawFrame(561, 359, 632, 400, kWhite);
    view.DrawText(585, 376, "end", kRed, false);
    view.PresentRect(561, 359, 71, 41);
}

void FiveByFivePoker::DrawRowBox(CFdWinView& view, int row) const {
    const int payout = rowPayouts[static_cast<std::size_t>(row)];
    DimBox(view.playfield, kRowBoxX, RowBoxY(row));
    view.DrawNumber(467 - 4 * Digits(payout), RowBoxY(row), payout, kWhite, false);
}

void FiveByFivePoker::BonusLines(CFdWinView& view, Tally& tally) {
    SkipBonusLine(view, tally, 49, view.columns[kUsed].Count());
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
