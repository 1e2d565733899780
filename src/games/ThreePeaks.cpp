// The rules of Three Peaks and Three Peaks EX: the deal, the reveals, stock draws, taking
// cards in runs, the peak bonuses, the single Undo and the end of the round.
#include "games/ThreePeaks.h"

#include <algorithm>
#include <string>

#include "games/ExUndo.h"
#include "play/Tally.h"
#include "resources/GameTable.h"
#include "view/Round.h"
#include "view/ViewIds.h"

namespace {

// Playfield positions come in three blocks of ten, one per peak: position / 10 is the peak and
// position % 10 the place in it, with 0..3 the bottom row, 4..6 and 7..8 the rows above and 9 the
// top. PlaceOf, CoveredBy and IsPeakTop all rely on this numbering, so they have to change
// together.
constexpr int kPlayfieldCards = 30;  // cards[0..29]; cards[30] is the current card
constexpr int kCurrent = 30;

bool IsPeakTop(int position) {
    return position % 10 == 9;
}

int Digits(int value) {
    return static_cast<int>(std::to_string(value).size());
}

// A number right-aligned in a two-character field ending at x = 552.
void DrawInField(Round& round, int y, int value, Rgb colour) {
    // Characters are 8 pixels wide, so one digit starts at 544 and two at 536. Two are enough,
    // since a run cannot be longer than the 30 playfield cards.
    round.DrawNumber(Digits(value) >= 2 ? 536 : 544, y, value, colour, false);
}

}  // namespace

// --- The rules ---

bool ThreePeaks::Adjacent(int a, int b) {
    // An empty place has the value -1. Without this test it would count as the neighbour of value
    // 0, because -1 == 0 - 1.
    if (a < 0 || b < 0) return false;
    // Values run from 0 for the two to 12 for the Ace. The King (11) and the Ace meet the plain
    // one-step test; only Ace and two need the two wrap-around cases.
    return a == b + 1 || a == b - 1 || (a == 12 && b == 0) || (a == 0 && b == 12);
}

// The steps between cards grow with the run: cards 1 to 3 pay 100, 200, 400, card 6 pays 1000,
// card 7 pays 1500, card 9 pays 2500, and from card 10 on each pays a flat 3000.
int ThreePeaks::RunPoints(int run) {
    if (run <= 2) return 100 * run;
    if (run <= 6) return 200 * run - 200;
    if (run <= 9) return 500 * run - 2000;
    return 3000;
}

// Cards in a row are 52 apart, and each higher row starts 26 further right and 70 further up, so a
// card sits midway between the two that cover it. Peaks are 208 apart, which is four cards, so the
// bottom rows join into one line. Position 14 is peak 1, place 4: x = 34 + 208 = 242, y = 230.
ThreePeaks::Place ThreePeaks::PlaceOf(int position) {
    const int k = position / 10, j = position % 10;
    const int peak = 208 * k;
    if (j <= 3) return {8 + peak + 52 * j, 300};
    if (j <= 6) return {34 + peak + 52 * (j - 4), 230};
    if (j <= 8) return {60 + peak + 52 * (j - 7), 160};
    return {86 + peak, 90};
}

// The covering cards belong to the row below on the screen, in the same peak. Position 25 has b =
// 20 and j = 5, so 21 and 22 cover it. A peak top therefore comes free only after the other nine
// cards of its peak are gone.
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

