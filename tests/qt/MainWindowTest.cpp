// The main window: its title and limits, the menu with its enabling rules as each menu opens,
// clicks on a scaled window, and the one end of the view's window however it closes.
#include <QAction>
#include <QMenu>

#include "app/MainFrame.h"
#include "resources/GameTable.h"
#include "resources/Menu.h"
#include "tests/qt/MainWindowFixture.h"

namespace {

// Tests run the real application with its window shown: they set the view's state directly through
// View(), act through menu actions, mouse clicks, resizes and close requests, and read the outcome
// back from the view, the host's surface or the data file. The value-parameterised suites derive
// from the same fixture, so every row of their tables gets a new application, window and data
// folder. A resize has to go through ResizeClient before scale or pixels are compared, because it
// allows for the menu bar and asserts the client size really reached.
TEST_F(MainWindowTest, HasTheTitleAndTheClientAreasLimits) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Pipsquare for Windows"));
    EXPECT_EQ(window->Client().size(), QSize(640, 480));
    EXPECT_EQ(window->Client().minimumSize(), QSize(640, 480));
    EXPECT_EQ(window->Client().maximumSize(), QSize(1280, 960));
    // The bar's height depends on style and font, so it is measured, and the window's limits are
    // the client's plus that height.
    const int menu = window->menuBar()->height();
    EXPECT_EQ(window->minimumSize(), QSize(640, 480 + menu));
    EXPECT_EQ(window->maximumSize(), QSize(1280, 960 + menu));
}

TEST_F(MainWindowTest, TheMenuFollowsTheMenuTable) {
    const QList<QAction*> popups = window->menuBar()->actions();
    const auto& table = MainMenu();
    // The loops index the actions by table position, so a difference in count has to stop the test
    // before an index runs past the end.
    ASSERT_EQ(popups.size(), static_cast<qsizetype>(table.size()));
    for (std::size_t p = 0; p < table.size(); ++p) {
        const auto at = static_cast<qsizetype>(p);
        EXPECT_EQ(popups[at]->text().toStdString(), table[p].text);
        const QList<QAction*> items = popups[at]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(table[p].items.size()));
        for (std::size_t i = 0; i < table[p].items.size(); ++i) {
            const MenuItem& item = table[p].items[i];
            const QAction* action = items[static_cast<qsizetype>(i)];
            // An id of 0 marks a separator in the table. Its text, shortcut and flags are not
            // compared.
            EXPECT_EQ(action->isSeparator(), item.id == 0);
            if (item.id == 0) continue;
            EXPECT_EQ(action->text().toStdString(), item.text);
            // No menu has been opened yet, so the state compared is the table's own grayed flag
            // and not the rule for the current phase.
            EXPECT_EQ(action->isEnabled(), !item.grayed) << item.text;
            EXPECT_EQ(action->shortcut().toString().toStdString(), item.shortcut) << item.text;
            EXPECT_EQ(action->isCheckable(), item.checkable) << item.text;
        }
    }
}

// One state of the view and the commands expected to be enabled in it. A ruled command left out of
// the list is expected to be disabled, so an omission is checked as strictly as an entry.
struct PhaseCase {
    int screenPhase;
    bool dealerTurn;
    std::vector<int> enabled;  // of the commands whose rule depends on the phase
};

class MenuRulesTest : public MainWindowTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(MenuRulesTest, EachItemIsEnabledByItsRuleWhenItsMenuOpens) {
    const PhaseCase& c = GetParam();
    View().screenPhase = c.screenPhase;
    View().dealerTurn = c.dealerTurn;
    // Emitting the signal stands for opening each menu: the rules run against the phase just set,
    // without a popup that would wait for input.
    for (QAction* popup : window->menuBar()->actions()) emit popup->menu()->aboutToShow();

