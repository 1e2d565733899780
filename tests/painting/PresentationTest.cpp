// Presentation: margins, the composite with the background, and the copies to the window at
// 1:1, exact doubling and smoothed scales.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "PaintingFixture.h"
#include "StripReference.h"
#include "painting/Colours.h"
#include "platform/RasterOps.h"

namespace {

// Presents a playfield into a window surface and checks the resulting pixels, masks and
// invalidated rectangles. Expected pictures come either from arithmetic on the playfield's own
// buffers or from StripReference, which presents the same buffers step by step into a separate
// surface. A typical test picks the family and erase colour, calls SetWindow, then presents and
// compares. Window size, scales and family flag feed both presentations, so they have to be set
// before either one runs. The halftone vector width outlives a test, so the tests that change it
// put it back at their end.
TEST(PresentAreaTest, MarginsGrowUntilAnEdgeStopsThem) {
    struct Case {
        Rect asked, copy, work;
    };
    // The rows act as if both sides of an axis moved out one pixel at a time, up to eight steps,
    // with copy taken after the first. An axis stands still once its start is 0 or its end is
    // within 2 of the playfield's, and then neither side moves. For {630, 470, 5, 5}, copy ends at
    // 636 and 476; two more steps give {627, 467, 11, 11}, ending at 638 and 478, where both axes
    // stop.
    const Case cases[] = {
        {{100, 100, 50, 50}, {99, 99, 52, 52}, {92, 92, 66, 66}},
        {{0, 100, 50, 50}, {0, 99, 50, 52}, {0, 92, 50, 66}},        // left edge at 0
        {{100, 0, 50, 50}, {99, 0, 52, 50}, {92, 0, 66, 50}},        // top edge at 0
        {{600, 100, 38, 50}, {600, 99, 38, 52}, {600, 92, 38, 66}},  // x + w = 638
        {{630, 470, 5, 5}, {629, 469, 7, 7}, {627, 467, 11, 11}},    // right, bottom reach the end
        {{3, 5, 10, 10}, {2, 4, 12, 12}, {0, 0, 16, 20}},            // left and top reach 0
        {{624, 0, 16, 480}, {624, 0, 16, 480}, {624, 0, 16, 480}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.asked.x << "," << k.asked.y);
        const PresentArea area = GrowPresentArea(k.asked);
        EXPECT_EQ(area.copy, k.copy);
        EXPECT_EQ(area.work, k.work);
    }
}

// Sizes are rounded on their own, not derived from rounded edges. With x = 1, w = 1 and scale 1.5,
// both become 2, although the right edge 2 x 1.5 = 3 would leave a width of 1. At 1.5625, 99 gives
// 154.69, so 155, and 52 gives 81.25, so 81.
TEST(PresentAreaTest, WindowRectanglesRoundEachCoordinateAndSize) {
    EXPECT_EQ(ScaleToWindow({99, 99, 52, 52}, 1.5625, 1.5625), (Rect{155, 155, 81, 81}));
    EXPECT_EQ(ScaleToWindow({1, 3, 1, 3}, 1.5, 2.5), (Rect{2, 8, 2, 8}));
    EXPECT_EQ(ScaleToWindow({10, 20, 30, 40}, 1.0, 1.0), (Rect{10, 20, 30, 40}));
}

// Supplies buffers with known contents and two ways to predict the window: Composite and
// WindowShowsComposite calculate it from the buffers, while ByStrips lets StripReference draw it.
// googletest builds a new fixture object for each test, so a test may overwrite the buffers
// freely.
class PresentationTest : public PaintingTest {
protected:
    PresentationTest() {
        // A busy playfield with black holes, over a busy background.
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                // One pixel in eleven along a row is a hole, and the pattern shifts from row to
                // row: x = 0, 11, 22 in row 0, but x = 6, 17, 28 in row 1. Holes therefore fall at
                // varying offsets within strips and vectors.
                const bool hole = (x * 7 + y * 13) % 11 == 0;
                // The low bit set in blue keeps a pixel outside the holes from being 0 by
                // accident, for instance where x equals y and the exclusive or vanishes.
                playfield.composeBuffer.SetPixel(x, y, hole ? 0 : RGB(x, y, (x ^ y) | 1));
                playfield.backgroundBuffer.SetPixel(x, y, RGB(200, x * 3, y * 5));
            }
        }
    }

    // What the window should show of playfield pixel (x, y).
    Rgb Composite(int x, int y) const {
        const Rgb c = playfield.composeBuffer.Pixel(x, y);
        // Only a compose pixel of exactly 0 gives way to the background, and only in picture mode;
        // in solid mode the 0 itself is expected in the window.
        return c == 0 && playfield.PictureMode() ? playfield.backgroundBuffer.Pixel(x, y) : c;
    }

    // Whether every window pixel is the composite pixel it covers at `factor` times.
    ::testing::AssertionResult WindowShowsComposite(int factor) const {
        const Surface& w = host.window;
        for (int y = 0; y < w.Height(); ++y) {
            for (int x = 0; x < w.Width(); ++x) {
                // Integer division maps a block of window pixels to one playfield pixel: at factor
                // 2, columns 6 and 7 both read column 3. The window must measure 640 x 480 times
                // the factor, or the lookup leaves the playfield. The first mismatch ends the scan
                // and is the one reported.
                if (w.Pixel(x, y) != Composite(x / factor, y / factor)) {
                    return ::testing::AssertionFailure() << "window pixel " << x << "," << y;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // What the step-by-step presentation leaves in a window of the current size after `act`
    // has been done to it.
    template <typename Act>
    Surface ByStrips(Act act) {
        // Starting from kSentinel makes untouched pixels part of the comparison: a pixel that one
        // side draws and the other leaves alone shows up as a difference.
        Surface window(host.window.Width(), host.window.Height(), kSentinel);
        // The reference takes the scales and family in force at this moment, so SetWindow and the
        // mode choice must come before ByStrips. It draws into the local surface; host.window
        // lends only its size.
        StripReference reference(playfield, window, scaleX, scaleY, isNtFamily);
        act(reference);
        return window;
    }
};

// One combination of platform family and erase colour: nt is stored in isNtFamily, and picture
// selects kTransparentKey as the erase colour, which turns on picture mode, instead of a solid
// dark grey.
struct Setting {
    const char* name;
    bool nt;
    bool picture;
};
// The order matters: CanvasOrderWindowsTakeTheSamePixels picks the first three entries by index
// and leaves out the fourth.
const Setting kSettings[] = {
    {"NT, picture", true, true},
    {"NT, solid", true, false},
    {"9x, picture", false, true},
    {"9x, solid", false, false},
};

// Runs both entry points under the four settings, eight passes in total. At scale 1 neither the
// family nor the erase colour may alter the geometry, so the same arithmetic check serves them
// all.
TEST_F(PresentationTest, AtWindowSizeEveryPathCopiesOneToOne) {
    for (const Setting& s : kSettings) {
        for (const bool repaint : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (repaint ? ", repaint" : ", present all"));
            isNtFamily = s.nt;
            SetEraseColour(s.picture ? kTransparentKey : RGB(10, 10, 10));
            // SetWindow also puts the window back to kSentinel, so the picture left by the
            // previous pass cannot satisfy the check for this one.
            SetWindow(640, 480);
            repaint ? playfield.OnDraw() : playfield.PresentAll();
            EXPECT_TRUE(WindowShowsComposite(1));
        }
    }
}

// Compares with replicated pixels instead of the strip reference, so any blending between
// neighbours fails. It relies on the fixture starting in the NT family, because the other family
// does not scale.
TEST_F(PresentationTest, AtTwiceTheSizePixelsDoubleWithoutSmoothing) {
    for (const bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "picture" : "solid");
        SetEraseColour(picture ? kTransparentKey : RGB(10, 10, 10));
        SetWindow(1280, 960);
        playfield.PresentAll();
        EXPECT_TRUE(WindowShowsComposite(2));
    }
}

// Window sizes of every kind: 1:1, doubled, smoothed, just above the playfield, uneven scales,
// and full screens larger than the window frame allows.
constexpr int kSizes[][2] = {{640, 480},  {1000, 750},  {1280, 960},  {641, 481},   {801, 599},
                             {1366, 705}, {1500, 1200}, {1440, 1080}, {2560, 1920}, {600, 400}};

// Four settings, ten sizes and two entry points make 80 comparisons of whole windows, including
// the pixels that neither side draws.
TEST_F(PresentationTest, WholeFramesShowWhatTheirStripsShow) {
    for (const Setting& s : kSettings) {
        isNtFamily = s.nt;
        SetEraseColour(s.picture ? kTransparentKey : RGB(10, 10, 10));
        for (const auto& [width, height] : kSizes) {
            for (const bool repaint : {false, true}) {
                SCOPED_TRACE(testing::Message() << s.name << " " << width << "x" << height
                                                << (repaint ? " repaint" : ""));
                // This has to precede ByStrips, which reads the window's size and scales, and it
                // gives the real presentation the same kSentinel start as the reference.
                SetWindow(width, height);
                const Surface strips =
                    ByStrips([&](StripReference& r) { repaint ? r.OnDraw() : r.PresentAll(); });
                repaint ? playfield.OnDraw() : playfield.PresentAll();
                EXPECT_TRUE(host.window == strips);
            }
        }
    }
}

// Every vector width the halftone runs on gives the steps' pixels; the processor's widest is
// the one taken unless told.
TEST_F(PresentationTest, EveryVectorWidthShowsWhatTheStepsShow) {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        EXPECT_EQ(HalftoneVectorBytes(), 32);
    }
#endif
    // The right end is 601 + 37 = 638 and the bottom 411 + 67 = 478, where margins stop, so this
    // rectangle is presented without growth. Its odd corner and size also leave partial vectors at
    // the row ends.
    const Rect asked{601, 411, 37, 67};
    for (const int bytes : {16, 32}) {
        // A false result means the processor lacks this width, so the pass is skipped rather than
        // failed.
        if (!UseHalftoneVectorBytes(bytes)) {
            std::cout << bytes << "-byte vectors: not on this processor\n";
            continue;
        }
        for (const bool picture : {true, false}) {
            SetEraseColour(picture ? kTransparentKey : RGB(10, 10, 10));
            for (const auto& [width, height] : kSizes) {
                SCOPED_TRACE(testing::Message() << bytes << " bytes, " << width << "x" << height
                                                << (picture ? " picture" : " solid"));
                SetWindow(width, height);
                const Surface all = ByStrips([](StripReference& r) { r.PresentAll(); });
                playfield.PresentAll();
                EXPECT_TRUE(host.window == all);
                // A second reset is needed because PresentRect covers only part of the window;
                // over the full frame just drawn, the pixels outside the rectangle would no longer
                // be kSentinel as they are in the reference.
                SetWindow(width, height);
                const Surface one = ByStrips([&](StripReference& r) { r.PresentRect(asked); });
                playfield.PresentRect(asked.x, asked.y, asked.w, asked.h);
                EXPECT_TRUE(host.window == one);
            }
        }
    }
    // Zero returns to the default choice of width. The setting is not part of the fixture, so
    // later tests would inherit the last width tried. The checks above are EXPECT, which carry on
    // after a failure and so let this line run.
    UseHalftoneVectorBytes(0);
}

