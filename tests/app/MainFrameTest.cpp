// The client area's limits on screens of more device pixels than logical ones: 640 x 480
// logical where it fits, else the largest 4:3 size that does, never below the playfield's
// own 640 x 480 device pixels.
#include <gtest/gtest.h>

#include "app/MainFrame.h"

namespace {

struct FitCase {
    const char* screen;
    int roomWidth, roomHeight;  // device pixels
    double ratio;
    int minWidth, minHeight;  // logical pixels
};

class FitClientTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitClientTest, TakesTheLargestSizeThatFits) {
    const FitCase& c = GetParam();
    const MainFrame::ClientLimits limits = MainFrame::FitClient(c.roomWidth, c.roomHeight, c.ratio);
    EXPECT_EQ(limits.minWidth, c.minWidth) << c.screen;
    EXPECT_EQ(limits.minHeight, c.minHeight) << c.screen;
    EXPECT_EQ(limits.maxWidth, MainFrame::kMaxClientWidth) << c.screen;
    EXPECT_EQ(limits.maxHeight, MainFrame::kMaxClientHeight) << c.screen;
    // The smallest client fits the room where the room is known, and the playfield keeps
    // its device pixels.
    if (c.roomWidth > 0) {
        EXPECT_LE(limits.minWidth * c.ratio, c.roomWidth) << c.screen;
        EXPECT_LE(limits.minHeight * c.ratio, c.roomHeight) << c.screen;
    }
    EXPECT_GE(limits.minWidth * c.ratio, MainFrame::kClientWidth) << c.screen;
    EXPECT_GE(limits.minHeight * c.ratio, MainFrame::kClientHeight) << c.screen;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FitClientTest,
    ::testing::Values(FitCase{"1:1, any room", 1024, 700, 1.0, 640, 480},
                      FitCase{"unknown room", 0, 0, 2.0, 640, 480},
                      FitCase{"2x on 1920 x 1080, room for 2x", 1920, 1000, 2.0, 640, 480},
                      FitCase{"2x on 1920 x 1080 under a tall title bar", 1920, 940, 2.0, 626, 470},
                      FitCase{"2x on 1366 x 768", 1366, 700, 2.0, 466, 350},
                      FitCase{"1.5x on 1280 x 720", 1280, 650, 1.5, 577, 433},
                      FitCase{"2x with room only for the playfield", 640, 480, 2.0, 320, 240},
                      FitCase{"3x on a tiny room", 700, 500, 3.0, 221, 166}));

}  // namespace
