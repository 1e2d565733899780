// Pausing a round around the pause and help dialogs: which timers stop while the dialog is
// open and start again after it, the hidden playfield, and the About box that pauses nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "app/CFdWinApp.h"
#include "resources/GameTable.h"
#include "resources/Menu.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

// The round's own timers and two that a pause leaves running.
constexpr int kWatched[] = {TimerRoundClock, TimerPointsPopup, TimerInitialsBlink, TimerRevealBlink,
                            TimerButtonBlink};

// Each test puts the view into a state, scripts the dialog's answer with host.Respond, sends a
// command and then compares what a callback recorded while the dialog was open with what holds
// after it closed. The answer must be scripted before the command, because OnCommand returns only
// once the dialog has been closed.
class PausingTest : public DialogViewTest {
protected:
    // A round in play with every watched timer armed.
    void EnterPlaying(int gameId, bool timeLimit, bool clock, int reveals) {
        view.screenPhase = Playing;
        view.gameId = gameId;
        view.timeLimitOn = timeLimit;
        view.clockStarted = clock;
        view.revealsLeft = reveals;
        view.timeLeft = 42;
        // A period of 100000 ms outlasts the longest scripted wait, 10000 ms, so a timer missing
        // from the armed list was stopped by the pause and did not merely run out.
        for (int id : kWatched) host.SetTimer(id, 100000);  // long: none fires in the test
    }

    // Returns the watched timers still armed while the dialog is open, in the order of kWatched,
    // so expected lists must use that order too. The callback holds references to the local vector
    // and to this fixture, which is why it is removed before the method returns. If no dialog
    // opens, the result is empty and hiddenWhileOpen keeps its earlier value.
    std::vector<int> ArmedWhileOpen(int command) {
        std::vector<int> armed;
        host.whileOpen = [&](CDialog&) {
            for (int id : kWatched) {
                if (host.Armed(id)) armed.push_back(id);
            }
            hiddenWhileOpen = view.playfieldHidden;
        };
        view.OnCommand(command);
        host.whileOpen = nullptr;
        return armed;
    }

    bool hiddenWhileOpen = false;
};

// The round clock stops only with both the time limit on and the clock started; with either one
// off it stays in the list. The reveal blink stops only in GameThreePeaksEx with reveals left: 2
// reveals drop it from the list, 0 reveals keep it, and so does GameFormEleven with 2. The
// initials blink stops in every row.
TEST_F(PausingTest, PauseStopsTheRoundsTimersAndStartsThemAgain) {
    const struct {
        int gameId;
        bool timeLimit, clock;
        int reveals;
        std::vector<int> whileOpen;
    } cases[] = {
        {GameThreePeaks, true, true, 0, {TimerPointsPopup, TimerRevealBlink, TimerButtonBlink}},
        {GameThreePeaks,
         false,
         true,
         0,
         {TimerRoundClock, TimerPointsPopup, TimerRevealBlink, TimerButtonBlink}},
        {GameThreePeaks,
         true,
         false,
         0,
         {TimerRoundClock, TimerPointsPopup, TimerRevealBlink, TimerButtonBlink}},
        {GameThreePeaksEx, true, true, 2, {TimerPointsPopup, TimerButtonBlink}},
        {GameThreePeaksEx, true, true, 0, {TimerPointsPopup, TimerRevealBlink, TimerButtonBlink}},
        {GameFormEleven, true, true, 2, {TimerPointsPopup, TimerRevealBlink, TimerButtonBlink}},
    };
    for (const auto& c : cases) {
        EnterPlaying(c.gameId, c.timeLimit, c.clock, c.reveals);
        host.Respond(139, {"wait 5000", "click 1"});
        EXPECT_EQ(ArmedWhileOpen(CmdPause), c.whileOpen) << c.gameId << c.timeLimit << c.clock;
        EXPECT_TRUE(hiddenWhileOpen);
        EXPECT_FALSE(view.playfieldHidden);
        // All five must be armed again, including those the pause never touched, so resuming may
        // neither forget a stopped timer nor drop a running one.
        for (int id : kWatched) EXPECT_TRUE(host.Armed(id)) << id;
        EXPECT_EQ(view.timeLeft, 42);
    }
    EXPECT_NE(out.str().find("dialog 139 closed ok"), std::string::npos);
}

