// A card position on the playfield: the card it holds, its face and selection, its tag
// and how it looks while empty.
#pragma once

#include <cstdint>

#include "cards/CardGeometry.h"

class Card {
public:
    Card() = default;
    Card(const Card&) = delete;
    Card& operator=(const Card&) = delete;
    virtual ~Card() = default;

    int Number() const { return number; }
    // -1 empties the position.
    void SetNumber(int n) { number = n; }
    bool IsEmpty() const { return number == -1; }

    bool IsFaceDown() const { return faceDown; }
    void TurnFaceDown() { faceDown = true; }
    void TurnFaceUp() { faceDown = false; }

    bool IsSelected() const { return selected; }
    void Select() { selected = true; }
    void Deselect() { selected = false; }

    // 0 is the two, ..., 12 the Ace; -1 for no card.
    int Value() const { return number == -1 ? -1 : number % 13; }
    // 0 clubs, 1 diamonds, 2 hearts, 3 spades; -1 for no card.
    int Suit() const {
        if (number == -1) return -1;
        if (number < 13) return 0;
        return number / 13;
    }

    int Tag() const { return tag; }
    void SetTag(int t) { tag = t; }

    int SlotStyle() const { return slotStyle; }
    void Place(int newX, int newY, int style) {
        x = newX;
        y = newY;
        slotStyle = style;
    }
    int X() const { return x; }
    int Y() const { return y; }

    bool Contains(int px, int py) const { return HitsCard(x, y, px, py); }

    std::int32_t number = -1;  // card number suit * 13 + value, -1 = no card
    bool faceDown = true;
    bool selected = false;
    std::int32_t tag = -1;  // number shown above the card, -1 = none
    // Look while empty: 0 dark box with white outline, 1 nothing, other white outline.
    std::int32_t slotStyle = 0;
    std::int32_t x = -1;  // -1 = not placed
    std::int32_t y = -1;
};
