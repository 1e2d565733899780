// Blits, masks and pixel doubling between pixel surfaces, as plain loops over the pixel rows.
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

void BlitMonochrome(Surface& dst, int dx, int dy, int w, int h, const Surface& mask, int mx, int my,
                    Rop rop, Rgb zeroColour, Rgb oneColour) {
    Corner to{dx, dy, &dst}, from{mx, my, &mask};
    if (!ClipBlock(w, h, {&to, &from})) return;
    CombineBlock(rop, dst, to, mask, from, w, h,
                 [=](Rgb bit) { return bit != 0 ? oneColour : zeroColour; });
}

void MaskedCopy(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
                const Surface& mask, int mx, int my, MaskPass pass) {
    Corner to{dx, dy, &dst}, from{sx, sy, &src}, through{mx, my, &mask};
    if (!ClipBlock(w, h, {&to, &from, &through})) return;
    const bool takeWhereSet = pass == MaskPass::WhereSet;
    for (int y = 0; y < h; ++y) {
        Rgb* out = dst.Row(to.y + y) + to.x;
        const Rgb* in = src.Row(from.y + y) + from.x;
        const Rgb* bits = mask.Row(through.y + y) + through.x;
        for (int x = 0; x < w; ++x) {
            if ((bits[x] != 0) == takeWhereSet) out[x] = in[x];
        }
    }
}

void MakeMask(Surface& mask, int mx, int my, int w, int h, const Surface& src, int sx, int sy,
              Rgb key) {
    Corner to{mx, my, &mask}, from{sx, sy, &src};
    if (!ClipBlock(w, h, {&to, &from})) return;
    for (int y = 0; y < h; ++y) {
        Rgb* bits = mask.Row(to.y + y) + to.x;
        const Rgb* in = src.Row(from.y + y) + from.x;
        for (int x = 0; x < w; ++x) bits[x] = in[x] == key ? 1 : 0;
    }
}

void DoublePixels(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h) {
    // Keep the source block on its surface; the destination is clipped pixel by pixel.
    if (sx < 0) {
        dx -= 2 * sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= 2 * sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, src.Width() - sx);
    h = std::min(h, src.Height() - sy);
    if (w <= 0 || h <= 0) return;
    const int x0 = std::max(dx, 0), x1 = std::min(dx + 2 * w, dst.Width());
    const int y0 = std::max(dy, 0), y1 = std::min(dy + 2 * h, dst.Height());
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) {
        Rgb* out = dst.Row(y);
        if (y > y0 && ((y - dy) & 1) == 1) {  // the second of a pair repeats the first
            std::copy(dst.Row(y - 1) + x0, dst.Row(y - 1) + x1, out + x0);
            continue;
        }
        const Rgb* in = src.Row(sy + (y - dy) / 2) + sx;
        int x = x0;
        if (((x - dx) & 1) == 1) {  // starts on the second half of a pair
            out[x] = in[(x - dx) >> 1];
            ++x;
        }
        for (; x + 1 < x1; x += 2) out[x] = out[x + 1] = in[(x - dx) >> 1];
        if (x < x1) out[x] = in[(x - dx) >> 1];
    }
}
