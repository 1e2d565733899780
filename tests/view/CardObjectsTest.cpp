// The view's card-object painters: card places, columns, the stock and buttons, their tags,
// selection tint and what each presents.
#include <gtest/gtest.h>

#include "tests/view/ViewFixture.h"

namespace {

// The two marks differ from each other and from the colours the tests expect, so a pixel still
// holding one shows that presenting or drawing never reached it.
constexpr Rgb kSentinel = RGB(1, 2, 3);   // window pixels nothing has presented
constexpr Rgb kUntouched = RGB(3, 5, 7);  // compose pixels nothing has drawn
constexpr Rgb kSolid = RGB(0, 90, 0);

class CardObjectsTest : public ViewTest {
public:
    // The stock's count box at (417, 330): every pixel is the box's blue, a digit's white or
    // its shadow, and some are blue.
    ::testing::AssertionResult OnCountBox() const {
        // Counts the blue pixels because an area of nothing but white and shadow would otherwise
        // pass. The 16 columns hold two digits of 8 pixels each.
        int blue = 0;
        for (int y = 330; y < 338; ++y) {
            for (int x = 417; x < 433; ++x) {
                const Rgb p = At(x, y);
                if (p == RGB(8, 8, 130)) ++blue;
                if (p != RGB(8, 8, 130) && p != kWhite && p != kShadowColour) {
                    return ::testing::AssertionFailure() << "at " << x << "," << y;
                }
            }
        }
        if (blue == 0) return ::testing::AssertionFailure() << "no box";
        return ::testing::AssertionSuccess();
    }

protected:
    // Marks both surfaces before each test, so whatever differs from the marks later was drawn or
    // presented since.
    CardObjectsTest() {
        view.playfield.composeBuffer.Fill(kUntouched);
        host.WindowSurface().Fill(kSentinel);
    }
    // With a blank font `Shows` would be looking for empty cells, so the digit checks would prove
    // nothing. A fatal failure in SetUp keeps the test body from running.
    void SetUp() override { ASSERT_NE(view.digitFont[7], Pattern8{}) << "no installed font"; }

    void SetEraseColour(Rgb c) {
        view.bgRed = RedOf(c);
        view.bgGreen = GreenOf(c);
        view.bgBlue = BlueOf(c);
    }

    Rgb At(int x, int y) const { return view.playfield.composeBuffer.Pixel(x, y); }

