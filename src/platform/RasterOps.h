// Raster operations between pixel surfaces: blits with the classic combination codes, masked
// copies through monochrome masks, pixel doubling and stretching with or without smoothing.
#pragma once

#include <cstdint>
#include <vector>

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

// Where one axis of a stretch takes its pixels, destination pixel by destination pixel, in
// absolute source positions (-1 reads black): colour on colour takes source pixel lo, halftone
// blends lo and hi with the weights loWeight and kStretchWeightOne - loWeight. Destination
// pixels first .. first + count - 1 are described.
constexpr int kStretchWeightOne = 64;
class StretchAxis {
public:
    // Describes `count` destination pixels from `first` on, none of them mapped yet.
    void Reset(int first, int count);
    // Maps destination pixels [d0, d1) as a part of the stretch of srcLen source pixels at srcPos
    // onto dstLen destination pixels at dstPos; source pixels outside [0, srcLimit) read black.
    // Pixels mapped before are mapped afresh. False, with nothing mapped, when a pixel lies
    // outside the destination or, for halftone, would blend more than two source pixels, the
    // source is narrower than two pixels or srcLimit differs from that of earlier maps.
    bool Map(int dstPos, int dstLen, int srcPos, int srcLen, int srcLimit, int d0, int d1,
             StretchMode mode);
    // Whether every destination pixel has been mapped.
    bool Complete() const;

    int first = 0;
    int count = 0;
    int sourceLength = 0;  // halftone: the srcLimit of the maps
    std::vector<int> lo;
    std::vector<int> hi;
    std::vector<std::uint16_t> loWeight;

private:
    std::vector<bool> mapped_;
};

// The source of a stretch by axes, row by row: Row(y) answers source row y, indexable by the
// absolute source column, valid until the next call. Rows are asked in increasing order, each
// at most once.
class StretchRows {
public:
    virtual const Rgb* Row(int y) = 0;

protected:
    ~StretchRows() = default;
};

// Writes the destination pixels the two axes describe, which must lie on the surface; the
// source rows the rows axis reads must not decrease from one destination row to the next.
void StretchByAxes(Surface& dst, const StretchAxis& columns, const StretchAxis& rows,
                   StretchRows& source, StretchMode mode);
