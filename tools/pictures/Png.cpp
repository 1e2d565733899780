// The PNG writer: signature, IHDR, one IDAT of stored deflate blocks, IEND.
#include "tools/pictures/Png.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Turns a Surface into PNG bytes without compressing them. EncodePng gathers the rows into one
// buffer, Zlib wraps that in stored blocks, and Chunk frames each part with its length and a
// checksum from Crc32. Two checksums are involved: Adler-32 over the raw rows inside the zlib
// stream, and CRC-32 over each chunk. Byte order differs too: PNG fields and the Adler sum are
// big-endian, stored block lengths little-endian.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so its start is noted after the
    // length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// The rows, each led by filter type 0, as a zlib stream of stored blocks.
std::vector<std::uint8_t> Zlib(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> z = {0x78, 0x01};
    // A stored block's length field has 16 bits, so longer input is split: 70000 bytes become
    // blocks of 65535 and 4465, and only the second is flagged as last.
    constexpr std::size_t kBlock = 65535;
    std::size_t at = 0;
    // The body runs at least once, so empty input still yields the final block the stream needs.
    do {
        const std::size_t n = std::min(kBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<std::uint8_t>(n & 0xFF));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        // The length is repeated with its bits inverted, as deflate requires for a stored block.
        z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
        z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;  // Adler-32
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(z, (b << 16) | a);
    return z;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Surface& picture) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(picture.Width()));
    PutBig32(header, static_cast<std::uint32_t>(picture.Height()));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < picture.Height(); ++y) {
        // Each row starts with its own filter byte, so a 64 x 64 picture gives 64 * (1 + 64 * 4) =
        // 16448 raw bytes.
        raw.push_back(0);
        for (int x = 0; x < picture.Width(); ++x) {
            // Pure black becomes fully transparent and every other colour opaque, so a picture
            // that needs visible black must use a near-black such as RGB(1, 1, 1), as
            // ToOpaquePixel does.
            const Rgb p = picture.Pixel(x, y);
            raw.insert(raw.end(),
                       {static_cast<std::uint8_t>(RedOf(p)), static_cast<std::uint8_t>(GreenOf(p)),
                        static_cast<std::uint8_t>(BlueOf(p)),
                        static_cast<std::uint8_t>(p == 0 ? 0 : 255)});
        }
    }
    Chunk(out, "IDAT", Zlib(raw));
    Chunk(out, "IEND", {});
    return out;
}
