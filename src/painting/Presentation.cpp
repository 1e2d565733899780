// Presentation: one plan of what reaches the window (the pixels it writes, the scaler, the
// playfield pixels it reads), carried out by the one scaler straight into the window.
#include <algorithm>
#include <array>

#include "painting/Colours.h"
#include "painting/Playfield.h"
#include "platform/Host.h"
#include "platform/RasterOps.h"

namespace {

constexpr int kMarginSteps = 8;
constexpr int kGrowLimitX = kPlayfieldWidth - 2;
constexpr int kGrowLimitY = kPlayfieldHeight - 2;
constexpr int kStripWidth = 16;
constexpr int kStripCount = kPlayfieldWidth / kStripWidth;
constexpr Rect kPlayfieldArea{0, 0, kPlayfieldWidth, kPlayfieldHeight};

Rect Intersect(Rect a, Rect b) {
    const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
    const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x0 >= x1 || y0 >= y1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool IsEmpty(Rect r) {
    return r.w <= 0 || r.h <= 0;
}

Rect Bounds(const Surface& s) {
    return {0, 0, s.Width(), s.Height()};
}

Rect Doubled(Rect r) {
    return {2 * r.x, 2 * r.y, 2 * r.w, 2 * r.h};
}

// The whole factor k of a scale that makes every playfield pixel k x k window pixels, from 3
// on (1 and 2 have their own paths); 0 for any other scale. The area average at such a scale
// gives each window pixel the one playfield pixel it lies on, so replicating is exact.
int WholeFactor(double sx, double sy) {
    const int k = static_cast<int>(sx);
    return sx == sy && k >= 3 && k == sx ? k : 0;
}

// The source rectangle a whole-factor scaling reads for a window rectangle.
Rect Shrunk(Rect r, int k) {
    const int x0 = r.x / k, y0 = r.y / k;
    return {x0, y0, (r.x + r.w - 1) / k + 1 - x0, (r.y + r.h - 1) / k + 1 - y0};
}

// The rectangle from the leftmost to the rightmost column of the rectangles, on their rows.
template <typename Each>
Rect Across(std::span<const PresentArea> areas, Each each) {
    const Rect first = each(areas.front());
    int x0 = first.x, x1 = first.x + first.w;
    for (const PresentArea& a : areas) {
        const Rect r = each(a);
        x0 = std::min(x0, r.x);
        x1 = std::max(x1, r.x + r.w);
    }
    return {x0, first.y, x1 - x0, first.h};
}

// The scaler's source: the playfield over the background in picture mode, row by row as the
// scaler asks, the playfield itself in solid mode, or another surface; the columns it reads
// in the window's order.
class Source final : public ScaleSource {
public:
    Source(const Surface& front, const Surface* back, Rect read, std::vector<Rgb>& row,
           PixelOrder order)
        : front_(front), back_(back), read_(read), row_(row), canvas_(order == PixelOrder::Canvas) {
        // Two rows made in turn, each kept while the next is made.
        if (back_ || canvas_) row_.resize(2 * static_cast<std::size_t>(front_.Width()));
    }

    const Rgb* Row(int y) override {
        const int x0 = read_.x, x1 = read_.x + read_.w;
        Rgb* const made = row_.data() + (second_ ? row_.size() / 2 : 0);
        if (back_) {
            const auto keyed = canvas_ ? KeyedCanvasRow : KeyedRow;
            keyed(made, front_.Row(y), back_->Row(y), x0, x1, kTransparentKey);
        } else if (canvas_) {
            CanvasOrderRow(made, front_.Row(y), x0, x1);
        } else {
            return front_.Row(y);
        }
        second_ = !second_;
        return made;
    }

private:
    const Surface& front_;
    const Surface* back_;
    const Rect read_;
    std::vector<Rgb>& row_;
    const bool canvas_;
    bool second_ = false;  // the next row is made in the second half of row_
};

// The source pixels a halftone over the two axes reads.
Rect ReadByAxes(const StretchAxis& columns, const StretchAxis& rows) {
    return {columns.Lowest(), rows.Lowest(), columns.Highest() + 1 - columns.Lowest(),
            rows.Highest() + 1 - rows.Lowest()};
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

Playfield::Plan Playfield::PlanPresent(std::span<const Rect> asked) {
    // Each rectangle's composite depends on the playfield and the background alone, so the
    // rectangles presented one by one leave in the window what the last one to reach a pixel
    // gives it: the composite over their work rectangles at 1:1 and when doubling, the copy
    // rectangles at window scale otherwise, each column stretched as its own rectangle would.
    areas_.clear();
    for (const Rect& r : asked) areas_.push_back(GrowPresentArea(r));
    const Rect window = Bounds(host_.WindowSurface());
    const bool picture = PictureMode();
    const double sx = state_.scaleX, sy = state_.scaleY;
    const Rect work = Across(areas_, [](const PresentArea& a) { return a.work; });
    const Rect copy = Across(areas_, [](const PresentArea& a) { return a.copy; });

    Plan plan;
    // A rectangle presented on its own marks the black pixels of its work rectangle, as the
    // masked blit does; so does every presentation of the 9x family, which composites with
    // the mask.
    if (picture && (asked.size() == 1 || !state_.isNtFamily)) {
        plan.mask = Intersect(work, kPlayfieldArea);
    }
    const bool exact = SmoothingMode() == StretchMode::ColourOnColour;
    if (!state_.isNtFamily || (picture && sx == 1.0 && sy == 1.0)) {
        plan.scaling = Scaling::OneToOne;
        plan.read = plan.window = Intersect(Intersect(work, kPlayfieldArea), window);
    } else if (picture && sx == 2.0 && sy == 2.0) {
        plan.scaling = Scaling::Double;
        plan.read = Intersect(work, kPlayfieldArea);
        plan.window = Intersect(Doubled(plan.read), window);
    } else if (exact && sx == 1.0) {
        plan.scaling = Scaling::OneToOne;
        plan.read = plan.window = Intersect(Intersect(copy, kPlayfieldArea), window);
    } else if (exact && sx == 2.0) {
        plan.scaling = Scaling::Double;
        plan.read = Intersect(copy, kPlayfieldArea);
        plan.window = Intersect(Doubled(plan.read), window);
    } else {
        // Halftone: every window column the copies reach takes the stretch of the last
        // rectangle to reach it; the rows are those of the first, which all share. The scales
        // are never below 1 (the view never shrinks the playfield), so each copy lies within
        // its own stretched work rectangle.
        const auto shown = [&](const PresentArea& a) {
            return Intersect(ScaleToWindow(a.copy, sx, sy), window);
        };
        plan.scaling = Scaling::ByAxes;
        plan.window = Across(areas_, shown);
        if (IsEmpty(plan.window)) return plan;
        if (const int k = WholeFactor(sx, sy)) {
            plan.scaling = Scaling::Whole;
            plan.factor = k;
            plan.read = Shrunk(plan.window, k);
            return plan;
        }
        if (mapped_.valid && mapped_.areas == areas_ && mapped_.scaleX == sx &&
            mapped_.scaleY == sy && mapped_.window == window) {
            plan.read = mapped_.read;
            return plan;
        }
        columns_.Reset(plan.window.x, plan.window.w);
        rows_.Reset(plan.window.y, plan.window.h);
        for (const PresentArea& a : areas_) {
            const Rect to = ScaleToWindow(a.work, sx, sy), columns = shown(a);
            columns_.Map(to.x, to.w, a.work.x, a.work.w, kPlayfieldWidth, columns.x,
                         columns.x + columns.w);
        }
        const PresentArea& first = areas_.front();
        const Rect to = ScaleToWindow(first.work, sx, sy);
        rows_.Map(to.y, to.h, first.work.y, first.work.h, kPlayfieldHeight, plan.window.y,
                  plan.window.y + plan.window.h);
        plan.read = ReadByAxes(columns_, rows_);
        mapped_ = {areas_, sx, sy, window, plan.read, true};
    }
    return plan;
}

void Playfield::Execute(const Plan& plan, const Surface* from) {
    if (!IsEmpty(plan.mask)) {
        if (maskBuffer.IsEmpty()) maskBuffer.Create(kPlayfieldWidth, kPlayfieldHeight);
        const Rect m = plan.mask;
        for (int y = m.y; y < m.y + m.h; ++y) {
            KeyBitsRow(maskBuffer.Row(y), composeBuffer.Row(y), m.x, m.x + m.w, kTransparentKey);
        }
    }
    if (IsEmpty(plan.window)) return;
    const bool composite = !from && PictureMode();
    const PixelOrder order = host_.WindowOrder();
    Source source(from ? *from : composeBuffer, composite ? &backgroundBuffer : nullptr, plan.read,
                  compositeRow_, order);
    Scale(host_.WindowSurface(), plan.window, plan.scaling, source, columns_, rows_, scaler_,
          plan.factor, order);
    host_.InvalidateWindow(plan.window);
}

void Playfield::Present(std::span<const Rect> asked) {
    if (asked.empty()) return;
    Execute(PlanPresent(asked), nullptr);
}

void Playfield::StretchToWindow(const Surface& from, Rect block) {
    const Rect window = Bounds(host_.WindowSurface());
    const double sx = state_.scaleX, sy = state_.scaleY;
    const Rect to = ScaleToWindow(block, sx, sy);
    const Rect source = Intersect(block, Bounds(from));
    Plan plan;
    if (SmoothingMode() == StretchMode::ColourOnColour && sx == 1.0) {
        plan.read = plan.window = Intersect(Intersect(to, source), window);
    } else if (SmoothingMode() == StretchMode::ColourOnColour && sx == 2.0) {
        plan.scaling = Scaling::Double;
        plan.read = source;
        plan.window = Intersect(Intersect(to, Doubled(source)), window);
    } else if (const int k = WholeFactor(sx, sy); k && source == block) {
        plan.scaling = Scaling::Whole;
        plan.factor = k;
        plan.window = Intersect(to, window);
        plan.read = Shrunk(plan.window, k);
    } else {
        plan.scaling = Scaling::ByAxes;
        plan.window = Intersect(to, window);
        if (IsEmpty(plan.window)) return;
        mapped_.valid = false;
        columns_.Reset(plan.window.x, plan.window.w);
        rows_.Reset(plan.window.y, plan.window.h);
        columns_.Map(to.x, to.w, block.x, block.w, from.Width(), plan.window.x,
                     plan.window.x + plan.window.w);
        rows_.Map(to.y, to.h, block.y, block.h, from.Height(), plan.window.y,
                  plan.window.y + plan.window.h);
        plan.read = ReadByAxes(columns_, rows_);
    }
    Execute(plan, &from);
}

void Playfield::CopyToWindow(const Surface& from, Rect block, int dx, int dy) {
    Surface& window = host_.WindowSurface();
    const Rect changed = Blit(window, dx, dy, block.w, block.h, from, block.x, block.y);
    if (changed.w <= 0) return;
    if (host_.WindowOrder() == PixelOrder::Canvas) {
        for (int y = changed.y; y < changed.y + changed.h; ++y) {
            CanvasOrderRow(window.Row(y), window.Row(y), changed.x, changed.x + changed.w);
        }
    }
    host_.InvalidateWindow(changed);
}

void Playfield::PresentRect(int x, int y, int w, int h) {
    const Rect asked{x, y, w, h};
    Present({&asked, 1});
}

void Playfield::PresentAll() {
    std::array<Rect, kStripCount> strips;
    for (int i = 0; i < kStripCount; ++i) {
        strips[i] = {kStripWidth * i, 0, kStripWidth, kPlayfieldHeight};
    }
    Present(strips);
}

void Playfield::PresentRectFromSpare(int x, int y, int w, int h) {
    StretchToWindow(SpareBuffer(), {x, y, w, h});
}

void Playfield::ShowBackgroundOnly() {
    StretchToWindow(backgroundBuffer, kPlayfieldArea);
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
    Present(strips);
}
