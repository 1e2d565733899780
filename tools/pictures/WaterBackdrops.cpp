// Two backgrounds of soft light: 5-On-3's teal water with slow ripples, and Memory Deck's
// dusky indigo with out-of-focus lights.
#include <cmath>
#include <numbers>

#include "tools/pictures/Backdrops.h"
#include "tools/pictures/PaintKit.h"

namespace {

// Soft discs of light scattered over a grid, each cell holding at most one.
double Bokeh(double x, double y, std::uint32_t seed) {
    constexpr int kCell = 80;
    const int cx = static_cast<int>(x) / kCell;
    const int cy = static_cast<int>(y) / kCell;
    double light = 0;
    for (int j = cy - 1; j <= cy + 1; ++j) {
        for (int i = cx - 1; i <= cx + 1; ++i) {
            if (HashUnit(i, j, seed) > 0.45) continue;
            const double bx = (i + HashUnit(i, j, seed + 1)) * kCell;
            const double by = (j + HashUnit(i, j, seed + 2)) * kCell;
            const double radius = 14 + 34 * HashUnit(i, j, seed + 3);
            const double d = std::hypot(x - bx, y - by) - radius;
            // A flat disc with a slightly brighter rim, as a lens draws a far light.
            const double disc = Clamp01(0.5 - d / 2.5);
            const double rim = std::exp(-(d * d) / 6.0);
            light += (0.55 * disc + 0.35 * rim) * (0.35 + 0.65 * HashUnit(i, j, seed + 4));
        }
    }
    return light;
}

}  // namespace

Surface FiveOnThreeBackdrop() {
    constexpr std::uint32_t kSeed = 140;
    Surface s(kBackdropWidth, kBackdropHeight);
    PaintEach(s, [](double x, double y) {
        const Colour deep = Mix(Shade(16, 78, 88), Shade(8, 46, 60), y / kBackdropHeight);
        Colour c = Scale(deep, 1.0 + 0.25 * (Fbm(x / 150, y / 150, kSeed, 4) - 0.5));

        // Long, gently bent crests, brighter where the noise lets the light through.
        const double warp = 1.6 * Fbm(x / 260, y / 90, kSeed + 1, 3) + 0.12 * std::sin(x / 97);
        const double phase = y / 26 + warp;
        const double crest = std::pow(0.5 + 0.5 * std::cos(phase * 2 * std::numbers::pi), 5);
        const double sheen = SmoothStep(0.3, 0.75, Fbm(x / 90, y / 50, kSeed + 2, 3));
        c = Add(c, Scale(Shade(40, 96, 96), 0.3 * crest * sheen));

        return Scale(c, 1.0 - 0.5 * Vignette(x, y, kBackdropWidth, kBackdropHeight));
    });
    return s;
}

Surface MemoryBackdrop() {
    constexpr std::uint32_t kSeed = 169;
    Surface s(kBackdropWidth, kBackdropHeight);
    PaintEach(s, [](double x, double y) {
        const double t = (x * 0.35 + y) / (kBackdropWidth * 0.35 + kBackdropHeight);
        Colour c = Mix(Shade(36, 30, 86), Shade(18, 20, 52), t);
        c = Scale(c, 1.0 + 0.3 * (Fbm(x / 130, y / 130, kSeed, 4) - 0.5));
        const double lights = Bokeh(x, y, kSeed + 1) + 0.6 * Bokeh(x + 37, y + 53, kSeed + 9);
        const double tint = Fbm(x / 200, y / 200, kSeed + 5, 2);
        c = Add(c, Scale(Mix(Shade(70, 60, 140), Shade(40, 90, 130), tint), 0.22 * lights));
        return Scale(c, 1.0 - 0.45 * Vignette(x, y, kBackdropWidth, kBackdropHeight));
    });
    return s;
}
