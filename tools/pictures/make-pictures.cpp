// Writes the game's pictures folder: the backgrounds, the court and back sheets and the icon.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "tools/pictures/PictureSet.h"

// Makes a set of pictures from two art arguments and writes each into the output folder under its
// own name. The exit code is 2 for a wrong number of arguments and 1 for a reported failure, which
// ends the run and leaves the files already written in place.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make-pictures COURT-ART SUIT-ART OUTPUT-FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[3];
    try {
        // An existing folder is no error, so the tool can be run again over its own output.
        std::filesystem::create_directories(folder);
        for (const PictureFile& file : MakePictureFiles({argv[1], argv[2]})) {
            // Binary mode keeps newline bytes inside the picture data from being translated on
            // Windows.
            std::ofstream out(folder / file.name, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(file.bytes.data()),
                      static_cast<std::streamsize>(file.bytes.size()));
            if (!out) {
                std::fprintf(stderr, "make-pictures: could not write %s\n",
                             (folder / file.name).c_str());
                return 1;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
