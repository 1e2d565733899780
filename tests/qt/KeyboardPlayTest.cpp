// The desktop program's keyboard play and window comforts: the ring over the window only,
// what assistive technology reads, the shortcuts and their enabling, full screen and sharp
// pixels, pausing when minimised, and the choices remembered between runs.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QDialog>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <vector>

#include "resources/Menu.h"
#include "tests/qt/MainWindowFixture.h"

namespace {

QImage Shown(ClientArea& client) {
    return client.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

class KeyboardPlayTest : public MainWindowTest {
protected:
    // An Arcade round of the game, started as "replay last" would.
    void StartRound(int gameId) {
        View().gameId = gameId;
        View().gameMode = Arcade;
        View().initials = "KEY";
        View().BeginGame();
        QTest::qWait(0);
        ASSERT_EQ(View().screenPhase, Playing);
    }

    // The title of the modal window that `press` opens, which is then closed; empty when
    // none opens.
    QString ModalOpenedBy(const std::function<void()>& press) {
        QString title;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                title = modal->windowTitle();
                modal->close();
            }
        });
        poll.start();
        press();
        QTest::qWait(100);
        return title;
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Shortcuts act in the active window; a closed dialog gives the activation back.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(&window->Client(), static_cast<Qt::Key>(key), mods);
        QTest::qWait(0);
    }
};

TEST_F(KeyboardPlayTest, TheRingIsDrawnOverTheWindowAndNeverIntoThePlayfield) {
    ResizeClient({960, 720});
    const QImage frame = host.Frame().copy();  // the frame shares the surface's pixels
    const QImage before = Shown(window->Client());
    EXPECT_FALSE(window->Client().Ring().has_value());
    // With no ring, the surface lies in the backing store once the window has painted.
    const auto waitInStore = [&] {
        for (int i = 0; i < 400 && !host.InStore(); ++i) QTest::qWait(5);
        return host.InStore();
    };
    EXPECT_TRUE(waitInStore());

    Key(Qt::Key_Tab);  // shows the ring on "new game"
    const std::optional<QRect> ring = window->Client().Ring();
    ASSERT_TRUE(ring.has_value());
    EXPECT_FALSE(host.InStore());
    EXPECT_TRUE(host.Frame() == frame);  // the window surface is untouched
    const QImage with = Shown(window->Client());
    int changed = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == before.pixel(x, y)) continue;
            ++changed;
            // Only the ring's band changes, never the object's own pixels inside it.
            EXPECT_TRUE(ring->contains(x, y) && !ring->adjusted(6, 6, -6, -6).contains(x, y))
                << x << "," << y;
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(changed, 400);

    // A mouse click on nothing takes the ring away and shows the window as it was.
    QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(480, 600));
    QTest::qWait(0);
    EXPECT_FALSE(window->Client().Ring().has_value());
    EXPECT_TRUE(Shown(window->Client()) == before);
    EXPECT_TRUE(waitInStore());
    EXPECT_TRUE(host.Frame() == frame);
}

// What the window shows now, as its partial repaints have left it (not a fresh painting).
QImage OnScreen(MainWindow& window) {
    ClientArea& client = window.Client();
    const QPoint at = client.mapTo(&window, QPoint(0, 0));
    return window.screen()
        ->grabWindow(window.winId(), at.x(), at.y(), client.width(), client.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Where two shots differ: the count of pixels and the box around them, for a failure's message.
std::string Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    int count = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y)) continue;
            ++count;
            box |= QRect(x, y, 1, 1);
        }
    }
    return std::to_string(count) + " pixels in " + std::to_string(box.x()) + "," +
           std::to_string(box.y()) + " " + std::to_string(box.width()) + "x" +
           std::to_string(box.height());
}

TEST_F(KeyboardPlayTest, TheRingLeavesNothingBehindWhereverItHasBeen) {
    StartRound(GameThreePeaks);
    for (const QSize size : {QSize(640, 480), QSize(960, 720), QSize(1000, 700)}) {
        ResizeClient(size);
        Key(Qt::Key_Tab);  // shows the ring
        const std::optional<FocusTarget> start = window->Client().Focus().Focused();
        ASSERT_TRUE(start.has_value());
        const int moves[] = {Qt::Key_Tab, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left,
                             Qt::Key_Up,  Qt::Key_Tab,   Qt::Key_Down, Qt::Key_Right};
        for (int key : moves) Key(key);
        auto atStart = [&] {
            const Rect box = window->Client().Focus().Focused()->box;
            return box.x == start->box.x && box.y == start->box.y;
        };
        for (int i = 0; i < 60 && !atStart(); ++i) Key(Qt::Key_Tab);
        ASSERT_TRUE(atStart());
        QTest::qWait(20);
        // Back where it started: the window equals a fresh painting of the same screen.
        EXPECT_EQ(Difference(OnScreen(*window), Shown(window->Client())), "0 pixels in 0,0 0x0")
            << size.width();
        // And without the ring, the window is the screen as if it had never shown.
        QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(1, 1));
        QTest::qWait(20);
        EXPECT_FALSE(window->Client().Ring().has_value());
        EXPECT_EQ(Difference(OnScreen(*window), Shown(window->Client())), "0 pixels in 0,0 0x0")
            << size.width();
    }
}

