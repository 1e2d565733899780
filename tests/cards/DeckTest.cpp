// Pins seeded shuffles and checks drawing, reshuffling and the deck without court cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>

#include "cards/Deck.h"
#include "cards/Lcg.h"

namespace {

using Order = std::array<std::int32_t, 52>;

// Orders computed once by hand from the generator and checked to be permutations of 0..51.
constexpr std::int64_t kFirstSecond = 1000000000;
// Listed in drawing order: 12 is drawn first and 13 last.
constexpr Order kFirstOrder = {12, 23, 44, 30, 6,  26, 18, 15, 11, 7,  48, 51, 14,
                               41, 16, 40, 50, 27, 0,  8,  47, 24, 46, 22, 17, 35,
                               20, 21, 38, 31, 45, 9,  1,  4,  33, 3,  29, 32, 5,
                               10, 37, 34, 25, 2,  39, 28, 19, 49, 36, 43, 42, 13};
constexpr std::int64_t kSecondSecond = 1700000000;
// Begins with 41 where the first order begins with 12, so the first draw already tells which of
// the two shuffles a deck holds.
constexpr Order kSecondOrder = {41, 21, 50, 46, 47, 13, 45, 33, 34, 12, 28, 15, 19,
                                26, 5,  8,  3,  4,  0,  42, 20, 22, 17, 23, 9,  31,
                                49, 30, 14, 6,  16, 35, 44, 7,  24, 48, 37, 38, 29,
                                1,  36, 27, 39, 2,  25, 10, 18, 51, 11, 32, 40, 43};

// A deck on a clock the test sets.
struct DeckFixture : ::testing::Test {
    Lcg random;
    std::int64_t now = kFirstSecond;
    // Must stay below the generator and the clock value: members are built in order of
    // declaration, and the deck shuffles while it is being built, which uses both. The lambda
    // reads the member at each call, so a test changes the time by assigning to it.
    Deck deck{random, [this] { return now; }};
};

TEST_F(DeckFixture, ConstructionShufflesFromTheClock) {
    EXPECT_EQ(deck.order, kFirstOrder);
    EXPECT_EQ(deck.drawPos, 0);
    now = kSecondSecond;
    deck.Shuffle();
    EXPECT_EQ(deck.order, kSecondOrder);
}

// Two decks with generators of their own agree, because the order depends on the second alone.
TEST_F(DeckFixture, ShufflesWithinOneSecondAreEqual) {
    Lcg otherRandom;
    Deck other(otherRandom, [] { return kFirstSecond; });
    EXPECT_EQ(other.order, deck.order);

    // Every shuffle reseeds, so whatever else drew from the generator does not matter.
    for (int i = 0; i < 7; ++i) random.Next();
    // Moves the draw position off 0, so that the check after the shuffle proves a reset.
    deck.Draw();
    deck.Shuffle();
    EXPECT_EQ(deck.order, kFirstOrder);
    EXPECT_EQ(deck.drawPos, 0);
}

TEST_F(DeckFixture, SecondsAreTruncatedToThirtyTwoBits) {
    // Adding 2^32 leaves the low 32 bits as they were, so the seed and the order must be the same.
    now = kFirstSecond + (std::int64_t{1} << 32);
    deck.Shuffle();
    EXPECT_EQ(deck.order, kFirstOrder);
}

// The reshuffle belongs to the 52nd draw, not to the one after it: that call returns the old last
// card with the new order already in place. The clock is moved on just before it, since a shuffle
// in the same second would give the old order again.
TEST_F(DeckFixture, DrawReshufflesAfterTheLastCard) {
    for (int i = 0; i < 51; ++i) {
        ASSERT_EQ(deck.Draw(), kFirstOrder[static_cast<std::size_t>(i)]) << "draw " << i;
    }
    EXPECT_EQ(deck.drawPos, 51);
    now = kSecondSecond;
    EXPECT_EQ(deck.Draw(), 13);  // the old order's last card
    EXPECT_EQ(deck.drawPos, 0);
    EXPECT_EQ(deck.order, kSecondOrder);
    EXPECT_EQ(deck.Draw(), 41);
}

// Values 9, 10 and 11 are the court cards, twelve in all. Their replacements add six Aces, three
// 2s and three 3s to the usual four of each, giving 10, 7 and 7. With seven other values of four
// cards the deck still has 10 + 14 + 28 = 52 cards, some of them duplicates.
TEST_F(DeckFixture, NoCourtCardsDeckHoldsTheFixedCounts) {
    deck.Draw();
    deck.ShuffleNoCourtCards();
    EXPECT_EQ(deck.drawPos, 0);
    std::map<int, int> byValue;
    for (std::int32_t card : deck.order) {
        ASSERT_GE(card, 0);
        ASSERT_LT(card, 52);
        ++byValue[card % 13];
    }
    // Asks with count, since reading a missing value through [] would insert it.
    EXPECT_EQ(byValue.count(9) + byValue.count(10) + byValue.count(11), 0u);
    EXPECT_EQ(byValue[12], 10);  // Aces
    EXPECT_EQ(byValue[0], 7);    // 2s
    EXPECT_EQ(byValue[1], 7);    // 3s
    for (int value = 2; value <= 8; ++value) EXPECT_EQ(byValue[value], 4) << "value " << value;
}

// Since the clock stands still, the shuffle underneath is the first order, which gives the
// original card at each position. Position 1 held 23 and becomes 12, the same card that position 0
// already holds: a replacement does not remove its double.
TEST_F(DeckFixture, NoCourtCardsReplacesEachCourtCardInPlace) {
    deck.ShuffleNoCourtCards();
    const std::map<int, int> replacement = {{9, 12},  {10, 25}, {11, 38}, {22, 51},
                                            {23, 12}, {24, 13}, {35, 26}, {36, 39},
                                            {37, 27}, {48, 51}, {49, 1},  {50, 14}};
    for (std::size_t i = 0; i < 52; ++i) {
        const int original = kFirstOrder[i];
        const auto it = replacement.find(original);
        const int expected = it == replacement.end() ? original : it->second;
        EXPECT_EQ(deck.order[i], expected) << "position " << i << " held " << original;
    }
}

}  // namespace