void ThreePeaks::Deal(Round round) {
    const bool ex = round.gameId == GameThreePeaksEx;
    round.LoadBackground(FindGame(round.gameId)->background);
    for (int p = 0; p < kPlayfieldCards; ++p) round.cards[p].SetNumber(round.deck.Draw());
    for (int p = 0; p < kPlayfieldCards; ++p) {
        const Place place = PlaceOf(p);
        round.cards[p].Place(place.x, place.y, 1);
        // Only the bottom row starts face up; the other rows are turned up by Take as their covers
        // go.
        if (p % 10 <= 3) round.cards[p].TurnFaceUp();
        round.DrawCardSlot(p);
    }
    round.stock.Place(238, 390);
    // One of these 22 cards becomes the current card just below, which leaves 21 to draw.
    for (int i = 0; i < 22; ++i) round.stock.Push(round.deck.Draw());
    Card& current = round.cards[kCurrent];
    current.Place(342, 390, 0);
    current.TurnFaceUp();
    current.SetNumber(round.stock.Pop());
    round.DrawCardSlot(kCurrent);
    round.DrawStock();

    round.giveUpX = ex ? 45 : 90;
    round.giveUpY = ex ? 395 : 403;
    round.timeLeft = RoundSeconds(round.gameId, round.timeDifficulty, round.timeLimitOn);

    round.gameCounter = 0;
    peaksCleared = 0;
    round.DrawText(464, 416, "your run", kWhite, false);
    round.DrawText(464, 424, "best run", kWhite, false);
    DrawRun(round);

    // With -2 here, Undo is refused until a card has been drawn or taken.
    lastMove = -2;
    round.stuckWithUndo = false;
    if (!ex) {
        // In the plain game this one flag closes each way to Undo: CanAct and Play refuse it, the
        // button is never lit, and CheckRoundEnd ends a stuck round at once.
        round.undoUnavailable = true;
        round.revealsLeft = 0;
        return;
    }
    round.revealsLeft = 3;
    revealed = {-1, -1, -1};
    round.undoPrevCard = -1;
    round.undoUnavailable = false;
    PlaceUndoButton(round);
    round.composeBuffer.FillRect({451, 23, 160, 48}, kDark);
    round.DrawFrame(451, 23, 612, 72, kWhite);
    round.DrawText(468, 45, "reveal 3 cards !", kWhite, false);
    round.blinkTick = 0;
    round.ArmTimer(TimerRevealBlink);
}

// What Click and Reveal would do with the object, without doing it.
bool ThreePeaks::CanAct(const Round& round, int kind, int index) const {
    const bool onField = kind == HitCard && index >= 0 && index < kPlayfieldCards;
    if (round.gameId == GameThreePeaksEx && round.revealsLeft > 0) {
        // While reveals are left, the stock, the face-up cards and Undo are all out of reach; only
        // a face-down card not yet revealed counts.
        if (!onField || !round.cards[static_cast<std::size_t>(index)].IsFaceDown()) return false;
        return std::find(revealed.begin(), revealed.end(), index) == revealed.end();
    }
    if (kind == HitStock) return !round.stock.IsEmpty();
    if (onField) {
        const Card& card = round.cards[static_cast<std::size_t>(index)];
        return !card.IsEmpty() && !card.IsFaceDown() &&
               Adjacent(card.Value(), round.cards[kCurrent].Value());
    }
    return kind == HitButton && index == 0 && !round.undoUnavailable && lastMove != -2;
}

// A card stays face down while either card over it is there.
bool ThreePeaks::Blocked(const Round& round, int index) const {
    if (index < 0 || index >= kPlayfieldCards) return false;
    for (const int over : CoveredBy(index)) {
        if (over != -1 && !round.cards[static_cast<std::size_t>(over)].IsEmpty()) return true;
    }
    return false;
}

std::string ThreePeaks::PlaceName(int kind, int index) const {
    if (kind != HitCard) return "";
    if (index == kCurrent) return "Waste";
    if (index >= 0 && index < kPlayfieldCards && IsPeakTop(index)) {
        return "Peak " + std::to_string(index / 10 + 1);
    }
    return "";
}

// The order is fixed in EX: no card can be drawn or taken until revealsLeft has reached 0, and
// from then on clicks go to Play.
void ThreePeaks::Click(Round round) {
    if (round.gameId == GameThreePeaksEx && round.revealsLeft > 0) {
        Reveal(round);
    } else {
        Play(round);
    }
}