    const std::vector<int> ruled = {CmdStartNewGame, CmdEndCurrentGame, CmdGameOptions,
                                    CmdViewRecords, CmdPause};
    for (int id : ruled) {
        const bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
        EXPECT_EQ(window->Command(id)->isEnabled(), expected) << id;
    }
    std::vector<int> always = {CmdAppExit, CmdAppAbout};
    // The help commands come from the game table, so a row added there is covered without a change
    // here.
    for (const GameRow& game : kGameTable) always.push_back(game.helpCommand);
    for (int id : always) {
        EXPECT_TRUE(window->Command(id)->isEnabled()) << id;
    }
}

// The same phase gives different results by turn: Playing enables both End Current Game and Pause
// on the player's turn, but only Pause on the dealer's. GameOver enables none of the five.
INSTANTIATE_TEST_SUITE_P(
    Phases, MenuRulesTest,
    ::testing::Values(PhaseCase{Title, false, {CmdStartNewGame, CmdGameOptions, CmdViewRecords}},
                      PhaseCase{Playing, false, {CmdEndCurrentGame, CmdPause}},
                      PhaseCase{Playing, true, {CmdPause}},
                      PhaseCase{RoundOver, false, {CmdEndCurrentGame}},
                      PhaseCase{RoundOver, true, {CmdPause}}, PhaseCase{GameOver, false, {}}));

TEST_F(MainWindowTest, ADisabledCommandDoesNotRunEvenWhenTriggered) {
    View().screenPhase = GameOver;
    // QAction ignores trigger() while it is disabled. Enabling it by hand lets the trigger
    // through, so the command itself has to check the phase again.
    window->Command(CmdEndCurrentGame)->setEnabled(true);  // as a stale menu might show it
    window->Command(CmdEndCurrentGame)->trigger();
    QTest::qWait(0);
    EXPECT_EQ(View().screenPhase, GameOver);  // no confirmation box was asked
}

// Clicks on the Marathon statistics page's "quit", which spans playfield x 358..409 and
// y 335..362, through a window twice and one and a half times the playfield's size.
struct ClickCase {
    // The client size is in logical pixels, and the click position is in client coordinates, not
    // playfield ones.
    QSize client;
    QPoint at;
    bool quits;
};

class ScaledClickTest : public MainWindowTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ScaledClickTest, ReachesThePlayfieldPixelUnderThePointer) {
    const ClickCase& c = GetParam();
    ResizeClient(c.client);
    EXPECT_EQ(window->Client().CoreSize(), c.client);
    // The scale is measured against a playfield 640 wide, so 1280 gives 2.0 and 960 gives 1.5.
    EXPECT_DOUBLE_EQ(View().scaleX, c.client.width() / 640.0);
    View().screenPhase = RoundOver;
    View().gameMode = Marathon;
    View().statsPageShown = true;
    QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, c.at);
    // A hit on "quit" leads to Title, and a miss leaves RoundOver as it was set above.
    EXPECT_EQ(View().screenPhase, c.quits ? Title : RoundOver);
}

// The pairs sit on either side of an edge. At twice the size 716 / 2 = 358 is the first column
// inside and 715 / 2 = 357.5 falls in column 357, outside; 819 gives 409, still inside, and 820
// gives 410. At one and a half times, 537 / 1.5 = 358 hits and 536 gives 357.3, a miss.
INSTANTIATE_TEST_SUITE_P(Clicks, ScaledClickTest,
                         ::testing::Values(ClickCase{{1280, 960}, {716, 680}, true},
                                           ClickCase{{1280, 960}, {715, 680}, false},
                                           ClickCase{{1280, 960}, {819, 725}, true},
                                           ClickCase{{1280, 960}, {820, 725}, false},
                                           ClickCase{{960, 720}, {537, 503}, true},
                                           ClickCase{{960, 720}, {536, 503}, false},
                                           ClickCase{{640, 480}, {358, 340}, true},
                                           ClickCase{{640, 480}, {410, 340}, false}));

