// Form-11: the rule tables, and selections, 11s, stock draws and round ends played on a dealt
// round whose cards the test arranges.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/FormEleven.h"
#include "play/Tally.h"
#include "tests/view/ViewFixture.h"

namespace {

// The playfield fills indices 0 to 21 of view.cards, and the current card sits right behind it at
// 22, so Set, Number, Selected and ClickCard work on it like on a position.
constexpr int kCurrent = 22;

// The clubs card worth these points: 1 the Ace, 2..10 the number cards.
int Worth(int points) {
    // Card numbers run 0 to 12 within a suit with the Ace last, so 2 points give number 0 and 10
    // points give 8. Only 1 to 10 make sense here: 11 would give 9, a court card.
    return points == 1 ? 12 : points - 2;
}

TEST(FormElevenRules, CardPoints) {
    const struct {
        // Points go by the number modulo 13: 18 leaves 5, a seven, and 47 leaves 8, a ten. The -1
        // of an empty place counts 0, so it adds nothing to a sum.
        int number, points;
    } cases[] = {{0, 2}, {8, 10}, {12, 1}, {25, 1}, {13, 2}, {18, 7}, {47, 10}, {51, 1}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(FormEleven::Points(c.number), c.points) << c.number;
}

TEST(FormElevenRules, AnElevenScoresMoreTheMoreCardsItTakes) {
    const int expected[] = {1000, 1600, 2400, 3400};
    for (int n = 2; n <= 5; ++n) {
        int steps = 0;
        // The table is checked a second time as a sum: 200 for the first card, 400 for the second
        // and so on, plus 400. For three cards that is 200 + 400 + 600 + 400 = 1600.
        for (int m = 1; m <= n; ++m) steps += 200 * m;
        EXPECT_EQ(FormEleven::ElevenPoints(n), expected[n - 2]) << n;
        EXPECT_EQ(FormEleven::ElevenPoints(n), steps + 400) << n;
    }
}

TEST(FormElevenRules, LayoutAndBlockers) {
    const struct {
        int position, x, y;
        // The positions in the row below that must be empty before this card can be taken; -1
        // stands for no blocker. Positions 12, 20 and 21 have none, which is why the round tests
        // use them for cards that must be free at once.
        std::array<int, 2> blockedBy;
    } cases[] = {
        {0, 170, 35, {3, 4}},     {1, 290, 35, {5, 6}},     {2, 410, 35, {7, 8}},
        {3, 140, 105, {9, 10}},   {4, 200, 105, {10, 11}},  {5, 260, 105, {11, 12}},
        {6, 320, 105, {12, 13}},  {7, 380, 105, {13, 14}},  {8, 440, 105, {14, 15}},
        {9, 110, 175, {16, -1}},  {10, 170, 175, {16, 17}}, {11, 230, 175, {17, -1}},
        {12, 290, 175, {-1, -1}}, {13, 350, 175, {18, -1}}, {14, 410, 175, {18, 19}},
        {15, 470, 175, {19, -1}}, {16, 140, 245, {20, -1}}, {17, 200, 245, {20, -1}},
        {18, 380, 245, {21, -1}}, {19, 440, 245, {21, -1}}, {20, 170, 315, {-1, -1}},
        {21, 410, 315, {-1, -1}},
    };
    for (const auto& c : cases) {
        const auto place = FormEleven::PlaceOf(c.position);
        EXPECT_EQ(place.x, c.x) << c.position;
        EXPECT_EQ(place.y, c.y) << c.position;
        EXPECT_EQ(FormEleven::BlockedBy(c.position), c.blockedBy) << c.position;
    }
    EXPECT_EQ(FormEleven::BlockedBy(kCurrent), (std::array<int, 2>{-1, -1}));
}

TEST(FormElevenRules, ElevensOfTwoToFiveCards) {
    const struct {
        const char* name;
        std::vector<int> points;
        bool eleven;
    } cases[] = {
        {"none", {}, false},
        {"one card", {10}, false},
        {"Ace and ten", {1, 10}, true},
        {"Ace and nine", {1, 9}, false},
        {"Ace, nine, Ace", {1, 9, 1}, true},
        {"three cards among more", {10, 10, 5, 9, 3, 3}, true},
        {"four cards", {2, 9, 2, 3, 4}, true},
        {"five cards", {2, 2, 2, 2, 3}, true},
        {"only six cards would do", {2, 2, 2, 2, 2, 1}, false},
        {"only over or under", {10, 10, 7, 6}, false},
    };
    // At least two and at most five cards may make the sum, and cards that don't fit are passed
    // over: in 10, 10, 5, 9, 3, 3 it is 5 + 3 + 3. Five twos and an Ace also add up to 11, but
    // only with all six.
    for (const auto& c : cases) EXPECT_EQ(FormEleven::ElevenAmong(c.points), c.eleven) << c.name;
}

// A dealt round; the tests then set the cards they need.
class FormElevenRound : public ViewTest {
protected:
    // Some tests call this again inside a loop to get a fresh round for each case, with the
    // counter and the round end reason back at 0. Taking the sounds at the end discards those of
    // the deal, so a test sees only what its own clicks cause.
    void SetUp() override {
        view.gameId = GameFormEleven;
        view.gameMode = Arcade;
        view.BeginGame();
        host.TakeSounds();
    }
    // Clicks 10 pixels inside the card's top left corner. The next row starts 70 pixels lower, so
    // the click lands on the card itself even where blockers overlap it.
    void ClickCard(int index) {
        const Card& c = view.cards[static_cast<std::size_t>(index)];
        view.OnLButtonDown(c.X() + 10, c.Y() + 10);
    }
    void ClickStock() { view.OnLButtonDown(248, 400); }
    // Empties the whole playfield but the given positions.
    void KeepOnly(std::initializer_list<int> keep) {
        // The loop stops before the current card, which therefore keeps its dealt value unless a
        // test sets it. Kept positions also hold their dealt cards until they are set.
        for (int p = 0; p < 22; ++p) {
            if (std::find(keep.begin(), keep.end(), p) == keep.end()) Set(p, -1);
        }
    }
    // Changes the number directly, past the game's click handling, so no check for the end of the
    // round runs until the next click. -1 makes the place empty.
    void Set(int position, int number) {
        view.cards[static_cast<std::size_t>(position)].SetNumber(number);
    }
    int Number(int position) const {
        return view.cards[static_cast<std::size_t>(position)].Number();
    }
    bool Selected(int position) const {
        return view.cards[static_cast<std::size_t>(position)].IsSelected();
    }
    void EmptyStock() {
        while (!view.stock.IsEmpty()) view.stock.Pop();
    }
    // Taking the sounds also clears them, so each call returns those since the last one. Some
    // tests call it just to throw away sounds they don't care about.
    std::vector<std::string> Sounds() { return host.TakeSounds(); }
    int Record() const { return view.bestRun[GameFormEleven - 1]; }
};

using Cues = std::vector<std::string>;

TEST_F(FormElevenRound, TheDealLaysTwentyTwoCardsWithoutCourtCards) {
    EXPECT_EQ(view.screenPhase, Playing);
    EXPECT_EQ(view.stock.Count(), 29);
    EXPECT_EQ(view.stock.X(), 238);
    EXPECT_EQ(view.timeLeft, 120);
    EXPECT_EQ(view.giveUpX, 90);
    EXPECT_EQ(view.giveUpY, 403);
    EXPECT_EQ(view.gameCounter, 0);
    std::vector<int> values;
    for (int p = 0; p < 22; ++p) {
        const Card& card = view.cards[static_cast<std::size_t>(p)];
        EXPECT_EQ(card.X(), FormEleven::PlaceOf(p).x) << p;
        EXPECT_EQ(card.Y(), FormEleven::PlaceOf(p).y) << p;
        EXPECT_EQ(card.SlotStyle(), 1);
        EXPECT_FALSE(card.IsFaceDown()) << p;
        values.push_back(card.Value());
    }
    const Card& current = view.cards[kCurrent];
    EXPECT_EQ(current.X(), 342);
    EXPECT_EQ(current.Y(), 390);
    EXPECT_EQ(current.SlotStyle(), 0);
    EXPECT_FALSE(current.IsFaceDown());
    values.push_back(current.Value());
    // The stock holds plain card numbers, so they are reduced to a value here; 22 positions, the
    // current card and 29 stock cards make the 52.
    for (int k = 0; k < view.stock.Count(); ++k) values.push_back(view.stock.cards[k] % 13);
    EXPECT_EQ(values.size(), 52u);
    // Values 9 to 11 are the court cards and must not turn up. An ordinary pack without them would
    // have only 40 cards and four Aces, while this one has 52 and ten Aces.
    for (const int v : values) EXPECT_TRUE(v <= 8 || v == 12) << v;
    EXPECT_EQ(std::count(values.begin(), values.end(), 12), 10);
}

TEST_F(FormElevenRound, AnAceAndATenFormAnElevenAtOnce) {
    // Position 21 keeps its dealt card so that taking the other two doesn't clear the field and
    // end the round.
    KeepOnly({12, 20, 21});
    Set(12, Worth(1));
    Set(20, Worth(10));
    ClickCard(12);
    EXPECT_TRUE(Selected(12));
    EXPECT_EQ(Sounds(), Cues{"sound\\card1.wav"});
    ClickCard(20);
    EXPECT_EQ(Sounds(), (Cues{"sound\\card2.wav", "sound\\21.wav"}));
    EXPECT_EQ(view.score, 1000);
    EXPECT_EQ(view.gameCounter, 1);
    EXPECT_EQ(Record(), 5);  // not beaten
    EXPECT_EQ(Number(12), -1);
    EXPECT_EQ(Number(20), -1);
    EXPECT_FALSE(Selected(12));
    EXPECT_FALSE(Selected(20));
}

TEST_F(FormElevenRound, PointsOfAnElevenByItsCards) {
    const struct {
        std::vector<int> points;
        int score;
    } cases[] = {{{1, 10}, 1000}, {{9, 1, 1}, 1600}, {{2, 3, 4, 2}, 2400}, {{2, 2, 2, 2, 3}, 3400}};
    for (const auto& c : cases) {
        SetUp();
        // Free with the rows below them empty; one card is left over.
        const int free[] = {9, 11, 12, 13, 15, 0};
        // Positions 9, 11, 13 and 15 are blocked only by 16 to 19, which are emptied here, and 12
        // has no blocker. The card at 0 is not clicked and keeps the field from being cleared even
        // when five cards go.
        KeepOnly({9, 11, 12, 13, 15, 0});
        for (std::size_t k = 0; k < c.points.size(); ++k) Set(free[k], Worth(c.points[k]));
        view.score = 0;
        // Each case reaches 11 only with its last card, as 2, 5, 9, 11 for the four-card one; an
        // earlier 11 would be taken at once with fewer cards and score less.
        for (std::size_t k = 0; k < c.points.size(); ++k) ClickCard(free[k]);
        EXPECT_EQ(view.score, c.score) << c.points.size();
        EXPECT_EQ(view.gameCounter, 1) << c.points.size();
    }
}

TEST_F(FormElevenRound, ASelectionOverElevenIsDropped) {
    for (const int first : {3, 2}) {  // a three, or just one point over
        SetUp();
        KeepOnly({12, 20});
        Set(12, Worth(first));
        Set(20, Worth(10));
        ClickCard(12);
        ClickCard(20);
        // The second card is selected with its own sound before the sum is judged; at 13 or 12
        // points both selections are then dropped and the cards stay where they are.
        EXPECT_EQ(Sounds(), (Cues{"sound\\card1.wav", "sound\\card2.wav", "sound\\undo.wav"}))
            << first;
        EXPECT_FALSE(Selected(12));
        EXPECT_FALSE(Selected(20));
        EXPECT_EQ(Number(12), Worth(first));
        EXPECT_EQ(Number(20), Worth(10));
        EXPECT_EQ(view.score, 0);
    }
}

TEST_F(FormElevenRound, DeselectingPlaysTheSoundOfTheCardsStillSelected) {
    KeepOnly({12, 20});
    Set(12, Worth(2));
    Set(20, Worth(3));
    ClickCard(12);
    ClickCard(20);
    ClickCard(20);
    ClickCard(12);  // nothing selected: no card sound
    EXPECT_EQ(Sounds(), (Cues{"sound\\card1.wav", "sound\\card2.wav", "sound\\card1.wav"}));
    ClickCard(3);  // an empty, free position
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(Selected(3));
}

TEST_F(FormElevenRound, BlockedCardsRefuseTheClick) {
    // Position 12 is free from the start, position 0 is not.
    ClickCard(0);
    EXPECT_EQ(Sounds(), Cues{"sound\\undo.wav"});
    EXPECT_FALSE(Selected(0));
    ClickCard(12);
    EXPECT_TRUE(Selected(12));
    // Deselects the card again, so that no selection is carried into the second half, where a
    // single selected card is expected.
    ClickCard(12);

    // Position 4 is emptied here, so 3 alone blocks position 0; below, 4 does so alone. One
    // remaining blocker is enough to refuse the click.
    KeepOnly({0, 3});
    ClickCard(0);
    EXPECT_FALSE(Selected(0));  // 3 still blocks it
    Set(3, -1);
    // The 7 is a card number, not points; for blocking it matters only that the place isn't empty.
    Set(4, 7);
    ClickCard(0);
    EXPECT_FALSE(Selected(0));  // so does 4
    Set(4, -1);
    Sounds();
    ClickCard(0);
    EXPECT_TRUE(Selected(0));
    EXPECT_EQ(Sounds(), Cues{"sound\\card1.wav"});
}

TEST_F(FormElevenRound, TheCurrentCardCanBePartOfAnEleven) {
    KeepOnly({12, 21});
    Set(12, Worth(4));
    Set(kCurrent, Worth(7));
    // The stock's top is the last entry, index 28 of 29, and its bottom is index 0. The number is
    // read before the clicks because the top card becomes the current card as soon as the 11 is
    // taken.
    const int top = view.stock.cards[28];
    ClickCard(kCurrent);
    ClickCard(12);
    EXPECT_EQ(view.score, 1000);
    EXPECT_EQ(Number(kCurrent), top);
    EXPECT_FALSE(Selected(kCurrent));
    EXPECT_EQ(view.stock.Count(), 28);

    // With the stock empty the current card's place stays empty.
    Set(12, Worth(5));
    // The clicks add up to 5, 6 and 11, so this is a three-card 11 worth 1600 on top of the
    // earlier 1000. Position 13 is free because 18 is empty.
    Set(13, Worth(5));
    Set(20, Worth(1));
    Set(21, Worth(10));  // an 11 left for later: the round goes on
    Set(kCurrent, Worth(1));
    EmptyStock();
    ClickCard(12);
    ClickCard(kCurrent);
    ClickCard(13);
    EXPECT_EQ(view.score, 1000 + 1600);
    EXPECT_EQ(Number(kCurrent), -1);
    EXPECT_EQ(view.roundEndReason, 0);
    Sounds();
    ClickCard(kCurrent);  // an empty current card does nothing
    EXPECT_FALSE(Selected(kCurrent));
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(FormElevenRound, AStockDrawPutsTheCurrentCardInTheFirstEmptyPlace) {
    // The lower position counts as the first empty place, not the one emptied earlier, so the old
    // current card must land on 5 and leave 17 empty. It goes there although 11 and 12 still block
    // position 5.
    Set(17, -1);
    Set(5, -1);
    ClickCard(12);  // selected, and dropped by the draw
    const int old = Number(kCurrent), top = view.stock.cards[28];
    Sounds();
    ClickStock();
    EXPECT_EQ(Sounds(), Cues{"sound\\stock.wav"});
    EXPECT_EQ(Number(5), old);
    EXPECT_EQ(Number(17), -1);
    EXPECT_FALSE(view.cards[5].IsFaceDown());
    EXPECT_EQ(Number(kCurrent), top);
    EXPECT_EQ(view.stock.Count(), 28);
    EXPECT_FALSE(Selected(12));
}

TEST_F(FormElevenRound, WithNoEmptyPlaceTheCurrentCardGoesUnderTheStock) {
    const int old = Number(kCurrent), top = view.stock.cards[28], bottom = view.stock.cards[0];
    ClickStock();
    // One card leaves at the top and one enters at the bottom, so the count stays at 29 and the
    // former bottom card moves up to index 1.
    EXPECT_EQ(view.stock.Count(), 29);
    EXPECT_EQ(view.stock.cards[0], old);
    EXPECT_EQ(view.stock.cards[1], bottom);
    EXPECT_EQ(Number(kCurrent), top);

    // A stock of one card: it becomes the current card, the old one is the whole stock.
    EmptyStock();
    // No position has been emptied, so the old current card must again go under the stock. The six
    // has to be drawn before the nine goes in, or the nine's place in the stock would matter.
    view.stock.Push(Worth(6));
    Set(kCurrent, Worth(9));
    ClickStock();
    EXPECT_EQ(Number(kCurrent), Worth(6));
    ASSERT_EQ(view.stock.Count(), 1);
    EXPECT_EQ(view.stock.cards[0], Worth(9));
}

TEST_F(FormElevenRound, AnEmptyStockIgnoresTheClick) {
    EmptyStock();
    KeepOnly({12, 20});
    Set(12, Worth(1));
    Set(20, Worth(10));  // an 11 is left, so the round goes on
    const int current = Number(kCurrent);
    ClickStock();
    EXPECT_EQ(Number(kCurrent), current);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(view.roundEndReason, 0);
}

TEST_F(FormElevenRound, WithTheStockEmptyTheRoundEndsWhenNoElevenIsLeft) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> cards;  // (position, points); the rest empty
        int reason;
    } cases[] = {
        {"Ace and nine", {{12, 1}, {20, 9}}, NoMoreMoves},
        {"Ace, nine, Ace", {{12, 1}, {20, 9}, {kCurrent, 1}}, 0},
        {"two cards", {{0, 6}, {kCurrent, 5}}, 0},
        {"three cards", {{1, 3}, {2, 3}, {kCurrent, 5}}, 0},
        {"four cards", {{1, 2}, {2, 4}, {3, 2}, {kCurrent, 3}}, 0},
        {"five cards", {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {kCurrent, 3}}, 0},
        {"six cards", {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {kCurrent, 1}}, NoMoreMoves},
        {"the Ace is blocked", {{3, 1}, {9, 10}}, NoMoreMoves},
        {"the Ace is blocked by the ten", {{16, 1}, {20, 10}}, NoMoreMoves},
    };
    for (const auto& c : cases) {
        SetUp();
        KeepOnly({21});  // position 21 is empty but free: the click that runs the check
        Set(21, -1);
        Set(kCurrent, -1);
        for (const auto& [position, points] : c.cards) Set(position, Worth(points));
        // An 11 need not be on the table while cards can still be drawn, so the stock has to be
        // empty before the click for the round to end with NoMoreMoves.
        EmptyStock();
        ClickCard(21);
        EXPECT_EQ(view.roundEndReason, c.reason) << c.name;
        EXPECT_EQ(view.screenPhase, c.reason == 0 ? Playing : RoundOver) << c.name;
    }
}

TEST_F(FormElevenRound, TheLastStockCardCanLeaveTheRoundStuck) {
    EmptyStock();
    view.stock.Push(Worth(10));
    KeepOnly({12});
    Set(12, Worth(9));
    Set(kCurrent, Worth(1));
    ClickStock();  // the Ace goes to position 0, the ten comes: Ace and ten make 11
    EXPECT_EQ(Number(0), Worth(1));
    EXPECT_TRUE(view.stock.IsEmpty());
    EXPECT_EQ(view.roundEndReason, 0);
    ClickCard(0);
    // The stock is empty, so nothing replaces the ten as current card. The nine still lies on the
    // field, so this isn't Completed.
    ClickCard(kCurrent);  // 11: only the nine is left
    EXPECT_EQ(view.roundEndReason, NoMoreMoves);
}

TEST_F(FormElevenRound, ClearingTheFieldCompletesEvenWithACurrentCard) {
    for (const int stockLeft : {0, 2}) {
        SetUp();
        EmptyStock();
        for (int k = 0; k < stockLeft; ++k) view.stock.Push(Worth(2));
        KeepOnly({12, 20});
        Set(12, Worth(5));
        Set(20, Worth(6));
        // With stockLeft 0 both endings apply at once, as a lone seven can't make 11, and
        // Completed has to be the one reported.
        Set(kCurrent, Worth(7));  // no 11 left with an empty stock, but completed wins
        ClickCard(12);
        ClickCard(20);
        EXPECT_EQ(view.roundEndReason, Completed) << stockLeft;
        EXPECT_EQ(view.screenPhase, RoundOver);
        EXPECT_EQ(Number(kCurrent), Worth(7));

        // The tally: time bonus, 1000 a card left in the stock and 20000 for completing.
        const int before = view.score;
        view.ShowBonusTally();
        EXPECT_EQ(view.score, before + 50 * 120 + 1000 * stockLeft + 20000) << stockLeft;
    }
}

TEST_F(FormElevenRound, ARoundWithoutElevensLeftEarnsOnlyTheTimeBonus) {
    EmptyStock();
    KeepOnly({12});
    Set(12, Worth(4));
    Set(kCurrent, Worth(4));
    // 4 + 4 is only 8, so selecting the card is enough to end the round; the click need not take
    // anything.
    ClickCard(12);
    ASSERT_EQ(view.roundEndReason, NoMoreMoves);
    const int before = view.score;
    view.ShowBonusTally();
    // The full 120 seconds give 6000, and the 20000 for completing must be absent.
    EXPECT_EQ(view.score, before + 50 * 120);
}

TEST_F(FormElevenRound, TheCountOfElevensRaisesTheRecordAndFillsItsField) {
    view.bestRun[GameFormEleven - 1] = 9;
    // Counter and record start level, so a single 11 takes both from 9 to 10 and to two digits.
    view.gameCounter = 9;
    KeepOnly({12, 20});
    Set(12, Worth(1));
    Set(20, Worth(10));
    ClickCard(12);
    ClickCard(20);
    EXPECT_EQ(view.gameCounter, 10);
    EXPECT_EQ(Record(), 10);
    // Two digits fill the field from x 544; a single digit would start at 552.
    const Surface& screen = view.playfield.composeBuffer;
    // Tells whether an 8 by 8 pixel cell, one digit's size, holds at least one pixel of exactly
    // this colour. It shows that something is drawn there, not which digit.
    auto inked = [&](int x0, int y0, Rgb colour) {
        for (int y = y0; y < y0 + 8; ++y) {
            for (int x = x0; x < x0 + 8; ++x) {
                if (screen.Pixel(x, y) == colour) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(544, 416, kGreen));
    EXPECT_TRUE(inked(544, 424, kRed));
    // The cell left of the tens digit must stay blank, which proves that the number is no wider
    // than two digits.
    EXPECT_FALSE(inked(536, 416, kGreen));
}

}  // namespace
