// The "end" button, the Undo button's blink and its retirement, shared by the EX games.
#include "games/ExUndo.h"

#include "view/CFdWinView.h"

namespace {
constexpr Rgb kBlinkLight = RGB(200, 200, 200);
}

void PlaceUndoButton(CFdWinView& view) {
    Button& undo = view.buttons[0];
    undo.Deactivate();
    undo.SetRect(130, 395, 71, 41);
    undo.SetText("Undo");
    view.DrawButton(0);
}

void ShowEndButton(CFdWinView& view) {
    view.stuckWithUndo = true;
    const int x = view.giveUpX, y = view.giveUpY;
    view.playfield.composeBuffer.FillRect({x, y, 71, 41}, kDark);
    view.playfield.DrawFrame(x, y, x + 71, y + 41, kWhite);
    view.DrawText(x + 24, y + 17, "end", kRed, false);
    view.PresentRect(x, y, 71, 41);
    view.blinkTick = 0;
    view.ArmTimer(TimerButtonBlink);
}

void BlinkUndoButton(CFdWinView& view) {
    view.blinkTick += 1;
    Button& undo = view.buttons[0];
    if (view.blinkTick == 1) {
        undo.SetColour(kBlinkLight);
    } else if (view.blinkTick == 2) {
        undo.SetColour(kDark);
        view.blinkTick = 0;
    }
    view.DrawButton(0);
}

void RetireUndoButton(CFdWinView& view) {
    Button& undo = view.buttons[0];
    undo.Deactivate();
    undo.SetColour(kDark);
    view.DrawButton(0);
}

void StopUndoBlink(CFdWinView& view) {
    if (view.stuckWithUndo) view.StopTimer(TimerButtonBlink);
}

void GiveUpWhenStuck(CFdWinView& view) {
    if (!view.stuckWithUndo) return;
    view.roundEndReason = NoMoreMoves;
    view.StopTimer(TimerButtonBlink);
    view.buttons[0].SetColour(kDark);
    view.DrawButton(0);
}
