// Three Peaks and Three Peaks EX: the rule tables, and moves played on a dealt round whose
// cards the test arranges.
#include <gtest/gtest.h>

#include "games/ThreePeaks.h"
#include "tests/view/ViewFixture.h"

namespace {

constexpr int kCurrent = 30;

TEST(ThreePeaksRules, RunPointsGrowWithTheRun) {
    const int expected[] = {100, 200, 400, 600, 800, 1000, 1500, 2000, 2500, 3000, 3000, 3000};
    int ten = 0;
    for (int run = 1; run <= 12; ++run) {
        EXPECT_EQ(ThreePeaks::RunPoints(run), expected[run - 1]) << run;
        if (run <= 10) ten += ThreePeaks::RunPoints(run);
    }
    EXPECT_EQ(ten, 12100);
}

TEST(ThreePeaksRules, ValuesOneApartAreAdjacentAndTheAceWrapsAround) {
    const struct {
        int a, b;
        bool adjacent;
    } cases[] = {{11, 12, true}, {11, 10, true}, {12, 0, true},   {0, 12, true},  {0, 1, true},
                 {12, 11, true}, {5, 5, false},  {12, 10, false}, {0, 11, false}, {-1, 0, false}};
    for (const auto& c : cases) EXPECT_EQ(ThreePeaks::Adjacent(c.a, c.b), c.adjacent) << c.a << c.b;
}

TEST(ThreePeaksRules, LayoutAndCovering) {
    const struct {
        int position, x, y;
        std::array<int, 2> coveredBy;
    } cases[] = {{0, 8, 300, {-1, -1}},   {3, 164, 300, {-1, -1}},  {4, 34, 230, {0, 1}},
                 {6, 138, 230, {2, 3}},   {8, 112, 160, {5, 6}},    {9, 86, 90, {7, 8}},
                 {19, 294, 90, {17, 18}}, {23, 580, 300, {-1, -1}}, {25, 502, 230, {21, 22}},
                 {29, 502, 90, {27, 28}}};
    for (const auto& c : cases) {
        const auto place = ThreePeaks::PlaceOf(c.position);
        EXPECT_EQ(place.x, c.x) << c.position;
        EXPECT_EQ(place.y, c.y) << c.position;
        EXPECT_EQ(ThreePeaks::CoveredBy(c.position), c.coveredBy) << c.position;
    }
}

// A dealt round; the tests then set the cards they need.
class ThreePeaksRound : public ViewTest {
protected:
    void Deal(int game) {
        view.gameId = game;
        view.gameMode = Arcade;
        view.BeginGame();
        host.TakeSounds();
    }
    void ClickCard(int index) {
        const Card& c = view.cards[index];
        view.OnLButtonDown(c.X() + 10, c.Y() + 10);
    }
    void ClickStock() { view.OnLButtonDown(248, 400); }
    // Empties the whole playfield but the given positions.
    void KeepOnly(std::initializer_list<int> keep) {
        for (int p = 0; p < 30; ++p) {
            if (std::find(keep.begin(), keep.end(), p) == keep.end()) view.cards[p].SetNumber(-1);
        }
    }
    void EmptyStock() {
        while (!view.stock.IsEmpty()) view.stock.Pop();
    }
    const std::string& LastSound() {
        sounds = host.TakeSounds();
        static const std::string none;
        return sounds.empty() ? none : sounds.back();
    }
    std::vector<std::string> sounds;
};

TEST_F(ThreePeaksRound, TheDealLaysThreePeaksBesideTheStock) {
    Deal(GameThreePeaks);
    EXPECT_EQ(view.screenPhase, Playing);
    EXPECT_EQ(view.stock.Count(), 21);
    EXPECT_EQ(view.timeLeft, 120);
    EXPECT_EQ(view.giveUpX, 90);
    for (int p = 0; p < 30; ++p) {
        EXPECT_NE(view.cards[p].Number(), -1);
        EXPECT_EQ(view.cards[p].IsFaceDown(), p % 10 > 3) << p;
        EXPECT_EQ(view.cards[p].SlotStyle(), 1);
    }
    EXPECT_EQ(view.cards[kCurrent].X(), 342);
    EXPECT_FALSE(view.cards[kCurrent].IsFaceDown());
    EXPECT_TRUE(view.undoUnavailable);
    // All 52 cards once: 30 on the field, the current card, 21 in the stock.
    std::vector<int> seen;
    for (int i = 0; i <= 30; ++i) seen.push_back(view.cards[i].Number());
    for (int k = 0; k < view.stock.Count(); ++k) seen.push_back(view.stock.cards[k]);
    std::sort(seen.begin(), seen.end());
    for (int n = 0; n < 52; ++n) EXPECT_EQ(seen[static_cast<std::size_t>(n)], n);
}

TEST_F(ThreePeaksRound, TakingAdjacentCardsBuildsARunWithAPopup) {
    Deal(GameThreePeaks);
    view.cards[kCurrent].SetNumber(11);  // King of clubs
    view.cards[0].SetNumber(12);         // Ace of clubs: next to the King
    view.cards[1].SetNumber(13);         // two of diamonds: next to the Ace
    view.cards[2].SetNumber(9);          // Jack of clubs: not next to the two
    ClickCard(0);
    EXPECT_EQ(view.score, 100);
    EXPECT_EQ(view.gameCounter, 1);
    EXPECT_EQ(view.cards[kCurrent].Number(), 12);
    EXPECT_TRUE(view.cards[0].IsEmpty());
    EXPECT_EQ(LastSound(), "sound\\card1.wav");
    EXPECT_EQ(view.popupPoints, 100);
    EXPECT_EQ(view.popupX, 8 + 25 - 12);
    EXPECT_EQ(view.popupY, 335);
    EXPECT_TRUE(Armed(TimerPointsPopup));

    ClickCard(1);
    EXPECT_EQ(view.score, 300);
    EXPECT_EQ(LastSound(), "sound\\card2.wav");
    ClickCard(2);  // not adjacent: nothing
    EXPECT_EQ(view.score, 300);
    EXPECT_TRUE(LastSound().empty());
    // Position 4 is uncovered once 0 and 1 are gone.
    EXPECT_FALSE(view.cards[4].IsFaceDown());
    EXPECT_TRUE(view.cards[5].IsFaceDown());
}

TEST_F(ThreePeaksRound, PeakTopsAddGrowingBonusesWhicheverPeakTheyCrown) {
    Deal(GameThreePeaks);
    KeepOnly({9, 19, 29});
    for (const int top : {9, 19, 29}) view.cards[top].TurnFaceUp();
    view.cards[kCurrent].SetNumber(3);  // five of clubs
    view.cards[19].SetNumber(4);        // six
    view.cards[9].SetNumber(5);         // seven
    view.cards[29].SetNumber(6);        // eight
    ClickCard(19);
    EXPECT_EQ(view.score, 100 + 5000);
    EXPECT_EQ(LastSound(), "sound\\tower.wav");
    ClickCard(9);
    EXPECT_EQ(view.score, 5100 + 200 + 10000);
    EXPECT_EQ(LastSound(), "sound\\tower.wav");
    ClickCard(29);  // the third top: no sound, and the round is complete
    EXPECT_EQ(view.score, 15300 + 400 + 15000);
    EXPECT_TRUE(LastSound() != "sound\\tower.wav");
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_EQ(view.screenPhase, RoundOver);
}

TEST_F(ThreePeaksRound, AStockDrawEndsTheRunAndAnEmptyStockDoesNothing) {
    Deal(GameThreePeaks);
    view.cards[kCurrent].SetNumber(11);
    view.cards[0].SetNumber(12);
    ClickCard(0);
    const int top = view.stock.cards[static_cast<std::size_t>(view.stock.Count() - 1)];
    ClickStock();
    EXPECT_EQ(view.gameCounter, 0);
    EXPECT_EQ(view.cards[kCurrent].Number(), top);
    EXPECT_EQ(view.stock.Count(), 20);
    EXPECT_EQ(LastSound(), "sound\\stock.wav");

    EmptyStock();
    const int current = view.cards[kCurrent].Number();
    ClickStock();
    EXPECT_EQ(view.cards[kCurrent].Number(), current);
    EXPECT_TRUE(LastSound().empty());
}

TEST_F(ThreePeaksRound, ThePlainGameOffersNoUndo) {
    Deal(GameThreePeaks);
    ClickStock();
    EXPECT_FALSE(view.buttons[0].IsActive());
}

TEST_F(ThreePeaksRound, UndoOfAStockDrawPutsTheCardBack) {
    Deal(GameThreePeaksEx);
    view.revealsLeft = 0;  // skip the reveals
    const int before = view.cards[kCurrent].Number();
    const int top = view.stock.cards[20];
    EXPECT_FALSE(view.buttons[0].IsActive());
    ClickStock();
    EXPECT_TRUE(view.buttons[0].IsActive());
    view.OnLButtonDown(140, 400);  // Undo
    EXPECT_EQ(LastSound(), "sound\\undo.wav");
    EXPECT_EQ(view.cards[kCurrent].Number(), before);
    EXPECT_EQ(view.stock.Count(), 21);
    EXPECT_EQ(view.stock.cards[20], top);
    EXPECT_EQ(view.gameCounter, 0);
    EXPECT_FALSE(view.buttons[0].IsActive());
    ClickStock();  // one Undo a round
    view.OnLButtonDown(140, 400);
    EXPECT_EQ(view.stock.Count(), 20);
}

TEST_F(ThreePeaksRound, UndoOfAPeakTopTakesBackItsBonusAndCoversAgain) {
    Deal(GameThreePeaksEx);
    view.revealsLeft = 0;
    KeepOnly({7, 9, 19});
    view.cards[7].TurnFaceUp();
    view.cards[kCurrent].SetNumber(3);
    view.cards[7].SetNumber(4);
    view.cards[9].SetNumber(5);
    view.cards[19].SetNumber(6);
    ClickCard(7);  // uncovers the top of peak 0
    EXPECT_FALSE(view.cards[9].IsFaceDown());
    ClickCard(9);
    EXPECT_EQ(view.score, 100 + 200 + 5000);
    view.OnLButtonDown(140, 400);  // Undo the top
    EXPECT_EQ(view.score, 100);
    EXPECT_EQ(view.gameCounter, 1);
    EXPECT_EQ(view.cards[9].Number(), 5);
    EXPECT_EQ(view.cards[kCurrent].Number(), 4);
    EXPECT_EQ(view.bestRun[GameThreePeaksEx - 1], 5);  // never lowered below the record
    ClickCard(9);                                      // the same bonus again
    EXPECT_EQ(view.score, 100 + 200 + 5000);
}

TEST_F(ThreePeaksRound, StuckWithAnEmptyStockInEx) {
    // The last stock card leaves a four with no move; the ten it replaces has a neighbour on
    // the field or not.
    const struct {
        const char* name;
        bool undoUsed;
        bool previousHasMove;
        int reason;
        bool stuckWithUndo;
    } cases[] = {{"undo used", true, true, NoMoreMoves, false},
                 {"undo would not help", false, false, NoMoreMoves, false},
                 {"undo would help", false, true, 0, true}};
    for (const auto& c : cases) {
        Deal(GameThreePeaksEx);
        view.revealsLeft = 0;
        host.KillTimer(TimerRevealBlink);
        KeepOnly({0, 1});
        view.cards[0].SetNumber(5);                            // seven of clubs
        view.cards[1].SetNumber(c.previousHasMove ? 22 : 18);  // Jack or seven of diamonds
        view.cards[kCurrent].SetNumber(8);                     // ten of clubs
        EmptyStock();
        view.stock.Push(2);  // the last stock card: a four, with no neighbour on the field
        if (c.undoUsed) view.undoUnavailable = true;
        ClickStock();  // draws the four: no move left, the stock is empty
        EXPECT_EQ(view.roundEndReason, c.reason) << c.name;
        EXPECT_EQ(view.stuckWithUndo, c.stuckWithUndo) << c.name;
        EXPECT_EQ(Armed(TimerButtonBlink), c.stuckWithUndo) << c.name;
        if (c.stuckWithUndo) {
            // The give-up button now reads "end": clicking it is running out of moves.
            view.OnLButtonDown(50, 400);
            EXPECT_EQ(view.roundEndReason, NoMoreMoves) << c.name;
            EXPECT_FALSE(Armed(TimerButtonBlink));
        }
    }
}

TEST_F(ThreePeaksRound, ExRevealsThreeCardsThatStayFaceDown) {
    Deal(GameThreePeaksEx);
    EXPECT_EQ(view.revealsLeft, 3);
    EXPECT_TRUE(Armed(TimerRevealBlink));
    ClickStock();  // the stock is not played during the reveals
    EXPECT_EQ(view.stock.Count(), 21);
    ClickCard(0);  // face up: not a reveal
    EXPECT_EQ(view.revealsLeft, 3);
    for (const int p : {9, 5, 9, 27}) ClickCard(p);  // 9 twice counts once
    EXPECT_EQ(view.revealsLeft, 0);
    EXPECT_FALSE(Armed(TimerRevealBlink));
    for (const int p : {9, 5, 27}) EXPECT_TRUE(view.cards[p].IsFaceDown()) << p;
    EXPECT_TRUE(LastSound().empty());
}

}  // namespace
