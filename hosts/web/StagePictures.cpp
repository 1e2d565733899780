// Build step of the page, run under node: copies the pictures of the game's pictures folder
// (its BMP files) for packaging, leaving out those the page paints itself. Each of those is
// painted here first by the page's own build of the painters, which must give its file byte
// for byte: the page then shows exactly the pictures of the native build.
// usage: stage-pictures FROM-FOLDER TO-FOLDER
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Bitmap.h"
#include "tools/pictures/Backdrops.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stage-pictures FROM-FOLDER TO-FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    std::set<std::string> painted;
    const fs::path from = argv[1], to = argv[2];
    for (const BackdropRecipe& recipe : kBackdropRecipes) {
        const std::string name = std::to_string(recipe.pictureId) + ".bmp";
        std::ifstream in(from / name, std::ios::binary);
        const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
        if (EncodeBmp(recipe.make()) != file) {
            std::fprintf(stderr, "stage-pictures: the page would paint %s unlike its file\n",
                         name.c_str());
            return 1;
        }
        painted.insert(name);
    }
    std::error_code error;
    fs::remove_all(to, error);
    fs::create_directories(to, error);
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".bmp" ||
            painted.count(name) != 0) {
            continue;
        }
        fs::copy_file(entry.path(), to / name, error);
        if (error) {
            std::fprintf(stderr, "stage-pictures: could not copy %s\n", name.c_str());
            return 1;
        }
    }
    if (error) {
        std::fprintf(stderr, "stage-pictures: could not read %s\n", from.c_str());
        return 1;
    }
    return 0;
}
