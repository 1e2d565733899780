// Three cloth backgrounds: 21's blue casino felt with gilt arcs, 5x5 Poker's plum argyle and
// Form-11's slate with a fine hexagon grid.
#include <algorithm>
#include <cmath>

#include "tools/pictures/Backdrops.h"
#include "tools/pictures/PaintKit.h"

namespace {

// Distance in pixels from the pixel to the nearest line of a grid of pointy-top hexagons
// of the given width.
double HexLineDistance(double x, double y, double width) {
    constexpr double kRoot3 = 1.7320508075688772;
    const double px = x / width;
    const double py = y / width;
    // Rounding down keeps the result from 0 up to the period for negative v as well, which occurs
    // below when half a cell is subtracted near the left or top edge.
    auto cellOffset = [](double v, double period) { return v - period * std::floor(v / period); };
    // The hexagon centres form two rectangular grids of 1 by root 3, the second shifted by half a
    // step both ways. (ax, ay) and (bx, by) are the offsets from the nearest centre in each.
    const double ax = cellOffset(px, 1.0) - 0.5;
    const double ay = cellOffset(py, kRoot3) - kRoot3 / 2;
    const double bx = cellOffset(px - 0.5, 1.0) - 0.5;
    const double by = cellOffset(py - kRoot3 / 2, kRoot3) - kRoot3 / 2;
    const bool nearA = ax * ax + ay * ay < bx * bx + by * by;
    const double gx = std::abs(nearA ? ax : bx);
    const double gy = std::abs(nearA ? ay : by);
    // Measures outwards from the centre in the shape of a hexagon: 0 in the middle, 0.5 on every
    // side. The first term covers the slanted sides, the second the upright ones.
    const double hex = std::max(gx * 0.5 + gy * kRoot3 / 2, gx);
    // Back to pixels: for a width of 34 the centre gives 17 and a line gives 0.
    return (0.5 - hex) * width;
}

}  // namespace

Surface TwentyOneBackdrop() {
    // Being constexpr, the seed can be used in the lambda without a capture; an ordinary variable
    // could not.
    constexpr std::uint32_t kSeed = 141;
    Surface s(kBackdropWidth, kBackdropHeight);
    PaintEach(s, [](double x, double y) {
        const double centre = std::hypot((x - 320) / 420, (y - 200) / 330);
        Colour c = Mix(Shade(30, 74, 150), Shade(16, 44, 104), SmoothStep(0.0, 1.2, centre));
        c = Scale(c, 1.0 + 0.16 * (Fbm(x / 80, y / 80, kSeed, 4) - 0.5));
        c = Scale(c, 1.0 + 0.07 * FeltGrain(x, y, kSeed + 3));

        // The table's printed arcs: a double gilt line and a fine dotted one inside it.
        const double r = std::hypot(x - 320, y + 380);
        const Colour gilt = Shade(214, 172, 84);
        // The circles' centre (320, -380) lies above the picture, so in the middle column the
        // lines cross at y = 288 and 296, and they rise towards the sides.
        const double outer = Coverage(std::abs(r - 668) - 0.5) + Coverage(std::abs(r - 676) - 0.5);
        // Turns the angle into pixels along the dotted circle of radius 620, so that rounding to
        // multiples of 9 sets a dot every 9 pixels.
        const double angle = std::atan2(y + 380, x - 320) * 620;
        const double dots =
            Coverage(std::hypot(r - 620, (angle - 9 * std::round(angle / 9)) * 0.9) - 1.2);
        c = Mix(c, gilt, 0.42 * std::min(1.0, outer) + 0.3 * dots);

        // Comes last so that the gilt darkens towards the edges together with the cloth.
        return Scale(c, 1.0 - 0.5 * Vignette(x, y, kBackdropWidth, kBackdropHeight));
    });
    return s;
}

Surface PokerBackdrop() {
    constexpr std::uint32_t kSeed = 159;
    Surface s(kBackdropWidth, kBackdropHeight);
    PaintEach(s, [](double x, double y) {
        Colour c = Mix(Shade(58, 26, 72), Shade(38, 16, 52), y / kBackdropHeight);
        // Argyle: diamonds of two tones with thin dashed lines through their corners.
        const double u = x / 64 + y / 96;
        const double v = x / 64 - y / 96;
        // Rounding down matters because v goes below zero: a plain cast would turn both -0.5 and
        // 0.5 into 0 and merge two diamonds.
        const bool odd = (static_cast<long>(std::floor(u)) + static_cast<long>(std::floor(v))) & 1;
        c = Scale(c, odd ? 1.08 : 0.94);
        // Distance to the nearest half: u = 3.5 gives 0 and u = 3 gives 18.
        const double fu = std::abs(u - std::round(u - 0.5) - 0.5) * 36;
        const double fv = std::abs(v - std::round(v - 0.5) - 0.5) * 36;
        const double dash = 0.5 + 0.5 * std::cos((x + y * 0.3) / 2.2);
        // Taking the larger value keeps crossings no brighter than single lines.
        const double stripe = std::max(Coverage(fu - 0.5), Coverage(fv - 0.5)) * dash;
        c = Mix(c, Shade(150, 110, 150), 0.18 * stripe);
        // Noise and grain follow the argyle, so they texture its lines too.
        c = Scale(c, 1.0 + 0.18 * (Fbm(x / 110, y / 110, kSeed, 4) - 0.5));
        c = Scale(c, 1.0 + 0.06 * FeltGrain(x, y, kSeed + 2));
        return Scale(c, 1.0 - 0.5 * Vignette(x, y, kBackdropWidth, kBackdropHeight));
    });
    return s;
}

Surface FormElevenBackdrop() {
    constexpr std::uint32_t kSeed = 164;
    Surface s(kBackdropWidth, kBackdropHeight);
    PaintEach(s, [](double x, double y) {
        const double light = std::hypot((x - 120) / 700, (y - 60) / 600);
        Colour c = Mix(Shade(64, 78, 92), Shade(30, 38, 48), SmoothStep(0.0, 1.0, light));
        c = Scale(c, 1.0 + 0.2 * (Fbm(x / 100, y / 100, kSeed, 5) - 0.5));
        const double line = Coverage(HexLineDistance(x, y, 34) - 0.3);
        // Adds light instead of mixing, so the shading below still shows through the lines.
        c = Add(c, Scale(Shade(60, 74, 86), 0.25 * line));
        return Scale(c, 1.0 - 0.4 * Vignette(x, y, kBackdropWidth, kBackdropHeight));
    });
    return s;
}
