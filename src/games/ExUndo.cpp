// The "end" button, the Undo button's blink and its retirement, shared by the EX games.
#include "games/ExUndo.h"

#include "view/Round.h"
#include "view/ViewIds.h"

namespace {
constexpr Rgb kBlinkLight = RGB(200, 200, 200);
}

void PlaceUndoButton(Round& round) {
    Button& undo = round.buttons[0];
    undo.Deactivate();
    undo.SetRect(130, 395, 71, 41);
    undo.SetText("Undo");
    round.DrawButton(0);
}

void ShowEndButton(Round& round) {
    // StopUndoBlink and GiveUpWhenStuck act only while this flag is set, so it is raised together
    // with the timer they stop.
    round.stuckWithUndo = true;
    const int x = round.giveUpX, y = round.giveUpY;
    round.composeBuffer.FillRect({x, y, 71, 41}, kDark);
    round.DrawFrame(x, y, x + 71, y + 41, kWhite);
    round.DrawText(x + 24, y + 17, "end", kRed, false);
    round.PresentRect(x, y, 71, 41);
    // Counting from 0 makes the next tick the light one, whatever an earlier blink left here.
    round.blinkTick = 0;
    round.ArmTimer(TimerButtonBlink);
}

// blinkTick goes 0, 1, 2 and back to 0: tick 1 paints light, tick 2 paints dark and resets the
// count, so the pair repeats.
void BlinkUndoButton(Round& round) {
    round.blinkTick += 1;
    Button& undo = round.buttons[0];
    if (round.blinkTick == 1) {
        undo.SetColour(kBlinkLight);
    } else if (round.blinkTick == 2) {
        undo.SetColour(kDark);
        round.blinkTick = 0;
    }
    round.DrawButton(0);
}

void RetireUndoButton(Round& round) {
    Button& undo = round.buttons[0];
    undo.Deactivate();
    undo.SetColour(kDark);
    round.DrawButton(0);
}

void StopUndoBlink(Round& round) {
    if (round.stuckWithUndo) round.StopTimer(TimerButtonBlink);
}

void GiveUpWhenStuck(Round& round) {
    if (!round.stuckWithUndo) return;
    round.roundEndReason = NoMoreMoves;
    round.StopTimer(TimerButtonBlink);
    // The blink may have stopped on its light half, so the dark colour is put back before the last
    // paint.
    round.buttons[0].SetColour(kDark);
    round.DrawButton(0);
}
