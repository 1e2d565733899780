// Presentation: the composite of playfield and background, copied to the window at its scale.
#include "painting/Playfield.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "painting/Colours.h"
#include "platform/Host.h"
#include "platform/RasterOps.h"

namespace {

constexpr int kMarginSteps = 8;
constexpr int kGrowLimitX = kPlayfieldWidth - 2;
constexpr int kGrowLimitY = kPlayfieldHeight - 2;
constexpr int kStripWidth = 16;
constexpr int kStripCount = kPlayfieldWidth / kStripWidth;

Rect Intersect(Rect a, Rect b) {
    const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
    const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool IsEmpty(Rect r) {
    return r.w <= 0 || r.h <= 0;
}

bool Inside(Rect inner, Rect outer) {
    return IsEmpty(inner) || Intersect(inner, outer) == inner;
}

Rect Bounds(const Surface& s) {
    return {0, 0, s.Width(), s.Height()};
}

// Blocks of this many pixels are worked out into local arrays and then stored, which leaves
// the loops free of any doubt about overlapping rows.
constexpr int kBlock = 4;

// The composite of one row over columns [x0, x1): the background where the playfield is the
// transparent key, the playfield elsewhere; with kMark, bits marks the key pixels. Both pixels
// are read and one is chosen by masking, without a branch.
template <bool kMark>
void CompositeRow(const Rgb* front, const Rgb* back, Rgb* bits, Rgb* out, int x0, int x1) {
    const auto one = [&](int x, Rgb& bit, Rgb& mixed) {
        const Rgb f = front[x], b = back[x];
        bit = f == kTransparentKey ? 1 : 0;
        const Rgb takeBack = 0u - bit;
        mixed = (b & takeBack) | (f & ~takeBack);
    };
    int x = x0;
    for (; x + kBlock <= x1; x += kBlock) {
        Rgb key[kBlock], mixed[kBlock];
        for (int k = 0; k < kBlock; ++k) one(x + k, key[k], mixed[k]);
        if constexpr (kMark) std::memcpy(bits + x, key, sizeof key);
        std::memcpy(out + x, mixed, sizeof mixed);
    }
    for (; x < x1; ++x) {
        Rgb bit;
        one(x, bit, out[x]);
        if constexpr (kMark) bits[x] = bit;
    }
}

void MaskRow(const Rgb* front, Rgb* bits, int x0, int x1) {
    for (int x = x0; x < x1; ++x) bits[x] = front[x] == kTransparentKey ? 1 : 0;
}

// Every pixel of columns [x0, x1) twice, from column 2 * x0 on, into the top row and, when
// there is one, the bottom row.
void DoubleRow(const Rgb* in, Rgb* top, Rgb* bottom, int x0, int x1) {
    int x = x0;
    for (; x + kBlock <= x1; x += kBlock) {
        Rgb pairs[2 * kBlock];
        for (int k = 0; k < kBlock; ++k) pairs[2 * k] = pairs[2 * k + 1] = in[x + k];
        std::memcpy(top + 2 * x, pairs, sizeof pairs);
        if (bottom) std::memcpy(bottom + 2 * x, pairs, sizeof pairs);
    }
    for (; x < x1; ++x) {
        top[2 * x] = top[2 * x + 1] = in[x];
        if (bottom) bottom[2 * x] = bottom[2 * x + 1] = in[x];
    }
}

// The rows the window shows over a block of the playfield: in picture mode the composite,
// made row by row as it is asked for, and marking the key pixels in the mask as it goes when
// given one; in solid mode the playfield itself.
class CompositeRows final : public StretchRows {
public:
    CompositeRows(const Playfield& playfield, Surface* mask, bool picture, Rect block)
        : front_(playfield.composeBuffer),
          back_(playfield.backgroundBuffer),
          mask_(mask),
          picture_(picture),
          block_(Intersect(block, Bounds(playfield.composeBuffer))),
          next_(block_.y),
          row_(RowBuffer(front_.Width())) {}

    const Rgb* Row(int y) override {
        if (!picture_) return front_.Row(y);
        RowInto(y, row_);
        return row_;
    }

    // Row y of the composite into the columns of the block of out (picture mode).
    void RowInto(int y, Rgb* out) {
        const int x0 = block_.x, x1 = block_.x + block_.w;
        if (mask_) {
            MaskUpTo(y);
            CompositeRow<true>(front_.Row(y), back_.Row(y), mask_->Row(y), out, x0, x1);
            next_ = y + 1;
        } else {
            CompositeRow<false>(front_.Row(y), back_.Row(y), nullptr, out, x0, x1);
        }
    }

    Rect Block() const { return block_; }

    // Marks the key pixels of the rows of the block nobody asked for.
    void Finish() {
        if (picture_ && mask_) MaskUpTo(block_.y + block_.h);
    }

private:
    // A row of the composite, kept from one presentation to the next.
    static Rgb* RowBuffer(int width) {
        thread_local std::vector<Rgb> row;
        row.resize(static_cast<std::size_t>(width));
        return row.data();
    }

    void MaskUpTo(int y) {
        for (; next_ < y; ++next_) {
            MaskRow(front_.Row(next_), mask_->Row(next_), block_.x, block_.x + block_.w);
        }
    }

    const Surface& front_;
    const Surface& back_;
    Surface* const mask_;
    const bool picture_;
    const Rect block_;
    int next_;
    Rgb* const row_;
};

// The columns [x0, x1).
struct Run {
    int x0 = 0;
    int x1 = 0;
};

// The columns of the rectangles together, when they form one unbroken run.
bool ColumnRun(const std::vector<Rect>& rects, Run& run) {
    std::vector<Run> spans;
    for (const Rect& r : rects) {
        if (!IsEmpty(r)) spans.push_back({r.x, r.x + r.w});
    }
    if (spans.empty()) return false;
    std::sort(spans.begin(), spans.end(), [](Run a, Run b) { return a.x0 < b.x0; });
    run = spans.front();
    for (const Run& s : spans) {
        if (s.x0 > run.x1) return false;
        run.x1 = std::max(run.x1, s.x1);
    }
    return true;
}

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
        const Rect block = Intersect(work, Bounds(composeBuffer));
        for (int row = block.y; row < block.y + block.h; ++row) {
            CompositeRow<true>(composeBuffer.Row(row), backgroundBuffer.Row(row),
                               maskBuffer.Row(row), mixBuffer.Row(row), block.x, block.x + block.w);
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

void Playfield::PresentStrip(Rect asked) {
    const PresentArea area = GrowPresentArea(asked);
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

bool Playfield::PresentTogether(std::span<const Rect> asked) {
    // Each rectangle's composite depends on the playfield and the background alone, and each
    // reaches the window through its own scaled copy; presented together, every window pixel
    // takes what the last rectangle to reach it gives it, made straight from the playfield.
    // That needs rectangles sharing their rows, whose columns join up without a gap.
    thread_local std::vector<PresentArea> areas;
    thread_local std::vector<Rect> works;
    areas.clear();
    works.clear();
    for (const Rect& r : asked) {
        areas.push_back(GrowPresentArea(r));
        works.push_back(areas.back().work);
    }
    if (areas.empty()) return false;
    const PresentArea& first = areas.front();
    for (const PresentArea& a : areas) {
        if (IsEmpty(a.work) || a.work.y != first.work.y || a.work.h != first.work.h ||
            a.copy.y != first.copy.y || a.copy.h != first.copy.h) {
            return false;
        }
    }
    Run columns;
    if (!ColumnRun(works, columns)) return false;
    const Rect work{columns.x0, first.work.y, columns.x1 - columns.x0, first.work.h};

    Surface& window = host_.WindowSurface();
    const bool picture = PictureMode();
    const double sx = state_.scaleX, sy = state_.scaleY;
    if (!state_.isNtFamily) {
        CopyToWindow(Composite(work, picture), work, work.x, work.y);
        return true;
    }

    // A rectangle presented on its own leaves the mask of its black pixels as the masked blit
    // does; whole frames go straight from the playfield and leave the mask as it is.
    const Rect playfieldArea = Intersect(work, Bounds(composeBuffer));
    CompositeRows composite(*this, asked.size() == 1 ? &maskBuffer : nullptr, picture, work);
    Rect changed;
    if (picture && sx == 1.0 && sy == 1.0) {
        changed = Intersect(Intersect(playfieldArea, Bounds(mixBuffer)), Bounds(window));
        // Straight into the window when it holds every column of the composite.
        const bool whole = changed.x == composite.Block().x && changed.w == composite.Block().w;
        for (int y = changed.y; y < changed.y + changed.h; ++y) {
            if (whole) {
                composite.RowInto(y, window.Row(y));
            } else {
                std::copy_n(composite.Row(y) + changed.x, changed.w, window.Row(y) + changed.x);
            }
        }
    } else if (picture && sx == 2.0 && sy == 2.0) {
        const Rect doubled{2 * playfieldArea.x, 2 * playfieldArea.y, 2 * playfieldArea.w,
                           2 * playfieldArea.h};
        changed = Intersect(Intersect(doubled, Bounds(doubleBuffer)), Bounds(window));
        const int x0 = changed.x / 2, x1 = (changed.x + changed.w) / 2;
        const bool oddEnd = (changed.w & 1) == 1;
        for (int y = changed.y; y < changed.y + changed.h; y += 2) {
            const Rgb* in = composite.Row(y / 2);
            Rgb* top = window.Row(y);
            Rgb* bottom = y + 1 < changed.y + changed.h ? window.Row(y + 1) : nullptr;
            DoubleRow(in, top, bottom, x0, x1);
            if (oddEnd) {
                top[2 * x1] = in[x1];
                if (bottom) bottom[2 * x1] = in[x1];
            }
        }
    } else {
        // What each rectangle copies from smoothBuffer must be what its own stretch wrote there.
        const Rect reach = Intersect(Bounds(smoothBuffer), Bounds(window));
        thread_local std::vector<Rect> shown;
        shown.clear();
        for (const PresentArea& a : areas) {
            const Rect copy = Intersect(ScaleToWindow(a.copy, sx, sy), reach);
            if (!Inside(copy, ScaleToWindow(a.work, sx, sy))) return false;
            shown.push_back(copy);
        }
        if (std::all_of(shown.begin(), shown.end(), IsEmpty)) {  // nothing reaches the window
            composite.Finish();
            return true;
        }
        Run run;
        if (!ColumnRun(shown, run)) return false;
        const StretchMode mode = SmoothingMode();
        const Rect firstTo = ScaleToWindow(first.work, sx, sy);
        const Rect rows = Intersect(ScaleToWindow(first.copy, sx, sy), reach);
        thread_local StretchAxis across, down;
        across.Reset(run.x0, run.x1 - run.x0);
        down.Reset(rows.y, rows.h);
        if (!down.Map(firstTo.y, firstTo.h, first.work.y, first.work.h, kPlayfieldHeight, rows.y,
                      rows.y + rows.h, mode)) {
            return false;
        }
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const Rect to = ScaleToWindow(areas[i].work, sx, sy);
            if (!across.Map(to.x, to.w, areas[i].work.x, areas[i].work.w, kPlayfieldWidth,
                            shown[i].x, shown[i].x + shown[i].w, mode)) {
                return false;
            }
        }
        if (!across.Complete()) return false;
        StretchByAxes(window, across, down, composite, mode);
        changed = {run.x0, rows.y, run.x1 - run.x0, rows.h};
    }
    composite.Finish();
    if (!IsEmpty(changed)) host_.InvalidateWindow(changed);
    return true;
}

void Playfield::PresentStrips(std::span<const Rect> asked) {
    if (PresentTogether(asked)) return;
    for (const Rect& r : asked) PresentStrip(r);
}

void Playfield::PresentRect(int x, int y, int w, int h) {
    const Rect asked{x, y, w, h};
    PresentStrips({&asked, 1});
}

void Playfield::PresentAll() {
    std::array<Rect, kStripCount> strips;
    for (int i = 0; i < kStripCount; ++i) {
        strips[i] = {kStripWidth * i, 0, kStripWidth, kPlayfieldHeight};
    }
    PresentStrips(strips);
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
    std::array<Rect, kStripCount> strips;
    for (int i = 0; i < kStripCount - 1; ++i) {
        strips[i] = {kStripWidth * i, 0, kStripWidth + 1, kPlayfieldHeight};
    }
    strips.back() = {kPlayfieldWidth - kStripWidth, 0, kStripWidth, kPlayfieldHeight};
    PresentStrips(strips);
}
