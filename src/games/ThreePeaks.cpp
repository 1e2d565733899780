// The rules of Three Peaks and Three Peaks EX: the deal, the reveals, stock draws, taking
// cards in runs, the peak bonuses, the single Undo and the end of the round.
#include "games/ThreePeaks.h"

#include <algorithm>
#include <string>

#include "games/ExUndo.h"
#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/CFdWinView.h"

namespace {

constexpr int kPlayfieldCards = 30;  // cards[0..29]; cards[30] is the current card
constexpr int kCurrent = 30;

bool IsPeakTop(int position) {
    return position % 10 == 9;
}

int Digits(int value) {
    return static_cast<int>(std::to_string(value).size());
}

// A number right-aligned in a two-character field ending at x = 552.
void DrawInField(CFdWinView& view, int y, int value, Rgb colour) {
    view.DrawNumber(Digits(value) >= 2 ? 536 : 544, y, value, colour, false);
}

}  // namespace

// --- The rules ---

bool ThreePeaks::Adjacent(int a, int b) {
    if (a < 0 || b < 0) return false;
    return a == b + 1 || a == b - 1 || (a == 12 && b == 0) || (a == 0 && b == 12);
}

int ThreePeaks::RunPoints(int run) {
    if (run <= 2) return 100 * run;
    if (run <= 6) return 200 * run - 200;
    if (run <= 9) return 500 * run - 2000;
    return 3000;
}

ThreePeaks::Place ThreePeaks::PlaceOf(int position) {
    const int k = position / 10, j = position % 10;
    const int peak = 208 * k;
    if (j <= 3) return {8 + peak + 52 * j, 300};
    if (j <= 6) return {34 + peak + 52 * (j - 4), 230};
    if (j <= 8) return {60 + peak + 52 * (j - 7), 160};
    return {86 + peak, 90};
}

std::array<int, 2> ThreePeaks::CoveredBy(int position) {
    const int b = position / 10 * 10, j = position % 10;
    switch (j) {
        case 4:
            return {b + 0, b + 1};
        case 5:
            return {b + 1, b + 2};
        case 6:
            return {b + 2, b + 3};
        case 7:
            return {b + 4, b + 5};
        case 8:
            return {b + 5, b + 6};
        case 9:
            return {b + 7, b + 8};
        default:
            return {-1, -1};
    }
}

// --- The round ---

void ThreePeaks::Deal(CFdWinView& view) {
    const bool ex = view.gameId == GameThreePeaksEx;
    view.LoadBackground(FindGame(view.gameId)->background);
    for (int p = 0; p < kPlayfieldCards; ++p) view.cards[p].SetNumber(view.deck.Draw());
    for (int p = 0; p < kPlayfieldCards; ++p) {
        const Place place = PlaceOf(p);
        view.cards[p].Place(place.x, place.y, 1);
        if (p % 10 <= 3) view.cards[p].TurnFaceUp();
        view.DrawCardSlot(p);
    }
    view.stock.Place(238, 390);
    for (int i = 0; i < 22; ++i) view.stock.Push(view.deck.Draw());
    Card& current = view.cards[kCurrent];
    current.Place(342, 390, 0);
    current.TurnFaceUp();
    current.SetNumber(view.stock.Pop());
    view.DrawCardSlot(kCurrent);
    view.DrawStock();

    view.giveUpX = ex ? 45 : 90;
    view.giveUpY = ex ? 395 : 403;
    view.timeLeft = RoundSeconds(view.gameId, view.timeDifficulty, view.timeLimitOn);

    view.gameCounter = 0;
    peaksCleared = 0;
    view.DrawText(464, 416, "your run", kWhite, false);
    view.DrawText(464, 424, "best run", kWhite, false);
    DrawRun(view);

    lastMove = -2;
    view.stuckWithUndo = false;
    if (!ex) {
        view.undoUnavailable = true;
        view.revealsLeft = 0;
        return;
    }
    view.revealsLeft = 3;
    revealed = {-1, -1, -1};
    view.undoPrevCard = -1;
    view.undoUnavailable = false;
    PlaceUndoButton(view);
    view.playfield.composeBuffer.FillRect({451, 23, 160, 48}, kDark);
    view.playfield.DrawFrame(451, 23, 612, 72, kWhite);
    view.DrawText(468, 45, "reveal 3 cards !", kWhite, false);
    view.blinkTick = 0;
    view.ArmTimer(TimerRevealBlink);
}

void ThreePeaks::Click(CFdWinView& view) {
    if (view.gameId == GameThreePeaksEx && view.revealsLeft > 0) {
        Reveal(view);
    } else {
        Play(view);
    }
}

