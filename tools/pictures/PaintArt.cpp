// Reads the painted art: text pictures of a fixed size in which each letter names a paint.
#include "tools/pictures/PaintArt.h"

#include <fstream>
#include <stdexcept>

// Parses line by line, with `current` pointing at the picture being filled; a label line closes
// the previous picture and opens the next. Width and excess height are checked as each row
// arrives, a shortage only once the picture ends. A file without labels or rows gives an empty
// map.
std::map<std::string, PaintArt> ReadPaintArt(const std::filesystem::path& file, int width,
                                             int height) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::map<std::string, PaintArt> pictures;
    PaintArt* current = nullptr;
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(file.string() + ":" + std::to_string(lineNumber) + ": " + why);
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.front() == '[' && line.back() == ']') {
            if (current && static_cast<int>(current->rows.size()) != height)
                fail("picture too short");
            const std::string label = line.substr(1, line.size() - 2);
            if (pictures.count(label)) fail("picture [" + label + "] given twice");
            // std::map never moves its elements, so this pointer stays valid while later pictures
            // are added.
            current = &pictures[label];
            current->label = label;
            continue;
        }
        if (!current) fail("rows before the first label");
        if (static_cast<int>(line.size()) != width)
            fail("row is not " + std::to_string(width) + " wide");
        if (static_cast<int>(current->rows.size()) == height) fail("picture too tall");
        current->rows.push_back(line);
    }
    // No label follows the last picture, so its height is checked here.
    if (current && static_cast<int>(current->rows.size()) != height) fail("picture too short");
    return pictures;
}