// Ten rectangles at ten sizes under four settings, 400 cases, compare the window and, in picture
// mode, the mask as well. A wrong mask can hide behind a matching window, so it is checked on its
// own.
TEST_F(PresentationTest, RectanglesShowWhatTheStepsShow) {
    // Inside, at the edges where the margin stops, odd corners and sizes, one pixel, off the
    // playfield.
    const Rect rects[] = {{100, 100, 50, 50}, {0, 0, 49, 67},     {3, 5, 10, 10},
                          {601, 411, 37, 67}, {630, 470, 20, 20}, {317, 1, 1, 1},
                          {0, 200, 640, 3},   {7, 0, 633, 480},   {1, 1, 30, 30},
                          {250, 300, 99, 13}};
    for (const Setting& s : kSettings) {
        isNtFamily = s.nt;
        SetEraseColour(s.picture ? kTransparentKey : RGB(10, 10, 10));
        for (const auto& [width, height] : kSizes) {
            for (const Rect& r : rects) {
                SCOPED_TRACE(testing::Message() << s.name << " " << width << "x" << height << " "
                                                << r.x << "," << r.y << " " << r.w << "x" << r.h);
                SetWindow(width, height);
                // The reference lives only inside ByStrips, so its mask is copied out here by the
                // lambda before the reference is destroyed.
                Surface mask;
                const Surface steps = ByStrips([&](StripReference& ref) {
                    ref.PresentRect(r);
                    mask = ref.mask;
                });
                playfield.PresentRect(r.x, r.y, r.w, r.h);
                ASSERT_TRUE(host.window == steps);
                if (s.picture) {
                    // The mask is compared over the work rectangle, which is wider than the copy
                    // rectangle where margins can grow. For {100, 100, 50, 50} that is 66 x 66
                    // pixels starting at 92, 92.
                    const PresentArea area = GrowPresentArea(r);
                    for (int y = std::max(area.work.y, 0); y < area.work.y + area.work.h; ++y) {
                        for (int x = std::max(area.work.x, 0); x < area.work.x + area.work.w; ++x) {
                            ASSERT_EQ(Rgb{playfield.maskBuffer.Pixel(x, y)}, mask.Pixel(x, y));
                        }
                    }
                }
            }
        }
    }
}

