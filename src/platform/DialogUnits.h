// Dialog units to pixels, from the base units of a dialog's font: a horizontal unit is a
// quarter of the font's average letter width, a vertical unit an eighth of its height. Every
// host that lays a dialog template out converts with these.
#pragma once

#include "platform/Types.h"

struct BaseUnits {
    int x = 0;  // average width of the letters A..Z a..z, rounded
    int y = 0;  // the font's height
};

// The base units of a font whose 52 letters A..Z a..z are this wide together and whose lines
// are this high.
BaseUnits BaseUnitsOf(int lettersWidth, int fontHeight);

int DialogUnitsToPixelsX(int units, BaseUnits base);
int DialogUnitsToPixelsY(int units, BaseUnits base);
// Converts the edges, so that neighbouring controls stay flush.
Rect DialogRectInPixels(int x, int y, int w, int h, BaseUnits base);
