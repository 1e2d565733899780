// Keyboard play: the targets of a screen, the focus moving by direction and reading order,
// Enter clicking exactly the focused object, names for screen readers, and the shortcuts'
// help command, Undo and the names of keys and shortcuts.
#include <map>

#include "resources/Menu.h"
#include "tests/view/ViewFixture.h"
#include "view/KeyboardFocus.h"

namespace {

class KeyboardFocusTest : public ViewTest {
protected:
    // A 3 x 3 grid of face-up cards 60 pixels apart, the stock and the give-up button, under
    // Memory Deck's rules: every card can act, the stock cannot.
    void EnterGrid() {
        EnterPlaying();
        view.gameId = GameMemoryDeck;
        for (Card& card : view.cards) card.Place(-1, -1, 0);
        for (int i = 0; i < 9; ++i) {
            view.cards[i].SetNumber(i);
            view.cards[i].TurnFaceUp();
            view.cards[i].Place(100 + 60 * (i % 3), 100 + 80 * (i / 3), 0);
        }
        view.stock.Place(400, 100);
        for (int i = 0; i < 21; ++i) view.stock.Push(i);
        view.giveUpX = 90, view.giveUpY = 403;
    }

    // The focus after pressing `keys` from the first target, the ring shown first.
    FocusTarget After(std::initializer_list<FocusKey> keys) {
        focus.Press(FocusKey::Tab);  // shows the ring on the first target
        for (FocusKey key : keys) focus.Press(key);
        return *focus.Focused();
    }

    KeyboardFocus focus{view};
};

TEST_F(KeyboardFocusTest, TheTitleOffersItsActiveButtonsInReadingOrder) {
    view.DrawTitleScreen();  // "replay last" is inactive before any game
    std::vector<std::string> names;
    for (const FocusTarget& t : focus.Targets()) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"New game", "Options"}));
}

TEST_F(KeyboardFocusTest, TheFirstKeyOnlyShowsTheRing) {
    EnterGrid();
    EXPECT_FALSE(focus.Focused().has_value());
    focus.Press(FocusKey::Enter);
    ASSERT_TRUE(focus.Focused().has_value());
    EXPECT_EQ(focus.Focused()->index, 0);
    EXPECT_FALSE(view.clockStarted);  // nothing was clicked
    focus.Hide();
    EXPECT_FALSE(focus.Focused().has_value());
}

struct MoveCase {
    const char* name;
    std::vector<FocusKey> keys;
    int kind, index;
};

class FocusMoves : public KeyboardFocusTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FocusMoves, ReachTheNearestTargetThatWay) {
    EnterGrid();
    const FocusTarget at = [&] {
        focus.Press(FocusKey::Tab);
        for (FocusKey key : GetParam().keys) focus.Press(key);
        return *focus.Focused();
    }();
    EXPECT_EQ(at.kind, GetParam().kind);
    EXPECT_EQ(at.index, GetParam().index);
}