TEST_F(KeyboardPlayTest, AssistiveTechnologyReadsTheFocusAndTheStatus) {
    StartRound(GameThreePeaks);
    Key(Qt::Key_Tab);
    QAccessibleInterface* playfield = QAccessible::queryAccessibleInterface(&window->Client());
    ASSERT_NE(playfield, nullptr);
    const std::optional<FocusTarget> focused = window->Client().Focus().Focused();
    ASSERT_TRUE(focused.has_value());
    EXPECT_EQ(playfield->text(QAccessible::Name).toStdString(), focused->name);
    EXPECT_EQ(playfield->text(QAccessible::Description).toStdString(), focused->description);

    // A round starts at its stock; each arrow key moves exactly as the core's focus moves for
    // that direction (from the stock, Left and Right lead to different places).
    EXPECT_EQ(playfield->text(QAccessible::Name), QStringLiteral("Stock"));
    EXPECT_EQ(playfield->text(QAccessible::Description), QStringLiteral("21 cards"));
    const auto after = [this](FocusKey key) {
        KeyboardFocus probe = window->Client().Focus();
        probe.Press(key);
        return probe.Focused()->name;
    };
    EXPECT_NE(after(FocusKey::Left), after(FocusKey::Right));
    const std::pair<Qt::Key, FocusKey> arrows[] = {{Qt::Key_Left, FocusKey::Left},
                                                   {Qt::Key_Right, FocusKey::Right},
                                                   {Qt::Key_Up, FocusKey::Up},
                                                   {Qt::Key_Down, FocusKey::Down}};
    for (const auto& [qtKey, key] : arrows) {
        const std::string expected = after(key);
        Key(qtKey);
        EXPECT_EQ(playfield->text(QAccessible::Name).toStdString(), expected) << qtKey;
    }

    // The status first, then each text the screen shows (here the round's banner).
    const std::vector<ScreenText> texts = window->Client().Focus().Texts();
    ASSERT_FALSE(texts.empty());
    ASSERT_EQ(playfield->childCount(), 1 + static_cast<int>(texts.size()));
    QAccessibleInterface* status = playfield->child(0);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Score 0, best 50000, time 120"));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        QAccessibleInterface* text = playfield->child(static_cast<int>(i) + 1);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->role(), QAccessible::StaticText);
        EXPECT_EQ(text->text(QAccessible::Name).toStdString(), texts[i].text);
        EXPECT_EQ(playfield->indexOfChild(text), static_cast<int>(i) + 1);
        EXPECT_FALSE(text->rect().isEmpty());
    }
}

TEST_F(KeyboardPlayTest, TheStatusIsShownAndToldAtTheMomentsThatMatterAndOnS) {
    // What the window told assistive technology of the status.
    std::vector<QString> told;
    QObject::connect(window.get(), &MainWindow::StatusTold,
                     [&](const QString& status) { told.push_back(status); });
    auto toldWith = [&](const QString& part) {
        return QTest::qWaitFor([&] { return !told.empty() && told.back().contains(part); }, 3000);
    };

    StartRound(GameThreePeaks);
    EXPECT_TRUE(toldWith(QStringLiteral("time 120"))) << "at the round's start";
    QAccessibleInterface* playfield = QAccessible::queryAccessibleInterface(&window->Client());
    QAccessibleInterface* status = playfield->child(0);
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->state().invisible);
    EXPECT_EQ(status->rect(),
              QRect(window->Client().mapToGlobal(window->Client().Shown().topLeft()),
                    window->Client().Shown().size()));

    // S says it on demand through the playfield's name, until the focus moves.
    Key(Qt::Key_Tab);
    const QString focusedName = playfield->text(QAccessible::Name);
    View().score = 300;
    Key(Qt::Key_S);
    EXPECT_EQ(playfield->text(QAccessible::Name),
              QStringLiteral("Score 300, best 50000, time 120"));
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), QStringLiteral("Score 300, best 50000, time 120"));
    Key(Qt::Key_Tab);
    EXPECT_NE(playfield->text(QAccessible::Name),
              QStringLiteral("Score 300, best 50000, time 120"));

    // The clock's last twenty seconds, each ten, then the round's end at time-up.
    QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(2, 2));  // starts the clock
    ASSERT_TRUE(View().clockStarted);
    const std::size_t before = told.size();
    View().timeLeft = 21;
    EXPECT_TRUE(toldWith(QStringLiteral("time 20")));
    View().timeLeft = 11;
    EXPECT_TRUE(toldWith(QStringLiteral("time 10")));
    View().timeLeft = 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return View().screenPhase == RoundOver; }, 3000));
    EXPECT_TRUE(toldWith(QStringLiteral("time 0")));
    EXPECT_EQ(told.size(), before + 3);  // nothing between those moments
}

