// Every file of the game's pictures folder, made in memory so that the tool and its tests
// share one recipe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Surface.h"
#include "tools/pictures/Backdrops.h"

// Picture resources of the sheets.
constexpr int kCourtSheetId = 151;
constexpr int kBackSheetId = 170;

// Where the court figures and the suit pictures are read from.
struct PictureArt {
    std::filesystem::path figures;  // court.txt
    std::filesystem::path suits;    // the card faces' suits.txt
};

struct PictureFile {
    std::string name;  // "<picture id>.bmp", "icon.bmp" or "icon.xpm"
    std::vector<std::uint8_t> bytes;
};

// The backgrounds, the two sheets and the icon, in a fixed order. Throws
// std::runtime_error when the art cannot be read.
std::vector<PictureFile> MakePictureFiles(const PictureArt& art);
