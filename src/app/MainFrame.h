// The main frame's fixed facts: its title, its first size and the limits of resizing, which
// every host applies to its real window.
#pragma once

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

}  // namespace MainFrame
