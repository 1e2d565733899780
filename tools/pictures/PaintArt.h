// Reads the painted art: text pictures of a fixed size in which each letter names a paint.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// One picture: a label and its rows, each exactly as wide as the file's pictures.
struct PaintArt {
    std::string label;
    std::vector<std::string> rows;
};

// A file holds labelled pictures, each a line "[name]" followed by `height` rows of `width`
// characters. Blank lines and lines starting with ';' are ignored. Throws
// std::runtime_error naming the file and line when the art is malformed.
std::map<std::string, PaintArt> ReadPaintArt(const std::filesystem::path& file, int width,
                                             int height);
