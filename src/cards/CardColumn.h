// A fanned column of up to 25 cards, listed from the top of the column down.
#pragma once

#include <array>
#include <cstdint>

#include "cards/CardGeometry.h"

class CardColumn {
public:
    static constexpr int kCapacity = 25;

    CardColumn() { Clear(); }
    CardColumn(const CardColumn&) = delete;
    CardColumn& operator=(const CardColumn&) = delete;
    virtual ~CardColumn() = default;

    // Empties every slot and turns it face up; tag, style and position stay.
    void Clear() {
        count = 0;
        cards.fill(-1);
        faceDown.fill(false);
    }
    // Writes n and its face at the next free slot. Callers stay within 25 slots.
    void Push(int n, bool down) {
        cards[Slot(count)] = n;
        faceDown[Slot(count)] = down;
        ++count;
    }

    int CardAt(int k) const { return cards[Slot(k)]; }
    // The slot's card value, -1 for an empty slot.
    int Value(int k) const { return cards[Slot(k)] == -1 ? -1 : cards[Slot(k)] % 13; }

    bool IsFaceDown(int k) const { return faceDown[Slot(k)]; }
    void SetFaceDown(int k) { faceDown[Slot(k)] = true; }
    void SetFaceUp(int k) { faceDown[Slot(k)] = false; }

    int Count() const { return count; }
    bool IsEmpty() const { return count == 0; }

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

    // Only the first slot's card area is hit.
    bool Contains(int px, int py) const { return HitsCard(x, y, px, py); }

    std::array<std::int32_t, kCapacity> cards;  // -1 = empty slot
    std::array<bool, kCapacity> faceDown;
    std::int32_t count = 0;
    std::int32_t tag = -1;  // number shown above the column, -1 = none
    // Look while empty: 0 dark box with white outline, other values nothing.
    std::int32_t slotStyle = 0;
    std::int32_t x = -1;  // -1 = not placed
    std::int32_t y = -1;  // top of the first slot

private:
    static std::size_t Slot(int k) { return static_cast<std::size_t>(k); }
};
