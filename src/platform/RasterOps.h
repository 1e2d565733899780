// Raster operations between pixel surfaces: blits with the classic combination codes,
// stretching with or without smoothing, and the scaler the presentation writes with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/CanvasOrder.h"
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

// Combines the w x h block of source at (sx, sy) into destination at (dx, dy), clipped to both.
// Answers the part of the destination written (empty when none).
Rect Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
          Rop rop = Rop::SrcCopy);

// Stretches the source rectangle onto the destination rectangle. Source pixels outside the
// source surface read as black. Only the destination pixels inside clip (and on the surface)
// are written; answers that part.
Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode, Rect clip);
Rect Stretch(Surface& dst, Rect to, const Surface& src, Rect from, StretchMode mode);

// The scaler: writes a rectangle of a destination surface from source rows, 1:1, doubled, or
// by the area average of two axes that each say where every destination pixel takes its pixels.
enum class Scaling {
    OneToOne,  // destination (x, y) is source pixel (x, y)
    Double,    // destination (x, y) is source pixel (x / 2, y / 2)
    Whole,     // destination (x, y) is source pixel (x / k, y / k) for the whole factor k
    ByAxes,    // halftone: the weighted pixels the column and row axes name
};

// The weights of one axis of a halftone stretch, destination pixel by destination pixel: pixel
// i blends the neighbouring source pixels at[i] and at[i] + 1 with weights low[i] and high[i],
// in 64ths. Source pixels off the source weigh 0, so the pair always lies on the source.
constexpr int kStretchWeightOne = 64;
struct StretchAxis {
    // Describes `count` destination pixels from `first` on.
    void Reset(int first, int count);
    // Maps destination pixels [d0, d1) as a part of the area average of srcLen source pixels at
    // srcPos onto dstLen destination pixels at dstPos (an enlargement: srcLen <= dstLen), the
    // source holding pixels [0, srcLimit), at least two. Pixels mapped before are mapped afresh.
    void Map(int dstPos, int dstLen, int srcPos, int srcLen, int srcLimit, int d0, int d1);
    // The source pixels the mapped destination pixels read: [lowest, highest].
    int Lowest() const;
    int Highest() const;

    int first = 0;
    int count = 0;
    std::vector<int> at;
    std::vector<std::uint8_t> low;
    std::vector<std::uint8_t> high;
    // Which making of a map this is, new at every Reset and Map, so that what is made from a
    // map can be kept while the map stays as it is.
    std::uint64_t made = 0;
};

// The source of the scaler, row by row: Row(y) answers source row y, indexable by the absolute
// source column over the columns the scaling reads, valid until the call after the next (the
// halftone blends two rows at a time). Rows are asked in increasing order, each at most once.
class ScaleSource {
public:
    virtual const Rgb* Row(int y) = 0;

protected:
    ~ScaleSource() = default;
};

// Working rows of the scaler, kept by its caller from one scaling to the next.
struct ScalerScratch {
    std::vector<std::uint8_t> weights;  // the column weights beside each channel's byte pair
    std::vector<std::uint32_t> pairs;   // where each column's pair starts in a source row
    std::vector<std::int16_t> blended;  // two source rows blended across, and a black one
    // Two columns at a time where the wide pass reads both pairs from one 16-byte load: where
    // the load starts (or kNoLane), and the byte shuffle that lays out both pairs from it.
    std::vector<std::uint32_t> laneStarts;
    std::vector<std::uint8_t> laneShuffles;
    // What the tables were made for: the columns' making, the pass width and opaque alpha.
    std::uint64_t madeFor = 0;
    int madeBytes = 0;
    bool madeOpaque = false;
};

// Columns [x0, x1) of a composite row: the back pixel where the front one is the key colour,
// the front pixel elsewhere.
void KeyedRow(Rgb* out, const Rgb* front, const Rgb* back, int x0, int x1, Rgb key);
// Columns [x0, x1) of a monochrome mask row: 1 where the pixel is the key colour, 0 elsewhere.
void KeyBitsRow(std::uint8_t* bits, const Rgb* pixels, int x0, int x1, Rgb key);

// The width in bytes of the vectors the halftone runs on: the widest this processor has of
// those the build knows (16, and 32 with AVX2 on x86-64). UseHalftoneVectorBytes picks another
// width (0: the widest again), false when the processor or the build lacks it.
int HalftoneVectorBytes();
bool UseHalftoneVectorBytes(int bytes);

// Writes the rectangle `to` of dst, which must lie on it. OneToOne, Double and Whole read source
// pixels (x, y), (x / 2, y / 2) and (x / factor, y / factor) of it; ByAxes reads what columns
// and rows describe, which must cover `to` exactly, the source rows named not decreasing from
// one row to the next. The factor (at least 2) counts for Whole only. Into a canvas-order
// destination the source rows are in canvas order too, and ByAxes keeps their alpha opaque.
void Scale(Surface& dst, Rect to, Scaling scaling, ScaleSource& source, const StretchAxis& columns,
           const StretchAxis& rows, ScalerScratch& scratch, int factor = 2,
           PixelOrder order = PixelOrder::Core);
