// Decoding a cue's WAV file into the sound output's one PCM format: 16-bit mono at 22050 Hz.
#include "hosts/qt/CuePcm.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

uint32_t Read32(const uint8_t* p) {
    // Built from single bytes, the value does not depend on the machine's byte order or on
    // alignment: 44 AC 00 00 reads as 44100. The casts keep a high top byte from being shifted
    // into a sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Read16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

CuePcm Rejected(std::string why) {
    // A failure has no samples and a reason; a successful decode has samples and an empty reason.
    return CuePcm{{}, std::move(why)};
}

// Linear interpolation from the file's rate to the cue rate; cues are short and tonal, so
// nothing finer is needed.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, uint32_t rate) {
    if (rate == kCueRate || in.size() < 2) return in;
    // Rounds the count up and multiplies in 64 bits, so long inputs do not overflow. At a cue rate
    // of 22050, three samples at 44100 give 110249 / 44100 = 2.
    const size_t count = size_t((uint64_t(in.size()) * kCueRate + rate - 1) / rate);
    std::vector<int16_t> out(count);
    // Input samples per output sample: 2.0 for a 44100 Hz file, 0.5 for 11025 Hz, where every
    // second output lies halfway between two inputs.
    const double step = double(rate) / kCueRate;
    for (size_t i = 0; i < count; ++i) {
        const double at = double(i) * step;
        const size_t j = size_t(at);
        const double frac = at - double(j);
        const double a = in[std::min(j, in.size() - 1)];
        // Past the last input there is no neighbour, so the last sample is held. The result lies
        // between a and b and therefore fits 16 bits.
        const double b = in[std::min(j + 1, in.size() - 1)];
        out[i] = int16_t(a + (b - a) * frac);
    }
    return out;
}

}  // namespace

CuePcm DecodeCueWav(const std::vector<uint8_t>& bytes) {
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Rejected("not a RIFF WAVE file");

    const uint8_t* format = nullptr;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    // The loop needs a whole 8-byte chunk header; fewer bytes left at the end are ignored. Chunks
    // of other kinds are stepped over, and a repeated one replaces the earlier.
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t length = Read32(data + at + 4);
        // Because at + 8 is at most size, the subtraction cannot wrap. Once this passes, the
        // chunk's whole body lies inside the buffer.
        if (length > size - at - 8) return Rejected("a chunk runs past the end of the file");
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            if (length < 16) return Rejected("the format chunk is too short");
            format = data + at + 8;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            samples = data + at + 8;
            sampleBytes = length;
        }
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size_t(length) + (length & 1);
    }
    if (format == nullptr) return Rejected("no format chunk");
    if (samples == nullptr) return Rejected("no data chunk");

    const uint16_t tag = Read16(format);
    const uint16_t channels = Read16(format + 2);
    const uint32_t rate = Read32(format + 4);
    const uint16_t blockAlign = Read16(format + 12);
    const uint16_t bits = Read16(format + 14);
    if (tag != 1) return Rejected("not uncompressed PCM");
    if (channels < 1 || channels > 2) return Rejected("not mono or stereo");
    if (bits != 8 && bits != 16) return Rejected("not 8 or 16 bits per sample");
    if (rate < 4000 || rate > 192000) return Rejected("a sample rate out of range");
    // With channels and bits already checked, this also rules out a zero divisor below and keeps
    // each sample read inside its frame. 16-bit stereo must give 4.
    if (blockAlign != channels * bits / 8) return Rejected("a block size that does not fit");
    // An incomplete frame at the end of the data is dropped.
    const size_t frames = sampleBytes / blockAlign;
    if (frames == 0) return Rejected("no samples");

    std::vector<int16_t> mono(frames);
    for (size_t i = 0; i < frames; ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) {
            const uint8_t* p = samples + i * blockAlign + c * (bits / 8);
            // 8-bit samples are unsigned around 128 and are scaled to 16 bits: 0 becomes -32768,
            // 128 becomes 0 and 255 becomes 32512.
            sum += bits == 8 ? (int(p[0]) - 128) * 256 : int(int16_t(Read16(p)));
        }
        // Stereo is averaged, not added, so the result stays within 16 bits.
        mono[i] = int16_t(sum / channels);
    }
    return CuePcm{Resample(mono, rate), {}};
}

CuePcm LoadCueWav(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return Rejected("cannot be read");
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    if (file.bad()) return Rejected("cannot be read");
    return DecodeCueWav(bytes);
}
