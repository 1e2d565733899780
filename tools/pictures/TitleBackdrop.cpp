// The title screen's background: a night-blue gradient, a glow behind the title, rays and
// faint sparkles.
#include <cmath>

#include "tools/pictures/Backdrops.h"
#include "tools/pictures/PaintKit.h"

namespace {

// Works out a title screen background one point at a time, each layer going over the result of
// those before it: gradient, noise mottling, central glow, rays, diagonal lattice, stars and last
// the darkening towards the edges. The order matters, because that darkening scales the sum of
// them all. The glow strength is kept and used again to hold the lattice and the stars back behind
// the title.
constexpr double kGlowX = 320;
constexpr double kGlowY = 166;  // the middle of the big title line
constexpr std::uint32_t kSeed = 137;

Colour Sky(double y) {
    const Colour top = Shade(10, 16, 48);
    const Colour middle = Shade(28, 24, 84);
    const Colour bottom = Shade(52, 16, 66);
    // Both branches give the middle colour at t = 0.45, so the two halves of the gradient join
    // without a visible edge.
    const double t = y / kBackdropHeight;
    return t < 0.45 ? Mix(top, middle, SmoothStep(0.0, 0.45, t))
                    : Mix(middle, bottom, SmoothStep(0.45, 1.0, t));
}

// A sparkle field: on a coarse grid, a few cells hold one small soft star.
double Sparkle(double x, double y) {
    constexpr int kCell = 23;
    const int cx = static_cast<int>(x) / kCell;
    const int cy = static_cast<int>(y) / kCell;
    double light = 0;
    // A star may sit at the very edge of its cell and shine into the next, so the neighbours are
    // searched too. One cell each way is enough: a star's size stays near 1.7 pixels at most,
    // against a cell of 23.
    for (int j = cy - 1; j <= cy + 1; ++j) {
        for (int i = cx - 1; i <= cx + 1; ++i) {
            if (HashUnit(i, j, kSeed + 10) > 0.28) continue;
            const double sx = (i + HashUnit(i, j, kSeed + 11)) * kCell;
            const double sy = (j + HashUnit(i, j, kSeed + 12)) * kCell;
            const double size = 0.6 + 1.1 * HashUnit(i, j, kSeed + 13);
            const double d = std::hypot(x - sx, y - sy);
            light += std::exp(-(d * d) / (size * size)) * (0.4 + 0.6 * HashUnit(i, j, kSeed + 14));
        }
    }
    return light;
}

}  // namespace

Surface TitleBackdrop() {
    Surface s(kBackdropWidth, kBackdropHeight);
    PaintEach(s, [](double x, double y) {
        Colour c = Sky(y);
        const double mottle = Fbm(x / 120, y / 120, kSeed, 4) - 0.5;
        c = Scale(c, 1.0 + 0.35 * mottle);

        const double dx = (x - kGlowX) / 330;
        const double dy = (y - kGlowY) / 120;
        // The ellipse is wider than it is high: the glow falls to exp(-2.4), about 0.09, 330
        // pixels to the side but already 120 pixels above or below.
        const double glow = std::exp(-2.4 * (dx * dx + dy * dy));
        c = Add(c, Scale(Shade(40, 88, 150), 0.7 * glow));

        const double angle = std::atan2(y - kGlowY, (x - kGlowX) * 0.8);
        const double reach = std::hypot(x - kGlowX, (y - kGlowY) * 1.6) / 420;
        // Sixteen rays go round the centre. The factor must be a whole number, or the pattern
        // would break where atan2 jumps from pi to -pi.
        const double beam = SmoothStep(0.6, 1.0, 0.5 + 0.5 * std::cos(angle * 16));
        // No ray shows within reach 0.05, 21 pixels to either side, where all sixteen would crowd
        // together.
        const double fade = SmoothStep(0.05, 0.35, reach) * std::exp(-1.6 * reach);
        c = Add(c, Scale(Shade(70, 90, 170), 0.17 * beam * fade));

        // A faint diagonal lattice, like the lines of an engraved card box.
        const double u = (x + y) / 40;
        const double v = (x - y) / 40;
        // Lattice lines lie where x + y or x - y is a multiple of 40. At x + y = 83, u is 2.075,
        // and 0.075 * 40 gives back the 3 units to the nearest line.
        const double line = std::max(Coverage(std::abs(u - std::round(u)) * 40 - 0.6),
                                     Coverage(std::abs(v - std::round(v)) * 40 - 0.6));
        c = Mix(c, Add(c, Shade(30, 30, 60)), 0.25 * line * (1 - 0.7 * glow));

        c = Add(c, Scale(Shade(190, 200, 255), 0.55 * Sparkle(x, y) * (1 - glow)));
        return Scale(c, 1.0 - 0.45 * Vignette(x, y, kBackdropWidth, kBackdropHeight));
    });
    return s;
}
