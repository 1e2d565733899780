// The dialog font and its base units as Qt measures them; the conversion of dialog units to
// pixels is the core's (platform/DialogUnits.h), here giving Qt rectangles.
#pragma once

#include <QFont>
#include <QRect>

#include "platform/DialogUnits.h"

struct DialogTemplate;

// The template's font, or the closest the system has.
QFont DialogFont(const DialogTemplate& dialogTemplate);
BaseUnits MeasureBaseUnits(const QFont& font);

// Converts the edges, so that neighbouring controls stay flush.
QRect DialogRectToPixels(int x, int y, int w, int h, BaseUnits base);
