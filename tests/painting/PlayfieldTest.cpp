// The playfield's surfaces, erase colour and background, and the pictures it reads.
#include <filesystem>

#include "PaintingFixture.h"
#include "painting/Colours.h"
#include "platform/Bitmap.h"

namespace {

namespace fs = std::filesystem;

using PlayfieldTest = PaintingTest;

TEST_F(PlayfieldTest, CreateMakesTheSurfacesTheTitleNeedsAndTheRestComeWhenNeeded) {
    struct Case {
        const char* name;
        const Surface& surface;
        int width, height;
    };
    // Each case holds a reference to its surface, not a copy, so the same table serves again after
    // Release to check that every one of them has become empty.
    const Case cases[] = {
        {"compose", playfield.composeBuffer, 640, 480},
        {"background", playfield.backgroundBuffer, 640, 480},
        {"court sheet", playfield.courtSheet, 90, 224},
        {"back sheet", playfield.backSheet, 230, 64},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.surface.Width(), k.width);
        EXPECT_EQ(k.surface.Height(), k.height);
    }
    // Whole frames need no mask; the first rectangle presented in picture mode makes it.
    EXPECT_TRUE(playfield.maskBuffer.IsEmpty());
    // This window is twice the playfield's size, so both scales become 2.0 (1280 / 640 and 960 /
    // 480). The mask is still expected at 640 x 480, since it follows the playfield and not the
    // window.
    SetWindow(1280, 960);
    playfield.PresentAll();
    EXPECT_TRUE(playfield.maskBuffer.IsEmpty());
    playfield.PresentRect(10, 10, 5, 5);
    EXPECT_EQ(playfield.maskBuffer.Width(), 640);
    EXPECT_EQ(playfield.maskBuffer.Height(), 480);
    playfield.Release();
    for (const Case& k : cases) EXPECT_TRUE(k.surface.IsEmpty()) << k.name;
    EXPECT_TRUE(playfield.maskBuffer.IsEmpty());
    // The spare buffer comes black at the playfield's size when first asked for, after a
    // release too.
    for (int round = 0; round < 2; ++round) {
        const Surface& spare = playfield.SpareBuffer();
        EXPECT_EQ(spare.Width(), 640);
        EXPECT_EQ(spare.Height(), 480);
        for (const Rgb p : spare.Pixels()) ASSERT_EQ(p, 0u);
        // Whitening the buffer before the release makes the second round meaningful: had the old
        // pixels survived, its check for black would fail.
        playfield.SpareBuffer().Fill(kWhite);
        playfield.Release();
    }
}

TEST_F(PlayfieldTest, EraseColourTakesTheIntegerParts) {
    struct Case {
        double red, green, blue;
        Rgb erase;
        bool pictureMode;
    };
    // The third case tells truncation from rounding: 10.9 and 199.99 must give 10 and 199, not 11
    // and 200. In the last, no component is zero but all truncate to it, so picture mode must
    // follow the truncated colour and not the stored doubles.
    const Case cases[] = {
        {0, 0, 0, RGB(0, 0, 0), true},
        {10, 200, 15, RGB(10, 200, 15), false},
        {10.9, 199.99, 15.2, RGB(10, 199, 15), false},
        {0.7, 0.2, 0.9, RGB(0, 0, 0), true},
    };
    for (const Case& k : cases) {
        saved.bgRed = k.red;
        saved.bgGreen = k.green;
        saved.bgBlue = k.blue;
        EXPECT_EQ(playfield.EraseColour(), k.erase) << k.red << " " << k.green << " " << k.blue;
        EXPECT_EQ(playfield.PictureMode(), k.pictureMode);
    }
}

TEST_F(PlayfieldTest, SolidModeClearsAndFillsTheBackgroundWithTheEraseColour) {
    SetEraseColour(RGB(30, 60, 90));
    playfield.ClearPlayfield();
    playfield.LoadBackground(135);
    for (const Rgb p : playfield.composeBuffer.Pixels()) ASSERT_EQ(p, RGB(30, 60, 90));
    for (const Rgb p : playfield.backgroundBuffer.Pixels()) ASSERT_EQ(p, RGB(30, 60, 90));
}

TEST_F(PlayfieldTest, AMissingPictureLeavesTheBackgroundAsItWas) {
    // A colour unlike the erase colour shows that nothing was written. The test needs picture
    // mode, because in solid mode the load would fill the background.
    playfield.backgroundBuffer.Fill(RGB(5, 6, 7));
    playfield.LoadBackground(9999);
    for (const Rgb p : playfield.backgroundBuffer.Pixels()) ASSERT_EQ(p, RGB(5, 6, 7));
}

// A picture file of the given size drawn from pixel(x, y).
void WritePicture(const fs::path& file, int width, int height, Rgb (*pixel)(int, int)) {
    Surface picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.SetPixel(x, y, pixel(x, y));
    }
    // A failed ASSERT returns from this helper only, so the calling test would carry on without
    // the picture.
    ASSERT_TRUE(WriteBmp(file, picture));
}

// A game folder with a few pictures, made the current directory while it lives.
class PictureFolder {
public:
    explicit PictureFolder(const char* name)
        : before_(fs::current_path()), folder_(fs::temp_directory_path() / name) {
        fs::create_directories(folder_ / "pictures");
        // The current directory belongs to the whole process, and relative picture paths resolve
        // against it until the destructor restores it.
        fs::current_path(folder_);
    }
    ~PictureFolder() {
        // Step out first: some systems refuse to delete a directory that is still current.
        fs::current_path(before_);
        fs::remove_all(folder_);
    }

private:
    fs::path before_, folder_;
};

Rgb Sample(int x, int y) {
    // Neighbouring pixels differ, so a shifted or flipped picture is noticed: (3, 2) gives RGB(31,
    // 41, 3). Components stay within a byte up to x = 25 and y = 12.
    return RGB(10 * x + 1, 20 * y + 1, 3);
}

TEST_F(PlayfieldTest, PicturesComeFromThePicturesFolder) {
    const PictureFolder folder("painting-pictures-test");
    WritePicture("pictures/140.bmp", 4, 3, Sample);
    WritePicture("pictures/151.bmp", 5, 2, Sample);

    playfield.backgroundBuffer.Fill(RGB(5, 6, 7));
    playfield.LoadBackground(140);
    const Surface& back = playfield.backgroundBuffer;
    EXPECT_EQ(back.Width(), 640) << "the background keeps its size";
    EXPECT_EQ(back.Pixel(0, 0), Sample(0, 0));
    EXPECT_EQ(back.Pixel(3, 2), Sample(3, 2));
    // With a 4 x 3 picture, (4, 0) is the first pixel to its right and (0, 3) the first below, so
    // both keep the fill.
    EXPECT_EQ(back.Pixel(4, 0), RGB(5, 6, 7));
    EXPECT_EQ(back.Pixel(0, 3), RGB(5, 6, 7));

    // The fixture's constructor already ran Create, before this folder was current, so it runs
    // again to read the sheets from here.
    playfield.Create();
    EXPECT_EQ(playfield.courtSheet.Width(), 5) << "a sheet takes its picture's size";
    EXPECT_EQ(playfield.courtSheet.Height(), 2);
    EXPECT_EQ(playfield.courtSheet.Pixel(4, 1), Sample(4, 1));
    EXPECT_EQ(playfield.backSheet.Width(), 230) << "no picture 170 here";
}

}  // namespace
