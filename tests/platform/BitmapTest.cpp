// BMP encoding and decoding: header fields, row order and padding, and refusal of bad data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds the value from its highest byte down, so the bytes 46 00 00 00 (hex) give 70. An offset
// outside the data makes at() throw.
std::uint32_t Le(const Bytes& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + std::size_t(i));
    return value;
}

// Overwrites bytes in place and never lengthens the data. Bits above the given size are dropped,
// and size may be 4 at most, because a 32-bit value cannot be shifted by 32.
void PutLe(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.at(at + std::size_t(i)) = std::uint8_t(value >> (8 * i));
}

// Every pixel a different colour, so any misplaced pixel shows.
Surface Pattern(int width, int height) {
    Surface s(width, height);
    for (int y = 0; y < height; ++y) {
        // The factors keep the channels within a byte up to x = 6 (241) and y = 5 (252), which is
        // enough for the 7 by 5 picture, the largest one used here.
        for (int x = 0; x < width; ++x) s.SetPixel(x, y, RGB(x * 40 + 1, y * 50 + 2, x + y + 3));
    }
    return s;
}

TEST(Bitmap, OddWidthRoundTripsThroughPaddedRows) {
    const Surface picture = Pattern(5, 3);
    const Bytes bytes = EncodeBmp(picture);
    ASSERT_EQ(bytes.size(), 54u + 16u * 3u);  // 15 bytes of pixels padded to 16 per row
    for (std::size_t row = 0; row < 3; ++row) EXPECT_EQ(bytes[54 + row * 16 + 15], 0);
    Surface decoded;
    ASSERT_TRUE(DecodeBmp(bytes, decoded));
    EXPECT_EQ(decoded, picture);
}

TEST(Bitmap, HeaderOfASmallPicture) {
    const Bytes bytes = EncodeBmp(Pattern(2, 2));
    ASSERT_EQ(bytes.size(), 70u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    struct Field {
        std::size_t at;
        int size;
        std::uint32_t value;
        const char* name;
    };
    // Two pixels take 6 bytes, padded to 8, so two rows make an image size of 16 and a file of 54
    // + 16 = 70 bytes.
    const Field fields[] = {
        {2, 4, 70, "file size"},  {10, 4, 54, "pixel offset"}, {14, 4, 40, "info size"},
        {18, 4, 2, "width"},      {22, 4, 2, "height"},        {26, 2, 1, "planes"},
        {28, 2, 24, "bit count"}, {30, 4, 0, "compression"},   {34, 4, 16, "image size"},
    };
    for (const Field& f : fields) EXPECT_EQ(Le(bytes, f.at, f.size), f.value) << f.name;
}

TEST(Bitmap, FirstStoredRowIsTheBottomInBlueGreenRed) {
    Surface picture(1, 2);
    picture.SetPixel(0, 0, RGB(0x11, 0x22, 0x33));
    picture.SetPixel(0, 1, RGB(0xAA, 0xBB, 0xCC));
    const Bytes bytes = EncodeBmp(picture);
    // A single pixel fills three bytes, so each row ends with one zero to reach a multiple of
    // four.
    EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.end()),
              (Bytes{0xCC, 0xBB, 0xAA, 0, 0x33, 0x22, 0x11, 0}));
}

