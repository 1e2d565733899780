// The pixel font: glyphs with their shadows, lines of text, numbers, big text and frames.
#include <algorithm>
#include <string>

#include "painting/Colours.h"
#include "painting/Playfield.h"
#include "savedata/SavedFields.h"

namespace {

// Turns text and numbers into pixels of composeBuffer, which show in the window only once
// presented. GlyphOf maps a character to a letter or digit index, DrawGlyph or DrawDigit checks
// that index and hands the saved 8 x 8 pattern to DrawPattern, and scaled text takes a parallel
// path through the big variants. The opaque flag decides whether a glyph's unset pixels are
// painted in the erase colour or left as they were. Frames are built separately from one-pixel
// strips.
constexpr int kCell = 8;  // a glyph is 8 x 8 pixels and so is its place in a line
constexpr int kLetterGlyphs = 35;
constexpr int kDigitGlyphs = 10;

// What a character of a line becomes.
struct Glyph {
    enum Kind { None, Letter, Digit, Space } kind = None;
    int index = 0;
};

Glyph GlyphOf(char ch) {
    static constexpr char kPunctuation[] = "!\"',-.=?_";  // letter glyphs 26 onwards
    if (ch >= 'a' && ch <= 'z') return {Glyph::Letter, ch - 'a'};
    if (ch >= 'A' && ch <= 'Z') return {Glyph::Letter, ch - 'A'};
    if (ch >= '0' && ch <= '9') return {Glyph::Digit, ch - '0'};
    if (ch == ' ') return {Glyph::Space, 0};
    for (int i = 0; kPunctuation[i] != '\0'; ++i) {
        // '!' gives 26 and '_', the ninth mark, 34, the last of the 35 letter glyphs; a mark added
        // to the list needs kLetterGlyphs raised too, or DrawGlyph drops it.
        if (kPunctuation[i] == ch) return {Glyph::Letter, 26 + i};
    }
    return {};
}

}  // namespace

void Playfield::DrawPattern(int x, int y, const std::uint8_t* pattern, Rgb colour, bool opaque) {
    const Rgb erase = EraseColour();
    for (int r = 0; r < kCell; ++r) {
        for (int c = 0; c < kCell; ++c) {
            if (pattern[kCell * r + c] != 0) {
                composeBuffer.SetPixel(x + c, y + r, colour);
                // The scan runs right and down, so a shadow inside the cell is visited later: a
                // set pixel paints over it and an opaque unset one tests for it. Row 2, column 3
                // casts its shadow on row 3, column 4; the last row and column cast theirs just
                // outside the cell.
                composeBuffer.SetPixel(x + c + 1, y + r + 1, kShadowColour);
            } else if (opaque) {
                // The shadow of the set pixel above-left lies here; it stays.
                const bool shadowHere =
                    r > 0 && c > 0 && colour != erase && pattern[kCell * (r - 1) + (c - 1)] != 0;
                // When colour is the erase colour, shadowHere is false, so such a draw also wipes
                // the shadows at unset pixels.
                if (!shadowHere) composeBuffer.SetPixel(x + c, y + r, erase);
            }
        }
    }
}

void Playfield::DrawBigPattern(int x, int y, const std::uint8_t* pattern, Rgb colour, bool opaque,
                               int scale) {
    const Rgb erase = EraseColour();
    for (int r = 0; r < kCell; ++r) {
        for (int c = 0; c < kCell; ++c) {
            // Row 1, column 1 of the pattern lands on (x, y), and row 0 and column 0 fall above
            // and left of it: at scale 3 a glyph spans x - 3 to x + 20.
            const Rect square{x + (c - 1) * scale, y + (r - 1) * scale, scale, scale};
            if (pattern[kCell * r + c] != 0) {
                composeBuffer.FillRect(square, colour);
            } else if (opaque) {
                composeBuffer.FillRect(square, erase);
            }
        }
    }
}

void Playfield::DrawGlyph(int x, int y, int glyph, Rgb colour, bool opaque) {
    if (glyph < 0 || glyph >= kLetterGlyphs) return;
    DrawPattern(x, y, state_.saved.letterFont[glyph].data(), colour, opaque);
}

