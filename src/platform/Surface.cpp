// Fills, copies and pixel access of the pixel surface; the monochrome mask's making.
#include "platform/Surface.h"

#include <algorithm>
#include <utility>

// The members' default values give the assignment an empty surface to start from, so both kinds of
// construction share the assignment code.
Surface::Surface(const Surface& other) {
    *this = other;
}

Surface& Surface::operator=(const Surface& other) {
    // Without this test, Create would wipe the very pixels that are about to be copied.
    if (this == &other) return *this;
    // Create sets the stride to the width and drops any view, so a copy of a view holds packed
    // rows of its own.
    Create(other.width_, other.height_);
    CopyFrom(other, 0, 0, width_, height_, 0, 0);
    return *this;
}

Surface::Surface(Surface&& other) noexcept {
    *this = std::move(other);
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    // The source ends as an empty 0 x 0 surface, so its Contains refuses every coordinate.
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    stride_ = std::exchange(other.stride_, 0);
    view_ = std::exchange(other.view_, nullptr);
    pixels_ = std::move(other.pixels_);
    other.pixels_.clear();
    return *this;
}

void Surface::Create(int width, int height, Rgb fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = width_;
    view_ = nullptr;
    // Widening one factor first makes the product a size_t, so large sizes do not overflow int.
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
}

void Surface::Release() {
    Create(0, 0);
    // Assigning zero pixels keeps the vector's capacity; this asks for the memory back.
    pixels_.shrink_to_fit();
}

void Surface::View(Rgb* pixels, int width, int height, int stride) {
    // Release comes first because it resets the size and view fields set below.
    Release();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    stride_ = stride;
    view_ = pixels;
}

// Compares only visible pixels through Row, so a view with a wide stride can equal a packed
// surface.
bool operator==(const Surface& a, const Surface& b) {
    if (a.width_ != b.width_ || a.height_ != b.height_) return false;
    for (int y = 0; y < a.height_; ++y) {
        if (!std::equal(a.Row(y), a.Row(y) + a.width_, b.Row(y))) return false;
    }
    return true;
}

void Surface::Fill(Rgb colour) {
    for (int y = 0; y < height_; ++y) std::fill_n(Row(y), width_, colour);
}

void Surface::FillRect(Rect r, Rgb colour) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, width_);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, height_);
    // A rectangle wholly to the left, say x = -5 and w = 3, gives x0 = 0 and x1 = -2; the max
    // turns that into an empty range.
    for (int y = y0; y < y1; ++y) std::fill(Row(y) + x0, Row(y) + std::max(x0, x1), colour);
}

void Surface::CopyFrom(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip against the source, then against this surface, moving both corners together.
    if (sx < 0) {
        // With sx = -3, w = 10 and dx = 0, the block becomes sx = 0, w = 7 and dx = 3, so each
        // remaining pixel keeps its target.
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    // The starts are no longer negative here, so only the far edges are left to limit; a start
    // beyond an edge gives a negative size and the copy ends below.
    w = std::min({w, source.width_ - sx, width_ - dx});
    h = std::min({h, source.height_ - sy, height_ - dy});
    if (w <= 0 || h <= 0) return;
    for (int y = 0; y < h; ++y) std::copy_n(source.Row(sy + y) + sx, w, Row(dy + y) + dx);
}

void MonoMask::Create(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    bits_.assign(static_cast<std::size_t>(width_) * height_, 0);
}

void MonoMask::Release() {
    width_ = height_ = 0;
    bits_.clear();
    bits_.shrink_to_fit();
}
