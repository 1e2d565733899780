// The page's client area in its three measures, as the desktop program has them: CSS pixels
// (what the page lays out and reports clicks in), device pixels, and core pixels (the size
// the view is told and draws into): device pixels up to the largest client area the view's
// buffers are made for, beyond which the browser enlarges the canvas. Also dialog units to
// CSS pixels from the dialog font's base units.
#pragma once

#include "platform/DialogUnits.h"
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

// The dialog font's base units and dialog units in CSS pixels: the core's conversion.
using ::BaseUnits;
using ::DialogUnitsToPixelsX;
using ::DialogUnitsToPixelsY;
inline BaseUnits MeasuredBaseUnits(int lettersWidth, int fontHeight) {
    return BaseUnitsOf(lettersWidth, fontHeight);
}
// Converts the edges, so that neighbouring controls stay flush.
inline Rect DialogRectToPixels(int x, int y, int w, int h, BaseUnits base) {
    return DialogRectInPixels(x, y, w, h, base);
}

}  // namespace WebGeometry
