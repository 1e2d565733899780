// BMP encoding and decoding: a file header, a 40-byte info header and rows of pixels padded
// to four bytes, stored from the bottom row up unless the height is negative.
#include "platform/Bitmap.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

// The two headers sit back to back, so EncodeBmp puts its pixels at offset 14 + 40 = 54, and
// DecodeBmp reads no field from anything shorter than that.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;

// Appends the low byte first: 54 in four bytes becomes 36 00 00 00 in hexadecimal.
void PutLe(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Goes from the highest byte down, shifting each lower one in beneath it. There is no bounds check
// here, so the caller must know that at + size lies within the bytes.
std::uint32_t GetLe(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Rounds a row up to a multiple of four bytes: three 24-bit pixels take 9 bytes and are stored in
// 12, four take 12 and need no padding.
std::size_t Stride(std::size_t width, std::size_t bytesPerPixel) {
    return (width * bytesPerPixel + 3) / 4 * 4;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Surface& surface) {
    if (surface.IsEmpty()) return {};
    const auto width = static_cast<std::size_t>(surface.Width());
    const auto height = static_cast<std::size_t>(surface.Height());
    const std::size_t stride = Stride(width, 3);
    const std::size_t dataOffset = kFileHeaderSize + kInfoHeaderSize;
    const std::size_t imageSize = stride * height;

    std::vector<std::uint8_t> bytes;
    bytes.reserve(dataOffset + imageSize);
    bytes.push_back('B');
    bytes.push_back('M');
    PutLe(bytes, static_cast<std::uint32_t>(dataOffset + imageSize), 4);
    PutLe(bytes, 0, 4);  // reserved
    PutLe(bytes, static_cast<std::uint32_t>(dataOffset), 4);

    PutLe(bytes, static_cast<std::uint32_t>(kInfoHeaderSize), 4);
    PutLe(bytes, static_cast<std::uint32_t>(width), 4);
    // Written as a positive number, which declares the rows bottom-up; the pixel loop below has to
    // keep that order.
    PutLe(bytes, static_cast<std::uint32_t>(height), 4);
    PutLe(bytes, 1, 2);   // planes
    PutLe(bytes, 24, 2);  // bits per pixel
    PutLe(bytes, kBiRgb, 4);
    PutLe(bytes, static_cast<std::uint32_t>(imageSize), 4);
    PutLe(bytes, 0, 4);  // pixels per metre, across
    PutLe(bytes, 0, 4);  // and down
    PutLe(bytes, 0, 4);  // colours used
    PutLe(bytes, 0, 4);  // important colours

    for (int y = surface.Height() - 1; y >= 0; --y) {
        const Rgb* row = surface.Row(y);
        for (std::size_t x = 0; x < width; ++x) {
            // BMP stores a pixel as blue, green, red.
            bytes.push_back(static_cast<std::uint8_t>(BlueOf(row[x])));
            bytes.push_back(static_cast<std::uint8_t>(GreenOf(row[x])));
            bytes.push_back(static_cast<std::uint8_t>(RedOf(row[x])));
        }
        // Adds the zero to three padding bytes that bring the row up to the stride counted in
        // imageSize.
        bytes.resize(bytes.size() + stride - width * 3, 0);
    }
    return bytes;
}

bool DecodeBmp(const std::vector<std::uint8_t>& bytes, Surface& out) {
    // This one test covers all the fixed-offset reads below, the last of which ends at byte 33.
    if (bytes.size() < kFileHeaderSize + kInfoHeaderSize) return false;
    if (bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::uint32_t dataOffset = GetLe(bytes, 10, 4);
    const std::uint32_t infoSize = GetLe(bytes, 14, 4);
    const auto width = static_cast<std::int32_t>(GetLe(bytes, 18, 4));
    const auto rawHeight = static_cast<std::int32_t>(GetLe(bytes, 22, 4));
    const std::uint32_t planes = GetLe(bytes, 26, 2);
    const std::uint32_t bitCount = GetLe(bytes, 28, 2);
    const std::uint32_t compression = GetLe(bytes, 30, 4);

    // Later header versions extend the 40-byte one; the fields read above stay in place.
    if (infoSize < kInfoHeaderSize || kFileHeaderSize + infoSize > bytes.size()) return false;
    if (planes != 1 || (bitCount != 24 && bitCount != 32) || compression != kBiRgb) return false;
    if (width <= 0 || rawHeight == 0) return false;
    const bool topDown = rawHeight < 0;
    // Widened before the sign is turned, because the lowest 32-bit value has no positive
    // counterpart in 32 bits; it becomes 2147483648 here and is refused by the next test.
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(rawHeight) : rawHeight;
    if (height > INT32_MAX) return false;

    const std::size_t bytesPerPixel = bitCount / 8;
    const std::size_t stride = Stride(static_cast<std::size_t>(width), bytesPerPixel);
    // The pixels may start later than the headers end, but not inside them. Keeping the offset
    // within the file also stops the subtraction below from wrapping round.
    if (dataOffset < kFileHeaderSize + infoSize || dataOffset > bytes.size()) return false;
    // Width and height are below 2^31 each, so stride * height fits in 64 bits.
    if (static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height) >
        bytes.size() - dataOffset) {
        return false;
    }

    // Decoded into a local surface and moved out only at the end, so the early returns leave out
    // untouched.
    Surface picture(width, static_cast<int>(height));
    for (int row = 0; row < picture.Height(); ++row) {
        // The row index follows the file: in a bottom-up picture of height 3, file row 0 lands on
        // y = 2.
        const int y = topDown ? row : picture.Height() - 1 - row;
        const std::uint8_t* source =
            bytes.data() + dataOffset + static_cast<std::size_t>(row) * stride;
        Rgb* target = picture.Row(y);
        // The step is the pixel size, so the fourth byte of a 32-bit pixel is passed over.
        for (int x = 0; x < width; ++x, source += bytesPerPixel) {
            target[x] = RGB(source[2], source[1], source[0]);
        }
    }
    out = std::move(picture);
    return true;
}

bool WriteBmp(const std::filesystem::path& file, const Surface& surface) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(surface);
    // Tested before the file is opened, because opening truncates it: an empty surface leaves an
    // existing file as it was.
    if (bytes.empty()) return false;
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(stream);
}

bool ReadBmp(const std::filesystem::path& file, Surface& out) {
    // In one read: pictures are read at start-up, where every millisecond shows.
    std::ifstream stream(file, std::ios::binary | std::ios::ate);
    if (!stream) return false;
    // The stream was opened at its end, so the position is the file's size; a failed query gives
    // -1 and is refused together with an empty file.
    const std::streamoff size = stream.tellg();
    if (size <= 0) return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    stream.seekg(0);
    if (!stream.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
    return DecodeBmp(bytes, out);
}
