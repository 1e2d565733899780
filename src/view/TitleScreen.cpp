// The title screen. So far it shows its background only; the cards, texts and buttons come
// with the card painting.
#include "view/CFdWinView.h"

void CFdWinView::DrawTitleScreen() {
    ClearPlayfield();
    LoadBackground(137);
    PresentAll();
}