// EX, before play: three face-down cards show their faces but stay face down.
void ThreePeaks::Reveal(CFdWinView& view) {
    const int i = view.hitIndex;
    if (view.hitKind != HitCard || i < 0 || i >= kPlayfieldCards) return;
    Card& card = view.cards[i];
    if (!card.IsFaceDown()) return;
    for (const int p : revealed) {
        if (p == i) return;
    }
    card.TurnFaceUp();
    view.revealsLeft -= 1;
    revealed[static_cast<std::size_t>(view.revealsLeft)] = i;
    view.DrawCardSlot(i);
    card.TurnFaceDown();
    if (view.revealsLeft == 0) {
        view.playfield.composeBuffer.FillRect({451, 23, 162, 50}, view.playfield.EraseColour());
        view.PresentRect(451, 23, 162, 50);
        view.StopTimer(TimerRevealBlink);
    }
}

void ThreePeaks::Play(CFdWinView& view) {
    const int i = view.hitIndex;
    if (view.hitKind == HitStock && !view.stock.IsEmpty()) {
        DrawFromStock(view);
    } else if (view.hitKind == HitCard && i >= 0 && i < kPlayfieldCards) {
        const Card& card = view.cards[i];
        if (!card.IsEmpty() && !card.IsFaceDown() &&
            Adjacent(card.Value(), view.cards[kCurrent].Value())) {
            Take(view, i);
        }
    } else if (view.hitKind == HitButton && i == 0 && !view.undoUnavailable && lastMove != -2) {
        Undo(view);
    }

    // The first move lights the Undo button (EX only: the plain game never offers it).
    Button& undo = view.buttons[0];
    if (!undo.IsActive() && lastMove != -2 && !view.undoUnavailable) {
        undo.Activate();
        view.DrawButton(0);
    }
    CheckRoundEnd(view);
}

void ThreePeaks::DrawFromStock(CFdWinView& view) {
    view.PlayCue("sound\\stock.wav");
    Card& current = view.cards[kCurrent];
    view.undoPrevCard = current.Number();
    current.SetNumber(view.stock.Pop());
    view.DrawStock();
    view.DrawCardSlot(kCurrent);
    view.gameCounter = 0;
    view.DrawText(536, 416, "  ", kWhite, true);
    view.DrawNumber(544, 416, 0, kGreen, false);
    view.PresentRect(536, 416, 16, 8);
    lastMove = -1;
}

void ThreePeaks::Take(CFdWinView& view, int position) {
    Card& card = view.cards[position];
    Card& current = view.cards[kCurrent];
    view.undoPrevCard = current.Number();
    current.SetNumber(card.Number());
    card.SetNumber(-1);
    view.DrawCardSlot(position);
    view.DrawCardSlot(kCurrent);
    lastMove = position;

    const bool top = IsPeakTop(position);
    if (top) {
        if (peaksCleared < 2) view.PlayCue("sound\\tower.wav");
    } else {
        view.PlayCue("sound\\card" + std::to_string(std::min(view.gameCounter + 1, 10)) + ".wav");
    }

    view.gameCounter += 1;
    int& best = view.bestRun[static_cast<std::size_t>(view.gameId - 1)];
    if (view.gameCounter > best) best = view.gameCounter;
    DrawRun(view);
    view.PresentRect(536, 416, 16, 16);

    view.ErasePointsPopup();
    int points = RunPoints(view.gameCounter);
    if (top) {
        peaksCleared += 1;
        points += 5000 * peaksCleared;
    }
    view.score += points;
    view.popupPoints = points;
    view.popupY = card.Y() + 35;
    view.popupX = card.X() + 25 - 4 * Digits(points);
    view.DrawNumber(view.popupX, view.popupY, points, kWhite, false);
    view.PresentRect(view.popupX, view.popupY, 40, 8);
    view.ArmTimer(TimerPointsPopup);

    // Cards whose covering cards are both gone turn face up.
    for (int p = 0; p < kPlayfieldCards; ++p) {
        const auto cover = CoveredBy(p);
        if (cover[0] == -1) continue;
        Card& covered = view.cards[p];
        if (view.cards[cover[0]].IsEmpty() && view.cards[cover[1]].IsEmpty() &&
            covered.IsFaceDown()) {
            covered.TurnFaceUp();
            view.DrawCardSlot(p);
        }
    }
}

