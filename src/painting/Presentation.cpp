// Presentation: the composite of playfield and background, copied to the window at its scale.
#include "painting/Playfield.h"

#include <algorithm>

#include "painting/Colours.h"
#include "platform/Host.h"
#include "platform/RasterOps.h"

namespace {

constexpr int kMarginSteps = 8;
constexpr int kGrowLimitX = kPlayfieldWidth - 2;
constexpr int kGrowLimitY = kPlayfieldHeight - 2;
constexpr int kStripWidth = 16;
constexpr int kStripCount = kPlayfieldWidth / kStripWidth;

}  // namespace

PresentArea GrowPresentArea(Rect r) {
    PresentArea area;
    for (int step = 1; step <= kMarginSteps; ++step) {
        if (r.x != 0 && r.x + r.w < kGrowLimitX) {
            r.x -= 1;
            r.w += 2;
        }
        if (r.y != 0 && r.y + r.h < kGrowLimitY) {
            r.y -= 1;
            r.h += 2;
        }
        if (step == 1) area.copy = r;
    }
    area.work = r;
    return area;
}

Rect ScaleToWindow(Rect r, double scaleX, double scaleY) {
    const auto scale = [](int v, double s) { return static_cast<int>(v * s + 0.5); };
    return {scale(r.x, scaleX), scale(r.y, scaleY), scale(r.w, scaleX), scale(r.h, scaleY)};
}

StretchMode Playfield::SmoothingMode() const {
    // Scales that map whole pixels onto whole pixels need no smoothing.
    const double sx = state_.scaleX, sy = state_.scaleY;
    const bool exact = sx == sy && (sx == 0.5 || sx == 1.0 || sx == 2.0);
    return exact ? StretchMode::ColourOnColour : StretchMode::Halftone;
}

const Surface& Playfield::Composite(Rect work, bool picture) {
    if (!picture) return composeBuffer;
    const int x = work.x, y = work.y, w = work.w, h = work.h;
    if (state_.isNtFamily) {
        // The playfield, then the background through the mask of its black pixels, in one
        // pass over the rows.
        const int x0 = std::max(x, 0), x1 = std::min(x + w, kPlayfieldWidth);
        const int y0 = std::max(y, 0), y1 = std::min(y + h, kPlayfieldHeight);
        for (int row = y0; row < y1; ++row) {
            const Rgb* front = composeBuffer.Row(row);
            const Rgb* back = backgroundBuffer.Row(row);
            Rgb* bits = maskBuffer.Row(row);
            Rgb* out = mixBuffer.Row(row);
            for (int col = x0; col < x1; ++col) {
                const bool key = front[col] == kTransparentKey;
                bits[col] = key ? 1 : 0;
                out[col] = key ? back[col] : front[col];
            }
        }
    } else {
        // The background kept where the mask is white, then the playfield painted over it.
        MakeMask(maskBuffer, x, y, w, h, composeBuffer, x, y, kTransparentKey);
        Blit(mixBuffer, x, y, w, h, backgroundBuffer, x, y, Rop::SrcCopy);
        BlitMonochrome(mixBuffer, x, y, w, h, maskBuffer, x, y, Rop::SrcAnd);
        Blit(mixBuffer, x, y, w, h, composeBuffer, x, y, Rop::SrcPaint);
    }
    return mixBuffer;
}

void Playfield::CopyToWindow(const Surface& from, Rect block, int dx, int dy) {
    const Rect changed =
        Blit(host_.WindowSurface(), dx, dy, block.w, block.h, from, block.x, block.y);
    if (changed.w > 0) host_.InvalidateWindow(changed);
}

void Playfield::StretchToWindow(const Surface& from, Rect block, Rect to) {
    const Rect changed = Stretch(host_.WindowSurface(), to, from, block, SmoothingMode());
    if (changed.w > 0) host_.InvalidateWindow(changed);
}

void Playfield::PresentRect(int x, int y, int w, int h) {
    const PresentArea area = GrowPresentArea({x, y, w, h});
    const Rect work = area.work;
    const bool picture = PictureMode();
    const Surface& composite = Composite(work, picture);
    if (!state_.isNtFamily) {
        CopyToWindow(composite, work, work.x, work.y);
        return;
    }
    const double sx = state_.scaleX, sy = state_.scaleY;
    if (picture && sx == 1.0 && sy == 1.0) {
        CopyToWindow(composite, work, work.x, work.y);
        return;
    }
    if (picture && sx == 2.0 && sy == 2.0) {
        const Rect doubled{2 * work.x, 2 * work.y, 2 * work.w, 2 * work.h};
        DoublePixels(doubleBuffer, doubled.x, doubled.y, composite, work.x, work.y, work.w, work.h);
        CopyToWindow(doubleBuffer, doubled, doubled.x, doubled.y);
        return;
    }
    // Enlarging two times by replication and then averaging down to window scale averages
    // exactly the same areas of the composite as a stretch of the composite itself, so the
    // composite is stretched straight into smoothBuffer. Only the part that reaches the window
    // is computed.
    const Rect copy = ScaleToWindow(area.copy, sx, sy);
    Stretch(smoothBuffer, ScaleToWindow(work, sx, sy), composite, work, SmoothingMode(), copy);
    CopyToWindow(smoothBuffer, copy, copy.x, copy.y);
}

void Playfield::PresentAll() {
    for (int i = 0; i < kStripCount; ++i) {
        PresentRect(kStripWidth * i, 0, kStripWidth, kPlayfieldHeight);
    }
}

void Playfield::PresentRectFromSpare(int x, int y, int w, int h) {
    const Rect block{x, y, w, h};
    StretchToWindow(spareBuffer, block, ScaleToWindow(block, state_.scaleX, state_.scaleY));
}

void Playfield::ShowBackgroundOnly() {
    const Rect whole{0, 0, kPlayfieldWidth, kPlayfieldHeight};
    StretchToWindow(backgroundBuffer, whole, ScaleToWindow(whole, state_.scaleX, state_.scaleY));
}

void Playfield::OnDraw() {
    if (state_.playfieldHidden) {
        // The background unscaled, in strips twice as wide as the playfield's.
        const int stripWidth = static_cast<int>(2 * kStripWidth * state_.scaleX);
        const int height = static_cast<int>(kPlayfieldHeight * state_.scaleY);
        for (int i = 0; i < kStripCount; ++i) {
            CopyToWindow(backgroundBuffer, {stripWidth * i, 0, stripWidth, height}, stripWidth * i,
                         0);
        }
        return;
    }
    // Strips overlapping by one pixel, the last one flush with the right edge.
    for (int i = 0; i < kStripCount - 1; ++i) {
        PresentRect(kStripWidth * i, 0, kStripWidth + 1, kPlayfieldHeight);
    }
    PresentRect(kPlayfieldWidth - kStripWidth, 0, kStripWidth, kPlayfieldHeight);
}
