// A 32-bit pixel surface (0x00RRGGBB per pixel), the stand-in for a memory device context
// with its bitmap, either in memory of its own or over rows a toolkit owns, and the
// one-byte-a-pixel monochrome mask. Writes outside either are clipped; reads outside answer
// black (0).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Types.h"

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Rgb fill = 0) { Create(width, height, fill); }
    // A copy has pixels of its own, whatever the original lies over.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    // Gives the surface a new size in memory of its own; every pixel takes the fill colour.
    void Create(int width, int height, Rgb fill = 0);
    void Release();
    // Makes the surface lie over rows the caller owns and keeps alive while it does: pixel
    // (x, y) at pixels[y * stride + x]. Its own memory is freed; the pixels are left as they are.
    void View(Rgb* pixels, int width, int height, int stride);
    bool IsView() const { return view_ != nullptr; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    Rgb Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
    void SetPixel(int x, int y, Rgb colour) {
        if (Contains(x, y)) Row(y)[x] = colour;
    }

    void Fill(Rgb colour);
    // Fills the part of the rectangle that lies on the surface.
    void FillRect(Rect r, Rgb colour);
    // Copies a w x h block from source (sx, sy) to (dx, dy), clipped to both surfaces.
    void CopyFrom(const Surface& source, int sx, int sy, int w, int h, int dx, int dy);

    Rgb* Row(int y) { return First() + static_cast<std::size_t>(y) * stride_; }
    const Rgb* Row(int y) const { return First() + static_cast<std::size_t>(y) * stride_; }
    // The pixels of a surface with memory of its own, row after row (none for a view).
    const std::vector<Rgb>& Pixels() const { return pixels_; }

    friend bool operator==(const Surface& a, const Surface& b);

private:
    Rgb* First() const { return view_ ? view_ : const_cast<Rgb*>(pixels_.data()); }

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;       // pixels from one row to the next
    Rgb* view_ = nullptr;  // the rows lain over, or null for pixels_
    std::vector<Rgb> pixels_;
};

// A monochrome mask, one byte a pixel holding 0 or 1: a quarter of a surface's memory.
class MonoMask {
public:
    void Create(int width, int height);
    void Release();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    std::uint8_t Pixel(int x, int y) const {
        const bool on = x >= 0 && y >= 0 && x < width_ && y < height_;
        return on ? bits_[static_cast<std::size_t>(y) * width_ + x] : 0;
    }
    std::uint8_t* Row(int y) { return bits_.data() + static_cast<std::size_t>(y) * width_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bits_;
};
