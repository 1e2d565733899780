// Memory Deck: the rule tables, and tries played on a dealt round whose cards the test
// arranges.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/MemoryDeck.h"
#include "tests/view/ViewFixture.h"

namespace {

// Card numbers: suit * 13 + value, value 0 the two .. 12 the Ace.
constexpr int Clubs(int value) {
    return value;
}
constexpr int Diamonds(int value) {
    return 13 + value;
}
constexpr int Hearts(int value) {
    return 26 + value;
}
// The suits run clubs, diamonds, hearts, spades in blocks of 13, so this block spans 39 to 51 and
// the Ace of spades is 39 + 12 = 51.
constexpr int Spades(int value) {
    return 39 + value;
}
constexpr Rgb kBrightGreen = RGB(0, 255, 0);

// The order of the arguments matters: the new value comes first, the value of the last pair
// second. With -1 as the second argument the plain difference still works for a two, 0 - (-1) = 1,
// while an Ace must not reach -1 through the wrap.
TEST(MemoryDeckRules, ValuesOneApartAreAdjacentAndTheAceWrapsToTheTwo) {
    const struct {
        int v, previous;
        bool adjacent;
    } cases[] = {{5, 4, true},
                 {5, 6, true},
                 {5, 5, false},
                 {5, 7, false},
                 {0, 12, true},
                 {12, 0, true},
                 {12, 11, true},
                 {11, 12, true},
                 {0, 1, true},
                 {12, 10, false},
                 {1, 12, false},
                 // No pair yet (-1): only the twos count as one above.
                 {0, -1, true},
                 {1, -1, false},
                 {12, -1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(MemoryDeck::Adjacent(c.v, c.previous), c.adjacent) << c.v << " " << c.previous;
    }
}

// A pair is worth 50 times the multiplier, and twice that when doubled: 3 gives 150 or 300, and
// 51, the end of a perfect round, gives 2550.
TEST(MemoryDeckRules, PointsOfAPair) {
    const struct {
        int multiplier;
        bool doubled;
        int points;
    } cases[] = {
        {1, false, 50}, {1, true, 100}, {3, false, 150}, {3, true, 300}, {51, false, 2550}};
    for (const auto& c : cases) {
        EXPECT_EQ(MemoryDeck::PairPoints(c.multiplier, c.doubled), c.points) << c.multiplier;
    }
}

// Positions run down the columns, five to a column. The column is position / 5 and the row
// position % 5, with steps of 57 across and 76 down from (157, 55). Position 17 is column 3, row
// 2: 157 + 171 = 328 and 55 + 152 = 207.
TEST(MemoryDeckRules, GridLayout) {
    const struct {
        int position, x, y;
    } cases[] = {{0, 157, 55},   {1, 157, 131}, {4, 157, 359}, {5, 214, 55},
                 {17, 328, 207}, {25, 442, 55}, {29, 442, 359}};
    for (const auto& c : cases) {
        const auto place = MemoryDeck::PlaceOf(c.position);
        EXPECT_EQ(place.x, c.x) << c.position;
        EXPECT_EQ(place.y, c.y) << c.position;
    }
}

// A dealt round; the tests then set the cards they need.
class MemoryDeckRound : public ViewTest {
protected:
    // Taking the sounds here throws away whatever the start of the game played, so a test that
    // compares cues sees just those of its own clicks.
    void Deal() {
        view.gameId = GameMemoryDeck;
        view.gameMode = Arcade;
        view.BeginGame();
        host.TakeSounds();
    }
    // Goes through the mouse handler, ten pixels inside the card's corner, so the hit test runs as
    // it does for a player.
    void ClickCard(int index) {
        const Card& c = view.cards[static_cast<std::size_t>(index)];
        view.OnLButtonDown(c.X() + 10, c.Y() + 10);
    }
    // Replaces the number and nothing else: the stock is not adjusted, so the same number may turn
    // up twice in a round. The number -1 makes the place empty.
    void Set(int position, int number) {
        view.cards[static_cast<std::size_t>(position)].SetNumber(number);
    }
    // Two clicks, nothing more. Whether the cards are cleared depends on their values, and the
    // streak test uses this for a miss too.
    void ClearPair(int a, int b) {
        ClickCard(a);
        ClickCard(b);
    }
    // The last number in the list ends on top and is dealt first. An empty list leaves no stock.
    void SetStock(std::initializer_list<int> bottomToTop) {
        while (!view.stock.IsEmpty()) view.stock.Pop();
        for (const int n : bottomToTop) view.stock.Push(n);
    }
    // Looks at the face-down flag alone, not at whether a card is there, so a place emptied with
    // Set before any click still reads as face down.
    bool FaceUp(int position) const {
        return !view.cards[static_cast<std::size_t>(position)].IsFaceDown();
    }
    // Finds the flag by name among the working fields of the game's section. If the name is gone
    // the test fails here, since a bare false would let every EXPECT_FALSE(LastWasMatch()) pass
    // unnoticed.
    bool LastWasMatch() const {
        for (const GameField& f : FindGameSection(GameMemoryDeck)->WorkingFields()) {
            if (f.name == "lastWasMatch") return f.values.at(0) != 0;
        }
        ADD_FAILURE() << "no lastWasMatch";
        return false;
    }
    std::vector<std::string> Sounds() { return host.TakeSounds(); }
    using Cues = std::vector<std::string>;
};

TEST_F(MemoryDeckRound, TheDealLaysThirtyCardsFaceDownBesideTheStock) {
    Deal();
    EXPECT_EQ(view.screenPhase, Playing);
    // 52 cards less the 30 on the grid.
    EXPECT_EQ(view.stock.Count(), 22);
    EXPECT_EQ(view.stock.X(), 32);
    EXPECT_EQ(view.stock.Y(), 283);
    EXPECT_EQ(view.timeLeft, 15 * (16 - view.timeDifficulty));
    EXPECT_EQ(view.giveUpX, 551);
    EXPECT_EQ(view.giveUpY, 359);
    EXPECT_EQ(view.gameCounter, 0);
    EXPECT_FALSE(LastWasMatch());
    const CardColumn& last = view.columns[0];
    EXPECT_TRUE(last.IsEmpty());
    EXPECT_EQ(last.X(), 561);
    EXPECT_EQ(last.Y(), 131);
    EXPECT_EQ(last.SlotStyle(), 0);
    // Gathers the numbers of the grid and the stock. Once sorted they must read 0 to 51, so one
    // missing or repeated card shifts the sequence and shows up.
    std::vector<int> seen;
    for (int p = 0; p < 30; ++p) {
        const Card& card = view.cards[static_cast<std::size_t>(p)];
        const auto place = MemoryDeck::PlaceOf(p);
        EXPECT_EQ(card.X(), place.x);
        EXPECT_EQ(card.Y(), place.y);
        EXPECT_EQ(card.SlotStyle(), 1);
        EXPECT_TRUE(card.IsFaceDown()) << p;
        seen.push_back(card.Number());
    }
    for (int k = 0; k < view.stock.Count(); ++k) seen.push_back(view.stock.cards[k]);
    std::sort(seen.begin(), seen.end());
    for (int n = 0; n < 52; ++n) EXPECT_EQ(seen[static_cast<std::size_t>(n)], n);
    EXPECT_EQ(view.cards[30].X(), -1);  // nothing else is placed
}

TEST_F(MemoryDeckRound, TheCaptionStripIsTheBackgroundDimmed) {
    // The colours have to be set before Deal, which paints the playfield with them.
    view.bgRed = 90;  // a solid background: the strip is that colour at two thirds
    view.bgGreen = 150;
    view.bgBlue = 200;
    Deal();
    const Surface& compose = view.playfield.composeBuffer;
    // The blue is 132 and not 133 because of whole-number division: 200 / 3 is 66, and twice 66 is
    // 132. Red and green divide evenly, to 60 and 100.
    const Rgb dim = RGB(60, 100, 132);
    // The corners of the strip, where "LAST" (570..601) does not reach.
    EXPECT_EQ(compose.Pixel(566, 121), dim);
    EXPECT_EQ(compose.Pixel(605, 128), dim);
    EXPECT_EQ(compose.Pixel(566, 128), dim);
    // Just outside it the playfield is erased to the option colour.
    EXPECT_EQ(compose.Pixel(606, 121), RGB(90, 150, 200));
    EXPECT_EQ(compose.Pixel(566, 129), RGB(90, 150, 200));
    EXPECT_EQ(compose.Pixel(565, 121), RGB(90, 150, 200));
}

// Turning a lone card back costs no points but ends the streak just as a miss does, which is why
// lastWasMatch is read after the second click on card 2.
TEST_F(MemoryDeckRound, TheSingleCardTurnsUpAndBackAndBreaksTheStreak) {
    Deal();
    Set(0, Clubs(3));
    Set(1, Hearts(3));
    ClickCard(0);
    EXPECT_TRUE(FaceUp(0));
    EXPECT_EQ(Sounds(), Cues{"sound\\stock.wav"});
    ClickCard(0);
    EXPECT_FALSE(FaceUp(0));
    EXPECT_TRUE(Sounds().empty());
    // A cleared pair sets the flag first; otherwise the false at the end would prove nothing.
    ClearPair(0, 1);
    EXPECT_TRUE(LastWasMatch());
    Set(2, Clubs(9));
    ClickCard(2);
    ClickCard(2);  // back again: the next pair rises by one only
    EXPECT_FALSE(LastWasMatch());
}

TEST_F(MemoryDeckRound, AMissStaysUpUntilTheNextClickTurnsItBack) {
    Deal();
    Set(0, Clubs(3));
    Set(1, Clubs(7));
    Set(2, Hearts(3));
    ClickCard(0);
    ClickCard(1);
    EXPECT_TRUE(FaceUp(0));
    EXPECT_TRUE(FaceUp(1));
    EXPECT_EQ(view.score, 0);
    // Drops the two cues of the miss, so the next comparison holds those of the third click alone.
    Sounds();
    // The third card does not pair with the five left showing: both go back first.
    ClickCard(2);
    EXPECT_FALSE(FaceUp(0));
    EXPECT_FALSE(FaceUp(1));
    EXPECT_TRUE(FaceUp(2));
    // The order of the cues shows the order of the steps: the miss goes back with undo.wav before
    // the new card turns up with stock.wav.
    EXPECT_EQ(Sounds(), (Cues{"sound\\undo.wav", "sound\\stock.wav"}));
    EXPECT_EQ(view.gameCounter, 0);

    // A click on a card of the miss turns it straight up again as a new first card.
    ClickCard(1);  // a miss again: 2 and 1
    // Card 1 is part of the miss, so this click turns both cards back and then card 1 up again. It
    // does not count as a second click on a lone card, which would leave it face down.
    ClickCard(1);
    EXPECT_TRUE(FaceUp(1));
    EXPECT_FALSE(FaceUp(2));
    EXPECT_EQ(Sounds(), (Cues{"sound\\stock.wav", "sound\\undo.wav", "sound\\stock.wav"}));
}

TEST_F(MemoryDeckRound, APairIsClearedIntoTheLastColumnAndRefilledFromTheStock) {
    Deal();
    Set(3, Clubs(9));   // a Jack of clubs
    Set(8, Hearts(9));  // and of hearts: another colour, the same value
    // Three cards for two gaps: the 4 on top fills position 3, the 2 below it fills position 8,
    // and the 1 stays in the stock.
    SetStock({Spades(1), Spades(2), Spades(4)});
    // The higher position is clicked first on purpose: both the order in the column and the order
    // of refilling follow the positions, not the clicks.
    ClickCard(8);
    ClickCard(3);
    // The first pair has multiplier 1, and a value of 9 is not adjacent to the -1 of an empty
    // column, so it pays a plain 50.
    EXPECT_EQ(view.score, 50);
    EXPECT_EQ(view.gameCounter, 1);
    EXPECT_EQ(Sounds(), (Cues{"sound\\stock.wav", "sound\\stock.wav", "sound\\pile7.wav"}));
    const CardColumn& last = view.columns[0];
    ASSERT_EQ(last.Count(), 2);
    EXPECT_EQ(last.CardAt(0), Clubs(9));  // the lower position first
    EXPECT_EQ(last.CardAt(1), Hearts(9));
    EXPECT_FALSE(last.IsFaceDown(0));
    EXPECT_FALSE(last.IsFaceDown(1));
    EXPECT_EQ(view.cards[3].Number(), Spades(4));  // the top of the stock
    EXPECT_EQ(view.cards[8].Number(), Spades(2));
    EXPECT_FALSE(FaceUp(3));
    EXPECT_FALSE(FaceUp(8));
    EXPECT_EQ(view.stock.Count(), 1);
    EXPECT_EQ(view.roundEndReason, 0);
    // The plus mark: an upright of five pixels through the minus.
    const Surface& compose = view.playfield.composeBuffer;
    for (int y = 251; y <= 255; ++y) EXPECT_EQ(compose.Pixel(596, y), kBrightGreen) << y;
}

// The first pair lifts the multiplier from 0 to 1, and a pair straight after another adds 2: 1, 3,
// 5. A miss or a lone card leaves the number alone but cuts the next rise to 1, giving 5 to 6 and
// later 8 to 9. The points column is 50 times the multiplier and is added for the 'p' steps.
TEST_F(MemoryDeckRound, TheMultiplierRisesByTwoInAStreakAndByOneAfterAMiss) {
    // Values far apart, so that no pair is doubled.
    const struct {
        char step;  // 'p' a pair, 'm' a miss, 's' one card up and back
        int multiplier, points;
    } steps[] = {{'p', 1, 50},  {'p', 3, 150}, {'p', 5, 250}, {'m', 5, 250},
                 {'p', 6, 300}, {'p', 8, 400}, {'s', 8, 400}, {'p', 9, 450}};
    Deal();
    // Without a stock, places 0 and 1 stay empty after a pair until the next step sets them. The
    // 28 other cards keep the round from completing.
    SetStock({});
    int score = 0, value = 0;
    for (const auto& s : steps) {
        // The values run 2, 4, 6, 8, 10, 1, 3, 5. The pairs among them are 2, 4, 6, 10, 1 and 5,
        // no two in a row being adjacent.
        value += 2;
        if (value > 10) value = 1;
        if (s.step == 'p') {
            Set(0, Clubs(value));
            Set(1, Hearts(value));
            ClearPair(0, 1);
            score += s.points;
        } else if (s.step == 'm') {
            Set(0, Clubs(value));
            Set(1, Clubs(12));
            ClearPair(0, 1);
            // Both cards must be face down again before the next step gives them new numbers.
            ClickCard(0);  // turns the miss back and the seven up
            ClickCard(0);  // and back
        } else {
            Set(0, Clubs(value));
            ClickCard(0);
            ClickCard(0);
        }
        EXPECT_EQ(view.gameCounter, s.multiplier) << s.step;
        EXPECT_EQ(view.score, score) << s.step;
    }
}

// The rule reads the previous value from the "LAST" column, so pushing two cards there stands for
// an earlier pair without starting a streak. The multiplier is therefore 1 in every case, and the
// score is 50 or 100.
TEST_F(MemoryDeckRound, APairNextInValueToTheLastScoresDouble) {
    // The previous pair (-1: none yet), this pair, and whether it is doubled.
    const struct {
        int previous, value;
        bool doubled;
    } cases[] = {{-1, 0, true},  {-1, 12, false}, {-1, 1, false}, {12, 0, true}, {1, 0, true},
                 {11, 12, true}, {0, 12, true},   {5, 5, false},  {4, 6, false}};
    for (const auto& c : cases) {
        Deal();
        if (c.previous != -1) {
            view.columns[0].Push(Clubs(c.previous), false);
            view.columns[0].Push(Spades(c.previous), false);
        }
        Set(10, Diamonds(c.value));
        Set(11, Hearts(c.value));
        ClearPair(10, 11);
        EXPECT_EQ(view.score, c.doubled ? 100 : 50) << c.previous << " " << c.value;
        const Cues sounds = Sounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound\\tower.wav"), c.doubled ? 1 : 0)
            << c.previous << " " << c.value;
    }
}

// The multiplier and the doubling combine: the second pair has multiplier 3, so it pays 3 * 50 =
// 150, or 300 when its value of 5 follows the 4. The totals are 200 and 350.
TEST_F(MemoryDeckRound, ASecondPairStraightAfterIsWorthMoreStillWhenAdjacent) {
    for (const bool adjacent : {false, true}) {
        Deal();
        Set(0, Clubs(4));
        Set(1, Hearts(4));
        Set(2, Clubs(adjacent ? 5 : 9));
        Set(3, Hearts(adjacent ? 5 : 9));
        ClearPair(0, 1);
        EXPECT_EQ(view.score, 50);
        Sounds();
        ClearPair(2, 3);
        EXPECT_EQ(view.gameCounter, 3);
        EXPECT_EQ(view.score, 50 + (adjacent ? 300 : 150)) << adjacent;
        // The pile cue changes from pile7 to pile10 as the multiplier goes from 1 to 3, and the
        // tower cue of a doubled pair comes after it.
        Cues expected{"sound\\stock.wav", "sound\\stock.wav", "sound\\pile7.wav",
                      "sound\\pile10.wav"};
        if (adjacent) expected.push_back("sound\\tower.wav");
        EXPECT_EQ(Sounds(), expected);
    }
}

// Both the flag and the column must be reset by the deal. A flag left over would make the first
// pair rise by two, and a column left over could double it.
TEST_F(MemoryDeckRound, TheNextRoundStartsWithoutAStreak) {
    Deal();
    Set(0, Clubs(4));
    Set(1, Hearts(4));
    ClearPair(0, 1);
    EXPECT_TRUE(LastWasMatch());
    Deal();
    EXPECT_FALSE(LastWasMatch());
    EXPECT_TRUE(view.columns[0].IsEmpty());
    Set(0, Clubs(7));
    Set(1, Hearts(7));
    ClearPair(0, 1);
    EXPECT_EQ(view.gameCounter, 1);
}

TEST_F(MemoryDeckRound, WithTheStockEmptyTheGridShrinksUntilTheRoundIsComplete) {
    Deal();
    SetStock({});
    // Leaves four cards, two pairs, so the first pair shows the round going on and the second one
    // ends it.
    for (int p = 4; p < 30; ++p) Set(p, -1);
    Set(0, Clubs(3));
    Set(1, Hearts(3));
    Set(2, Clubs(8));
    Set(3, Hearts(8));
    ClearPair(0, 1);
    EXPECT_TRUE(view.cards[0].IsEmpty());
    EXPECT_TRUE(view.cards[1].IsEmpty());
    EXPECT_EQ(view.roundEndReason, 0);
    EXPECT_EQ(view.screenPhase, Playing);
    Sounds();
    ClearPair(2, 3);
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_EQ(view.screenPhase, RoundOver);
    EXPECT_EQ(Sounds().back(), "sound\\win.wav");

    // The tally pays the time bonus and the completion bonus.
    const int before = view.score;
    const int time = view.timeLeft;
    host.Advance(1000);
    EXPECT_EQ(view.score, before + 50 * time + 10000);
}

// A deck holds 26 pairs: the first gives 1 and the 25 after it add 2 each, 1 + 50 = 51. The test
// reads the face-down numbers, so it never misses.
TEST_F(MemoryDeckRound, APerfectRoundEndsWithAMultiplierOf51) {
    Deal();
    while (view.roundEndReason == 0) {
        int a = -1, b = -1;
        // Takes the first two places with equal values; a and b are set together, which stops both
        // loops. A match is there to find: a full grid has 30 cards for 13 values, and once the
        // stock is gone the cards left of each value are even in number.
        for (int p = 0; p < 30 && b == -1; ++p) {
            for (int q = p + 1; q < 30 && a == -1; ++q) {
                const Card &x = view.cards[static_cast<std::size_t>(p)],
                           &y = view.cards[static_cast<std::size_t>(q)];
                if (!x.IsEmpty() && !y.IsEmpty() && x.Value() == y.Value()) a = p, b = q;
            }
        }
        // Stops the test if no pair is found, as the outer loop would otherwise go on with index
        // -1.
        ASSERT_NE(a, -1);
        ClearPair(a, b);
    }
    EXPECT_EQ(view.gameCounter, 51);
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_TRUE(view.stock.IsEmpty());
}

TEST_F(MemoryDeckRound, ClicksOffTheCardsDoNothing) {
    Deal();
    Set(0, -1);
    ClickCard(0);                  // an empty place
    view.OnLButtonDown(42, 293);   // the stock
    view.OnLButtonDown(571, 141);  // the "LAST" column
    // The last click did land on the column, so the silence below is the game's answer and not a
    // missed target.
    EXPECT_EQ(view.hitKind, HitColumn);
    EXPECT_TRUE(Sounds().empty());
    for (int p = 0; p < 30; ++p) EXPECT_FALSE(FaceUp(p)) << p;
    EXPECT_EQ(view.stock.Count(), 22);
    EXPECT_EQ(view.roundEndReason, 0);
}

TEST_F(MemoryDeckRound, TheConsecutiveLineShowsOnlyForADoubledPair) {
    Deal();
    const Surface& compose = view.playfield.composeBuffer;
    // Counts the pixels of one colour in a line of the panel, 8 rows high and 112 wide (x 505 to
    // 616). More than none means something is written there in that colour.
    const auto count = [&compose](int y, Rgb colour) {
        int n = 0;
        for (int row = y; row < y + 8; ++row) {
            for (int x = 505; x < 617; ++x) n += compose.Pixel(x, row) == colour ? 1 : 0;
        }
        return n;
    };
    Set(0, Clubs(0));  // twos: the first pair is doubled
    Set(1, Hearts(0));
    Set(2, Clubs(7));
    Set(3, Hearts(7));
    ClearPair(0, 1);
    EXPECT_GT(count(266, kGreen), 0);
    EXPECT_GT(count(242, RGB(255, 0, 255)), 0);  // the multiplier
    EXPECT_GT(count(282, RGB(255, 0, 255)), 0);  // the points
    ClearPair(2, 3);
    // The values 0 and 7 are not adjacent, so the line has to be wiped: all 896 pixels are back to
    // the erase colour.
    EXPECT_EQ(count(266, view.playfield.EraseColour()), 112 * 8);
}

TEST_F(MemoryDeckRound, ThePanelsNumbersReachTheWindow) {
    view.bgRed = view.bgGreen = view.bgBlue = 50;  // solid: the window shows the playfield
    Deal();
    Set(0, Clubs(4));
    Set(1, Hearts(4));
    ClearPair(0, 1);
    const Surface& compose = view.playfield.composeBuffer;
    const Surface& window = host.WindowSurface();
    for (int y = 242; y < 290; ++y) {
        for (int x = 505; x < 617; ++x) {
            // ASSERT ends the test at the first differing pixel; the area has 48 * 112 = 5376 of
            // them.
            ASSERT_EQ(window.Pixel(x, y), compose.Pixel(x, y)) << x << "," << y;
        }
    }
}

}  // namespace
