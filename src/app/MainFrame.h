// The main frame's fixed facts: its title, its first size and the limits of resizing, which
// every host applies to its real window.
#pragma once

#include <algorithm>
#include <string_view>

namespace MainFrame {

inline constexpr std::string_view kTitle = "Pipsquare for Windows";

// The client area the playfield buffers are made for: 640 x 480 at 1:1 up to 1280 x 960.
// (On the original platform these are the window sizes 652 x 530 and 1292 x 1010 less the
// frame, menu and title bar.)
inline constexpr int kClientWidth = 640;
inline constexpr int kClientHeight = 480;
inline constexpr int kMaxClientWidth = 1280;
inline constexpr int kMaxClientHeight = 960;

// Outside the NT family the window has no sizing border and no maximise box.
constexpr bool IsResizable(bool ntFamily) {
    return ntFamily;
}

// The client area's size limits in logical pixels, on a screen of `ratio` device pixels per
// logical pixel whose full-screen client holds roomWidth x roomHeight device pixels (0: not
// known). The playfield needs 640 x 480 device pixels, which the start-up check ensures in
// height. The client is 640 x 480 logical pixels where that fits (at 2 device pixels a pixel,
// the playfield at 2x); where it does not, it is the largest 4:3 size that does, never less
// than the 640 x 480 device pixels the playfield needs.
struct ClientLimits {
    int minWidth = kClientWidth, minHeight = kClientHeight;
    int maxWidth = kMaxClientWidth, maxHeight = kMaxClientHeight;
};

constexpr ClientLimits FitClient(int roomWidth, int roomHeight, double ratio) {
    ClientLimits limits;
    if (ratio <= 1.0 || roomWidth <= 0 || roomHeight <= 0) return limits;
    const auto deviceOf = [ratio](int logical) { return static_cast<int>(logical * ratio + 0.5); };
    if (deviceOf(kClientWidth) <= roomWidth && deviceOf(kClientHeight) <= roomHeight) {
        return limits;
    }
    // The largest 4:3 device size in the room, in whole logical pixels.
    const int height = std::min(roomHeight, roomWidth * kClientHeight / kClientWidth);
    int logicalHeight = static_cast<int>(height / ratio);
    int logicalWidth = logicalHeight * kClientWidth / kClientHeight;
    // Never below the device pixels the playfield needs.
    const auto logicalOf = [ratio](int device) {
        const int floor = static_cast<int>(device / ratio);
        return floor * ratio < device ? floor + 1 : floor;
    };
    logicalWidth = std::max(logicalWidth, logicalOf(kClientWidth));
    logicalHeight = std::max(logicalHeight, logicalOf(kClientHeight));
    limits.minWidth = logicalWidth;
    limits.minHeight = logicalHeight;
    return limits;
}

}  // namespace MainFrame
