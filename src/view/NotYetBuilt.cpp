// Operations that have not been built yet. Until they are, each leaves the program as it
// is, so every phase the program can reach stays safe.
#include "view/CFdWinView.h"

void CFdWinView::ShowRankingPassword() {}
