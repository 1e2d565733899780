// The card-back sheet: five textures of 46 x 64 side by side, each with its own pattern and a
// thin light border inside its edge.
#pragma once

#include "platform/Surface.h"

constexpr int kBackWidth = 46;
constexpr int kBackHeight = 64;
constexpr int kBackCount = 5;

Surface BackSheet();