void Playfield::DrawDigit(int x, int y, int digit, Rgb colour, bool opaque) {
    if (digit < 0 || digit >= kDigitGlyphs) return;
    DrawPattern(x, y, state_.saved.digitFont[digit].data(), colour, opaque);
}

void Playfield::DrawBigGlyph(int x, int y, int glyph, Rgb colour, bool opaque, int scale) {
    if (glyph < 0 || glyph >= kLetterGlyphs) return;
    DrawBigPattern(x, y, state_.saved.letterFont[glyph].data(), colour, opaque, scale);
}

void Playfield::DrawBigDigit(int x, int y, int digit, Rgb colour, bool opaque, int scale) {
    if (digit < 0 || digit >= kDigitGlyphs) return;
    DrawBigPattern(x, y, state_.saved.digitFont[digit].data(), colour, opaque, scale);
}

void Playfield::DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cx = x + kCell * static_cast<int>(i);
        const Glyph g = GlyphOf(text[i]);
        switch (g.kind) {
            case Glyph::Letter:
                DrawGlyph(cx, y, g.index, colour, opaque);
                break;
            case Glyph::Digit:
                DrawDigit(cx, y, g.index, colour, opaque);
                break;
            case Glyph::Space:
                // Opaque spaces serve to blank a field, as Add does before redrawing the count of
                // 21s. A character without a glyph takes up its cell but leaves the pixels there.
                if (opaque) composeBuffer.FillRect({cx, y, kCell, kCell}, EraseColour());
                break;
            case Glyph::None:
                break;
        }
    }
}

void Playfield::DrawNumber(int x, int y, int value, Rgb colour, bool opaque) {
    const std::string text = std::to_string(value);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph g = GlyphOf(text[i]);
        // A minus sign maps to a letter glyph and is passed over, yet keeps its place: -5 puts the
        // 5 at x + 8.
        if (g.kind == Glyph::Digit) {
            DrawDigit(x + kCell * static_cast<int>(i), y, g.index, colour, opaque);
        }
    }
}

void Playfield::DrawBigText(int x, int y, const std::string& text, Rgb colour, bool opaque,
                            int scale) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int cx = x + kCell * scale * static_cast<int>(i);
        const Glyph g = GlyphOf(text[i]);
        // A space moves on by 8 * scale pixels, 24 at scale 3, and clears nothing even when
        // opaque.
        if (g.kind == Glyph::Letter) DrawBigGlyph(cx, y, g.index, colour, opaque, scale);
        if (g.kind == Glyph::Digit) DrawBigDigit(cx, y, g.index, colour, opaque, scale);
    }
}

void Playfield::Outline(int x1, int y1, int x2, int y2, Rgb colour) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    // Both corners belong to the outline, hence the + 1: from 10 to 14 is 5 pixels.
    const int w = right - left + 1, h = bottom - top + 1;
    composeBuffer.FillRect({left, top, w, 1}, colour);
    composeBuffer.FillRect({left, bottom, w, 1}, colour);
    composeBuffer.FillRect({left, top, 1, h}, colour);
    composeBuffer.FillRect({right, top, 1, h}, colour);
}

// Draws two nested outlines and erases the outer one's corner pixels, which must follow the first
// Outline call. (x1, y1) has to be the top-left corner: Outline sorts its corners, but with
// reversed ones the + 1 and - 1 here would put the second ring outside the first.
void Playfield::DrawFrame(int x1, int y1, int x2, int y2, Rgb colour) {
    Outline(x1, y1, x2, y2, colour);
    const Rgb erase = EraseColour();
    composeBuffer.SetPixel(x1, y1, erase);
    composeBuffer.SetPixel(x2, y1, erase);
    composeBuffer.SetPixel(x1, y2, erase);
    composeBuffer.SetPixel(x2, y2, erase);
    Outline(x1 + 1, y1 + 1, x2 - 1, y2 - 1, colour);
}
