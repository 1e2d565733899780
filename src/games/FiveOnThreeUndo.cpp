// The single Undo of 5-On-3 EX: taking back the last move, the test whether it would leave a
// move when none is left, the "end" button it brings and the blink of the Undo button.
#include "games/FiveOnThree.h"

#include "games/ExUndo.h"

#include "view/CFdWinView.h"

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

void FiveOnThree::Undo(CFdWinView& view) {
    view.undoUnavailable = true;
    if (view.stuckWithUndo) view.StopTimer(TimerButtonBlink);
    view.PlayCue("sound\\undo.wav");
    view.score -= undoPoints;

    const int s = undoSpot, from = 3 + undoPlace;
    Card& spot = view.cards[static_cast<std::size_t>(s)];
    Card& place = view.cards[static_cast<std::size_t>(from)];
    if (undoPoints == 0) spot.SetTag(spot.Tag() - RaiseStep(true, s));  // the move was a raise
    if (!place.IsEmpty()) view.stock.Push(place.Number());              // the refill goes back
    place.SetNumber(spot.Number());
    spot.SetNumber(view.undoPrevCard);

    view.DrawCardSlot(from);
    view.DrawCardSlot(s);
    view.DrawStock();
    RetireUndoButton(view);
}

// No move is left but the Undo would give one: the give-up button reads "end" and the Undo
// button blinks.
void FiveOnThree::OfferUndo(CFdWinView& view) const {
    view.roundEndReason = 0;
    ShowEndButton(view);
}

void FiveOnThree::Stop(CFdWinView& view) {
    StopUndoBlink(view);
}

void FiveOnThree::GiveUp(CFdWinView& view) {
    if (view.gameId == GameFiveOnThreeEx) GiveUpWhenStuck(view);
}

void FiveOnThree::Timer(CFdWinView& view, int id) {
    if (id == TimerButtonBlink) BlinkUndoButton(view);
}
