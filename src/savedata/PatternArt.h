// Reads the pixel-pattern art: text pictures drawn with '#' (set) and '.' (clear).
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "savedata/SavedFields.h"

// A file holds pictures of one size. Each starts with a label line "[name]" followed by
// `size` rows of `size` characters. Blank lines and lines starting with ';' are ignored.
struct ArtPicture {
    std::string label;
    std::vector<std::uint8_t> pixels;  // size x size, row by row, 1 = set
};

// Throws std::runtime_error naming the source and line when the art is malformed.
std::vector<ArtPicture> ParsePatternArt(std::istream& in, int size, const std::string& source);
std::vector<ArtPicture> ReadPatternArt(const std::filesystem::path& file, int size);

// Fills the four pattern tables from suits.txt, ranks.txt, letters.txt and digits.txt in
// the folder; each file must hold its pictures under the expected labels, in table order.
void ReadPatternTables(const std::filesystem::path& folder, SavedFields& into);
