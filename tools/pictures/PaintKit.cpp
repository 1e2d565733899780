// Colour arithmetic, seeded value noise and soft shapes shared by the picture recipes.
#include "tools/pictures/PaintKit.h"

#include <algorithm>
#include <cmath>

// Supplies the arithmetic that picture recipes are built from. Colours stay unclamped doubles
// through Mix, Scale and Add, and are rounded and limited to 0..255 only in ToPixel or
// ToOpaquePixel. The noise is layered: Hash2 scrambles a lattice point, HashUnit makes it a
// fraction, ValueNoise blends four of those and Fbm sums several scales. Nothing keeps state, so
// equal coordinates and seeds give the same picture on each run.
Colour FromRgb(Rgb c) {
    return Shade(RedOf(c), GreenOf(c), BlueOf(c));
}

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, double factor) {
    return {c.r * factor, c.g * factor, c.b * factor};
}

Colour Add(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The edges may be given in falling order, which reverses the ramp: with 38 and 6, a value of 38
// gives 0 and 6 gives 1. They must differ, as their difference is the divisor.
double SmoothStep(double edge0, double edge1, double v) {
    const double t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

double Coverage(double signedDistance) {
    return Clamp01(0.5 - signedDistance);
}

std::uint32_t Hash2(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double HashUnit(int x, int y, std::uint32_t seed) {
    // Keeps the top 24 bits and divides by 2^24, so the result stays below 1.
    return static_cast<double>(Hash2(x, y, seed) >> 8) / 16777216.0;
}

double ValueNoise(double x, double y, std::uint32_t seed) {
    // Rounds down rather than towards zero, so cells left of or above the origin keep the full
    // unit size and the fraction stays in 0..1.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = SmoothStep(0.0, 1.0, x - fx);
    const double ty = SmoothStep(0.0, 1.0, y - fy);
    const double top =
        HashUnit(ix, iy, seed) + (HashUnit(ix + 1, iy, seed) - HashUnit(ix, iy, seed)) * tx;
    const double bottom = HashUnit(ix, iy + 1, seed) +
                          (HashUnit(ix + 1, iy + 1, seed) - HashUnit(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

double Fbm(double x, double y, std::uint32_t seed, int octaves) {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 7919u);
        total += weight;
        weight *= 0.5;
        x *= 2.0;
        y *= 2.0;
    }
    // Dividing by the weights used keeps the range at [0, 1]: four octaves add up to 0.9375. At
    // least one octave is needed, or this is 0 / 0.
    return sum / total;
}

namespace {

int Channel(double v) {
    return static_cast<int>(std::clamp(std::floor(v), 0.0, 255.0));
}

}  // namespace

Rgb ToPixel(Colour c, int x, int y) {
    // A 4 x 4 Bayer matrix, centred, so the rounding threshold moves from pixel to pixel.
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // Thresholds run from 1/32 to 31/32. A channel of 100.4 becomes 101 on 6 of every 16 pixels
    // and 100 on the rest.
    const double threshold = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
    return RGB(Channel(c.r + threshold), Channel(c.g + threshold), Channel(c.b + threshold));
}

Rgb ToOpaquePixel(Colour c) {
    const Rgb p = RGB(Channel(c.r + 0.5), Channel(c.g + 0.5), Channel(c.b + 0.5));
    return p == 0 ? RGB(1, 1, 1) : p;
}

double Vignette(double x, double y, double w, double h) {
    const double dx = (x - w / 2) / (w / 2);
    const double dy = (y - h / 2) / (h / 2);
    return SmoothStep(0.35, 1.45, std::sqrt(dx * dx + dy * dy));
}

double FeltGrain(double x, double y, std::uint32_t seed) {
    const double fibres = ValueNoise(x * 0.9, y * 0.22, seed) - 0.5;
    const double cross = ValueNoise(x * 0.25, y * 0.8, seed + 1) - 0.5;
    const double speck = HashUnit(static_cast<int>(x), static_cast<int>(y), seed + 2) - 0.5;
    // Each term lies within half a unit of 0, so the weights bound the sum by 0.45 + 0.3 + 0.25 =
    // 1.
    return fibres * 0.9 + cross * 0.6 + speck * 0.5;
}
