// The background pictures painted in the page, by the painters that make the game folder's
// pictures at build time, rather than carried over the network: each on first use.
#pragma once

#include "platform/Surface.h"

namespace WebPictures {

// Becomes the program's source of the pictures that the page paints.
void PaintInThePage();

}  // namespace WebPictures
