// Blits between pixel surfaces, as plain loops over the pixel rows.
#include "platform/RasterOps.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Where a block sits on one surface.
struct Corner {
    int x;
    int y;
    const Surface* surface;
};

// Shrinks a w x h block placed at every corner until it lies on all the surfaces, moving the
// corners together. False when nothing is left.
bool ClipBlock(int& w, int& h, std::initializer_list<Corner*> corners) {
    for (Corner* c : corners) {
        if (c->x < 0) {
            const int shift = -c->x;
            for (Corner* o : corners) o->x += shift;
            w -= shift;
        }
        if (c->y < 0) {
            const int shift = -c->y;
            for (Corner* o : corners) o->y += shift;
            h -= shift;
        }
    }
    for (Corner* c : corners) {
        w = std::min(w, c->surface->Width() - c->x);
        h = std::min(h, c->surface->Height() - c->y);
    }
    return w > 0 && h > 0;
}

constexpr Rgb kColourBits = 0x00FFFFFF;

template <Rop kRop>
Rgb Combine(Rgb s, Rgb d) {
    if constexpr (kRop == Rop::SrcCopy) return s;
    if constexpr (kRop == Rop::NotSrcCopy) return ~s & kColourBits;
    if constexpr (kRop == Rop::NotSrcErase) return ~(s | d) & kColourBits;
    if constexpr (kRop == Rop::SrcAnd) return s & d;
    if constexpr (kRop == Rop::SrcPaint) return s | d;
    return d;
}

// Combines the clipped block row by row; convert turns a source pixel into a colour. When
// source and destination are one surface the rows and pixels are visited in the order that
// reads every source pixel before it is overwritten.
template <Rop kRop, typename Convert>
void CombineBlock(Surface& dst, Corner to, const Surface& src, Corner from, int w, int h,
                  Convert convert) {
    const bool same = &dst == &src;
    const bool upwards = same && to.y > from.y, backwards = same && to.x > from.x;
    for (int i = 0; i < h; ++i) {
        const int y = upwards ? h - 1 - i : i;
        Rgb* out = dst.Row(to.y + y) + to.x;
        const Rgb* in = src.Row(from.y + y) + from.x;
        if (backwards) {
            for (int x = w - 1; x >= 0; --x) out[x] = Combine<kRop>(convert(in[x]), out[x]);
        } else {
            for (int x = 0; x < w; ++x) out[x] = Combine<kRop>(convert(in[x]), out[x]);
        }
    }
}

template <typename Convert>
void CombineBlock(Rop rop, Surface& dst, Corner to, const Surface& src, Corner from, int w, int h,
                  Convert convert) {
    switch (rop) {
        case Rop::SrcCopy:
            CombineBlock<Rop::SrcCopy>(dst, to, src, from, w, h, convert);
            break;
        case Rop::NotSrcCopy:
            CombineBlock<Rop::NotSrcCopy>(dst, to, src, from, w, h, convert);
            break;
        case Rop::NotSrcErase:
            CombineBlock<Rop::NotSrcErase>(dst, to, src, from, w, h, convert);
            break;
        case Rop::SrcAnd:
            CombineBlock<Rop::SrcAnd>(dst, to, src, from, w, h, convert);
            break;
        case Rop::SrcPaint:
            CombineBlock<Rop::SrcPaint>(dst, to, src, from, w, h, convert);
            break;
    }
}

}  // namespace

Rect Blit(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
    Corner to{dx, dy, &dst}, from{sx, sy, &src};
    if (!ClipBlock(w, h, {&to, &from})) return {};
    if (rop == Rop::SrcCopy && &dst != &src) {
        for (int y = 0; y < h; ++y) {
            std::copy_n(src.Row(from.y + y) + from.x, w, dst.Row(to.y + y) + to.x);
        }
    } else {
        CombineBlock(rop, dst, to, src, from, w, h, [](Rgb p) { return p; });
    }
    return {to.x, to.y, w, h};
}
