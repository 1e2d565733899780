// The click dispatcher's conversion, its hit-test order and the common click tail.
#include <gtest/gtest.h>

#include "tests/view/ViewFixture.h"

namespace {

struct ScaleCase {
    int width, height;
    double scaleX, scaleY;
};

class SizeTest : public ViewTest, public ::testing::WithParamInterface<ScaleCase> {};

// Each axis is scaled by itself, as width / 640 and height / 480, and held at 1.0 or more. At 800
// x 400 the width gives 1.25, while the height's 0.83 is raised to 1.0. Even a 0 x 0 window leaves
// a scale that clicks can be divided by.
TEST_P(SizeTest, ScalesGrowWithTheWindowButNeverBelowOne) {
    const ScaleCase c = GetParam();
    view.OnSize(c.width, c.height);
    EXPECT_DOUBLE_EQ(view.scaleX, c.scaleX);
    EXPECT_DOUBLE_EQ(view.scaleY, c.scaleY);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeTest,
    ::testing::Values(ScaleCase{640, 480, 1.0, 1.0}, ScaleCase{1280, 960, 2.0, 2.0},
                      ScaleCase{1000, 750, 1.5625, 1.5625}, ScaleCase{800, 400, 1.25, 1.0},
                      ScaleCase{320, 600, 1.0, 1.25}, ScaleCase{641, 481, 641 / 640.0, 481 / 480.0},
                      ScaleCase{0, 0, 1.0, 1.0}));

// Which objects lie under the point (110, 110), and what the click should report.
struct HitCase {
    const char* name;
    bool card, column, stock, giveUp, button;
    int kind, index;
};

class HitOrderTest : public ViewTest, public ::testing::WithParamInterface<HitCase> {};

// Every object chosen is placed around the same point, so the result shows which test has the last
// word: card, column, stock, give-up button, then the other buttons.
TEST_P(HitOrderTest, TheLastMatchWins) {
    const HitCase c = GetParam();
    EnterPlaying();
    if (c.card) view.cards[7].Place(100, 100, 0);
    if (c.column) view.columns[3].Place(100, 100, 0);
    if (c.stock) view.stock.Place(100, 100);
    if (c.giveUp) view.giveUpX = view.giveUpY = 100;
    if (c.button) view.buttons[2].SetRect(100, 100, 20, 20);  // inactive still counts
    view.OnLButtonDown(110, 110);
    EXPECT_EQ(view.hitKind, c.kind) << c.name;
    // The stock and the give-up button set only the kind, so the index is left over from a card or
    // column under them. It means nothing on its own for those two kinds.
    EXPECT_EQ(view.hitIndex, c.index) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Objects, HitOrderTest,
    ::testing::Values(
        HitCase{"nothing", false, false, false, false, false, HitNone, -1},
        HitCase{"card", true, false, false, false, false, HitCard, 7},
        HitCase{"column over card", true, true, false, false, false, HitColumn, 3},
        HitCase{"stock keeps the card's index", true, false, true, false, false, HitStock, 7},
        HitCase{"give-up keeps the column's index", false, true, false, true, false, HitGiveUp, 3},
        HitCase{"button over everything", true, true, true, true, true, HitButton, 2}),
    [](const ::testing::TestParamInfo<HitCase>& p) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so
        // "give-up" becomes "give_up". The cast is needed because isalnum is undefined for
        // negative characters.
        std::string name = p.param.name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(ViewTest, CardBoxesAre49By67AndUnplacedObjectsAreNeverHit) {
    EnterPlaying();
    view.cards[0].Place(100, 100, 0);
    view.cards[1].SetNumber(5);          // numbered but not placed
    // Index 5 is placed squarely under the click at (310, 310), which must still report nothing.
    view.columns[5].Place(300, 300, 0);  // the sixth column is never tested
    const struct {
        // A card at 100 covers x 100 to 148 and y 100 to 166, so (148, 166) is its last pixel and
        // the next three clicks each miss by one.
        int x, y, kind;
    } clicks[] = {{148, 166, HitCard}, {149, 120, HitNone}, {120, 167, HitNone},
                  {99, 120, HitNone},  {310, 310, HitNone}, {0, 0, HitNone}};
    for (const auto& c : clicks) {
        view.OnLButtonDown(c.x, c.y);
        EXPECT_EQ(view.hitKind, c.kind) << c.x << "," << c.y;
    }
}

TEST_F(ViewTest, ClicksAreScaledBackToPlayfieldPixels) {
    EnterPlaying();
    view.OnSize(1000, 750);  // 1.5625
    view.cards[4].Place(100, 100, 0);
    // 156 / 1.5625 is 99.84. Rounding to the nearest pixel would make it 100 and hit the card, so
    // this click tells truncation from rounding.
    view.OnLButtonDown(156, 156);  // 99.84 truncates to 99: outside
    EXPECT_EQ(view.hitKind, HitNone);
    view.OnLButtonDown(157, 157);  // 100.48 -> 100
    EXPECT_EQ(view.hitKind, HitCard);
    EXPECT_EQ(view.hitIndex, 4);
}

TEST_F(ViewTest, TheFirstClickStartsTheClockEvenOnEmptyPlayfield) {
    EnterPlaying();
    view.OnLButtonDown(600, 5);
    EXPECT_TRUE(view.clockStarted);
    EXPECT_TRUE(Armed(TimerRoundClock));

    // Puts the clock back to its state before the first click. With no time limit the click still
    // marks the clock as started but arms no timer.
    view.clockStarted = false;
    view.timeLimitOn = false;
    host.KillTimer(TimerRoundClock);
    view.OnLButtonDown(600, 5);
    EXPECT_TRUE(view.clockStarted);
    EXPECT_FALSE(Armed(TimerRoundClock));
}

TEST_F(ViewTest, AClickRemovesTheBannerAndIsHandledAsUsual) {
    EnterPlaying();
    view.bannerShown = true;
    host.SetTimer(TimerBannerClear, 1000);
    view.giveUpX = 90, view.giveUpY = 403;
    // One click does both jobs: it clears the banner and its timer, then still reaches the give-up
    // button underneath.
    view.OnLButtonDown(95, 410);
    EXPECT_FALSE(view.bannerShown);
    EXPECT_FALSE(Armed(TimerBannerClear));
    EXPECT_EQ(view.hitKind, HitGiveUp);
}

TEST_F(ViewTest, GivingUpEndsTheRound) {
    EnterPlaying();
    view.giveUpX = 90, view.giveUpY = 403;
    // Clicks the button's exact top-left pixel, which counts as inside.
    view.OnLButtonDown(90, 403);
    EXPECT_EQ(view.roundEndReason, GaveUp);
    EXPECT_EQ(view.screenPhase, RoundOver);
    EXPECT_TRUE(view.roundUnrecorded);
}

TEST_F(ViewTest, GivingUpStuckWithUndoInAnExGameIsNoMoreMoves) {
    for (const int game : {GameThreePeaksEx, GameFiveOnThreeEx, GameThreePeaks}) {
        EnterPlaying();
        view.gameId = game;
        view.stuckWithUndo = true;
        view.giveUpX = 45, view.giveUpY = 395;
        // Leaves the button red with its blink timer armed, as in the middle of a blink. The EX
        // games must set it back to dark; the plain game must leave it alone.
        view.buttons[0].SetColour(kRed);
        host.SetTimer(TimerButtonBlink, 500);
        view.OnLButtonDown(50, 400);
        const bool ex = game != GameThreePeaks;
        EXPECT_EQ(view.roundEndReason, ex ? NoMoreMoves : GaveUp) << game;
        EXPECT_EQ(view.buttons[0].Colour(), ex ? kDark : kRed) << game;
        // Cleared so that the next game can't pass on the reason left by this one.
        view.roundEndReason = 0;
    }
}

TEST_F(ViewTest, GivingUpOnAFullPokerGridWithItsEndButtonCompletesTheRound) {
    const struct {
        int game;
        bool buttonActive, offered;
        int reason;
    } cases[] = {{GameFiveByFivePoker, true, true, Completed},
                 {GameFiveByFivePoker, false, true, GaveUp},
                 {GameFiveByFivePoker, true, false, GaveUp},
                 {GameFormEleven, true, true, GaveUp}};
    // Three things must hold together for Completed: the poker game, an active end button and an
    // end that was offered. Each later case takes away one of them and falls back to GaveUp.
    for (const auto& c : cases) {
        EnterPlaying();
        view.gameId = c.game;
        view.cards[0].SetNumber(-1);  // the grid is not full, so only endOffered counts
        view.roundEndReason = 0;
        view.giveUpX = 561, view.giveUpY = 359;
        // The end button lies well away from the click at (570, 370), so the hit is the give-up
        // button and the end button matters only through its active state.
        view.buttons[0].SetRect(400, 400, 71, 41);
        if (c.buttonActive)
            view.buttons[0].Activate();
        else
            view.buttons[0].Deactivate();
        view.endOffered = c.offered;
        view.OnLButtonDown(570, 370);
        EXPECT_EQ(view.roundEndReason, c.reason)
            << c.game << " " << c.buttonActive << " " << c.offered;
    }
}

TEST_F(ViewTest, TheBestScoreFollowsTheScore) {
    EnterPlaying();
    view.cards[0].Place(100, 100, 0);
    // The best score starts at 50000 and is brought up to date by the click. One point less leaves
    // it alone, one point more replaces it.
    view.score = 49999;
    view.OnLButtonDown(100, 100);
    EXPECT_EQ(view.highScoreShown, 50000);
    view.score = 50001;
    view.OnLButtonDown(100, 100);
    EXPECT_EQ(view.highScoreShown, 50001);
}

TEST_F(ViewTest, ClicksInTheFirstSecondOfRoundOverDoNothing) {
    view.screenPhase = RoundOver;
    // This flag is what marks the first second. While it is set the click is dropped, and the
    // timer that moves the round on must stay armed.
    view.roundUnrecorded = true;
    host.SetTimer(TimerRoundAdvance, 6000);
    view.OnLButtonDown(320, 240);
    EXPECT_EQ(view.screenPhase, RoundOver);
    EXPECT_TRUE(Armed(TimerRoundAdvance));
}

TEST_F(ViewTest, AClickOnTheFinalScoreTableGoesBackToTheTitle) {
    view.screenPhase = GameOver;
    view.tableShown = true;
    host.SetTimer(TimerBackToTitle, 6000);
    view.OnLButtonDown(10, 10);
    EXPECT_EQ(view.screenPhase, Title);
    EXPECT_FALSE(view.tableShown);
    // The timer has to go along with the table, or it would still fire after the title is back.
    EXPECT_FALSE(Armed(TimerBackToTitle));
}

}  // namespace
