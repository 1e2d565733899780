// Dialog units to pixels, from the base units of a dialog's font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height.
#pragma once

#include <QFont>
#include <QRect>

struct DialogTemplate;

struct BaseUnits {
    int x = 0;  // average width of the letters A..Z a..z, rounded
    int y = 0;  // the font's height
};

// The template's font, or the closest the system has.
QFont DialogFont(const DialogTemplate& dialogTemplate);
BaseUnits MeasureBaseUnits(const QFont& font);

int DialogUnitsToPixelsX(int units, BaseUnits base);
int DialogUnitsToPixelsY(int units, BaseUnits base);
// Converts the edges, so that neighbouring controls stay flush.
QRect DialogRectToPixels(int x, int y, int w, int h, BaseUnits base);
