// On a screen of two device pixels per logical pixel, a 640 x 480 window is drawn by the
// view's own exact doubling at the screen's resolution, and clicks stay on their pixels.
#include <QDir>
#include <QLabel>

#include "dialogs/HelpDialogs.h"
#include "hosts/qt/TemplateDialog.h"
#include "tests/qt/MainWindowFixture.h"

namespace {

TEST_F(MainWindowTest, TheViewDrawsAtTheScreensResolution) {
    ASSERT_DOUBLE_EQ(window->devicePixelRatioF(), 2.0);
    EXPECT_EQ(window->Client().size(), QSize(640, 480));
    EXPECT_EQ(window->Client().CoreSize(), QSize(1280, 960));
    EXPECT_DOUBLE_EQ(View().scaleX, 2.0);
    EXPECT_DOUBLE_EQ(View().scaleY, 2.0);

    // What is shown is the surface pixel for pixel, and the surface is the playfield doubled.
    const QImage shown = window->Client().grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(1280, 960));
    const Surface& surface = host.WindowSurface();
    int differing = 0;
    for (int y = 0; y < 960; y += 7) {
        for (int x = 0; x < 1280; x += 5) {
            if ((shown.pixel(x, y) & 0xFFFFFFu) != surface.Pixel(x, y)) ++differing;
            if (surface.Pixel(x, y) != surface.Pixel(x ^ 1, y ^ 1)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The About box's icon is the 64-pixel one shown at 32 logical pixels, not 32 enlarged.
TEST(HiDpiAboutBox, ShowsTheProgramIconAtTheScreensResolution) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromLocal8Bit(qgetenv("PIPSQUARE_GAME_DIR")));
    CAboutDlg model;
    model.Initialise();
    TemplateDialog dialog(model, nullptr);
    QDir::setCurrent(previous);
    const QPixmap icon = qobject_cast<QLabel*>(dialog.ControlWidget(0))->pixmap();
    EXPECT_EQ(icon.size(), QSize(64, 64));
    EXPECT_DOUBLE_EQ(icon.devicePixelRatio(), 2.0);
    EXPECT_EQ(dialog.ControlWidget(0)->size(), QSize(32, 32));
}

struct ClickCase {
    QPoint at;  // logical pixels
    bool quits;
};

class HiDpiClickTest : public MainWindowTest, public ::testing::WithParamInterface<ClickCase> {};

// The Marathon statistics page's "quit" spans playfield x 358..409 and y 335..362.
TEST_P(HiDpiClickTest, ReachesThePlayfieldPixelUnderThePointer) {
    View().screenPhase = RoundOver;
    View().gameMode = Marathon;
    View().statsPageShown = true;
    QTest::mouseClick(&window->Client(), Qt::LeftButton, {}, GetParam().at);
    EXPECT_EQ(View().screenPhase, GetParam().quits ? Title : RoundOver);
}

INSTANTIATE_TEST_SUITE_P(Clicks, HiDpiClickTest,
                         ::testing::Values(ClickCase{{358, 335}, true},
                                           ClickCase{{357, 340}, false},
                                           ClickCase{{409, 362}, true},
                                           ClickCase{{409, 363}, false}));

}  // namespace
