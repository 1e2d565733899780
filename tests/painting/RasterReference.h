// Raster operations the tests build their expected pictures with, pixel by pixel: masked copies
// through monochrome masks, masks made from a key colour and pixel doubling. The program itself
// composes through the scaler; these keep the step-by-step picture to compare it with.
#pragma once

#include "platform/RasterOps.h"

// A monochrome mask is a surface whose pixels are 0 or 1.
enum class MaskPass {
    WhereSet,    // the masked copy takes the source where the mask is 1
    WhereClear,  // ... where the mask is 0
};

// Like Blit, but the source is a monochrome mask whose 0 pixels read as zeroColour and whose 1
// pixels read as oneColour (black and white unless told).
void BlitMonochrome(Surface& dst, int dx, int dy, int w, int h, const Surface& mask, int mx, int my,
                    Rop rop, Rgb zeroColour = RGB(0, 0, 0), Rgb oneColour = RGB(255, 255, 255));

// Copies source pixels to the destination where the mask, laid over the source block with its
// own corner at (mx, my), passes; other destination pixels stay.
void MaskedCopy(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
                const Surface& mask, int mx, int my, MaskPass pass = MaskPass::WhereSet);

// Converts the w x h block of a colour surface at (sx, sy) into the monochrome mask at
// (mx, my): 1 where the pixel equals the key colour, 0 elsewhere.
void MakeMask(Surface& mask, int mx, int my, int w, int h, const Surface& src, int sx, int sy,
              Rgb key);

// Enlarges the w x h block of source at (sx, sy) two times by pixel replication, writing the
// 2w x 2h result with its corner at (dx, dy).
void DoublePixels(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h);
