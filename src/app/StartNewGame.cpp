// "Start New Game...": the Select dialog, and the hand-over of the player's choice to the
// view before the game begins.
#include "dialogs/CSelectDialog.h"
#include "view/CFdWinView.h"

void CFdWinView::OnStartNewGame() {
    ComputeRankingEligible();
    CSelectDialog dialog(host);
    dialog.selection = gameId;
    dialog.mode = gameMode;
    dialog.playerInitials = initials;
    dialog.rankingAllowed = rankingEligible;
    host.DoModal(dialog);
    if (dialog.selection == -1) return;

    gameMode = dialog.mode;
    gameId = dialog.selection;
    initials = dialog.playerInitials.empty() ? "1UP" : dialog.playerInitials;
    if (initials.size() < 3) initials.resize(3, ' ');
    rankingWanted = dialog.rankingBox != 0;
    screenPhase = Starting;
    BeginGame();
}
