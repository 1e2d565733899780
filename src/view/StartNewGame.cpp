// "Start New Game...": the Select dialog and the hand-over of the player's choice. The dialog
// has not been built yet; until it is, the command changes nothing.
#include "view/CFdWinView.h"

void CFdWinView::OnStartNewGame() {}