TEST_F(PausingTest, TheClockStandsStillWhileThePauseDialogIsOpen) {
    EnterPlaying(GameThreePeaks, true, true, 0);
    // The long timer is swapped for one of 1000 ms. It would fall due ten times during the
    // scripted wait of 10000 ms, so an unchanged 42 shows that no tick got through.
    host.KillTimer(TimerRoundClock);
    host.SetTimer(TimerRoundClock, 1000);
    host.Respond(139, {"wait 10000"});  // then closed by Escape: that resumes too
    view.OnCommand(CmdPause);
    EXPECT_EQ(view.timeLeft, 42);
    EXPECT_TRUE(host.Armed(TimerRoundClock));
    EXPECT_NE(out.str().find("dialog 139 closed cancel"), std::string::npos);
}

// The help command is taken from GameTwentyOneEx although the round is Three Peaks: the command
// alone picks dialog 161, and the screen phase alone decides whether it pauses. A timer that find
// does not meet in the list was stopped, so "not found" has to equal c.paused.
TEST_F(PausingTest, HelpPausesOnlyARoundInPlay) {
    const struct {
        int phase;
        bool paused;
    } cases[] = {{Playing, true}, {Title, false}, {RoundOver, false}, {GameOver, false}};
    for (const auto& c : cases) {
        EnterPlaying(GameThreePeaks, true, true, 0);
        view.screenPhase = c.phase;
        host.Respond(161, {"click 1"});
        const auto armed = ArmedWhileOpen(FindGame(GameTwentyOneEx)->helpCommand);
        EXPECT_EQ(hiddenWhileOpen, c.paused) << c.phase;
        EXPECT_EQ(std::find(armed.begin(), armed.end(), TimerInitialsBlink) == armed.end(),
                  c.paused)
            << c.phase;
        EXPECT_EQ(std::find(armed.begin(), armed.end(), TimerRoundClock) == armed.end(), c.paused)
            << c.phase;
        EXPECT_FALSE(view.playfieldHidden);
    }
    EXPECT_NE(out.str().find("dialog 161 open\n  -1 \"Game object: Form as many card"),
              std::string::npos);
}

TEST_F(PausingTest, ThePausedWindowShowsOnlyTheBackground) {
    EnterPlaying(GameThreePeaks, true, true, 0);
    const Rect card{100, 100, 40, 40};
    view.playfield.composeBuffer.FillRect(card, RGB(255, 255, 255));
    view.PresentAll();
    const Surface& window = host.WindowSurface();
    ASSERT_EQ(window.Pixel(120, 120), RGB(255, 255, 255));

    Rgb whileOpen = 0;
    // The window is held by reference, so the callback reads the pixel as it stands while the
    // dialog is open. Point (120, 120) lies inside the white square, which covers 100 to 139 both
    // ways.
    host.whileOpen = [&](CDialog&) { whileOpen = window.Pixel(120, 120); };
    host.Respond(139, {"click 1"});
    view.OnCommand(CmdPause);
    EXPECT_EQ(whileOpen, view.playfield.backgroundBuffer.Pixel(120, 120));
    // Without this check a background that happened to be white at that point would let the test
    // pass with the card still showing.
    EXPECT_NE(whileOpen, RGB(255, 255, 255));
    EXPECT_EQ(window.Pixel(120, 120), RGB(255, 255, 255));  // shown again after the dialog
}

TEST_F(PausingTest, TheAboutBoxPausesNothing) {
    const char* game = std::getenv("PIPSQUARE_GAME_DIR");
    ASSERT_NE(game, nullptr);
    std::filesystem::copy_file(std::filesystem::path(game) / "FDWin.dat", folder / "App.dat");
    CFdWinApp app(host, folder / "App.dat");
    ASSERT_TRUE(app.InitInstance());
    CFdWinView& running = app.View();
    running.screenPhase = Playing;
    running.timeLimitOn = running.clockStarted = true;
    host.SetTimer(TimerRoundClock, 100000);
    host.SetTimer(TimerInitialsBlink, 100000);
    // Both flags start at the failing value, so the test also fails if the About box never opens
    // and the callback never runs.
    bool clockArmed = false, hidden = true;
    host.whileOpen = [&](CDialog& dialog) {
        EXPECT_EQ(dialog.TemplateId(), 100);
        clockArmed = host.Armed(TimerRoundClock) && host.Armed(TimerInitialsBlink);
        hidden = running.playfieldHidden;
    };
    host.Respond(100, {"click 1"});
    app.OnCommand(CmdAppAbout);
    EXPECT_TRUE(clockArmed);
    EXPECT_FALSE(hidden);
    EXPECT_NE(out.str().find("dialog 100 closed ok"), std::string::npos);
}

}  // namespace
