// RIFF WAVE encoding of 16-bit mono PCM samples.
#include "sounds/Wav.h"

#include <fstream>
#include <stdexcept>

namespace sounds {

namespace {

// Lays out a WAVE file in memory, a 44-byte header followed by the samples, and can write it to
// disk. The header goes out strictly in file order through PutTag for the four-letter names and
// PutLittle for the numbers, as its fields have no other marking than their position.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    // The array type counts the closing zero, which is not written; a tag of any other length does
    // not compile.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // The lowest byte goes first whatever the machine's own order: 22050 is 0x5622 and comes out
    // as 22 56.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sampleRate);

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // This size leaves out the tag and itself, eight bytes of the 44: 100 samples make 200 data
    // bytes and a value of 236.
    PutLittle(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittle(out, 16, 4);  // size of the format chunk
    PutLittle(out, 1, 2);   // PCM
    PutLittle(out, kChannels, 2);
    PutLittle(out, rate, 4);
    PutLittle(out, rate * kChannels * kBytesPerSample, 4);  // bytes per second
    PutLittle(out, kChannels * kBytesPerSample, 2);         // bytes per frame
    PutLittle(out, 8 * kBytesPerSample, 2);                 // bits per sample
    PutTag(out, "data");
    PutLittle(out, dataBytes, 4);
    // Negative samples keep their two's-complement bits: -2 becomes 0xFFFE, written as FE FF.
    for (std::int16_t sample : samples) PutLittle(out, static_cast<std::uint16_t>(sample), 2);
    return out;
}

void WriteWav(const std::filesystem::path& file, std::span<const std::int16_t> samples,
              int sampleRate) {
    // Encoding comes before the file is opened, so running out of memory here leaves an existing
    // file untouched.
    const std::vector<std::uint8_t> bytes = EncodeWav(samples, sampleRate);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace sounds
