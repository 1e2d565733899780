// Fills, copies and pixel access of the pixel surface; the monochrome mask's making.
#include "platform/Surface.h"

#include <algorithm>

void Surface::Create(int width, int height, Rgb fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, fill);
}

void Surface::Release() {
    width_ = height_ = 0;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

void Surface::Fill(Rgb colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Surface::FillRect(Rect r, Rgb colour) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, width_);
    const int y0 = std::max(r.y, 0), y1 = std::min(r.y + r.h, height_);
    for (int y = y0; y < y1; ++y) std::fill(Row(y) + x0, Row(y) + std::max(x0, x1), colour);
}

void Surface::CopyFrom(const Surface& source, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip against the source, then against this surface, moving both corners together.
    if (sx < 0) {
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
