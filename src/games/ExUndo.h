// What the two EX games with a single Undo share: the "end" button that takes the give-up
// button's place when only Undo could still help, the blink of the Undo button meanwhile,
// and the Undo button put out after its one use.
#pragma once

class CFdWinView;

// buttons[0] as the round starts: "Undo" at (130, 395), 71 x 41, inactive, painted.
void PlaceUndoButton(CFdWinView& view);
// Sets stuckWithUndo, draws "end" over the give-up button and starts TimerButtonBlink.
void ShowEndButton(CFdWinView& view);
// One tick of TimerButtonBlink: buttons[0] light, then dark, every 500 ms.
void BlinkUndoButton(CFdWinView& view);
// The round ends: the Undo button's blink stops.
void StopUndoBlink(CFdWinView& view);
// Giving up while only Undo could help is running out of moves: NoMoreMoves, the blink
// stopped and buttons[0] dark. Nothing happens unless stuckWithUndo.
void GiveUpWhenStuck(CFdWinView& view);
// buttons[0] inactive and dark again.
void RetireUndoButton(CFdWinView& view);
