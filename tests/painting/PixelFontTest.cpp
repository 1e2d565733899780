// The pixel font: glyph shadows and fills, the character mapping of text, numbers, big text
// and frames.
#include <string>
#include <utility>
#include <vector>

#include "PaintingFixture.h"
#include "painting/Colours.h"

namespace {

// Draws glyphs, digits, text, numbers, enlarged text and frames into a playfield's compose buffer
// and checks the pixels. The buffer starts in one colour and erasing uses another, so a pixel
// shows whether it was left alone, erased, shadowed or drawn. Single glyphs are checked by
// coordinates. Text and numbers are compared with a twin playfield on which DrawCells places the
// expected cells through the same single-glyph calls, so those tests rest on the glyph tests.
// Enlarged text and frames are checked by coordinates again.
constexpr Rgb kUnder = RGB(99, 99, 99);  // what the playfield held before the drawing
constexpr Rgb kErase = RGB(20, 40, 60);
using XY = std::pair<int, int>;

// The base fixture has already created the playfield and loaded the scattered patterns when this
// constructor fills the buffer. Tests that loop over cases fill it again, since pixels of the
// previous case would otherwise remain.
class PixelFontTest : public PaintingTest {
protected:
    PixelFontTest() {
        SetEraseColour(kErase);
        playfield.composeBuffer.Fill(kUnder);
    }
    Rgb At(int x, int y) const { return playfield.composeBuffer.Pixel(x, y); }
};

TEST_F(PixelFontTest, GlyphShadowsAndOpaqueFill) {
    // Set pixels, row first: (0, 0), (1, 1), (2, 3) and (7, 7). The second lies exactly where the
    // first casts its shadow, and the last casts its shadow outside the cell.
    saved.letterFont[0] = Art({"#.......",  //
                               ".#......",  //
                               "...#....",  //
                               "........",  //
                               "........",  //
                               "........",  //
                               "........",  //
                               ".......#"});
    struct Case {
        const char* name;
        Rgb colour;
        bool opaque;
        // Row comes first here: with the cell at (10, 20), (3, 4) is read as At(14, 23).
        Rgb spareShadow;  // at (2, 2) and (3, 4): below-right of a set pixel, itself unset
        Rgb unset;        // at (0, 1): unset, with no set pixel above-left
    };
    // Drawing opaquely in the erase colour must blank the whole cell, so even the shadows inside
    // it are expected in that colour.
    const Case cases[] = {
        {"transparent", kWhite, false, kShadowColour, kUnder},
        {"opaque", kWhite, true, kShadowColour, kErase},
        {"opaque in the erase colour", kErase, true, kErase, kErase},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        playfield.composeBuffer.Fill(kUnder);
        playfield.DrawGlyph(10, 20, 0, k.colour, k.opaque);
        EXPECT_EQ(At(10, 20), k.colour);
        EXPECT_EQ(At(11, 21), k.colour) << "a set pixel covers the shadow drawn before it";
        EXPECT_EQ(At(13, 22), k.colour);
        EXPECT_EQ(At(12, 22), k.spareShadow);
        EXPECT_EQ(At(14, 23), k.spareShadow);
        EXPECT_EQ(At(11, 20), k.unset);
        EXPECT_EQ(At(10, 21), k.unset);
        EXPECT_EQ(At(17, 27), k.colour);
        // Pixel (7, 7) lands on (17, 27) and its shadow one step further, where the 8 x 8 fill
        // cannot reach it. It is therefore expected in all three cases.
        EXPECT_EQ(At(18, 28), kShadowColour) << "the last shadow falls outside the cell";
        EXPECT_EQ(At(18, 20), kUnder);
    }
}

TEST_F(PixelFontTest, GlyphsAndDigitsComeFromTheirFonts) {
    struct Case {
        bool digit;
        int index;
    };
    // The first and last index of each font: 35 letter glyphs and 10 digits.
    for (const Case k : {Case{false, 0}, Case{false, 34}, Case{true, 0}, Case{true, 9}}) {
        SCOPED_TRACE(testing::Message() << (k.digit ? "digit " : "glyph ") << k.index);
        playfield.composeBuffer.Fill(kUnder);
        if (k.digit) {
            playfield.DrawDigit(100, 50, k.index, kWhite, false);
        } else {
            playfield.DrawGlyph(100, 50, k.index, kWhite, false);
        }
        const Pattern8& p = k.digit ? saved.digitFont[k.index] : saved.letterFont[k.index];
        for (int i = 0; i < 64; ++i) {
            const Rgb got = At(100 + i % 8, 50 + i / 8);
            if (p[i] != 0) {
                EXPECT_EQ(got, kWhite) << "pixel " << i;
            } else {
                // An unset pixel may hold either the background or a neighbour's shadow, so it is
                // only required not to be white.
                EXPECT_NE(got, kWhite) << "pixel " << i;
            }
        }
    }
    // Both calls use the first index past the end of their font. They are opaque so that a stray
    // erase fill would show as well as stray glyph pixels.
    const Surface before = playfield.composeBuffer;
    playfield.DrawGlyph(100, 50, 35, kWhite, true);
    playfield.DrawDigit(100, 50, 10, kWhite, true);
    EXPECT_EQ(playfield.composeBuffer, before) << "no glyph beyond the fonts";
}

// One cell of an expected line: a letter glyph, a digit, an erased square or nothing.
struct Cell {
    // Erased expects an 8 x 8 square of the erase colour; Empty still takes up eight pixels of
    // width but expects them unchanged.
    enum Kind { Letter, Digit, Erased, Empty } kind;
    // Read for Letter and Digit only.
    int index = 0;
};

// Draws the expected cells with the single-glyph operations, eight pixels apart.
void DrawCells(Playfield& p, int x, int y, const std::vector<Cell>& cells, Rgb colour, bool opaque,
               Rgb erase) {
    // Left to right order matters: a set pixel in a glyph's last column casts its shadow into the
    // next cell, which must be drawn afterwards to cover it.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int cx = x + 8 * static_cast<int>(i);
        switch (cells[i].kind) {
            case Cell::Letter:
                p.DrawGlyph(cx, y, cells[i].index, colour, opaque);
                break;
            case Cell::Digit:
                p.DrawDigit(cx, y, cells[i].index, colour, opaque);
                break;
            case Cell::Erased:
                p.composeBuffer.FillRect({cx, y, 8, 8}, erase);
                break;
            case Cell::Empty:
                break;
        }
    }
}

