// Hit testing of cards, piles, columns and buttons, as tables of points.
#include <gtest/gtest.h>

#include "cards/Button.h"
#include "cards/Card.h"
#include "cards/CardColumn.h"
#include "cards/Pile.h"

namespace {

struct CardAreaRow {
    int x, y, px, py;
    bool hit;
};

// The 49 x 67 area of an object at (x, y); nothing at x == -1 is ever hit.
const CardAreaRow kCardAreaRows[] = {
    {100, 50, 100, 50, true},    // top-left corner
    {100, 50, 148, 116, true},   // last pixel inside
    {100, 50, 149, 80, false},   // one past the right edge
    {100, 50, 120, 117, false},  // one past the bottom edge
    {100, 50, 99, 80, false},    // left of the area
    {100, 50, 120, 49, false},   // above the area
    {0, 0, 0, 0, true},          // placed at the origin
    {-1, 50, -1, 50, false},     // unplaced, at its own corner
    {-1, 50, 20, 80, false},     // unplaced, inside where the area would be
    {-1, -1, 0, 0, false},
};

TEST(HitTest, CardPileAndColumnShareTheCardArea) {
    for (const CardAreaRow& row : kCardAreaRows) {
        Card card;
        card.SetNumber(7);
        card.Place(row.x, row.y, 0);
        Pile pile;
        pile.Place(row.x, row.y);
        CardColumn column;
        column.Place(row.x, row.y, 0);
        EXPECT_EQ(card.Contains(row.px, row.py), row.hit)
            << row.x << "," << row.y << " point " << row.px << "," << row.py;
        EXPECT_EQ(pile.Contains(row.px, row.py), row.hit)
            << row.x << "," << row.y << " point " << row.px << "," << row.py;
        EXPECT_EQ(column.Contains(row.px, row.py), row.hit)
            << row.x << "," << row.y << " point " << row.px << "," << row.py;
    }
}

TEST(HitTest, PlacedCardIsHitWhateverItShows) {
    Card card;
    card.Place(10, 10, 1);
    EXPECT_TRUE(card.Contains(20, 20));  // empty
    card.SetNumber(30);
    EXPECT_TRUE(card.Contains(20, 20));  // face down
    card.TurnFaceUp();
    EXPECT_TRUE(card.Contains(20, 20));  // face up
}

TEST(HitTest, ButtonUsesItsOwnRectangle) {
    struct Row {
        int x, y, w, h, px, py;
        bool hit;
    };
    const Row rows[] = {
        {200, 300, 80, 20, 200, 300, true},   // top-left corner
        {200, 300, 80, 20, 279, 319, true},   // last pixel inside
        {200, 300, 80, 20, 280, 310, false},  // one past the right edge
        {200, 300, 80, 20, 240, 320, false},  // one past the bottom edge
        {200, 300, 80, 20, 199, 310, false}, {-1, 300, 80, 20, 10, 310, false},  // unplaced
        {-1, -1, 0, 0, -1, -1, false},  // the round-start reset
    };
    for (const Row& row : rows) {
        Button button;
        button.SetRect(row.x, row.y, row.w, row.h);
        EXPECT_EQ(button.Contains(row.px, row.py), row.hit)
            << row.x << "," << row.y << " " << row.w << "x" << row.h << " point " << row.px << ","
            << row.py;
    }
    EXPECT_FALSE(Button().Contains(-1, -1));  // never set up
}

}  // namespace