// Presents twice over different starting contents. A skipped pixel would keep kSentinel the first
// time and the fill colour the second, so the two results would differ.
TEST_F(PresentationTest, FullScreenSizesFillTheWholeWindow) {
    // Larger than the window frame allows: 1440 x 1080 (2.25 times) and 2560 x 1920 (4 times)
    // are smoothed over every pixel, as the steps present them.
    for (const auto& [width, height] : {std::pair{1440, 1080}, std::pair{2560, 1920}}) {
        SCOPED_TRACE(width);
        SetWindow(width, height);
        playfield.PresentAll();
        const Surface first = host.window;
        host.window.Fill(RGB(200, 100, 50));  // a window that held something else
        playfield.PresentAll();
        EXPECT_TRUE(host.window == first) << "every pixel is presented";
        // Two presentations have been recorded since SetWindow, hence the last entry rather than
        // the whole list.
        EXPECT_EQ(host.invalidated.back(), (Rect{0, 0, width, height}));
        EXPECT_TRUE(host.window == ByStrips([](StripReference& r) { r.PresentAll(); }));
    }
}

// Checks threefold and fivefold windows twice over: against the steps, and against plain
// replication, which would catch an error shared by both presentations.
TEST_F(PresentationTest, WholeMultiplesShowWhatTheStepsShow) {
    // Every playfield pixel k x k window pixels: replicated, exactly as the smoothing steps
    // give them. Four times is among the sizes above.
    const Rect rects[] = {{100, 100, 50, 50}, {630, 470, 20, 20}, {3, 5, 10, 10}};
    for (const Setting& s : kSettings) {
        if (!s.nt) continue;  // that family never scales
        SetEraseColour(s.picture ? kTransparentKey : RGB(10, 10, 10));
        for (const int factor : {3, 5}) {
            SetWindow(640 * factor, 480 * factor);
            SCOPED_TRACE(testing::Message() << s.name << " " << factor);
            const Surface all = ByStrips([](StripReference& r) { r.PresentAll(); });
            playfield.PresentAll();
            EXPECT_TRUE(host.window == all);
            EXPECT_TRUE(WindowShowsComposite(factor));
            // Repaints and single rectangles are tried at three times only; five times, a 3200 x
            // 2400 window, gets just the whole frame.
            if (factor != 3) continue;
            const Surface drawn = ByStrips([](StripReference& r) { r.OnDraw(); });
            SetWindow(640 * factor, 480 * factor);
            playfield.OnDraw();
            EXPECT_TRUE(host.window == drawn);
            for (const Rect& r : rects) {
                SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
                SetWindow(640 * factor, 480 * factor);
                const Surface steps = ByStrips([&](StripReference& ref) { ref.PresentRect(r); });
                playfield.PresentRect(r.x, r.y, r.w, r.h);
                EXPECT_TRUE(host.window == steps);
            }
        }
    }
}