    // The smallest rectangle around every window pixel that has been presented.
    Rect Presented() {
        const Surface& w = host.WindowSurface();
        // The bounds start inside out, so the first presented pixel sets all four.
        int left = w.Width(), top = w.Height(), right = -1, bottom = -1;
        for (int y = 0; y < w.Height(); ++y) {
            for (int x = 0; x < w.Width(); ++x) {
                if (w.Pixel(x, y) == kSentinel) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        // `right` is still -1 when no pixel differs from the sentinel; the result is then an empty
        // rectangle, which the tests compare with `Rect{}`.
        if (right < 0) return {};
        // Both edges are inclusive, hence the + 1: columns 200 to 249 make a width of 50.
        return {left, top, right - left + 1, bottom - top + 1};
    }

    // Whether the 8 x 8 cell at (x, y) is white exactly where the pattern is set.
    ::testing::AssertionResult Shows(int x, int y, const Pattern8& pattern) const {
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const bool set = pattern[static_cast<std::size_t>(8 * r + c)] != 0;
                const bool white = At(x + c, y + r) == kWhite;
                // Compares both ways, so a white pixel where the pattern is clear fails just as an
                // unlit one does where it is set.
                if (set != white) {
                    return ::testing::AssertionFailure() << "at " << x + c << "," << y + r;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult ShowsDigit(int x, int y, int digit) const {
        return Shows(x, y, view.digitFont[static_cast<std::size_t>(digit)]);
    }

    // What presenting the rectangle itself shows of the window, for comparison.
    Rect PresentedBy(int x, int y, int w, int h) {
        // Wipes the window before and after, so call this before the drawing under test: anything
        // presented earlier is lost. Measuring a real PresentRect call lets the expected area go
        // through the same scaling and clipping as the painter's own.
        host.WindowSurface().Fill(kSentinel);
        view.PresentRect(x, y, w, h);
        const Rect r = Presented();
        host.WindowSurface().Fill(kSentinel);
        return r;
    }
};

TEST_F(CardObjectsTest, EmptyPlacesEraseTheirStripAndShowTheirStyle) {
    SetEraseColour(kSolid);
    struct Case {
        bool column;
        int style;
        bool darkBox, frame;
    };
    // Style 0 has both the dark box and the frame, style 1 neither. Style 2 is where the two kinds
    // part: a card place keeps its frame, a column shows nothing.
    const Case cases[] = {
        {false, 0, true, true}, {false, 1, false, false}, {false, 2, false, true},
        {true, 0, true, true},  {true, 1, false, false},  {true, 2, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.column ? "column" : "card") << " style " << k.style);
        // Every case draws at the same spot, so the marks must be restored or the last case's
        // pixels would count for this one.
        view.playfield.composeBuffer.Fill(kUntouched);
        if (k.column) {
            view.columns[1].Place(200, 100, k.style);
            view.DrawColumn(1);
        } else {
            view.cards[1].Place(200, 100, k.style);
            view.DrawCardSlot(1);
        }
        // An untagged place also erases a strip one row high above it, here y = 99, across the
        // full 50 columns from 200 to 249. The three checks after it pin the left, right and upper
        // limits.
        for (int x = 200; x < 250; ++x) ASSERT_EQ(At(x, 99), kSolid) << x;  // the strip
        EXPECT_EQ(At(199, 99), kUntouched);
        EXPECT_EQ(At(250, 100), kUntouched);
        EXPECT_EQ(At(200, 98), kUntouched);
        EXPECT_EQ(At(200, 100), kSolid);  // the frame's corner stays erased
        EXPECT_EQ(At(201, 100), k.frame ? kWhite : kSolid);
        EXPECT_EQ(At(248, 166), k.frame ? kWhite : kSolid);
        EXPECT_EQ(At(225, 130), k.darkBox ? kDark : kSolid);
    }
}

TEST_F(CardObjectsTest, ATaggedPlaceErasesTheWholeTagStrip) {
    SetEraseColour(kSolid);
    view.LoadBackground(kTitlePicture);  // solid mode: the background is the colour
    // Style 1 draws neither box nor frame, so the pixels around the tag box can only be the erase
    // colour.
    view.cards[2].Place(300, 200, 1);
    view.cards[2].SetTag(7);
    view.DrawCardSlot(2);
    // A tag makes the strip ten rows high, 190 to 199 for a place at y = 200. Row 189 must stay
    // untouched.
    for (int y = 190; y < 200; ++y) {
        EXPECT_EQ(At(300, y), kSolid) << y;  // beside the tag box
        EXPECT_EQ(At(349, y), kSolid) << y;
    }
    EXPECT_EQ(At(320, 198), kSolid);  // below the tag box
    // One row above the strip, so erasing too high shows here.
    EXPECT_EQ(At(300, 189), kUntouched);
}

TEST_F(CardObjectsTest, TheTagBoxDimsTheBackgroundAndCentresTheNumber) {
    // Picture mode: every background pixel of the box in its own colour.
    Surface& background = view.playfield.backgroundBuffer;
    for (int y = 0; y < 480; ++y) {
        // Within the box's area red follows the column and green the row, so a dimmed pixel taken
        // from the wrong place has the wrong colour.
        for (int x = 0; x < 640; ++x) background.SetPixel(x, y, RGB(x, y, 255 - (x % 200)));
    }
    struct Case {
        int tag, numberX;
    };
    // The number is centred on x + 25 and each digit is 8 wide, so every further digit moves the
    // start 4 to the left: 125 - 4 = 121, 125 - 8 = 117, 125 - 12 = 113.
    for (const Case k : {Case{7, 121}, Case{12, 117}, Case{123, 113}}) {
        SCOPED_TRACE(k.tag);
        view.cards[0].Place(100, 150, 0);
        view.cards[0].SetNumber(5);
        view.cards[0].TurnFaceUp();
        view.cards[0].SetTag(k.tag);
        view.DrawCardSlot(0);
        const std::string text = std::to_string(k.tag);
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_TRUE(ShowsDigit(k.numberX + 8 * static_cast<int>(i), 140, text[i] - '0'));
        }
        // Columns of the box away from the number show the dimmed background.
        for (int y = 140; y < 148; ++y) {
            // The longest number, 123, covers columns 113 to 136, so these five stay clear of the
            // digits for every tag.
            for (const int x : {105, 106, 110, 140, 144}) {
                const Rgb b = background.Pixel(x, y);
                // Divides before doubling, and the order matters to the result: 110 gives 2 * 36 =
                // 72, while doubling first would give 73.
                EXPECT_EQ(At(x, y),
                          RGB(2 * (RedOf(b) / 3), 2 * (GreenOf(b) / 3), 2 * (BlueOf(b) / 3)))
                    << x << "," << y;
            }
        }
    }

    // Solid mode: the colour dimmed.
    SetEraseColour(RGB(90, 150, 255));
    view.LoadBackground(kTitlePicture);
    view.DrawCardSlot(0);
    // Two thirds of each channel of the erase colour: 90, 150 and 255 become 60, 100 and 170. The
    // card still carries tag 123 from the loop, and both pixels checked lie outside its digits.
    EXPECT_EQ(At(105, 140), RGB(60, 100, 170));
    EXPECT_EQ(At(144, 147), RGB(60, 100, 170));
}

TEST_F(CardObjectsTest, ASelectedCardKeepsOnlySomeColourBits) {
    view.rankPictures[12] = Pattern7{};
    // Replacing the rank's picture with a single pixel leaves one known place, two pixels in from
    // the card's corner, where the suit's red must show.
    view.rankPictures[12][0] = 1;  // the ace's rank is one pixel at the corner
    view.cards[3].Place(100, 150, 0);
    // A card number is 13 times the suit plus the rank. Diamonds are suit 1 and the ace is rank
    // 12, which is also the index of the picture replaced above.
    view.cards[3].SetNumber(13 + 12);  // ace of diamonds
    view.cards[3].TurnFaceUp();
    view.cards[3].SetTag(4);
    view.cards[3].Select();
    view.DrawCardSlot(3);
    // The tint is a bitwise AND, so white, with every bit set, turns into the mask itself.
    EXPECT_EQ(At(120, 200), RGB(178, 217, 255));  // white
    EXPECT_EQ(At(102, 152), RGB(128, 0, 0));      // red, 200 AND 178
    EXPECT_EQ(At(100, 217), kTransparentKey);     // an erased corner stays black
    // The AND works on the packed colour, each channel by itself: 8 AND 178 is 0, 8 AND 217 is 8
    // and 8 AND 255 is 8, giving RGB(0, 8, 8).
    EXPECT_EQ(At(100, 150), RGB(8, 8, 8) & RGB(178, 217, 255));
    // `ShowsDigit` wants pure white, so a tinted digit, which would be RGB(178, 217, 255), fails.
    EXPECT_TRUE(ShowsDigit(121, 140, 4));  // the tag is not tinted
}

TEST_F(CardObjectsTest, AColumnDrawsItsCardsTwentyApartAndPresentsThemWithItsStrip) {
    EnterPlaying();
    CardColumn& column = view.columns[4];
    column.Place(200, 150, 0);
    column.Push(0, true);
    column.Push(1, false);
    column.Push(2, false);
    // 68 rows for the bottom card, 20 for each of the two cards above it and one for the strip:
    // 109 rows, 149 to 257. That is why row 258 is untouched below.
    const Rect whole = PresentedBy(200, 149, 50, 68 + 40 + 1);
    view.DrawColumn(4);
    EXPECT_EQ(Presented(), whole);
    // The cards start at 150, 170 and 190, so the separating lines fall on rows 169 and 189.
    EXPECT_EQ(At(201, 169), kDark);  // the dark line above the second card
    EXPECT_EQ(At(201, 189), kDark);
    EXPECT_EQ(At(201, 256), kWhite);  // the bottom card is whole
    EXPECT_EQ(At(201, 258), kUntouched);

    // The tag widens the strip from one row to ten, so the area starts at 140 and still ends at
    // 257. It is measured before the draw because measuring wipes the window.
    const Rect tagged = PresentedBy(200, 140, 50, 68 + 40 + 10);
    column.SetTag(-2);
    view.DrawColumn(4);
    EXPECT_EQ(Presented(), tagged);
    // Guards the comparison itself: if both areas came out alike, the check above could not tell a
    // tagged column from a plain one.
    EXPECT_NE(tagged, whole);
    // Tag -2 is drawn as a letter-font sign instead of a number, centred as a single character at
    // 200 + 21.
    EXPECT_TRUE(Shows(221, 140, view.letterFont[33]));  // "?"

    // Outside a round nothing is presented.
    host.WindowSurface().Fill(kSentinel);
    // The window was just wiped, so any pixel presented outside the playing phase would give a
    // rectangle that isn't empty.
    view.screenPhase = RoundOver;
    view.DrawColumn(4);
    EXPECT_EQ(Presented(), Rect{});
}

TEST_F(CardObjectsTest, ACardPlacePresentsItsCellAndStrip) {
    EnterPlaying();
    view.cards[5].Place(300, 200, 2);
    // 68 rows of cell and one of strip, 199 to 267. With a tag the strip has ten rows, so the area
    // below starts at 190 and is 78 high.
    const Rect plain = PresentedBy(300, 199, 50, 69);
    view.DrawCardSlot(5);
    EXPECT_EQ(Presented(), plain);
    const Rect tagged = PresentedBy(300, 190, 50, 78);
    view.cards[5].SetTag(12);
    view.DrawCardSlot(5);
    EXPECT_EQ(Presented(), tagged);
    EXPECT_NE(tagged, plain);
}

TEST_F(CardObjectsTest, TheStockShowsItsCountAsTwoDigits) {
    SetEraseColour(kSolid);
    EnterPlaying();
    view.stock.Place(400, 300);
    for (int n = 0; n < 7; ++n) view.stock.Push(n);
    // Measured before DrawStock, because it wipes the window that `Presented` reads afterwards.
    const Rect place = PresentedBy(400, 299, 50, 69);
    view.DrawStock();
    // A count below ten keeps its leading zero, so seven cards read "07", the digits 8 pixels
    // apart.
    EXPECT_TRUE(ShowsDigit(417, 330, 0));
    EXPECT_TRUE(ShowsDigit(425, 330, 7));
    EXPECT_TRUE(OnCountBox());
    EXPECT_EQ(At(401, 301), kWhite);  // the back's border
    EXPECT_EQ(Presented(), place);

    // Eight more on top of the seven make 15, which changes both digits.
    for (int n = 0; n < 8; ++n) view.stock.Push(n);
    view.DrawStock();
    EXPECT_TRUE(ShowsDigit(417, 330, 1));
    EXPECT_TRUE(ShowsDigit(425, 330, 5));

    while (!view.stock.IsEmpty()) view.stock.Pop();
    // An empty stock still shows its count box, now "00", but no card back: the rest of the place,
    // columns 400 to 449 and rows 299 to 367, is the erase colour.
    view.DrawStock();
    EXPECT_TRUE(ShowsDigit(417, 330, 0));
    EXPECT_TRUE(ShowsDigit(425, 330, 0));
    EXPECT_TRUE(OnCountBox());
    EXPECT_EQ(At(400, 299), kSolid);
    EXPECT_EQ(At(449, 367), kSolid);
    EXPECT_EQ(At(410, 320), kSolid);
    EXPECT_EQ(At(400, 298), kUntouched);
}

TEST_F(CardObjectsTest, AButtonCentresItsTextInsideItsFrame) {
    struct Case {
        int w, h;
        const char* text;
        bool active;
        int textX, textY;  // x + w div 2 - 8n div 2 + 1, y + h div 2 - 4 + 1
    };
    // Traced for "abc": x is 100 + 60 - 12 + 1 = 149 and y is 200 + 17 - 4 + 1 = 214. The odd
    // sizes, 35 and 121, show that the halves are rounded down, to 17 and 60.
    const Case cases[] = {
        {120, 35, "abc", true, 149, 214},
        {121, 36, "hello", false, 141, 215},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EnterPlaying();
        host.WindowSurface().Fill(kSentinel);
        view.playfield.composeBuffer.Fill(kUntouched);
        Button& b = view.buttons[1];
        b.SetRect(100, 200, k.w, k.h);
        b.SetText(k.text);
        b.SetColour(RGB(20, 30, 40));
        k.active ? b.Activate() : b.Deactivate();
        // One pixel more each way than the button's size, because the frame's right and bottom
        // lines stand on x + w and y + h.
        const Rect area = PresentedBy(100, 200, k.w + 1, k.h + 1);
        view.DrawButton(1);

        const Rgb frame = k.active ? kWhite : kGrey;
        const Rgb ink = k.active ? kRed : kDarkRed;
        EXPECT_EQ(At(101, 200), frame);
        EXPECT_EQ(At(100 + k.w, 201), frame);  // the frame stands on x + w and y + h
        EXPECT_EQ(At(101, 200 + k.h), frame);
        EXPECT_EQ(At(102, 202), RGB(20, 30, 40));
        // The font's first pattern is the letter a, so this index only works for lower-case text.
        const Pattern8& first = view.letterFont[static_cast<std::size_t>(k.text[0] - 'a')];
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                // Only the set pixels are compared: the test fixes where the ink goes and leaves
                // the pixels between open.
                if (first[static_cast<std::size_t>(8 * r + c)] != 0) {
                    EXPECT_EQ(At(k.textX + c, k.textY + r), ink) << c << "," << r;
                }
            }
        }
        EXPECT_EQ(Presented(), area);
    }
}

}  // namespace
