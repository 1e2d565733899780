// Every file of the game's pictures folder, made in memory.
#include "tools/pictures/PictureSet.h"

#include "platform/Bitmap.h"
#include "resources/AboutPauseTemplates.h"
#include "tools/pictures/BackSheet.h"
#include "tools/pictures/Backdrops.h"
#include "tools/pictures/CourtSheet.h"
#include "tools/pictures/Icon.h"
#include "tools/pictures/Png.h"

namespace {

std::string BmpName(int pictureId) {
    return std::to_string(pictureId) + ".bmp";
}

}  // namespace

std::vector<PictureFile> MakePictureFiles(const PictureArt& art) {
    std::vector<PictureFile> files;
    // The table is a global vector filled during start-up in another source file, so a call from
    // some other global's initialiser could find it still empty.
    for (const BackdropRecipe& recipe : kBackdropRecipes) {
        files.push_back({BmpName(recipe.pictureId), EncodeBmp(recipe.make())});
    }
    // An exception from CourtSheet passes straight through, and the pictures made so far are
    // dropped with the local vector.
    files.push_back({BmpName(kCourtSheetId), EncodeBmp(CourtSheet(art.figures, art.suits))});
    files.push_back({BmpName(kBackSheetId), EncodeBmp(BackSheet())});
    const Surface icon = IconPicture();
    files.push_back({"icon.bmp", EncodeBmp(icon)});
    files.push_back({BmpName(kProgramIconId), EncodeBmp(IconPicture(kAboutIconSize))});
    // The parameter is generic because the two size arrays, of 7 and 2 entries, are different
    // types.
    const auto pngIcons = [&files](const auto& sizes) {
        for (int size : sizes) {
            files.push_back(
                {"icon-" + std::to_string(size) + ".png", EncodePng(IconPicture(size))});
        }
    };
    pngIcons(kDesktopIconSizes);
    pngIcons(kWebIconSizes);
    const std::string xpm = ToXpm(icon, "pipsquare_icon");
    // The iterators span just the characters of the text, so the file gets no terminating null.
    files.push_back({"icon.xpm", std::vector<std::uint8_t>(xpm.begin(), xpm.end())});
    return files;
}
