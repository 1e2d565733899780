// The playfield: the off-screen surfaces, their presentation in the window at window scale,
// and the pixel font with the text, number and frame drawing every screen uses.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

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
    friend bool operator==(const PresentArea&, const PresentArea&) = default;
};
PresentArea GrowPresentArea(Rect asked);

// A playfield rectangle in window pixels: every coordinate and size times the scale, rounded.
Rect ScaleToWindow(Rect r, double scaleX, double scaleY);

// Reads picture resource "pictures/<id>.bmp" of the game folder (the current directory), or
// takes it from the picture source where one is set and has it. False, with out unchanged,
// when it cannot.
bool LoadPicture(int pictureId, Surface& out);
// A host that makes some pictures itself rather than keeping them as files: answers whether
// it has made the picture into out.
using PictureSource = std::function<bool(int pictureId, Surface& out)>;
void SetPictureSource(PictureSource source);

class Playfield {
public:
    Playfield(Host& host, PlayfieldState state);

    // Makes the surfaces the title screen needs and loads their pictures; the spare buffer, the
    // mask and the working space of presentation are made when first needed, at the size they
    // need. Release frees them all again.
    void Create();
    void Release();

    // The colour option as a colour; black means picture mode.
    Rgb EraseColour() const;
    bool PictureMode() const;

    void ClearPlayfield();
    void LoadBackground(int pictureId);

    // Presentation: copies playfield rectangles to the window, at any window size. Presenting a
    // single rectangle (and any presentation of the 9x family) in picture mode also marks the
    // black pixels of its work rectangle in maskBuffer; whole frames leave the mask as it is.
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

    // Scratch for the selected-card tint and the round banner, black when first asked for.
    Surface& SpareBuffer();

    Surface composeBuffer;     // the playfield as composed
    Surface backgroundBuffer;  // the background picture, or the erase colour in solid mode
    MonoMask maskBuffer;       // 1 where composeBuffer is pure black
    Surface courtSheet;        // court-card pictures
    Surface backSheet;         // card-back textures

private:
    // What one presentation writes: the window pixels, the scaler that makes them, the
    // playfield pixels it reads and those whose black it marks in the mask.
    struct Plan {
        Scaling scaling = Scaling::OneToOne;
        int factor = 2;  // of a whole-factor scaling
        Rect window;
        Rect read;
        Rect mask;
    };

    // Presents rectangles sharing their rows whose columns join up, as if one after the other.
    void Present(std::span<const Rect> asked);
    Plan PlanPresent(std::span<const Rect> asked);
    // A block of a surface stretched straight to the window at window scale.
    void StretchToWindow(const Surface& from, Rect block);
    // Runs the plan from the composite of the playfield (or from `from`) and names what changed.
    void Execute(const Plan& plan, const Surface* from);
    void CopyToWindow(const Surface& from, Rect block, int dx, int dy);
    StretchMode SmoothingMode() const;

    void DrawPattern(int x, int y, const std::uint8_t* pattern, Rgb colour, bool opaque);
    void DrawBigPattern(int x, int y, const std::uint8_t* pattern, Rgb colour, bool opaque,
                        int scale);
    void Outline(int x1, int y1, int x2, int y2, Rgb colour);

    Host& host_;
    PlayfieldState state_;
    Surface spare_;
    // Working space of presentation, grown to the largest presentation so far.
    std::vector<PresentArea> areas_;
    std::vector<Rgb> compositeRow_;
    StretchAxis columns_;
    StretchAxis rows_;
    ScalerScratch scaler_;
    // What a presentation last mapped columns_ and rows_ for, and the pixels they read: kept
    // while the same rectangles are presented at the same scale into a window of one size.
    struct Mapped {
        std::vector<PresentArea> areas;
        double scaleX = 0, scaleY = 0;
        Rect window;
        Rect read;
        bool valid = false;
    } mapped_;
    int backgroundPicture_ = 0;  // the picture backgroundBuffer holds, 0 = none
};