using K = FocusKey;
INSTANTIATE_TEST_SUITE_P(
    Grid, FocusMoves,
    ::testing::Values(
        MoveCase{"Right", {K::Right}, HitCard, 1},
        MoveCase{"DownDown", {K::Down, K::Down}, HitCard, 6},
        MoveCase{"LeftAtTheEdgeStays", {K::Left}, HitCard, 0},
        MoveCase{
            "RightPassesOverTheStockThatCannotAct", {K::Right, K::Right, K::Right}, HitCard, 2},
        MoveCase{"DownFromTheBottomRowReachesGiveUp", {K::Down, K::Down, K::Down}, HitGiveUp, -1},
        MoveCase{"DiagonalNeighbourByTwoArrows", {K::Right, K::Down}, HitCard, 4},
        MoveCase{"LeftFromTheMiddle", {K::Right, K::Down, K::Left}, HitCard, 3},
        MoveCase{"RightFromTheMiddle", {K::Right, K::Down, K::Right}, HitCard, 5},
        MoveCase{"UpFromTheMiddle", {K::Right, K::Down, K::Up}, HitCard, 1},
        MoveCase{"DownFromTheMiddle", {K::Right, K::Down, K::Down}, HitCard, 7},
        MoveCase{"TabInReadingOrderPastTheStock", {K::Tab, K::Tab, K::Tab}, HitCard, 3},
        MoveCase{"BackTabWrapsToTheLast", {K::BackTab}, HitGiveUp, -1},
        MoveCase{"TabWrapsToTheFirst", std::vector<K>(10, K::Tab), HitCard, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(KeyboardFocusTest, EachTargetsClickPointHitsItEvenWhereOthersCoverItsCentre) {
    EnterGrid();
    view.gameId = 0;  // no game's rules: the objects stay as they are
    // Card 8 lies over the lower half of card 7, as the rows of a peak do.
    view.cards[8].Place(view.cards[7].X(), view.cards[7].Y() + 30, 0);
    for (const FocusTarget& t : focus.Targets()) {
        if (t.kind == HitGiveUp) continue;  // giving up ends the round
        view.OnLButtonDown(t.clickX, t.clickY);
        EXPECT_EQ(view.hitKind, t.kind) << t.name;
        if (t.index != -1) {
            EXPECT_EQ(view.hitIndex, t.index) << t.name;
        }
    }
}

TEST_F(KeyboardFocusTest, EnterClicksTheFocusedObject) {
    EnterGrid();
    After({K::Right, K::Down});  // card 4, the middle
    focus.Press(FocusKey::Enter);
    EXPECT_EQ(view.hitKind, HitCard);
    EXPECT_EQ(view.hitIndex, 4);
}

TEST_F(KeyboardFocusTest, TheFocusOfAnObjectThatWentMovesToTheNearest) {
    EnterGrid();
    After({K::Right, K::Down});  // card 4, the middle
    view.cards[4].Place(-1, -1, 0);
    const FocusTarget now = *focus.Focused();
    EXPECT_EQ(now.kind, HitCard);
    EXPECT_TRUE(now.index == 1 || now.index == 3 || now.index == 5 || now.index == 7) << now.index;
}

TEST_F(KeyboardFocusTest, NamesWhatAScreenReaderReads) {
    EnterGrid();
    view.cards[0].SetNumber(2 * 13 + 5);  // the seven of hearts
    view.cards[1].TurnFaceDown();
    view.cards[2].Select();
    view.cards[3].SetNumber(-1);
    std::map<std::string, std::string> said;
    for (const FocusTarget& t : focus.Targets()) said[t.name] += t.description + ";";
    EXPECT_EQ(said["Row 1, column 1: Seven of Hearts"], "free;");
    EXPECT_EQ(said["Row 2, column 1: Face-down card"], "face down;");
    EXPECT_EQ(said["Row 3, column 1: Four of Clubs"], "selected;");
    EXPECT_EQ(said["Row 4, column 1: Empty place"], ";");
    EXPECT_EQ(said["Stock"], "21 cards;");
    EXPECT_EQ(said["Give up"], ";");
    view.score = 1200;
    view.timeLeft = 45;
    EXPECT_EQ(focus.Status(), "Score 1200, best 50000, time 45");
}

TEST_F(KeyboardFocusTest, ScreensWhereAnyClickGoesOnOfferOneTarget) {
    view.screenPhase = RoundOver;
    view.roundUnrecorded = true;
    EXPECT_TRUE(focus.Targets().empty());  // the first second: clicks do nothing
    view.roundUnrecorded = false;
    ASSERT_EQ(focus.Targets().size(), 1u);
    EXPECT_EQ(focus.Targets()[0].kind, HitContinue);
    view.gameMode = Marathon;
    view.statsPageShown = true;
    std::vector<std::string> names;
    for (const FocusTarget& t : focus.Targets()) names.push_back(t.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Next round", "Quit"}));
}

TEST_F(KeyboardFocusTest, TheRingFollowsTheWindowsScale) {
    EnterGrid();
    view.OnSize(1280, 960);
    focus.Press(FocusKey::Tab);
    const Rect ring = *focus.RingInClient();
    EXPECT_EQ(ring, (Rect{200, 200, 100, 136}));
    focus.Press(FocusKey::Enter);  // the click lands on the card at this scale too
    EXPECT_EQ(view.hitKind, HitCard);
    EXPECT_EQ(view.hitIndex, 0);
}

TEST_F(KeyboardFocusTest, HelpGoesToTheGameBeingPlayedOrTheCoursesFirst) {
    view.gameId = GameTwentyOneEx;
    EXPECT_EQ(focus.HelpCommand(), 32784);  // How To Play 21 EX
    view.gameId = GameMemoryDeck;
    EXPECT_EQ(focus.HelpCommand(), 32785);  // How To Play Memory Deck
    view.isChallenge = true;
    view.gameId = 5;  // the course "Casino Night" between games
    view.courseGames = {GameTwentyOne, GameFiveByFivePoker, GameFormEleven};
    EXPECT_EQ(focus.HelpCommand(), 32775);  // How To Play 21
}

TEST_F(KeyboardFocusTest, KeyNamesGiveTheirNavigationKeyOrCommand) {
    view.gameId = GameFiveOnThree;
    const std::map<std::string, int> commands = {{"F2", CmdStartNewGame},
                                                 {"F1", 32774},  // How To Play 5-On-3
                                                 {"P", CmdPause},
                                                 {"Pause", CmdPause},
                                                 {"Ctrl+Q", CmdAppExit},
                                                 {"F11", CmdFullScreen},
                                                 {"Ctrl+Z", 0},
                                                 {"Left", 0},
                                                 {"p", 0},
                                                 {"F3", 0}};
    for (const auto& [name, command] : commands) {
        EXPECT_EQ(focus.ShortcutCommand(name), command) << name;
    }
    EXPECT_EQ(FocusKeyNamed("BackTab"), FocusKey::BackTab);
    EXPECT_EQ(FocusKeyNamed("Space"), FocusKey::Space);
    EXPECT_EQ(FocusKeyNamed("F2"), std::nullopt);
    EXPECT_EQ(FocusKeyNamed("left"), std::nullopt);
}

TEST_F(KeyboardFocusTest, UndoClicksOnlyAnActiveUndoButton) {
    EnterGrid();
    view.buttons[0].SetText("Undo");
    view.buttons[0].SetRect(500, 300, 60, 30);
    EXPECT_FALSE(focus.Undo());
    EXPECT_EQ(view.hitKind, HitNone);
    view.buttons[0].Activate();
    view.gameId = 0;  // no game's rules: only the click is seen
    EXPECT_TRUE(focus.Undo());
    EXPECT_EQ(view.hitKind, HitButton);
    EXPECT_EQ(view.hitIndex, 0);
}

}  // namespace
