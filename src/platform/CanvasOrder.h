// The window surface in a browser canvas's byte order: red, green, blue and an opaque alpha
// as they lie in memory, so that the page hands the canvas the surface's own memory.
#pragma once

#include "platform/Types.h"

// How a window surface holds its pixels: as the core's colours (0x00RRGGBB), or in canvas
// order. Only the presentation's last store writes canvas order; every other surface, and
// every colour the core computes with, stays in the core's.
enum class PixelOrder { Core, Canvas };

// A core colour as a canvas-order pixel: the bytes red, green, blue, 255 in memory, which a
// little-endian word reads as 0xFFBBGGRR.
constexpr Rgb ToCanvasOrder(Rgb c) {
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

// Columns [x0, x1) of a row of core colours into canvas order; out may be in.
void CanvasOrderRow(Rgb* out, const Rgb* in, int x0, int x1);
// Columns [x0, x1) of a composite row in canvas order: the back pixel where the front one is
// the key colour, the front pixel elsewhere.
void KeyedCanvasRow(Rgb* out, const Rgb* front, const Rgb* back, int x0, int x1, Rgb key);
