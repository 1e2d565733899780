// Three Peaks' background: deep green felt with three faint mountains behind soft foothills.
#include <algorithm>
#include <cmath>

#include "tools/pictures/Backdrops.h"
#include "tools/pictures/PaintKit.h"

namespace {

constexpr std::uint32_t kSeed = 135;

struct Peak {
    double x;
    double top;
};
constexpr Peak kPeaks[] = {{150, 250}, {322, 206}, {492, 246}};

// The height of the far range at x: straight flanks from each summit, roughened by noise.
double RangeEdge(double x) {
    double edge = 1e9;
    for (const Peak& p : kPeaks) edge = std::min(edge, p.top + std::abs(x - p.x) * 0.62);
    return edge + 16 * (Fbm(x / 46, 0.5, kSeed + 3, 4) - 0.5);
}

double HillEdge(double x) {
    return 352 + 18 * std::sin(x / 97 + 0.8) + 22 * (Fbm(x / 130, 3.5, kSeed + 5, 3) - 0.5);
}

}  // namespace

Surface PeaksBackdrop() {
    Surface s(kBackdropWidth, kBackdropHeight);
    PaintEach(s, [](double x, double y) {
        const Colour felt = Mix(Shade(20, 84, 50), Shade(14, 62, 40), y / kBackdropHeight);
        Colour c = Scale(felt, 1.0 + 0.22 * (Fbm(x / 90, y / 90, kSeed, 4) - 0.5));

        const double range = RangeEdge(x);
        const double inRange = Coverage(range - y);
        // The light comes from the left: beside the crooked line down from each summit the
        // left flank is lit and the right one in shade, both fading towards the valleys and
        // into the haze further down. Summits keep a lighter cap.
        double relief = 0;
        double cap = 0;
        for (const Peak& p : kPeaks) {
            const double below = y - p.top;
            const double crease = x - p.x + 0.3 * below * (Fbm(x / 70, y / 50, kSeed + 9, 2) - 0.5);
            const double side = 2 * SmoothStep(-2, 2, crease) - 1;  // -1 lit, +1 in shade
            relief += side * std::exp(-std::abs(crease) / 40);
            const double roughBelow = below + 14 * (Fbm(x / 12, y / 12, kSeed + 11, 2) - 0.5);
            cap =
                std::max(cap, SmoothStep(38, 6, roughBelow) * SmoothStep(50, 0, std::abs(x - p.x)));
        }
        relief *= SmoothStep(120, 20, y - range);
        Colour mountain = Scale(c, 0.79 - 0.09 * relief);
        mountain = Mix(mountain, Scale(c, 1.12), 0.7 * cap);
        c = Mix(c, mountain, inRange);
        // A thin lit rim along the ridge.
        c = Add(c, Scale(Shade(30, 60, 40), 0.35 * Coverage(std::abs(y - range) - 0.4) * inRange));

        const double hill = Coverage(HillEdge(x) - y);
        c = Mix(c, Scale(c, 0.80), hill);

        c = Scale(c, 1.0 + 0.06 * FeltGrain(x, y, kSeed + 7));
        return Scale(c, 1.0 - 0.5 * Vignette(x, y, kBackdropWidth, kBackdropHeight));
    });
    return s;
}