// EX, before play: three face-down cards show their faces but stay face down.
void ThreePeaks::Reveal(Round& round) {
    const int i = round.hitIndex;
    if (round.hitKind != HitCard || i < 0 || i >= kPlayfieldCards) return;
    Card& card = round.cards[i];
    if (!card.IsFaceDown()) return;
    for (const int p : revealed) {
        if (p == i) return;
    }
    // The card is face up only while it is drawn. It goes back to face down without a redraw, so
    // the player sees its face but the rules still treat it as covered.
    card.TurnFaceUp();
    // The lowered count is also the slot to fill, so the three reveals go into slots 2, 1 and 0.
    // The decrement has to come first, or the first reveal would write to slot 3, past the end.
    round.revealsLeft -= 1;
    revealed[static_cast<std::size_t>(round.revealsLeft)] = i;
    round.DrawCardSlot(i);
    card.TurnFaceDown();
    if (round.revealsLeft == 0) {
        round.composeBuffer.FillRect({451, 23, 162, 50}, round.EraseColour());
        round.PresentRect(451, 23, 162, 50);
        round.StopTimer(TimerRevealBlink);
    }
}

// The conditions here match those in CanAct and have to be kept in step with it. A click that fits
// none of them changes no card, but still reaches CheckRoundEnd.
void ThreePeaks::Play(Round& round) {
    const int i = round.hitIndex;
    if (round.hitKind == HitStock && !round.stock.IsEmpty()) {
        DrawFromStock(round);
    } else if (round.hitKind == HitCard && i >= 0 && i < kPlayfieldCards) {
        const Card& card = round.cards[i];
        if (!card.IsEmpty() && !card.IsFaceDown() &&
            Adjacent(card.Value(), round.cards[kCurrent].Value())) {
            Take(round, i);
        }
    } else if (round.hitKind == HitButton && i == 0 && !round.undoUnavailable && lastMove != -2) {
        Undo(round);
    }

    // The first move lights the Undo button (EX only: the plain game never offers it).
    Button& undo = round.buttons[0];
    if (!undo.IsActive() && lastMove != -2 && !round.undoUnavailable) {
        undo.Activate();
        round.DrawButton(0);
    }
    CheckRoundEnd(round);
}

void ThreePeaks::DrawFromStock(Round& round) {
    round.PlayCue("sound\\stock.wav");
    Card& current = round.cards[kCurrent];
    // The old current card is saved before it is overwritten, as Undo has no other record of it.
    round.undoPrevCard = current.Number();
    current.SetNumber(round.stock.Pop());
    round.DrawStock();
    round.DrawCardSlot(kCurrent);
    // A draw ends the run. Undo puts the cards back after a draw but leaves the run at 0.
    round.gameCounter = 0;
    // Two blanks wipe a possible tens digit, which the single 0 would leave standing.
    round.DrawText(536, 416, "  ", kWhite, true);
    round.DrawNumber(544, 416, 0, kGreen, false);
    round.PresentRect(536, 416, 16, 8);
    lastMove = -1;
}

