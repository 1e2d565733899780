// The program's icon: a fan of three cards on a rounded felt tile, painted at any size (64 x 64
// for the desktop entry's XPM, 32 x 32 for the About box's picture 128).
#pragma once

#include <array>
#include <string>

#include "platform/Surface.h"

constexpr int kIconSize = 64;       // the size the shapes are laid out in
constexpr int kAboutIconSize = 32;  // the About box's picture 128
// The desktop's icons, icon-<size>.png, for the window and the hicolor theme.
constexpr std::array<int, 7> kDesktopIconSizes = {16, 24, 32, 48, 64, 128, 256};
// The browser page's icons, icon-<size>.png, for its tab and its web app manifest.
constexpr std::array<int, 2> kWebIconSizes = {192, 512};

// A size x size picture. Pure black pixels lie outside the tile and are transparent; no
// pixel of the tile is black.
Surface IconPicture(int size = kIconSize);

// The picture as an XPM image named `name`, black written as the transparent colour "None".
std::string ToXpm(const Surface& picture, const std::string& name);
