// On a screen of two device pixels per logical pixel the program starts wherever the
// playfield's 640 x 480 device pixels fit: at 2x where that fits, else at the largest size
// that does, and the window fits the screen.
#include <QScreen>

#include "app/MainFrame.h"
#include "tests/qt/MainWindowFixture.h"

namespace {

TEST_F(MainWindowTest, ThePlayfieldTakesTheLargestSizeTheScreenHas) {
    QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const qreal ratio = screen->devicePixelRatio();
    ASSERT_GT(ratio, 1.0);
    EXPECT_GT(host.FullScreenClientHeight(), MainFrame::kClientHeight);  // in device pixels

    const QSize client = window->Client().size();
    const QSize menu(0, window->menuBar()->height());
    const bool twiceFits =
        MainFrame::kClientHeight + menu.height() <= screen->availableGeometry().height() &&
        MainFrame::kClientWidth <= screen->availableGeometry().width();
    if (twiceFits) {
        EXPECT_EQ(client, QSize(MainFrame::kClientWidth, MainFrame::kClientHeight));
        EXPECT_DOUBLE_EQ(View().scaleX, ratio);
    } else {
        EXPECT_LT(client.height(), MainFrame::kClientHeight);
        EXPECT_LE(client.height() + menu.height(), screen->availableGeometry().height());
        EXPECT_GT(View().scaleX, 1.0);
    }
    // The playfield keeps at least its own pixels, in its own proportions.
    const QSize core = window->Client().CoreSize();
    EXPECT_GE(core.width(), MainFrame::kClientWidth);
    EXPECT_GE(core.height(), MainFrame::kClientHeight);
    EXPECT_NEAR(core.width() * 3.0 / 4.0, core.height(), 2.0);
    EXPECT_TRUE(screen->availableGeometry().contains(window->frameGeometry()));
}

}  // namespace
