// The How To Play pictures the build dealt from the games: one per game, at half size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Bitmap.h"
#include "platform/Surface.h"
#include "resources/GameTable.h"

namespace {

TEST(HelpPictures, EachGameHasItsOwnHalfSizePlayfield) {
    const char* game = std::getenv("PIPSQUARE_GAME_DIR");
    ASSERT_NE(game, nullptr);
    std::vector<Surface> pictures;
    for (const GameRow& row : kGameTable) {
        const int id = row.helpPicture;
        Surface picture;
        ASSERT_TRUE(ReadBmp(
            std::filesystem::path(game) / "pictures" / (std::to_string(id) + ".bmp"), picture))
            << id;
        EXPECT_EQ(picture.Width(), 320) << id;
        EXPECT_EQ(picture.Height(), 240) << id;
        for (const Surface& other : pictures) EXPECT_FALSE(picture == other) << id;
        pictures.push_back(picture);
    }
}

}  // namespace
