// Operations of the play flow that have not been built yet. Until they are, each leaves the
// program as it is, so every phase the program can reach stays safe. Each moves to its own
// file when it is built.
#include "view/CFdWinView.h"

void CFdWinView::BeginGame() {}
void CFdWinView::StartRound() {}
void CFdWinView::EndRound() {}
void CFdWinView::TickRoundClock() {}
void CFdWinView::ShowBonusTally() {}
void CFdWinView::AdvanceRound() { host.KillTimer(TimerRoundAdvance); }
void CFdWinView::GameOverWait() { host.KillTimer(TimerGameOverWait); }
void CFdWinView::OnEndCurrentGame() {}
