// The stock: a stack of up to 52 card numbers, bottom at index 0.
#pragma once

#include <array>
#include <cstdint>

#include "cards/CardGeometry.h"

class Pile {
public:
    Pile() { cards.fill(-1); }
    Pile(const Pile&) = delete;
    Pile& operator=(const Pile&) = delete;
    virtual ~Pile() = default;

    bool IsEmpty() const { return count == 0; }
    int Count() const { return count; }

    // Puts n on top. Callers keep the pile within 52 cards.
    void Push(int n) { cards[static_cast<std::size_t>(count++)] = n; }
    // Moves every card up one place and puts n at the bottom.
    void PushBottom(int n) {
        for (int k = count; k >= 1; --k) {
            cards[static_cast<std::size_t>(k)] = cards[static_cast<std::size_t>(k - 1)];
        }
        cards[0] = n;
        ++count;
    }
    // Removes and returns the top card; callers never pop an empty pile.
    int Pop() { return cards[static_cast<std::size_t>(--count)]; }

    void Place(int newX, int newY) {
        x = newX;
        y = newY;
    }
    int X() const { return x; }
    int Y() const { return y; }

    bool Contains(int px, int py) const { return HitsCard(x, y, px, py); }

    std::int32_t x = -1;  // -1 = not placed
    std::int32_t y = -1;
    std::int32_t count = 0;
    // Index 0 is the bottom, count - 1 the top; entries above the top mean nothing.
    std::array<std::int32_t, 52> cards;
};