TEST_F(PixelFontTest, TextMapsCharactersToCells) {
    const Cell A{Cell::Letter, 0}, B{Cell::Letter, 1}, none{Cell::Empty};
    struct Case {
        std::string text;
        bool opaque;
        std::vector<Cell> cells;
    };
    // Both letter cases share glyphs 0 to 25, and punctuation follows, with the hyphen at 30
    // between the comma and the full stop. A space is erased only in opaque mode. Characters
    // without a glyph, such as the colon, slash and plus, advance one cell and leave it untouched
    // in either mode.
    const std::vector<Case> cases = {
        {"a-b", false, {A, {Cell::Letter, 30}, B}},
        {"A-B", true, {A, {Cell::Letter, 30}, B}},
        {"a:b", false, {A, none, B}},
        {"a:b", true, {A, none, B}},
        {"a b", false, {A, none, B}},
        {"a b", true, {A, {Cell::Erased}, B}},
        {"z!\"',.=?_",
         false,
         {{Cell::Letter, 25},
          {Cell::Letter, 26},
          {Cell::Letter, 27},
          {Cell::Letter, 28},
          {Cell::Letter, 29},
          {Cell::Letter, 31},
          {Cell::Letter, 32},
          {Cell::Letter, 33},
          {Cell::Letter, 34}}},
        {"07/+9", true, {{Cell::Digit, 0}, {Cell::Digit, 7}, none, none, {Cell::Digit, 9}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text + (k.opaque ? " opaque" : ""));
        playfield.composeBuffer.Fill(kUnder);
        // Taken after the fill, because the twin copies the compose buffer and both drawings must
        // start from the same background.
        Playfield expected = Twin();
        playfield.DrawText(30, 40, k.text, kWhite, k.opaque);
        DrawCells(expected, 30, 40, k.cells, kWhite, k.opaque, kErase);
        EXPECT_EQ(playfield.composeBuffer, expected.composeBuffer);
    }
}

TEST_F(PixelFontTest, NumbersDrawOnlyTheirDigits) {
    // The sign has no glyph but keeps its cell, so -5 drawn at x 200 puts its digit at x 208.
    const Cell minus{Cell::Empty};
    struct Case {
        int value;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {-5, {minus, {Cell::Digit, 5}}},
        {40, {{Cell::Digit, 4}, {Cell::Digit, 0}}},
        {-1230, {minus, {Cell::Digit, 1}, {Cell::Digit, 2}, {Cell::Digit, 3}, {Cell::Digit, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        playfield.composeBuffer.Fill(kUnder);
        Playfield expected = Twin();
        playfield.DrawNumber(200, 100, k.value, kRed, true);
        DrawCells(expected, 200, 100, k.cells, kRed, true, kErase);
        EXPECT_EQ(playfield.composeBuffer, expected.composeBuffer);
    }
    // Checks the sign's cell directly, without relying on DrawCells: even an opaque number must
    // not erase it.
    playfield.composeBuffer.Fill(kUnder);
    playfield.DrawNumber(200, 100, -5, kRed, true);
    for (int y = 100; y < 108; ++y) {
        for (int x = 200; x < 208; ++x) ASSERT_EQ(At(x, y), kUnder) << "the minus cell";
    }
}

TEST_F(PixelFontTest, BigTextSquaresWithoutShadowAndUnfilledSpaces) {
    saved.letterFont[0] = Art({"#.......",  //
                               "..#.....",  //
                               "........",  //
                               "........",  //
                               "........",  //
                               "........",  //
                               "........",  //
                               "........"});
    const int scale = 3;
    for (const bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "transparent");
        playfield.composeBuffer.Fill(kUnder);
        playfield.DrawBigText(50, 60, "a A", kWhite, opaque, scale);
        const Rgb unset = opaque ? kErase : kUnder;
        // Pixel (r, c) is the square at (x + (c - 1) * scale, y + (r - 1) * scale).
        for (const int cx : {50, 50 + 2 * 8 * scale}) {
            // Walks the nine pixels of a 3 x 3 square. Pattern pixel (0, 0) starts at cx - 3, 57,
            // one square left of and above the given origin; pixel (1, 2) starts at cx + 3, 60.
            for (int d = 0; d < scale * scale; ++d) {
                EXPECT_EQ(At(cx - 3 + d % 3, 57 + d / 3), kWhite);
                EXPECT_EQ(At(cx + 3 + d % 3, 60 + d / 3), kWhite);
            }
            EXPECT_EQ(At(cx, 57), unset);
            // This is pattern pixel (2, 3), diagonally below the set pixel (1, 2), where a normal
            // glyph would show a shadow.
            EXPECT_EQ(At(cx + 6, 63), unset) << "no shadow below-right";
            EXPECT_EQ(At(cx + 17, 75), unset);
            // Column 7 covers cx + 18 to cx + 20, so cx + 21 is the first pixel past the cell.
            EXPECT_EQ(At(cx + 21, 79), kUnder) << "the last square ends the cell";
        }
        // The space's cell starts at 50 + 24 = 74, and the shift of one square moves it to 71
        // through 94. Unlike ordinary opaque text, enlarged text leaves it unerased.
        for (int x = 50 + 21; x < 50 + 45; ++x) {
            ASSERT_EQ(At(x, 65), kUnder) << "the space is never filled, x " << x;
        }
    }
}

TEST_F(PixelFontTest, BigDigitsComeFromTheDigitFont) {
    playfield.composeBuffer.Fill(kUnder);
    playfield.DrawBigText(100, 100, "7", kWhite, true, 2);
    const Pattern8& seven = saved.digitFont[7];
    for (int i = 0; i < 64; ++i) {
        const int x = 100 + (i % 8 - 1) * 2, y = 100 + (i / 8 - 1) * 2;
        // Samples the lower right pixel of each 2 x 2 square; the first square starts at (98, 98).
        EXPECT_EQ(At(x + 1, y + 1), seven[i] != 0 ? kWhite : kErase) << "pixel " << i;
    }
}

TEST_F(PixelFontTest, FrameCutsItsOuterCorners) {
    // The transparent key is included because the cut corners must be written with it like any
    // other colour, not skipped.
    for (const Rgb erase : {kErase, kTransparentKey}) {
        SCOPED_TRACE(erase);
        SetEraseColour(erase);
        playfield.composeBuffer.Fill(kUnder);
        playfield.DrawFrame(10, 10, 20, 16, kWhite);
        for (const auto& [x, y] : std::vector<XY>{{10, 10}, {20, 10}, {10, 16}, {20, 16}}) {
            EXPECT_EQ(At(x, y), erase) << x << "," << y;
        }
        // Points on both rings of the frame. The inner ring keeps its corners, such as (11, 11),
        // while the outer one loses them.
        for (const auto& [x, y] : std::vector<XY>{{11, 10},
                                                  {10, 11},
                                                  {19, 16},
                                                  {20, 15},
                                                  {11, 11},
                                                  {19, 11},
                                                  {11, 15},
                                                  {19, 15},
                                                  {15, 11},
                                                  {15, 15},
                                                  {11, 13},
                                                  {19, 13}}) {
            EXPECT_EQ(At(x, y), kWhite) << x << "," << y;
        }
        // Counts white over the whole buffer, so a stray pixel anywhere fails the test. Both given
        // corners are inclusive, making the outer ring 11 x 7: 36 - 8 = 28 pixels, with the shared
        // corners counted once and then cut. The inner ring is 9 x 5: 28 - 4 = 24. The total is
        // 52.
        int white = 0;
        for (const Rgb p : playfield.composeBuffer.Pixels()) white += p == kWhite ? 1 : 0;
        EXPECT_EQ(white, (2 * (11 + 7) - 8) + (2 * (9 + 5) - 4));
        // The frame is not filled: the first pixel inside the inner ring keeps the background, as
        // does the one just left of the frame.
        EXPECT_EQ(At(12, 12), kUnder);
        EXPECT_EQ(At(9, 10), kUnder);
    }
}

}  // namespace
