// What the two EX games with a single Undo share: the "end" button that takes the give-up
// button's place when only Undo could still help, the blink of the Undo button meanwhile,
// and the Undo button put out after its one use.
#pragma once

class Round;

// buttons[0] as the round starts: "Undo" at (130, 395), 71 x 41, inactive, painted.
void PlaceUndoButton(Round& round);
// Sets stuckWithUndo, draws "end" over the give-up button and starts TimerButtonBlink.
void ShowEndButton(Round& round);
// One tick of TimerButtonBlink: buttons[0] light, then dark, every 500 ms.
void BlinkUndoButton(Round& round);
// The round ends: the Undo button's blink stops.
void StopUndoBlink(Round& round);
// Giving up while only Undo could help is running out of moves: NoMoreMoves, the blink
// stopped and buttons[0] dark. Nothing happens unless stuckWithUndo.
void GiveUpWhenStuck(Round& round);
// buttons[0] inactive and dark again.
void RetireUndoButton(Round& round);
