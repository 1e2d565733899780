// PNG files of pictures with a transparent colour: 8-bit RGBA, the image data in stored
// (uncompressed) deflate blocks, which every PNG reader takes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Surface.h"

// Pure black pixels are written fully transparent, as the icon's surround.
std::vector<std::uint8_t> EncodePng(const Surface& picture);
