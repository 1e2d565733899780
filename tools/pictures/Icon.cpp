// The program's icon: three cards fanned from a point below the tile, heart, spade and
// diamond, drawn by testing shapes at several points of every pixel.
#include "tools/pictures/Icon.h"

#include <array>
#include <cmath>
#include <optional>

#include "tools/pictures/PaintKit.h"

namespace {

constexpr double kPivotX = 32;
constexpr double kPivotY = 57;
constexpr double kHalfWidth = 11.5;  // card half width
constexpr double kTop = -47;         // card edges relative to the pivot
constexpr double kBottom = -13;
constexpr double kCorner = 2.5;
constexpr double kPi = 3.14159265358979;

enum class Suit { Heart, Spade, Diamond };

// The side cards lie behind the upright one and show their marks on their outer halves.
struct FannedCard {
    double degrees;
    Suit suit;
    double markX;  // the big mark's middle, across the card from its centre line
    double markSize;
    bool index;  // a small mark in the top-left corner
};
constexpr std::array<FannedCard, 3> kFan = {{
    {-21, Suit::Heart, -5.5, 3.0, false},
    {21, Suit::Diamond, 5.5, 3.0, false},
    {0, Suit::Spade, 0, 5.2, true},
}};

double RoundedBox(double x, double y, double halfW, double halfH, double corner) {
    const double qx = std::abs(x) - halfW + corner;
    const double qy = std::abs(y) - halfH + corner;
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
           corner;
}

// The classic heart curve, about 2.3 units wide, point downwards (y grows down).
bool InHeart(double x, double y) {
    const double h = -y + 0.1;
    const double a = x * x + h * h - 1;
    return a * a * a - x * x * h * h * h <= 0;
}

bool InSuit(Suit suit, double x, double y) {
    switch (suit) {
        case Suit::Heart:
            return InHeart(x, y);
        case Suit::Diamond:
            return std::abs(x) / 0.95 + std::abs(y) / 1.3 <= 1;
        case Suit::Spade: {
            const bool stem = y > 0.4 && y < 1.5 && std::abs(x) < 0.1 + 0.55 * (y - 0.4);
            return InHeart(x, -y - 0.2) || stem;
        }
    }
    return false;
}

Colour SuitInk(Suit suit) {
    return suit == Suit::Spade ? Shade(24, 24, 32) : Shade(200, 0, 0);
}

// What the fan shows at a point, if any card covers it: the topmost card wins.
std::optional<Colour> FanAt(double px, double py) {
    for (int i = static_cast<int>(kFan.size()) - 1; i >= 0; --i) {
        const double a = kFan[i].degrees * kPi / 180;
        const double dx = px - kPivotX;
        const double dy = py - kPivotY;
        const double x = dx * std::cos(a) + dy * std::sin(a);
        const double y = -dx * std::sin(a) + dy * std::cos(a);
        const double halfH = (kBottom - kTop) / 2;
        const double edge = RoundedBox(x, y - (kTop + kBottom) / 2, kHalfWidth, halfH, kCorner);
        if (edge > 0) continue;
        if (edge > -0.9) return Shade(70, 74, 82);
        const FannedCard& card = kFan[i];
        const double cy = (kTop + kBottom) / 2 - 1;
        if (InSuit(card.suit, (x - card.markX) / card.markSize, (y - cy) / card.markSize)) {
            return SuitInk(card.suit);
        }
        if (card.index && InSuit(card.suit, (x + 7.5) / 1.5, (y - kTop - 4.5) / 1.5)) {
            return SuitInk(card.suit);
        }
        return Mix(Shade(255, 255, 255), Shade(226, 226, 220), SmoothStep(kTop, kBottom, y));
    }
    return std::nullopt;
}

Colour TileAt(double x, double y) {
    const double glow = std::hypot(x - 30, y - 24) / 44;
    Colour c = Mix(Shade(38, 132, 76), Shade(14, 66, 40), Clamp01(glow));
    // The cards' shadow on the felt, a little to the right and down.
    if (FanAt(x - 1.5, y - 1.5)) c = Scale(c, 0.6);
    return c;
}

}  // namespace

Surface IconPicture(int size) {
    Surface icon(size, size);
    // The shapes are laid out on a 64-unit square; smaller icons take more samples a pixel.
    const double unit = static_cast<double>(kIconSize) / size;
    const int kSamples = size < kIconSize ? 8 : 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Colour sum;
            int inside = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const double sx = (x + (i + 0.5) / kSamples) * unit;
                    const double sy = (y + (j + 0.5) / kSamples) * unit;
                    const double tile = RoundedBox(sx - 32, sy - 32, 31.5, 31.5, 11);
                    if (tile > 0) continue;
                    ++inside;
                    const std::optional<Colour> card = FanAt(sx, sy);
                    Colour c = card ? *card : TileAt(sx, sy);
                    if (!card && tile > -1.5) c = Scale(c, 0.55);  // the tile's dark rim
                    sum = Add(sum, c);
                }
            }
            if (2 * inside >= kSamples * kSamples) {
                icon.SetPixel(x, y, ToOpaquePixel(Scale(sum, 1.0 / inside)));
            }
        }
    }
    return icon;
}