void ThreePeaks::Take(Round& round, int position) {
    Card& card = round.cards[position];
    Card& current = round.cards[kCurrent];
    // The order matters: save the current card for Undo, copy the taken card over it, and only
    // then empty the place with -1.
    round.undoPrevCard = current.Number();
    current.SetNumber(card.Number());
    card.SetNumber(-1);
    round.DrawCardSlot(position);
    round.DrawCardSlot(kCurrent);
    lastMove = position;

    const bool top = IsPeakTop(position);
    if (top) {
        // peaksCleared still holds the count before this card, so the first two tops sound the
        // cue. The third top is the last card on the playfield and completes the round.
        if (peaksCleared < 2) round.PlayCue("sound\\tower.wav");
    } else {
        // The cue follows the run length this card makes, from card1 up to card10, which serves
        // for longer runs too.
        round.PlayCue("sound\\card" + std::to_string(std::min(round.gameCounter + 1, 10)) + ".wav");
    }

    round.gameCounter += 1;
    int& best = round.bestRun[static_cast<std::size_t>(round.gameId - 1)];
    // The best run is raised at once and is not lowered again if the card is undone.
    if (round.gameCounter > best) best = round.gameCounter;
    DrawRun(round);
    round.PresentRect(536, 416, 16, 16);

    round.ErasePointsPopup();
    int points = RunPoints(round.gameCounter);
    if (top) {
        peaksCleared += 1;
        // The first top adds 5000, the second 10000 and the third 15000. A second top taken as
        // card 7 of a run scores 1500 + 10000 = 11500.
        points += 5000 * peaksCleared;
    }
    round.score += points;
    // Undo takes this same amount off the score, so it must still hold the last card's points when
    // Undo runs.
    round.popupPoints = points;
    round.popupY = card.Y() + 35;
    // Centres the number on x + 25 at 4 pixels per half character: 11500 has five digits and
    // starts at x + 5. The highest possible score for a card, 18000, also has five digits and
    // fills the 40 pixels presented.
    round.popupX = card.X() + 25 - 4 * Digits(points);
    round.DrawNumber(round.popupX, round.popupY, points, kWhite, false);
    round.PresentRect(round.popupX, round.popupY, 40, 8);
    round.ArmTimer(TimerPointsPopup);

    // Cards whose covering cards are both gone turn face up.
    for (int p = 0; p < kPlayfieldCards; ++p) {
        const auto cover = CoveredBy(p);
        if (cover[0] == -1) continue;
        Card& covered = round.cards[p];
        if (round.cards[cover[0]].IsEmpty() && round.cards[cover[1]].IsEmpty() &&
            covered.IsFaceDown()) {
            covered.TurnFaceUp();
            round.DrawCardSlot(p);
        }
    }
}

void ThreePeaks::Undo(Round& round) {
    // This is what limits Undo to one per round; lastMove keeps its value and would not stop a
    // second one.
    round.undoUnavailable = true;
    if (round.stuckWithUndo) round.StopTimer(TimerButtonBlink);
    round.PlayCue("sound\\undo.wav");
    Card& current = round.cards[kCurrent];
    // A draw is undone by putting the current card back on the stock and restoring the one before
    // it. No points were scored, so the score is left alone.
    if (lastMove == -1) {
        round.stock.Push(current.Number());
        current.SetNumber(round.undoPrevCard);
        round.DrawStock();
    } else {
        const int i = lastMove;
        round.score -= round.popupPoints;
        round.gameCounter -= 1;
        DrawRun(round);
        round.PresentRect(536, 416, 16, 8);
        // The current card is the one that was taken, so it must go back to its place before
        // undoPrevCard overwrites it.
        round.cards[i].SetNumber(current.Number());
        round.DrawCardSlot(i);
        current.SetNumber(round.undoPrevCard);
        if (IsPeakTop(i)) peaksCleared -= 1;
        // Cards covered again by the card put back turn face down.
        for (int p = 0; p < kPlayfieldCards; ++p) {
            const auto cover = CoveredBy(p);
            if (cover[0] == -1) continue;
            Card& covered = round.cards[p];
            const bool coveredAgain =
                !round.cards[cover[0]].IsEmpty() || !round.cards[cover[1]].IsEmpty();
            if (coveredAgain && !covered.IsFaceDown()) {
                covered.TurnFaceDown();
                round.DrawCardSlot(p);
            }
        }
    }
    round.DrawCardSlot(kCurrent);
    RetireUndoButton(round);
}

// A value of -1 fits no card, since Adjacent refuses it, so callers may pass it when there is no
// previous card.
bool ThreePeaks::AnyMoveOnto(const Round& round, int value) const {
    for (int p = 0; p < kPlayfieldCards; ++p) {
        const Card& card = round.cards[p];
        if (!card.IsEmpty() && !card.IsFaceDown() && Adjacent(card.Value(), value)) return true;
    }
    return false;
}

