// The playfield: the nine off-screen surfaces, their presentation in the window at window
// scale, and the pixel font with the text, number and frame drawing every screen uses.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/RasterOps.h"
#include "platform/Surface.h"
#include "platform/Types.h"

class Host;
struct SavedFields;

constexpr int kPlayfieldWidth = 640;
constexpr int kPlayfieldHeight = 480;

// Picture resources of the surfaces made at creation.
constexpr int kTitlePicture = 137;
constexpr int kCourtSheetPicture = 151;
constexpr int kBackSheetPicture = 170;

// The view's members that painting reads; the view owns them and the playfield only looks.
struct PlayfieldState {
    const SavedFields& saved;  // pattern tables and the colour option
    const double& scaleX;
    const double& scaleY;
    const bool& isNtFamily;
    const bool& playfieldHidden;
};

// The two rectangles one presentation uses: the margin grows the asked rectangle by up to eight
// pixels on each side (the work rectangle, composited and scaled), and the window receives it
// grown by one pixel only (the copy rectangle), so that smoothing never shows a seam.
struct PresentArea {
    Rect copy;
    Rect work;
};
PresentArea GrowPresentArea(Rect asked);

// A playfield rectangle in window pixels: every coordinate and size times the scale, rounded.
Rect ScaleToWindow(Rect r, double scaleX, double scaleY);

// Reads picture resource "pictures/<id>.bmp" of the game folder (the current directory).
// False, with out unchanged, when it cannot.
bool LoadPicture(int pictureId, Surface& out);

class Playfield {
public:
    Playfield(Host& host, PlayfieldState state);

    // Makes the nine surfaces and loads their pictures; Release frees them again.
    void Create();
    void Release();

    // The colour option as a colour; black means picture mode.
    Rgb EraseColour() const;
    bool PictureMode() const;

    void ClearPlayfield();
    void LoadBackground(int pictureId);

    // Presentation: copies playfield rectangles to the window. Presenting a single rectangle
    // (and any presentation of the 9x family) also marks the black pixels of its work
    // rectangle in maskBuffer; whole frames leave the mask as it is.
    void PresentRect(int x, int y, int w, int h);
    void PresentAll();
    void PresentRectFromSpare(int x, int y, int w, int h);
    void ShowBackgroundOnly();
    void OnDraw();

    // Drawing into composeBuffer.
    void DrawFrame(int x1, int y1, int x2, int y2, Rgb colour);
    void DrawGlyph(int x, int y, int glyph, Rgb colour, bool opaque);
    void DrawDigit(int x, int y, int digit, Rgb colour, bool opaque);
    void DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque);
    void DrawNumber(int x, int y, int value, Rgb colour, bool opaque);
    void DrawBigGlyph(int x, int y, int glyph, Rgb colour, bool opaque, int scale);
    void DrawBigDigit(int x, int y, int digit, Rgb colour, bool opaque, int scale);
    void DrawBigText(int x, int y, const std::string& text, Rgb colour, bool opaque, int scale);
    // One 50 x 68 card cell at (x, y) and the line above it: a face for codes 0..51, the back
    // texture cardBack (0..4) for -1, an erased cell for -2, a blank white card otherwise.
    void DrawCard(int x, int y, int code, int cardBack);

    Surface composeBuffer;     // the playfield as composed
    Surface spareBuffer;       // scratch: selected-card tint, the round banner
    Surface backgroundBuffer;  // the background picture, or the erase colour in solid mode
    Surface mixBuffer;         // scratch: the composite of playfield and background
    Surface doubleBuffer;      // the composite enlarged two times
    Surface smoothBuffer;      // the composite at window scale
    Surface maskBuffer;        // monochrome: 1 where composeBuffer is pure black
    Surface courtSheet;        // court-card pictures
    Surface backSheet;         // card-back textures

private:
    // Presents the rectangles one after the other, in a single pass when that shows the same.
    void PresentStrips(std::span<const Rect> asked);
    // One rectangle through the surfaces as the steps name them.
    void PresentStrip(Rect asked);
    // All the rectangles in one pass, straight into the window; false, having done nothing,
    // when that would not show exactly what presenting them one by one shows.
    bool PresentTogether(std::span<const Rect> asked);
    // Builds the composite over the work rectangle and says which surface holds it.
    const Surface& Composite(Rect work, bool picture);
    // Copies a block to the window at (dx, dy) and names the part of the window it changed.
    void CopyToWindow(const Surface& from, Rect block, int dx, int dy);
    void StretchToWindow(const Surface& from, Rect block, Rect to);
    StretchMode SmoothingMode() const;

    void DrawPattern(int x, int y, const std::uint8_t* pattern, Rgb colour, bool opaque);
    void DrawBigPattern(int x, int y, const std::uint8_t* pattern, Rgb colour, bool opaque,
                        int scale);
    void Outline(int x1, int y1, int x2, int y2, Rgb colour);

    Host& host_;
    PlayfieldState state_;
    int backgroundPicture_ = 0;  // the picture backgroundBuffer holds, 0 = none
};
