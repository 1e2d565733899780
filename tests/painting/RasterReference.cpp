// The tests' raster operations, written as plain loops over every pixel of a block.
#include "tests/painting/RasterReference.h"

namespace {

bool On(const Surface& surface, int x, int y) {
    return x >= 0 && y >= 0 && x < surface.Width() && y < surface.Height();
}

// Calls visit(i, j) for every pixel (i, j) of a w x h block that lies on each surface at its
// own corner: {surface, x, y} triples.
struct Placed {
    const Surface& surface;
    int x, y;
};
template <typename Visit>
void EachOnAll(int w, int h, std::initializer_list<Placed> places, Visit visit) {
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            bool on = true;
            for (const Placed& p : places) on = on && On(p.surface, p.x + i, p.y + j);
            if (on) visit(i, j);
        }
    }
}

}  // namespace

void BlitMonochrome(Surface& dst, int dx, int dy, int w, int h, const Surface& mask, int mx, int my,
                    Rop rop, Rgb zeroColour, Rgb oneColour) {
    if (w <= 0 || h <= 0) return;
    // The mask's block in its colours, then blitted: only pixels on the mask take part.
    Surface colours(w, h);
    Surface on(w, h);
    EachOnAll(w, h, {{mask, mx, my}}, [&](int i, int j) {
        colours.SetPixel(i, j, mask.Pixel(mx + i, my + j) != 0 ? oneColour : zeroColour);
        on.SetPixel(i, j, 1);
    });
    Surface result = dst;
    Blit(result, dx, dy, w, h, colours, 0, 0, rop);
    EachOnAll(w, h, {{on, 0, 0}, {dst, dx, dy}}, [&](int i, int j) {
        if (on.Pixel(i, j) != 0) dst.SetPixel(dx + i, dy + j, result.Pixel(dx + i, dy + j));
    });
}

void MaskedCopy(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy,
                const Surface& mask, int mx, int my, MaskPass pass) {
    const bool takeWhereSet = pass == MaskPass::WhereSet;
    EachOnAll(w, h, {{dst, dx, dy}, {src, sx, sy}, {mask, mx, my}}, [&](int i, int j) {
        if ((mask.Pixel(mx + i, my + j) != 0) == takeWhereSet) {
            dst.SetPixel(dx + i, dy + j, src.Pixel(sx + i, sy + j));
        }
    });
}

void MakeMask(Surface& mask, int mx, int my, int w, int h, const Surface& src, int sx, int sy,
              Rgb key) {
    EachOnAll(w, h, {{mask, mx, my}, {src, sx, sy}}, [&](int i, int j) {
        mask.SetPixel(mx + i, my + j, src.Pixel(sx + i, sy + j) == key ? 1 : 0);
    });
}

void DoublePixels(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h) {
    EachOnAll(2 * w, 2 * h, {{dst, dx, dy}}, [&](int i, int j) {
        const int x = sx + i / 2, y = sy + j / 2;
        if (On(src, x, y)) dst.SetPixel(dx + i, dy + j, src.Pixel(x, y));
    });
}
