// Painting of the card objects: card places, columns, the stock and the buttons. Not built
// yet; until it is, nothing is drawn for them.
#include "view/CFdWinView.h"

void CFdWinView::DrawButton(int /*index*/) {}
