// The menu commands: their enabling rules and where each one goes.
#include "resources/GameTable.h"
#include "resources/Menu.h"
#include "view/CFdWinView.h"

// IsCommandEnabled answers from screenPhase and dealerTurn alone, while OnCommand dispatches
// without asking it, so the caller or the handler has to apply the rule.
bool CFdWinView::IsCommandEnabled(int commandId) const {
    switch (commandId) {
        case CmdStartNewGame:
        case CmdGameOptions:
        case CmdViewRecords:
            return screenPhase == Title;
        case CmdEndCurrentGame:
            return screenPhase != Title && screenPhase != GameOver && !dealerTurn;
        case CmdPause:
            // During dealerTurn pausing is allowed in whatever phase, though ending the game is
            // not.
            return screenPhase == Playing || dealerTurn;
        default:
            return true;  // the How To Play items
    }
}

void CFdWinView::OnCommand(int commandId) {
    switch (commandId) {
        case CmdStartNewGame:
            OnStartNewGame();
            break;
        case CmdEndCurrentGame:
            OnEndCurrentGame();
            break;
        case CmdGameOptions:
            OnGameOptions();
            break;
        case CmdViewRecords:
            OnViewRecords();
            break;
        case CmdPause:
            OnPause();
            break;
        default:
            // An id that belongs to no game is dropped without effect.
            if (FindGameByHelpCommand(commandId)) OnHowToPlay(commandId);
            break;
    }
}
