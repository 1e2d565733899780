// The step-by-step presentation the tests compare against.
#include "StripReference.h"

#include "painting/Colours.h"
#include "platform/RasterOps.h"
#include "tests/painting/RasterReference.h"

// Presents a rectangle in stages: Composite merges playfield and background, then PresentRect
// copies, doubles or stretches the result into the window, and PresentAll and OnDraw repeat this
// strip by strip. The playfield and window are held by reference and must outlive this object,
// while smooth_ keeps the size the window had at construction.
StripReference::StripReference(const Playfield& playfield, Surface& window, double scaleX,
                               double scaleY, bool isNtFamily)
    : playfield_(playfield),
      window_(window),
      scaleX_(scaleX),
      scaleY_(scaleY),
      isNtFamily_(isNtFamily),
      mask(kPlayfieldWidth, kPlayfieldHeight),
      mix_(kPlayfieldWidth, kPlayfieldHeight),
      doubled_(2 * kPlayfieldWidth, 2 * kPlayfieldHeight),
      smooth_(window.Width(), window.Height()) {}

const Surface& StripReference::Composite(Rect work) {
    // Outside picture mode the buffer is used directly, and mask and mix_ keep what an earlier
    // composite left.
    if (!playfield_.PictureMode()) return playfield_.composeBuffer;
    const Surface& front = playfield_.composeBuffer;
    const Surface& back = playfield_.backgroundBuffer;
    const int x = work.x, y = work.y, w = work.w, h = work.h;
    MakeMask(mask, x, y, w, h, front, x, y, kTransparentKey);
    if (isNtFamily_) {
        // The playfield, then the background through the mask of its black pixels.
        Blit(mix_, x, y, w, h, front, x, y);
        MaskedCopy(mix_, x, y, w, h, back, x, y, mask, x, y);
    } else {
        // The background kept where the mask is white, then the playfield painted over it.
        Blit(mix_, x, y, w, h, back, x, y);
        // Mask pixels of 1 read as white, so the AND keeps the background there; 0 reads as black
        // and clears the place for the OR below.
        BlitMonochrome(mix_, x, y, w, h, mask, x, y, Rop::SrcAnd);
        Blit(mix_, x, y, w, h, front, x, y, Rop::SrcPaint);
    }
    return mix_;
}

void StripReference::PresentRect(Rect asked) {
    const PresentArea area = GrowPresentArea(asked);
    const Rect work = area.work;
    const bool picture = playfield_.PictureMode();
    const Surface& composite = Composite(work);
    const double sx = scaleX_, sy = scaleY_;
    // Off the NT family the scale factors are ignored and the copy is one to one.
    if (!isNtFamily_ || (picture && sx == 1.0 && sy == 1.0)) {
        Blit(window_, work.x, work.y, work.w, work.h, composite, work.x, work.y);
        return;
    }
    if (picture && sx == 2.0 && sy == 2.0) {
        DoublePixels(doubled_, 2 * work.x, 2 * work.y, composite, work.x, work.y, work.w, work.h);
        Blit(window_, 2 * work.x, 2 * work.y, 2 * work.w, 2 * work.h, doubled_, 2 * work.x,
             2 * work.y);
        return;
    }
    // Unequal factors such as 1.0 by 2.0 are not exact and take the halftone stretch.
    const bool exact = sx == sy && (sx == 0.5 || sx == 1.0 || sx == 2.0);
    const StretchMode mode = exact ? StretchMode::ColourOnColour : StretchMode::Halftone;
    const Rect copy = ScaleToWindow(area.copy, sx, sy);
    // The whole work rectangle sets the stretch's geometry, but only the copy rectangle reaches
    // the window.
    Stretch(smooth_, ScaleToWindow(work, sx, sy), composite, work, mode, copy);
    Blit(window_, copy.x, copy.y, copy.w, copy.h, smooth_, copy.x, copy.y);
}

void StripReference::PresentAll() {
    for (int i = 0; i < 40; ++i) PresentRect({16 * i, 0, 16, kPlayfieldHeight});
}

void StripReference::OnDraw() {
    // Strip i ends on column 16 * i + 16, the first of the next; the last strip is 16 wide, since
    // 17 would pass column 639.
    for (int i = 0; i < 39; ++i) PresentRect({16 * i, 0, 17, kPlayfieldHeight});
    PresentRect({624, 0, 16, kPlayfieldHeight});
}