void ThreePeaks::Undo(CFdWinView& view) {
    view.undoUnavailable = true;
    if (view.stuckWithUndo) view.StopTimer(TimerButtonBlink);
    view.PlayCue("sound\\undo.wav");
    Card& current = view.cards[kCurrent];
    if (lastMove == -1) {
        view.stock.Push(current.Number());
        current.SetNumber(view.undoPrevCard);
        view.DrawStock();
    } else {
        const int i = lastMove;
        view.score -= view.popupPoints;
        view.gameCounter -= 1;
        DrawRun(view);
        view.PresentRect(536, 416, 16, 8);
        view.cards[i].SetNumber(current.Number());
        view.DrawCardSlot(i);
        current.SetNumber(view.undoPrevCard);
        if (IsPeakTop(i)) peaksCleared -= 1;
        // Cards covered again by the card put back turn face down.
        for (int p = 0; p < kPlayfieldCards; ++p) {
            const auto cover = CoveredBy(p);
            if (cover[0] == -1) continue;
            Card& covered = view.cards[p];
            const bool coveredAgain =
                !view.cards[cover[0]].IsEmpty() || !view.cards[cover[1]].IsEmpty();
            if (coveredAgain && !covered.IsFaceDown()) {
                covered.TurnFaceDown();
                view.DrawCardSlot(p);
            }
        }
    }
    view.DrawCardSlot(kCurrent);
    RetireUndoButton(view);
}

bool ThreePeaks::AnyMoveOnto(const CFdWinView& view, int value) const {
    for (int p = 0; p < kPlayfieldCards; ++p) {
        const Card& card = view.cards[p];
        if (!card.IsEmpty() && !card.IsFaceDown() && Adjacent(card.Value(), value)) return true;
    }
    return false;
}

void ThreePeaks::CheckRoundEnd(CFdWinView& view) {
    bool cleared = true;
    for (int p = 0; p < kPlayfieldCards; ++p) cleared = cleared && view.cards[p].IsEmpty();
    if (cleared) view.roundEndReason = Completed;

    if (!view.stock.IsEmpty() || view.roundEndReason != 0) return;
    if (AnyMoveOnto(view, view.cards[kCurrent].Value())) return;
    const int previous = view.undoPrevCard == -1 ? -1 : view.undoPrevCard % 13;
    if (view.undoUnavailable || !AnyMoveOnto(view, previous)) {
        view.roundEndReason = NoMoreMoves;
        return;
    }
    if (view.stuckWithUndo) return;  // the "end" button already shows and blinks
    // Only Undo can help: the give-up button becomes "end" and Undo blinks.
    ShowEndButton(view);
}

void ThreePeaks::DrawRun(CFdWinView& view) const {
    view.DrawText(536, 416, "  ", kWhite, true);
    view.DrawText(536, 424, "  ", kWhite, true);
    DrawInField(view, 416, view.gameCounter, kGreen);
    DrawInField(view, 424, view.bestRun[static_cast<std::size_t>(view.gameId - 1)], kRed);
}

void ThreePeaks::Timer(CFdWinView& view, int id) {
    if (id == TimerRevealBlink) {
        // The prompt shows 800 ms and hides 200 ms in every second.
        view.blinkTick += 1;
        if (view.blinkTick == 4) {
            view.playfield.composeBuffer.FillRect({468, 45, 140, 8}, kDark);
            view.PresentRect(468, 45, 140, 8);
        } else if (view.blinkTick == 5) {
            view.blinkTick = 0;
            const std::string count = std::to_string(view.revealsLeft);
            view.DrawText(468, 45,
                          "reveal " + count + (view.revealsLeft == 1 ? " card  !" : " cards !"),
                          kWhite, false);
            view.PresentRect(468, 45, 140, 8);
        }
    } else if (id == TimerButtonBlink) {
        BlinkUndoButton(view);
    }
}

void ThreePeaks::BonusLines(CFdWinView& view, Tally& tally) {
    StockBonusLine(view, tally, 49);
}

std::vector<GameField> ThreePeaks::WorkingFields() const {
    return {
        {"peaksCleared", {peaksCleared}},
        {"revealed", {revealed.begin(), revealed.end()}, true},
        {"lastMove", {lastMove}},
    };
}

GameSection& ThreePeaksSection() {
    static ThreePeaks unit;
    return unit;
}

// The reveal prompt blinks while reveals are left, and stands still behind a dialog.
void ThreePeaks::Suspend(CFdWinView& view) {
    if (view.gameId == GameThreePeaksEx && view.revealsLeft > 0) view.StopTimer(TimerRevealBlink);
}

void ThreePeaks::Resume(CFdWinView& view) {
    if (view.gameId == GameThreePeaksEx && view.revealsLeft > 0) view.ArmTimer(TimerRevealBlink);
}

void ThreePeaks::Stop(CFdWinView& view) {
    Suspend(view);
    StopUndoBlink(view);
}

void ThreePeaks::GiveUp(CFdWinView& view) {
    if (view.gameId == GameThreePeaksEx) GiveUpWhenStuck(view);
}
