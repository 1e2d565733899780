// The pictures folder the build writes: every file there, at its size, and made the same way
// on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Surface.h"
#include "resources/GameTable.h"
#include "tools/pictures/PictureSet.h"

namespace {

// Checks the generated pictures from two sides: the files on disk are read back, and the generator
// is run inside the test and its bytes compared with those files. The disk files are sought in a
// pictures folder under the directory the environment names, or under the current one, and must be
// written before the tests run. ReadXpm turns the icon's text form into a surface so that it can
// be compared with the icon's BMP.
std::filesystem::path PictureFolder() {
    const char* game = std::getenv("PIPSQUARE_GAME_DIR");
    return std::filesystem::path(game ? game : ".") / "pictures";
}

PictureArt Art() {
    return {PIPSQUARE_COURT_ART, PIPSQUARE_SUIT_ART};
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
    // Binary mode keeps line-end bytes as they are, which the byte-for-byte comparison needs. A
    // file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PictureSize {
    const char* name;
    int width;
    int height;
};

class BuiltPicture : public testing::TestWithParam<PictureSize> {};

TEST_P(BuiltPicture, ReadsBackAtItsSize) {
    Surface picture;
    ASSERT_TRUE(ReadBmp(PictureFolder() / GetParam().name, picture)) << GetParam().name;
    EXPECT_EQ(picture.Width(), GetParam().width);
    EXPECT_EQ(picture.Height(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    PicturesFolder, BuiltPicture,
    testing::Values(PictureSize{"135.bmp", 640, 480}, PictureSize{"137.bmp", 640, 480},
                    PictureSize{"140.bmp", 640, 480}, PictureSize{"141.bmp", 640, 480},
                    PictureSize{"159.bmp", 640, 480}, PictureSize{"164.bmp", 640, 480},
                    PictureSize{"169.bmp", 640, 480}, PictureSize{"151.bmp", 90, 224},
                    PictureSize{"170.bmp", 230, 64}, PictureSize{"icon.bmp", 64, 64},
                    PictureSize{"128.bmp", 32, 32}),
    [](const testing::TestParamInfo<PictureSize>& param) {
        // GoogleTest does not accept a dot in a parameter name, so 135.bmp becomes file_135_bmp.
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return "file_" + name;
    });

TEST(PictureSet, EveryGameHasItsBackgroundBuilt) {
    for (const GameRow& game : kGameTable) {
        Surface picture;
        // The background number in the table is also the file name, so a row with a new number
        // fails here until that picture is built.
        ASSERT_TRUE(ReadBmp(PictureFolder() / (std::to_string(game.background) + ".bmp"), picture))
            << game.name;
        EXPECT_EQ(picture.Width(), 640) << game.name;
        EXPECT_EQ(picture.Height(), 480) << game.name;
    }
}

TEST(PictureSet, IsTheSameOnEveryRunAndMatchesTheBuiltFolder) {
    const std::vector<PictureFile> first = MakePictureFiles(Art());
    const std::vector<PictureFile> second = MakePictureFiles(Art());
    // The loop indexes second by positions in first, so unequal counts have to stop the test here.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name, second[i].name);
        // Comparing inside EXPECT_TRUE makes a mismatch print the file name and not the whole byte
        // contents.
        EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].name;
        EXPECT_TRUE(FileBytes(PictureFolder() / first[i].name) == first[i].bytes) << first[i].name;
    }
}

TEST(PictureSet, BackgroundsAreMediumDarkAndDifferent) {
    std::vector<Surface> made;
    for (const BackdropRecipe& recipe : kBackdropRecipes) {
        made.push_back(recipe.make());
        double sum = 0;
        // A pixel counts as the mean of its channels: 30, 60 and 90 give 60.
        for (Rgb p : made.back().Pixels()) sum += (RedOf(p) + GreenOf(p) + BlueOf(p)) / 3.0;
        const double mean = sum / static_cast<double>(made.back().Pixels().size());
        // Dark enough for white text and white cards, light enough not to read as black.
        EXPECT_GT(mean, 15) << recipe.pictureId;
        EXPECT_LT(mean, 90) << recipe.pictureId;
    }
    for (std::size_t a = 0; a < made.size(); ++a) {
        for (std::size_t b = a + 1; b < made.size(); ++b) EXPECT_FALSE(made[a] == made[b]);
    }
}

// Decodes the XPM text as far as this program writes it: quoted lines, one header, the
// palette, then the rows; "None" reads as black.
Surface ReadXpm(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
        const std::size_t end = text.find('"', at + 1);
        lines.push_back(text.substr(at + 1, end - at - 1));
        // Moves on to the closing quote, so that the next search starts behind it and does not
        // take it for an opening one.
        at = end;
    }
    int w = 0, h = 0, colours = 0, perPixel = 0;
    // The header, the palette and the rows must account for all quoted lines: "64 64 10 1" needs 1
    // + 10 + 64 = 75. Anything else gives an empty surface.
    if (lines.empty() ||
        std::sscanf(lines[0].c_str(), "%d %d %d %d", &w, &h, &colours, &perPixel) != 4 ||
        lines.size() != static_cast<std::size_t>(1 + colours + h)) {
        return {};
    }
    std::map<std::string, Rgb> palette;
    for (int i = 1; i <= colours; ++i) {
        const std::string& entry = lines[i];
        // The key is cut by length and the colour by the last space, so a key may itself be a
        // space. With one character per pixel, "a c #102030" maps "a" to 0x102030.
        const std::string value = entry.substr(entry.rfind(' ') + 1);
        palette[entry.substr(0, perPixel)] =
            value == "None" ? 0 : static_cast<Rgb>(std::stoul(value.substr(1), nullptr, 16));
    }
    Surface out(w, h);
    for (int y = 0; y < h; ++y) {
        const std::string& row = lines[1 + colours + y];
        // Checked before the row is cut into keys, so each key has its full length. A key that the
        // palette lacks makes at() throw, which fails the test.
        if (static_cast<int>(row.size()) != w * perPixel) return {};
        for (int x = 0; x < w; ++x)
            out.SetPixel(x, y, palette.at(row.substr(x * perPixel, perPixel)));
    }
    return out;
}

TEST(PictureSet, IconXpmShowsTheIconWithItsCornersTransparent) {
    const std::vector<std::uint8_t> bytes = FileBytes(PictureFolder() / "icon.xpm");
    const std::string xpm(bytes.begin(), bytes.end());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(xpm.rfind("/* XPM */", 0), 0u);
    Surface icon;
    ASSERT_TRUE(ReadBmp(PictureFolder() / "icon.bmp", icon));
    // Transparent pixels decode to 0, so equality also requires the BMP to be black wherever the
    // XPM is transparent.
    EXPECT_TRUE(ReadXpm(xpm) == icon);
    // The rounded tile leaves the corners out and covers the middle.
    EXPECT_EQ(icon.Pixel(0, 0), 0u);
    EXPECT_EQ(icon.Pixel(63, 63), 0u);
    EXPECT_NE(icon.Pixel(32, 32), 0u);
}

}  // namespace
