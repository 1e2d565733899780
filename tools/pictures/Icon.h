// The program's icon: a fan of three cards on a rounded felt tile, as a 64 x 64 picture and
// as XPM text for the desktop entry.
#pragma once

#include <string>

#include "platform/Surface.h"

constexpr int kIconSize = 64;

// Pure black pixels lie outside the tile and are transparent; no pixel of the tile is black.
Surface IconPicture();

// The picture as an XPM image named `name`, black written as the transparent colour "None".
std::string ToXpm(const Surface& picture, const std::string& name);
