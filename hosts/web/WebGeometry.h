// The page's client area in its three measures, as the desktop program has them: CSS pixels
// (what the page lays out and reports clicks in), device pixels, and core pixels (the size
// the view is told and draws into): device pixels up to the largest client area the view's
// buffers are made for, beyond which the browser enlarges the canvas. Also dialog units to
// CSS pixels from the dialog font's base units.
#pragma once

#include "platform/Types.h"

namespace WebGeometry {

struct Size {
    int w = 0;
    int h = 0;
    bool operator==(const Size&) const = default;
};

// The client area's CSS size for a viewport of this size: the frame's limits, or in a viewport
// smaller than the smallest client area (a phone), the largest 4:3 box it holds.
Size LogicalSize(double viewportWidth, double viewportHeight);
// Device pixels, within the client area's limits.
Size CoreSize(Size logical, double devicePixelRatio);

// A point in CSS pixels to the core pixel under it.
void ToCore(double x, double y, Size logical, Size core, int& coreX, int& coreY);

// The dialog font's base units: a quarter of its average letter width, an eighth of its height.
struct BaseUnits {
    int x = 0;
    int y = 0;
};
BaseUnits MeasuredBaseUnits(int lettersWidth, int fontHeight);
int DialogUnitsToPixelsX(int units, BaseUnits base);
int DialogUnitsToPixelsY(int units, BaseUnits base);
// Converts the edges, so that neighbouring controls stay flush.
Rect DialogRectToPixels(int x, int y, int w, int h, BaseUnits base);

}  // namespace WebGeometry