TEST_F(KeyboardPlayTest, ShortcutsObeyTheirItemsEnablingRules) {
    // On the title: F2 opens the Select dialog, P (Pause) is refused.
    EXPECT_EQ(ModalOpenedBy([&] { Key(Qt::Key_F2); }), QStringLiteral("Select"));
    EXPECT_EQ(ModalOpenedBy([&] { Key(Qt::Key_P); }), QString());

    StartRound(GameTwentyOne);
    EXPECT_EQ(ModalOpenedBy([&] { Key(Qt::Key_F2); }), QString());  // not during a round
    EXPECT_EQ(ModalOpenedBy([&] { Key(Qt::Key_P); }), QStringLiteral("Game Paused"));
    EXPECT_EQ(ModalOpenedBy([&] { Key(Qt::Key_Pause); }), QStringLiteral("Game Paused"));
    EXPECT_EQ(ModalOpenedBy([&] { Key(Qt::Key_F1); }), QStringLiteral("How To Play 21"));
    EXPECT_EQ(View().screenPhase, Playing);

    Key(Qt::Key_Q, Qt::ControlModifier);
    QTest::qWait(20);
    EXPECT_TRUE(window->Destroyed());
}

TEST_F(KeyboardPlayTest, EnterOnTheTitlesNewGameOpensTheSelectDialog) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(ModalOpenedBy([&] { Key(Qt::Key_Return); }), QStringLiteral("Select"));
}

TEST_F(KeyboardPlayTest, SharpPixelsScaleByWholeMultiplesCentredOnBlack) {
    ResizeClient({1100, 900});
    window->Command(CmdSharpPixels)->trigger();
    QTest::qWait(0);
    EXPECT_EQ(window->Client().Shown(), QRect(230, 210, 640, 480));
    EXPECT_EQ(View().scaleX, 1.0);
    const QImage shown = Shown(window->Client());
    EXPECT_EQ(shown.pixel(100, 450) & 0xFFFFFFu, 0u);
    EXPECT_EQ(shown.pixel(1000, 100) & 0xFFFFFFu, 0u);
    EXPECT_EQ(shown.pixel(230 + 320, 210 + 240) & 0xFFFFFFu, host.WindowSurface().Pixel(320, 240));

    ResizeClient({1280, 960});
    EXPECT_EQ(window->Client().Shown(), QRect(0, 0, 1280, 960));
    EXPECT_EQ(View().scaleX, 2.0);

    window->Command(CmdSharpPixels)->trigger();  // off: the playfield fills the window again
    ResizeClient({1100, 900});
    EXPECT_EQ(window->Client().Shown(), QRect(0, 0, 1100, 900));
}

TEST_F(KeyboardPlayTest, MinimisingDuringARoundPauses) {
    StartRound(GameThreePeaks);
    QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, QPoint(630, 10));  // the clock runs
    EXPECT_EQ(ModalOpenedBy([&] { window->setWindowState(Qt::WindowMinimized); }),
              QStringLiteral("Game Paused"));
    EXPECT_EQ(View().timeLeft, 120);  // the clock stood still meanwhile

    // Not when the player chose otherwise.
    window->setWindowState(Qt::WindowNoState);
    window->Command(CmdPauseWhenHidden)->trigger();
    QTest::qWait(0);
    EXPECT_FALSE(window->Command(CmdPauseWhenHidden)->isChecked());
    EXPECT_EQ(ModalOpenedBy([&] { window->setWindowState(Qt::WindowMinimized); }), QString());
}

TEST_F(KeyboardPlayTest, TheWindowAndTheChoicesAreRememberedOutsideTheDataFile) {
    EXPECT_TRUE(window->Command(CmdPauseWhenHidden)->isChecked());  // on by default
    EXPECT_FALSE(window->Command(CmdSharpPixels)->isChecked());     // off by default
    ResizeClient({900, 700});
    window->Command(CmdSharpPixels)->trigger();
    window->Command(CmdPauseWhenHidden)->trigger();
    QTest::qWait(0);
    QFile data(dataFile);
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    const QByteArray savedBefore = data.readAll();
    data.close();
    window.reset();  // closes and saves

    data.open(QIODevice::ReadOnly);
    EXPECT_EQ(data.readAll(), savedBefore);  // nothing of the window in the data file
    data.close();
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                             QStringLiteral("pipsquare"), QStringLiteral("pipsquare"));
    EXPECT_TRUE(settings.fileName().startsWith(folder.path()));
    EXPECT_TRUE(settings.value(QStringLiteral("view/sharpPixels")).toBool());

    app = std::make_unique<CFdWinApp>(host, dataFile.toStdString());  // the next run
    ASSERT_TRUE(app->InitInstance());
    host.SetTimerSink([this](int id) { app->View().OnTimer(id); });
    window = std::make_unique<MainWindow>(*app, host);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->Client().size(), QSize(900, 700));
    EXPECT_TRUE(window->Command(CmdSharpPixels)->isChecked());
    EXPECT_FALSE(window->Command(CmdPauseWhenHidden)->isChecked());
    EXPECT_EQ(window->Client().Shown().size(), QSize(640, 480));
}

}  // namespace
