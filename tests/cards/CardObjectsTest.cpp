// Initial values and operations of Card, Pile, CardColumn and Button.
#include <gtest/gtest.h>

#include "cards/Button.h"
#include "cards/Card.h"
#include "cards/CardColumn.h"
#include "cards/Pile.h"

namespace {

// Runs on a const card, so these are the constructor's own values. -1 stands for no card, no tag
// and no position, since 0 is valid for a card number and for a coordinate.
TEST(Card, StartsEmptyFaceDownAndUnplaced) {
    const Card card;
    EXPECT_TRUE(card.IsEmpty());
    EXPECT_TRUE(card.IsFaceDown());
    EXPECT_FALSE(card.IsSelected());
    EXPECT_EQ(card.Tag(), -1);
    EXPECT_EQ(card.SlotStyle(), 0);
    EXPECT_EQ(card.X(), -1);
    EXPECT_EQ(card.Y(), -1);
}

TEST(Card, ValueAndSuitOfCardNumbers) {
    struct Row {
        int number, value, suit;
    };
    // A card number is suit * 13 + value: 25 is 1 * 13 + 12, so suit 1, value 12. The rows take
    // the first and last card of each suit, where a wrong divisor would show, and -1, which must
    // give -1 for both rather than a remainder.
    const Row rows[] = {{-1, -1, -1}, {0, 0, 0},   {12, 12, 0}, {13, 0, 1}, {25, 12, 1},
                        {26, 0, 2},   {38, 12, 2}, {39, 0, 3},  {51, 12, 3}};
    // One card goes through all rows, so SetNumber must replace what the row before left. Going
    // from -1 to 0 also checks that card 0 counts as a card and not as empty.
    Card card;
    for (const Row& row : rows) {
        card.SetNumber(row.number);
        EXPECT_EQ(card.Value(), row.value) << "card " << row.number;
        EXPECT_EQ(card.Suit(), row.suit) << "card " << row.number;
        EXPECT_EQ(card.IsEmpty(), row.number == -1);
    }
}

TEST(Card, PlaceSetsPositionAndStyleTogether) {
    Card card;
    card.Place(30, 40, 2);
    EXPECT_EQ(card.X(), 30);
    EXPECT_EQ(card.Y(), 40);
    EXPECT_EQ(card.SlotStyle(), 2);
    card.TurnFaceUp();
    card.Select();
    EXPECT_FALSE(card.IsFaceDown());
    EXPECT_TRUE(card.IsSelected());
}

TEST(Pile, PushAndPopAreLastInFirstOut) {
    Pile pile;
    EXPECT_TRUE(pile.IsEmpty());
    pile.Push(5);
    pile.Push(17);
    EXPECT_EQ(pile.Count(), 2);
    EXPECT_EQ(pile.Pop(), 17);
    EXPECT_EQ(pile.Pop(), 5);
    EXPECT_TRUE(pile.IsEmpty());
}

TEST(Pile, PushBottomOnEmptyMakesOneCardPile) {
    Pile pile;
    pile.PushBottom(33);
    EXPECT_EQ(pile.Count(), 1);
    // Index 0 of the array is the bottom of the pile and Pop takes from the other end. With a
    // single card both ends are the same.
    EXPECT_EQ(pile.cards[0], 33);
    EXPECT_EQ(pile.Pop(), 33);
}

TEST(Pile, PushBottomShiftsEveryCardUp) {
    Pile pile;
    pile.Push(1);  // bottom
    pile.Push(2);
    pile.Push(3);  // top
    pile.PushBottom(40);
    ASSERT_EQ(pile.Count(), 4);
    // The new card takes index 0 and the others each move up one, keeping their order, so the top
    // card is still 3 and is the next to be popped.
    EXPECT_EQ(pile.cards[0], 40);
    EXPECT_EQ(pile.cards[1], 1);
    EXPECT_EQ(pile.cards[2], 2);
    EXPECT_EQ(pile.cards[3], 3);
    EXPECT_EQ(pile.Pop(), 3);
}

// Each card goes under those before it, so card 0 ends on top at index 51 and card 51 at index 0.
// Popping therefore gives 0, 1, 2 and so on, and the 52nd push must still fit.
TEST(Pile, FillsToFullCapacityFromTheBottom) {
    Pile pile;
    for (int n = 0; n < 52; ++n) pile.PushBottom(n);
    EXPECT_EQ(pile.Count(), 52);
    for (int n = 0; n < 52; ++n) EXPECT_EQ(pile.Pop(), n);
}

// Unlike a single card, which starts face down, an empty slot of a column counts as face up. Slots
// past the count can be read and give -1.
TEST(CardColumn, StartsWithEverySlotEmptyAndFaceUp) {
    const CardColumn column;
    EXPECT_TRUE(column.IsEmpty());
    EXPECT_EQ(column.Tag(), -1);
    EXPECT_EQ(column.SlotStyle(), 0);
    EXPECT_EQ(column.X(), -1);
    for (int k = 0; k < CardColumn::kCapacity; ++k) {
        EXPECT_EQ(column.CardAt(k), -1);
        EXPECT_EQ(column.Value(k), -1);
        EXPECT_FALSE(column.IsFaceDown(k));
    }
}

TEST(CardColumn, PushFillsSlotsInOrderAndClearKeepsTagStyleAndPlace) {
    CardColumn column;
    column.Place(100, 50, 1);
    column.SetTag(3);
    // The second argument is whether the card lies face down. Card 27 is 2 * 13 + 1, hence the
    // value 1 below.
    column.Push(27, true);
    column.Push(12, false);
    ASSERT_EQ(column.Count(), 2);
    EXPECT_EQ(column.CardAt(0), 27);
    EXPECT_EQ(column.Value(0), 1);
    EXPECT_TRUE(column.IsFaceDown(0));
    EXPECT_EQ(column.Value(1), 12);
    EXPECT_FALSE(column.IsFaceDown(1));
    // Swapping the two faces leaves slot 1 face down, so that Clear has a face to reset there.
    column.SetFaceUp(0);
    column.SetFaceDown(1);
    EXPECT_FALSE(column.IsFaceDown(0));
    EXPECT_TRUE(column.IsFaceDown(1));

    column.Clear();
    EXPECT_TRUE(column.IsEmpty());
    EXPECT_EQ(column.CardAt(0), -1);
    EXPECT_FALSE(column.IsFaceDown(1));
    EXPECT_EQ(column.Tag(), 3);
    EXPECT_EQ(column.SlotStyle(), 1);
    EXPECT_EQ(column.X(), 100);
    EXPECT_EQ(column.Y(), 50);
}

// The size starts at -1 like the position, so a button that was never set up differs from one
// given an empty rectangle.
TEST(Button, StartsInactiveDarkAndUnplaced) {
    const Button button;
    EXPECT_EQ(button.Text(), "");
    EXPECT_EQ(button.X(), -1);
    EXPECT_EQ(button.Y(), -1);
    EXPECT_EQ(button.Width(), -1);
    EXPECT_EQ(button.Height(), -1);
    EXPECT_EQ(button.Colour(), RGB(8, 8, 8));
    EXPECT_FALSE(button.IsActive());
}

TEST(Button, SettersReadBack) {
    Button button;
    button.SetText("Undo");
    button.SetRect(10, 20, 60, 25);
    button.SetColour(RGB(0, 128, 255));
    button.Activate();
    EXPECT_EQ(button.Text(), "Undo");
    EXPECT_EQ(button.X(), 10);
    EXPECT_EQ(button.Y(), 20);
    EXPECT_EQ(button.Width(), 60);
    EXPECT_EQ(button.Height(), 25);
    // The expected number has blue in the lowest byte: 0 * 65536 + 128 * 256 + 255 is 0x80FF.
    EXPECT_EQ(button.Colour(), 0x000080FFu);
    EXPECT_TRUE(button.IsActive());
    button.Deactivate();
    EXPECT_FALSE(button.IsActive());
}

}  // namespace