// In a 1000 x 750 window the composite fills the top left 640 x 480 at its own size, and the rest
// must remain kSentinel.
TEST_F(PresentationTest, NineXFamilyCopiesOneToOneAtAnySize) {
    isNtFamily = false;
    SetWindow(1000, 750);
    playfield.PresentAll();
    const Surface& w = host.window;
    for (int y = 0; y < w.Height(); ++y) {
        for (int x = 0; x < w.Width(); ++x) {
            const Rgb want = x < 640 && y < 480 ? Composite(x, y) : kSentinel;
            ASSERT_EQ(w.Pixel(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(PresentationTest, PureBlackShowsTheBackgroundNearBlackStays) {
    const Rgb back = RGB(50, 100, 150);
    // Uniform background and white surroundings leave three pixels of interest: the key itself and
    // two dark colours that must not be mistaken for it.
    playfield.backgroundBuffer.Fill(back);
    playfield.composeBuffer.Fill(kWhite);
    playfield.composeBuffer.SetPixel(100, 100, kTransparentKey);
    playfield.composeBuffer.SetPixel(101, 100, kShadowColour);
    playfield.composeBuffer.SetPixel(102, 100, kPanelColour);
    for (const Setting& s : kSettings) {
        SCOPED_TRACE(s.name);
        if (!s.picture) continue;
        isNtFamily = s.nt;
        for (const int factor : {1, 2}) {
            if (!s.nt && factor == 2) continue;  // that family never scales
            SetWindow(640 * factor, 480 * factor);
            playfield.PresentRect(100, 100, 3, 1);
            EXPECT_EQ(host.window.Pixel(100 * factor, 100 * factor), back);
            EXPECT_EQ(host.window.Pixel(101 * factor, 100 * factor), kShadowColour);
            EXPECT_EQ(host.window.Pixel(102 * factor, 100 * factor), kPanelColour);
            // The mask holds 1 where the compose pixel equals the key and 0 elsewhere, in
            // playfield coordinates whatever the window scale.
            EXPECT_EQ(playfield.maskBuffer.Pixel(100, 100), 1);
            EXPECT_EQ(playfield.maskBuffer.Pixel(101, 100), 0);
        }
    }
    // isNtFamily is still false here, left by the last picture setting in the loop, so the solid
    // check runs in the 9x family at 1:1.
    SetEraseColour(RGB(10, 10, 10));
    SetWindow(640, 480);
    playfield.PresentRect(100, 100, 3, 1);
    EXPECT_EQ(host.window.Pixel(100, 100), kTransparentKey) << "solid mode shows black";
}

// Expects exactly one invalidated rectangle per call, then probes the window around it to confirm
// that the rectangle matches what was drawn.
TEST_F(PresentationTest, EachPathNamesTheWindowRectangleItChanged) {
    struct Case {
        const char* name;
        bool picture;
        int width, height;
        Rect asked, changed;
    };
    // All but the last ask for the same rectangle, whose copy is {99, 99, 52, 52} and work {92,
    // 92, 66, 66}. Doubling turns the latter into {184, 184, 132, 132}; 1000 / 640 = 1.5625 turns
    // the former into {155, 155, 81, 81}. The last one gets no margin, as it ends past the
    // playfield, and is cut to the 10 pixels left.
    const Case cases[] = {
        {"1:1 copies the work rectangle", true, 640, 480, {100, 100, 50, 50}, {92, 92, 66, 66}},
        {"doubling copies it doubled", true, 1280, 960, {100, 100, 50, 50}, {184, 184, 132, 132}},
        {"scaled path copies the copy rectangle",
         false,
         640,
         480,
         {100, 100, 50, 50},
         {99, 99, 52, 52}},
        {"... at window scale", false, 1000, 750, {100, 100, 50, 50}, {155, 155, 81, 81}},
        {"clipped to the window", true, 640, 480, {630, 470, 20, 20}, {630, 470, 10, 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetEraseColour(k.picture ? kTransparentKey : RGB(10, 10, 10));
        SetWindow(k.width, k.height);
        playfield.PresentRect(k.asked.x, k.asked.y, k.asked.w, k.asked.h);
        EXPECT_EQ(host.invalidated, std::vector<Rect>{k.changed});
        const Rect c = k.changed;
        // The changed rectangles start at 99 or later on both axes, so the neighbours to the left
        // and above exist.
        EXPECT_EQ(host.window.Pixel(c.x - 1, c.y), kSentinel) << "nothing left of it";
        EXPECT_EQ(host.window.Pixel(c.x, c.y - 1), kSentinel) << "nothing above it";
        EXPECT_NE(host.window.Pixel(c.x, c.y), kSentinel);
        EXPECT_NE(host.window.Pixel(c.x + c.w - 1, c.y + c.h - 1), kSentinel);
    }
}

TEST_F(PresentationTest, HalftoneKeepsUniformColoursAndBlendsEdges) {
    const Rgb colour = RGB(30, 60, 90);
    // A solid erase colour is needed for the second half too: in picture mode the black side would
    // be replaced by the background.
    SetEraseColour(colour);
    SetWindow(1000, 750);
    playfield.ClearPlayfield();
    playfield.PresentAll();
    // Both a rounding error in the blend and a pixel left at kSentinel would break this equality.
    for (const Rgb p : host.window.Pixels()) ASSERT_EQ(p, colour) << "and no gaps";

    // White up to playfield column 320, black from 321: 321 x 1.5625 = 501.56.
    playfield.composeBuffer.Fill(kTransparentKey);
    playfield.composeBuffer.FillRect({0, 0, 321, 480}, kWhite);
    playfield.PresentAll();
    const int row = 300;
    // Window pixel 501 covers playfield columns 320.64 to 321.28, so about 56% of it is white.
    // Pixels 495 and 505 lie far enough from that edge to stay pure.
    EXPECT_EQ(host.window.Pixel(495, row), kWhite);
    EXPECT_EQ(host.window.Pixel(505, row), kTransparentKey);
    int between = 0;
    for (int x = 495; x < 505; ++x) {
        const Rgb here = host.window.Pixel(x, row), next = host.window.Pixel(x + 1, row);
        // Going right the brightness may fall or hold but not rise, which rules out ringing, and
        // equal channels rule out a colour fringe.
        EXPECT_GE(RedOf(here), RedOf(next)) << "x " << x;
        EXPECT_TRUE(RedOf(here) == GreenOf(here) && GreenOf(here) == BlueOf(here));
        between += (here != kWhite && here != kTransparentKey) ? 1 : 0;
    }
    EXPECT_GE(between, 1) << "the edge is smoothed";
}

// A hidden playfield leaves the compose buffer out of the repaint: the background alone goes to
// the top left 640 x 480 at 1:1, even though the window's scale is 1.5625.
TEST_F(PresentationTest, HiddenPlayfieldRepaintsTheBackgroundUnscaled) {
    playfieldHidden = true;
    SetWindow(1000, 750);
    playfield.OnDraw();
    const Surface& w = host.window;
    for (int y = 0; y < w.Height(); ++y) {
        for (int x = 0; x < w.Width(); ++x) {
            const Rgb want =
                x < 640 && y < 480 ? playfield.backgroundBuffer.Pixel(x, y) : kSentinel;
            ASSERT_EQ(w.Pixel(x, y), want) << x << "," << y;
        }
    }
    // Strips 50 pixels wide: those past the background's width change nothing.
    ASSERT_EQ(host.invalidated.size(), 13u);
    EXPECT_EQ(host.invalidated[1], (Rect{50, 0, 50, 480}));
    // Twelve full strips reach column 600, leaving 40 of the 640 columns for the thirteenth. The
    // size assertion above keeps this index in range.
    EXPECT_EQ(host.invalidated[12], (Rect{600, 0, 40, 480}));
}

TEST_F(PresentationTest, BackgroundOnlyStretchesTheWholeBackground) {
    SetWindow(1280, 960);
    playfield.ShowBackgroundOnly();
    EXPECT_EQ(host.invalidated, std::vector<Rect>{(Rect{0, 0, 1280, 960})});
    // Steps of 7 and 5 sample the window for speed. Neither shares a factor with 2 or 3, so every
    // position within a doubled or tripled block is still visited.
    for (int y = 0; y < 960; y += 7) {
        for (int x = 0; x < 1280; x += 5) {
            ASSERT_EQ(host.window.Pixel(x, y), playfield.backgroundBuffer.Pixel(x / 2, y / 2));
        }
    }
    SetWindow(1920, 1440);  // a whole multiple: replicated
    playfield.ShowBackgroundOnly();
    for (int y = 0; y < 1440; y += 7) {
        for (int x = 0; x < 1920; x += 5) {
            ASSERT_EQ(host.window.Pixel(x, y), playfield.backgroundBuffer.Pixel(x / 3, y / 3));
        }
    }
    playfield.backgroundBuffer.Fill(RGB(40, 80, 120));
    // The scales now differ, 1000 / 640 = 1.5625 and 751 / 480 = 1.5646, so a uniform picture is
    // used: any gap or rounding error stands out without predicting blended colours.
    SetWindow(1000, 751);
    playfield.ShowBackgroundOnly();
    for (const Rgb p : host.window.Pixels()) ASSERT_EQ(p, RGB(40, 80, 120));
}

// The spare takes no margin and no composite with the background: the window rectangle is the
// asked one times the factor, for example {550, 434, 178, 82} at twice the size.
TEST_F(PresentationTest, SpareRectanglesGoStraightToTheWindow) {
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) playfield.SpareBuffer().SetPixel(x, y, RGB(x, y, 7));
    }
    // A key-coloured pixel inside the rectangle must arrive as it is, not as the background.
    playfield.SpareBuffer().SetPixel(280, 220, kTransparentKey);
    for (const int factor : {1, 2, 3}) {
        SCOPED_TRACE(factor);
        SetWindow(640 * factor, 480 * factor);
        playfield.PresentRectFromSpare(275, 217, 89, 41);
        EXPECT_EQ(host.invalidated,
                  std::vector<Rect>{(Rect{275 * factor, 217 * factor, 89 * factor, 41 * factor})});
        for (int y = 0; y < 480 * factor; ++y) {
            for (int x = 0; x < 640 * factor; ++x) {
                const bool inside =
                    x >= 275 * factor && x < 364 * factor && y >= 217 * factor && y < 258 * factor;
                const Rgb want =
                    inside ? playfield.SpareBuffer().Pixel(x / factor, y / factor) : kSentinel;
                ASSERT_EQ(host.window.Pixel(x, y), want) << x << "," << y;
            }
        }
    }
}

// A window in canvas order gets from every path the pixels the core's order gets, each as
// its bytes red, green, blue, 255, and the same pixels left alone: at every vector width, the
// ten sizes, whole frames, rectangles, the spare, the background and the hidden playfield.
TEST_F(PresentationTest, CanvasOrderWindowsTakeTheSamePixels) {
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) playfield.SpareBuffer().SetPixel(x, y, RGB(x, 7, y));
    }
    struct Act {
        const char* name;
        bool hidden;
        // A plain function pointer suffices because the lambdas below capture nothing; the
        // playfield is handed in as the argument.
        void (*act)(Playfield&);
    };
    const Act acts[] = {
        {"present all", false, [](Playfield& p) { p.PresentAll(); }},
        {"repaint", false, [](Playfield& p) { p.OnDraw(); }},
        {"rectangle", false, [](Playfield& p) { p.PresentRect(601, 411, 37, 67); }},
        {"corner", false, [](Playfield& p) { p.PresentRect(3, 5, 10, 10); }},
        {"spare", false, [](Playfield& p) { p.PresentRectFromSpare(275, 217, 89, 41); }},
        {"background", false, [](Playfield& p) { p.ShowBackgroundOnly(); }},
        {"hidden repaint", true, [](Playfield& p) { p.OnDraw(); }},
    };
    // The 9x family's solid mode copies 1:1 as its picture mode does.
    const Setting settings[] = {kSettings[0], kSettings[1], kSettings[2]};
    // Presents in core order first and converts that result into the expectation, then repeats the
    // act in canvas order. Both the pixels and the list of invalidated rectangles must agree.
    const auto check = [&](const Act& a, int width, int height) {
        playfieldHidden = a.hidden;
        SetWindow(width, height);
        a.act(playfield);
        Surface want = host.window;
        for (int y = 0; y < height; ++y) CanvasOrderRow(want.Row(y), want.Row(y), 0, width);
        const std::vector<Rect> changed = host.invalidated;
        SetWindow(width, height);
        // The expectation had its untouched kSentinel pixels converted too, so the canvas window
        // must start from the converted sentinel.
        host.window.Fill(ToCanvasOrder(kSentinel));
        host.order = PixelOrder::Canvas;
        a.act(playfield);
        // Core order is restored before the checks, since the next call begins with a pass in core
        // order.
        host.order = PixelOrder::Core;
        EXPECT_TRUE(host.window == want);
        EXPECT_EQ(host.invalidated, changed);
    };
    for (const int bytes : {16, 32}) {
        if (!UseHalftoneVectorBytes(bytes)) continue;
        for (const Setting& s : settings) {
            isNtFamily = s.nt;
            SetEraseColour(s.picture ? kTransparentKey : RGB(10, 10, 10));
            for (const auto& [width, height] : kSizes) {
                for (const Act& a : acts) {
                    SCOPED_TRACE(testing::Message() << bytes << " bytes, " << s.name << " " << width
                                                    << "x" << height << " " << a.name);
                    check(a, width, height);
                }
            }
        }
    }
    // The last act in the list hides the playfield, so the flag is still true when the loops end.
    playfieldHidden = false;
    UseHalftoneVectorBytes(0);
}

TEST(CanvasOrderTest, RowsTakeEachPixelsBytesRedGreenBlueOpaque) {
    // Rows of every length around the vector's four pixels, converted apart and in place.
    for (int length = 0; length <= 9; ++length) {
        // One extra element at each end, holding 7, guards against writes outside the row. With
        // length 0 the two guards are all there is.
        std::vector<Rgb> in, out(static_cast<std::size_t>(length) + 2, 7);
        for (int x = 0; x < length; ++x) in.push_back(RGB(x * 40, 255 - x, x * 3 + 1));
        std::vector<Rgb> same = in;
        CanvasOrderRow(out.data() + 1, in.data(), 0, length);
        CanvasOrderRow(same.data(), same.data(), 0, length);
        EXPECT_EQ(out.front(), 7u);
        EXPECT_EQ(out.back(), 7u);
        for (int x = 0; x < length; ++x) {
            SCOPED_TRACE(testing::Message() << length << " pixels, pixel " << x);
            std::uint8_t bytes[4];
            // Copying the memory out shows the bytes in the order they are stored, which a
            // comparison of whole pixel values would not reveal.
            std::memcpy(bytes, &out[static_cast<std::size_t>(x) + 1], sizeof bytes);
            const Rgb c = in[static_cast<std::size_t>(x)];
            EXPECT_EQ(bytes[0], RedOf(c));
            EXPECT_EQ(bytes[1], GreenOf(c));
            EXPECT_EQ(bytes[2], BlueOf(c));
            EXPECT_EQ(bytes[3], 255);
            EXPECT_EQ(same[static_cast<std::size_t>(x)], ToCanvasOrder(c));
        }
    }
}

}  // namespace
