// The menu commands that open the options, records, pause and help dialogs. The dialogs have
// not been built yet; until they are, the commands change nothing.
#include "view/CFdWinView.h"

void CFdWinView::OnGameOptions() {}
void CFdWinView::OnViewRecords() {}
void CFdWinView::OnPause() {}
void CFdWinView::OnHowToPlay(int /*commandId*/) {}