TEST_F(MainWindowTest, TheWindowShowsTheSurfaceTheViewDrewAtEverySize) {
    for (const QSize size : {QSize(640, 480), QSize(1000, 750), QSize(1280, 960)}) {
        ResizeClient(size);
        // Converting to one fixed format lets the pixels be compared as numbers, whatever format
        // the grab came in.
        const QImage shown =
            window->Client().grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), size);
        const Surface& surface = host.WindowSurface();
        for (const QPoint p : {QPoint(0, 0), QPoint(size.width() / 3, size.height() / 2),
                               QPoint(size.width() - 1, size.height() - 1)}) {
            // Format_RGB32 keeps 0xFF in the top byte, so it is masked off before the colours are
            // compared.
            EXPECT_EQ(shown.pixel(p) & 0xFFFFFFu, surface.Pixel(p.x(), p.y())) << size.width();
        }
    }
}

// However the window is closed, the view's window ends once and the data file is written.
struct CloseCase {
    // Used as the test name's suffix, so it may hold only letters, digits and underscores and must
    // differ between rows.
    const char* name;
    std::function<void(MainWindow&)> close;
};

class CloseTest : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, EndsTheViewOnceAndSaves) {
    // The fixture has put a copy there, so only after removing it does the file's presence show
    // that closing saved it.
    ASSERT_TRUE(QFile::remove(dataFile));
    // With a timer armed beforehand, the empty list checked below shows that closing really
    // stopped it.
    View().host.SetTimer(TimerInitialsBlink, 5);
    GetParam().close(*window);
    QTest::qWait(20);
    EXPECT_TRUE(window->Destroyed());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFile::exists(dataFile));
    EXPECT_TRUE(host.Timers().ArmedIds().empty());

    // Removing the file again makes a second save visible: the window is already ended, so another
    // close must not bring the file back.
    ASSERT_TRUE(QFile::remove(dataFile));
    window->close();
    QTest::qWait(0);
    EXPECT_FALSE(QFile::exists(dataFile));  // not saved a second time
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(CloseCase{"ExitCommand",
                                                     [](MainWindow& w) {
                                                         w.Command(CmdAppExit)->trigger();
                                                     }},
                                           CloseCase{"CloseBox", [](MainWindow& w) { w.close(); }}),
                         [](const auto& param) { return std::string(param.param.name); });

// Full screen and sharp pixels: the core presents at the size shown, beyond the window's
// limits too, so no pixel of the playfield is enlarged by the toolkit.
TEST_F(MainWindowTest, AFittedPlayfieldIsPresentedByTheCoreAtTheSizeShown) {
    // The usual maximum of 1280 by 960 would cut the larger sizes short and ResizeClient would
    // fail, so the limit is lifted on both the client and the window.
    window->Client().setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const struct {
        bool keepAspect, wholeMultiples;
        QSize client, core;
    } cases[] = {
        {true, false, {1920, 1040}, {1387, 1040}}, {true, false, {2000, 1500}, {2000, 1500}},
        {false, true, {1920, 1040}, {1280, 960}},  {false, true, {1000, 700}, {640, 480}},
        {false, false, {1280, 960}, {1280, 960}},
    };
    // Keeping the aspect in 1920 by 1040, the height decides: 1040 * 4 / 3 = 1386.7, rounded to
    // 1387. With whole multiples the same client holds 3 across but only 2 down, giving 1280 by
    // 960, while 1000 by 700 holds just one, giving 640 by 480.
    for (const auto& c : cases) {
        window->Client().SetFit(c.keepAspect, c.wholeMultiples);
        ResizeClient(c.client);
        EXPECT_EQ(window->Client().CoreSize(), c.core) << c.client.width();
        EXPECT_EQ(host.WindowSurface().Width(), c.core.width());
        // The view's scale follows the presented size and not the client's: 960 / 480 = 2 in a
        // client 1040 high.
        EXPECT_DOUBLE_EQ(View().scaleY, c.core.height() / 480.0);
    }
}

}  // namespace
