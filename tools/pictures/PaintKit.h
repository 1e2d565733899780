// Colour arithmetic, seeded value noise and soft shapes shared by the picture recipes.
#pragma once

#include <cstdint>

#include "platform/Surface.h"
#include "platform/Types.h"

// A colour with channels on the 0..255 scale, kept in floating point while a recipe mixes it.
struct Colour {
    double r = 0;
    double g = 0;
    double b = 0;
};

constexpr Colour Shade(int red, int green, int blue) {
    return {static_cast<double>(red), static_cast<double>(green), static_cast<double>(blue)};
}
Colour Mix(Colour a, Colour b, double t);
Colour Scale(Colour c, double factor);
Colour Add(Colour a, Colour b);

double Clamp01(double v);
double SmoothStep(double edge0, double edge1, double v);
// How much of a pixel a shape covers, from the signed distance of the pixel centre to the
// shape's edge (negative inside): a one-pixel soft edge.
double Coverage(double signedDistance);

// A well-mixed 32-bit hash of a lattice point and a seed.
std::uint32_t Hash2(int x, int y, std::uint32_t seed);
// The hash as a number in [0, 1).
double HashUnit(int x, int y, std::uint32_t seed);
// Smoothly interpolated lattice noise in [0, 1], one lattice cell per unit.
double ValueNoise(double x, double y, std::uint32_t seed);
// Octaves of value noise, each twice as fine and half as strong; in [0, 1].
double Fbm(double x, double y, std::uint32_t seed, int octaves);

// The nearest pixel, with a small ordered dither so that slow gradients do not band.
Rgb ToPixel(Colour c, int x, int y);
// The nearest pixel without dither, never pure black (which the playfield treats as "show
// the background"): sheets drawn into cards must keep every pixel.
Rgb ToOpaquePixel(Colour c);

// Paints every pixel from a function of its centre (x + 0.5, y + 0.5), dithered.
template <class Recipe>
void PaintEach(Surface& s, Recipe recipe) {
    for (int y = 0; y < s.Height(); ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            s.SetPixel(x, y, ToPixel(recipe(x + 0.5, y + 0.5), x, y));
        }
    }
}

// 0 in the middle of a w x h picture, rising smoothly to 1 towards its corners.
double Vignette(double x, double y, double w, double h);
// Fine, slightly streaky grain like the nap of a felt cloth, around 0 in [-1, 1].
double FeltGrain(double x, double y, std::uint32_t seed);