void ThreePeaks::CheckRoundEnd(Round& round) {
    bool cleared = true;
    for (int p = 0; p < kPlayfieldCards; ++p) cleared = cleared && round.cards[p].IsEmpty();
    if (cleared) round.roundEndReason = Completed;

    // Completed is already set when the field is clear. Leaving here keeps the tests below from
    // finding no move on the empty field and replacing it with NoMoreMoves.
    if (!round.stock.IsEmpty() || round.roundEndReason != 0) return;
    if (AnyMoveOnto(round, round.cards[kCurrent].Value())) return;
    const int previous = round.undoPrevCard == -1 ? -1 : round.undoPrevCard % 13;
    // Undo counts as a way out only if a card now face up fits the previous current card. The card
    // just taken is gone from the field and does not count, since taking it again would lead back
    // to the same position.
    if (round.undoUnavailable || !AnyMoveOnto(round, previous)) {
        round.roundEndReason = NoMoreMoves;
        return;
    }
    if (round.stuckWithUndo) return;  // the "end" button already shows and blinks
    // Only Undo can help: the give-up button becomes "end" and Undo blinks.
    ShowEndButton(round);
}

// Callers present the changed area themselves: Take both rows, Undo only the run's row, because
// the best run stays as it is.
void ThreePeaks::DrawRun(Round& round) const {
    round.DrawText(536, 416, "  ", kWhite, true);
    round.DrawText(536, 424, "  ", kWhite, true);
    DrawInField(round, 416, round.gameCounter, kGreen);
    DrawInField(round, 424, round.bestRun[static_cast<std::size_t>(round.gameId - 1)], kRed);
}

void ThreePeaks::Timer(Round round, int id) {
    if (id == TimerRevealBlink) {
        // The prompt shows 800 ms and hides 200 ms in every second.
        round.blinkTick += 1;
        if (round.blinkTick == 4) {
            round.composeBuffer.FillRect({468, 45, 140, 8}, kDark);
            round.PresentRect(468, 45, 140, 8);
        } else if (round.blinkTick == 5) {
            round.blinkTick = 0;
            const std::string count = std::to_string(round.revealsLeft);
            round.DrawText(468, 45,
                           "reveal " + count + (round.revealsLeft == 1 ? " card  !" : " cards !"),
                           kWhite, false);
            round.PresentRect(468, 45, 140, 8);
        }
    } else if (id == TimerButtonBlink) {
        BlinkUndoButton(round);
    }
}

void ThreePeaks::BonusLines(Round round, Tally& tally) {
    StockBonusLine(round, tally, 49);
}

std::vector<GameField> ThreePeaks::WorkingFields() const {
    return {
        {"peaksCleared", {peaksCleared}},
        {"revealed", {revealed.begin(), revealed.end()}, true},
        {"lastMove", {lastMove}},
    };
}

GameSection& ThreePeaksSection() {
    // The one object lives on between rounds, so peaksCleared and lastMove keep their old values
    // until Deal sets them.
    static ThreePeaks unit;
    return unit;
}

// The reveal prompt blinks while reveals are left, and stands still behind a dialog.
void ThreePeaks::Suspend(Round round) {
    if (round.gameId == GameThreePeaksEx && round.revealsLeft > 0)
        round.StopTimer(TimerRevealBlink);
}

void ThreePeaks::Resume(Round round) {
    // The same test as in Suspend, so the timer is not started again once the last reveal is used.
    if (round.gameId == GameThreePeaksEx && round.revealsLeft > 0) round.ArmTimer(TimerRevealBlink);
}

void ThreePeaks::Stop(Round round) {
    Suspend(round);
    StopUndoBlink(round);
}

void ThreePeaks::GiveUp(Round round) {
    // The plain game needs nothing here: it has no Undo, so CheckRoundEnd never leaves it stuck
    // with the "end" button.
    if (round.gameId == GameThreePeaksEx) GiveUpWhenStuck(round);
}
