// Sizes shared by hit testing and painting of cards, piles and columns.
#pragma once

// A card is hit inside a 49 x 67 area from its top-left corner ...
constexpr int kCardHitWidth = 49;
constexpr int kCardHitHeight = 67;
// ... and painted as a 50 x 68 cell.
constexpr int kCardCellWidth = 50;
constexpr int kCardCellHeight = 68;
// Each slot of a fanned column stands this many pixels below the previous one.
constexpr int kColumnSlotStep = 20;

// Whether (px, py) lies in the rectangle at (x, y); an object at x == -1 is not placed
// and is never hit.
constexpr bool HitsRect(int x, int y, int width, int height, int px, int py) {
    return x != -1 && x <= px && px < x + width && y <= py && py < y + height;
}

constexpr bool HitsCard(int x, int y, int px, int py) {
    return HitsRect(x, y, kCardHitWidth, kCardHitHeight, px, py);
}
