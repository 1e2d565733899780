// Raster operations between pixel surfaces: blits with the classic combination codes, masked
// copies through monochrome masks, pixel doubling and stretching with or without smoothing.
#pragma once

#include "platform/Surface.h"
#include "platform/Types.h"

// How a blit combines a source pixel s with the destination pixel d.
enum class Rop {
    SrcCopy,      // s
    NotSrcCopy,   // NOT s
    NotSrcErase,  // NOT (s OR d)
    SrcAnd,       // s AND d
    SrcPaint,     // s OR d
};

// How a stretch picks its pixels.
enum class StretchMode {
    ColourOnColour,  // nearest source pixel: scans are repeated or deleted, no new colours
    Halftone,        // area average: every destination pixel is the mean of what it covers
};

// A monochrome mask is a surface whose pixels are 0 or 1.
enum class MaskPass {
    WhereSet,    // the masked copy takes the source where the mask is 1
    WhereClear,  // ... where the mask is 0
};

// Combines the w x h block of source at (sx, sy) into destination at (dx, dy), clipped to both.
// Answers the part of the destination written (empty when none).
Rect Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
          Rop rop = Rop::SrcCopy);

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

// Stretches the source rectangle onto the destination rectangle. Source pixels outside the
// source surface read as black. Only the destination pixels inside clip (and on the surface)
// are written; answers that part.
Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode, Rect clip);
Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode);
