// The colours with fixed roles on the playfield and the ones every screen shares.
#pragma once

#include "platform/Types.h"

// Pure black is the transparent key: in picture mode it shows the background picture.
constexpr Rgb kTransparentKey = RGB(0, 0, 0);
// Near-black that stays visible: text shadows and black card symbols ...
constexpr Rgb kShadowColour = RGB(6, 6, 6);
// ... and dark panels and boxes.
constexpr Rgb kPanelColour = RGB(8, 8, 8);
constexpr Rgb kDark = kPanelColour;

constexpr Rgb kWhite = RGB(255, 255, 255);
constexpr Rgb kGrey = RGB(100, 100, 100);  // inactive frames, card-picture frame
constexpr Rgb kGreen = RGB(0, 200, 0);
constexpr Rgb kRed = RGB(200, 0, 0);
constexpr Rgb kDarkRed = RGB(100, 0, 0);
constexpr Rgb kLightGrey = RGB(150, 150, 150);