TEST(Bitmap, NegativeHeightReadsTopDown) {
    const Surface picture = Pattern(3, 4);
    Bytes bytes = EncodeBmp(picture);
    // Offset 22 holds the height. The stored rows stay as they were, but with -4 the first one
    // counts as the top, so the picture comes out upside down: decoded row 0 is row 3 of the
    // original.
    PutLe(bytes, 22, static_cast<std::uint32_t>(-4), 4);
    Surface decoded;
    ASSERT_TRUE(DecodeBmp(bytes, decoded));
    ASSERT_EQ(decoded.Height(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(decoded.Pixel(x, y), picture.Pixel(x, 3 - y));
    }
}

TEST(Bitmap, ThirtyTwoBitPixelsIgnoreTheFourthByte) {
    // Two pixels in one bottom-up row, after a later, longer info header.
    Bytes bytes(14 + 124 + 8, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    // The pixels start at 14 + 124 = 138. A decoder that took the usual 54 for granted would read
    // zeros from the header instead.
    PutLe(bytes, 10, 14 + 124, 4);
    PutLe(bytes, 14, 124, 4);
    PutLe(bytes, 18, 2, 4);
    PutLe(bytes, 22, 1, 4);
    PutLe(bytes, 26, 1, 2);
    PutLe(bytes, 28, 32, 2);
    // The fourth bytes differ, 0xFF and 0x7F, so neither can slip into a colour unnoticed: 03 02
    // 01 FF must give 0x010203.
    const std::uint8_t pixels[] = {0x03, 0x02, 0x01, 0xFF, 0x30, 0x20, 0x10, 0x7F};
    std::copy(std::begin(pixels), std::end(pixels), bytes.begin() + 138);
    Surface decoded;
    ASSERT_TRUE(DecodeBmp(bytes, decoded));
    EXPECT_EQ(decoded.Pixels(), (std::vector<Rgb>{0x010203, 0x102030}));
}

TEST(Bitmap, MalformedDataIsRefusedAndLeavesTheSurfaceAlone) {
    const Bytes good = EncodeBmp(Pattern(3, 2));
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Each call copies the good file and changes one field, so a refusal can be put down to that
    // field.
    auto with = [&good](std::size_t at, std::uint32_t value, int size) {
        Bytes b = good;
        PutLe(b, at, value, size);
        return b;
    };
    // Several values aim at arithmetic. 0x80000000 is a height whose sign cannot be turned in 32
    // bits, and 0xFFFFFFF0 plus the 24 pixel bytes would wrap round to 8 and seem to fit. The
    // magic value is stored low byte first, so it puts M before B.
    const Case cases[] = {
        {"empty", {}},
        {"header cut short", Bytes(good.begin(), good.begin() + 53)},
        {"pixels cut short", Bytes(good.begin(), good.end() - 1)},
        {"wrong magic", with(0, 'M' | ('B' << 8), 2)},
        {"zero width", with(18, 0, 4)},
        {"negative width", with(18, static_cast<std::uint32_t>(-3), 4)},
        {"zero height", with(22, 0, 4)},
        {"absurd width", with(18, 0x7FFFFFFF, 4)},
        {"absurd height", with(22, 0x7FFFFFFF, 4)},
        {"most negative height", with(22, 0x80000000, 4)},
        {"eight bits", with(28, 8, 2)},
        {"compressed", with(30, 1, 4)},
        {"two planes", with(26, 2, 2)},
        {"short info header", with(14, 12, 4)},
        {"info header past the end", with(14, 0x10000, 4)},
        {"offset inside the headers", with(10, 20, 4)},
        {"offset past the end", with(10, 0xFFFFFFF0, 4)},
    };
    const Surface before = Pattern(2, 2);
    for (const Case& c : cases) {
        // Starts from a known 2 by 2 picture, so a decoder that resizes or writes before it has
        // checked everything is caught.
        Surface out = before;
        EXPECT_FALSE(DecodeBmp(c.bytes, out)) << c.name;
        EXPECT_EQ(out, before) << c.name;
    }
}

TEST(Bitmap, FilesRoundTripAndMissingOrBadFilesFail) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "pipsquare-bitmap-test";
    // Accepts a folder that already exists. This matters because a failed ASSERT leaves the test
    // before the folder is removed at the end.
    std::filesystem::create_directories(dir);
    const Surface picture = Pattern(7, 5);
    ASSERT_TRUE(WriteBmp(dir / "picture.bmp", picture));
    Surface read;
    ASSERT_TRUE(ReadBmp(dir / "picture.bmp", read));
    EXPECT_EQ(read, picture);

    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before ReadBmp opens it.
    std::ofstream(dir / "text.bmp") << "not a picture";
    Surface untouched = picture;
    EXPECT_FALSE(ReadBmp(dir / "text.bmp", untouched));
    EXPECT_FALSE(ReadBmp(dir / "missing.bmp", untouched));
    EXPECT_EQ(untouched, picture);
    // A surface without pixels is refused when writing, not turned into a file with a header only.
    EXPECT_FALSE(WriteBmp(dir / "empty.bmp", Surface()));
    std::filesystem::remove_all(dir);
}

}  // namespace
