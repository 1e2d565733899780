// A labelled clickable box on the playfield.
#pragma once

#include <cstdint>
#include <string>

#include "cards/CardGeometry.h"
#include "platform/Types.h"

// Keeps a caption, a rectangle, a fill colour and an active flag for one box. The setters only
// store values, and the same fields are public, so nothing is validated or redrawn on a change.
// Contains passes the current rectangle to HitsRect.
class Button {
public:
    Button() = default;
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;
    virtual ~Button() = default;

    void SetText(const std::string& s) { text = s; }
    const std::string& Text() const { return text; }

    void SetRect(int newX, int newY, int newWidth, int newHeight) {
        x = newX;
        y = newY;
        width = newWidth;
        height = newHeight;
    }
    int X() const { return x; }
    int Y() const { return y; }
    int Width() const { return width; }
    int Height() const { return height; }

    void SetColour(Rgb c) { colour = c; }
    Rgb Colour() const { return colour; }

    void Activate() { active = true; }
    void Deactivate() { active = false; }
    bool IsActive() const { return active; }

    // The active flag is not consulted, so an inactive button can still report a hit; callers that
    // care must test IsActive as well.
    bool Contains(int px, int py) const { return HitsRect(x, y, width, height, px, py); }

    std::string text;     // caption, drawn centred
    std::int32_t x = -1;  // -1 = not placed
    std::int32_t y = -1;
    std::int32_t width = -1;
    std::int32_t height = -1;
    Rgb colour = RGB(8, 8, 8);  // fill
    bool active = false;
};
