// The card-back sheet: a blue lattice, red checks, a green basket weave, purple rosettes and
// golden rhombic rings, each framed by a plain margin and a thin light line.
#include "tools/pictures/BackSheet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/pictures/PaintKit.h"

namespace {

constexpr double kMiddleX = kBackWidth / 2.0;
constexpr double kMiddleY = kBackHeight / 2.0;
constexpr int kMargin = 3;  // plain margin inside the edge; the light line follows it

// The distance from v to the nearest multiple of period.
double FromLattice(double v, double period) {
    return std::abs(v - period * std::round(v / period));
}

Colour BlueLattice(double x, double y) {
    const double u = (x - kMiddleX) + (y - kMiddleY);
    const double v = (x - kMiddleX) - (y - kMiddleY);
    const double line =
        std::max(Coverage(FromLattice(u, 10) - 0.6), Coverage(FromLattice(v, 10) - 0.6));
    const double knot = Coverage(std::hypot(FromLattice(u - 5, 10), FromLattice(v - 5, 10)) - 1.3);
    Colour c = Mix(Shade(26, 52, 140), Shade(150, 184, 240), line);
    return Mix(c, Shade(220, 230, 255), knot);
}

Colour RedChecks(double x, double y) {
    const bool across = static_cast<int>(std::floor((y - kMiddleY) / 4 + 0.5)) % 2 == 0;
    const bool down = static_cast<int>(std::floor((x - kMiddleX) / 4 + 0.5)) % 2 == 0;
    if (across && down) return Shade(140, 14, 26);
    if (across || down) return Shade(196, 44, 52);
    return Shade(236, 168, 164);
}

Colour GreenWeave(double x, double y) {
    // Cells of two strands; neighbouring cells turn the strands the other way.
    constexpr double kCell = 8;
    const double cx = x - kMiddleX + 256;
    const double cy = y - kMiddleY + 256;
    const bool flat = (static_cast<int>(cx / kCell) + static_cast<int>(cy / kCell)) % 2 == 0;
    const double across = std::fmod(flat ? cy : cx, kCell / 2) / (kCell / 2);  // 0..1 over a strand
    const double along = std::fmod(flat ? cx : cy, kCell) / kCell;
    const double round = std::sin(across * 3.14159265358979);  // a strand is lit in its middle
    const double ends = SmoothStep(0.0, 0.15, along) * SmoothStep(1.0, 0.85, along);
    return Mix(Shade(10, 52, 26), Shade(92, 186, 112), round * (0.55 + 0.45 * ends));
}

Colour PurpleRosettes(double x, double y) {
    constexpr double kStepX = 13;
    constexpr double kStepY = 11;
    const double row = std::round((y - kMiddleY) / kStepY);
    const double shift = std::fmod(std::abs(row), 2.0) * kStepX / 2;
    const double col = std::round((x - kMiddleX - shift) / kStepX);
    const double dx = x - kMiddleX - shift - col * kStepX;
    const double dy = y - kMiddleY - row * kStepY;
    const double r = std::hypot(dx, dy);
    const double petals = 3.6 + 1.3 * std::cos(6 * std::atan2(dy, dx));
    Colour c = Shade(70, 26, 98);
    c = Mix(c, Shade(196, 150, 226), Coverage(r - petals));
    c = Mix(c, Shade(120, 60, 150), Coverage(r - 2.2));
    return Mix(c, Shade(244, 206, 96), Coverage(r - 1.1));
}

Colour GoldenRings(double x, double y) {
    const double rhomb = std::abs(x - kMiddleX) / 20 + std::abs(y - kMiddleY) / 28;
    const double ring = FromLattice(rhomb, 0.2) / 0.2;  // 0 on a ring, 0.5 between rings
    Colour c = Mix(Shade(236, 190, 80), Shade(120, 74, 16), SmoothStep(0.08, 0.3, ring));
    const double rays = std::abs(std::cos(8 * std::atan2(y - kMiddleY, x - kMiddleX)));
    c = Mix(c, Shade(90, 52, 10), 0.35 * SmoothStep(0.85, 1.0, rays) * SmoothStep(0.2, 0.5, rhomb));
    return Mix(c, Shade(250, 226, 140), Coverage((rhomb - 0.12) * 24));
}

using Pattern = Colour (*)(double, double);
struct BackDesign {
    Pattern pattern;
    Colour margin;
    Colour line;
};
constexpr std::array<BackDesign, kBackCount> kDesigns = {{
    {BlueLattice, Shade(20, 40, 112), Shade(214, 226, 250)},
    {RedChecks, Shade(150, 18, 30), Shade(250, 226, 220)},
    {GreenWeave, Shade(14, 70, 34), Shade(210, 240, 214)},
    {PurpleRosettes, Shade(56, 18, 80), Shade(236, 214, 246)},
    {GoldenRings, Shade(96, 58, 10), Shade(252, 232, 160)},
}};

// The pattern averaged over 4 x 4 points of the pixel, so fine lines stay smooth.
Colour Sampled(Pattern pattern, int x, int y) {
    Colour sum;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) sum = Add(sum, pattern(x + (i + 0.5) / 4, y + (j + 0.5) / 4));
    }
    return Scale(sum, 1.0 / 16);
}

}  // namespace

Surface BackSheet() {
    Surface sheet(kBackWidth * kBackCount, kBackHeight);
    for (int n = 0; n < kBackCount; ++n) {
        const BackDesign& design = kDesigns[n];
        for (int y = 0; y < kBackHeight; ++y) {
            for (int x = 0; x < kBackWidth; ++x) {
                const int inset = std::min({x, y, kBackWidth - 1 - x, kBackHeight - 1 - y});
                const Colour c = inset < kMargin    ? design.margin
                                 : inset == kMargin ? design.line
                                                    : Sampled(design.pattern, x, y);
                sheet.SetPixel(kBackWidth * n + x, y, ToOpaquePixel(c));
            }
        }
    }
    return sheet;
}
