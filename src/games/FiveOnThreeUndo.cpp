// The single Undo of 5-On-3 EX: taking back the last move, the test whether it would leave a
// move when none is left, the "end" button it brings and the blink of the Undo button.
#include "games/FiveOnThree.h"

#include "games/ExUndo.h"

#include "view/Round.h"
#include "view/ViewIds.h"

bool FiveOnThree::UndoWouldHelp(const std::array<int, 3>& spotCards,
                                const std::array<int, 5>& lowerCards, int undoSpot, int undoPlace,
                                int undoPrevCard) {
    const int moved = spotCards[static_cast<std::size_t>(undoSpot)];
    for (int s = 0; s < 3; ++s) {
        if (s != undoSpot && Fits(spotCards[static_cast<std::size_t>(s)], moved)) return true;
    }
    if (undoPrevCard == -1) return true;
    for (int p = 0; p < 5; ++p) {
        if (p != undoPlace && Fits(undoPrevCard, lowerCards[static_cast<std::size_t>(p)])) {
            return true;
        }
    }
    return false;
}

void FiveOnThree::Undo(Round& round) {
    round.undoUnavailable = true;
    if (round.stuckWithUndo) round.StopTimer(TimerButtonBlink);
    round.PlayCue("sound\\undo.wav");
    round.score -= undoPoints;

    const int s = undoSpot, from = 3 + undoPlace;
    Card& spot = round.cards[static_cast<std::size_t>(s)];
    Card& place = round.cards[static_cast<std::size_t>(from)];
    if (undoPoints == 0) spot.SetTag(spot.Tag() - RaiseStep(true, s));  // the move was a raise
    if (!place.IsEmpty()) round.stock.Push(place.Number());             // the refill goes back
    place.SetNumber(spot.Number());
    spot.SetNumber(round.undoPrevCard);

    round.DrawCardSlot(from);
    round.DrawCardSlot(s);
    round.DrawStock();
    RetireUndoButton(round);
}

// No move is left but the Undo would give one: the give-up button reads "end" and the Undo
// button blinks.
void FiveOnThree::OfferUndo(Round& round) const {
    round.roundEndReason = 0;
    ShowEndButton(round);
}

void FiveOnThree::Stop(Round round) {
    StopUndoBlink(round);
}

void FiveOnThree::GiveUp(Round round) {
    if (round.gameId == GameFiveOnThreeEx) GiveUpWhenStuck(round);
}

void FiveOnThree::Timer(Round round, int id) {
    if (id == TimerButtonBlink) BlinkUndoButton(round);
}
