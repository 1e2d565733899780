// Decoding the cue files: our own format passes through, the other PCM layouts are converted,
// and a malformed file is rejected with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "hosts/qt/CuePcm.h"

namespace {

// Builds WAV files in memory and checks what DecodeCueWav makes of them. Wav writes a header from
// a Layout and appends the data, so a test names just the field that departs from 16-bit mono at
// 22050. The well-formed cases compare the samples exactly; the broken ones run through one
// parameterised test, whose table alters the Layout, leaves out the data or damages kGood with
// Truncated and Patched.
struct Layout {
    uint16_t tag = 1, channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
};

// Lowest byte first, as RIFF wants: 22050 is 0x5622 and becomes 22 56 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

std::vector<uint8_t> Wav(const Layout& f, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, plus the data.
    Put32(out, uint32_t(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, f.tag);
    Put16(out, f.channels);
    Put32(out, f.rate);
    // Bytes for one sample of every channel: 16-bit stereo gives 2 * 16 / 8 = 4.
    const uint16_t block = uint16_t(f.channels * f.bits / 8);
    Put32(out, f.rate * block);
    Put16(out, block);
    Put16(out, f.bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> Samples16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    for (int16_t s : samples) Put16(out, uint16_t(s));
    return out;
}

TEST(CuePcmTest, OurOwnFormatIsTakenAsItIs) {
    const std::vector<int16_t> samples{0, 1000, -32768, 32767, -5};
    const CuePcm pcm = DecodeCueWav(Wav({}, Samples16(samples)));
    EXPECT_EQ(pcm.error, "");
    EXPECT_EQ(pcm.samples, samples);
}

TEST(CuePcmTest, StereoIsMixedDownAndEightBitsWidened) {
    // Each pair is averaged: (1000 + 3000) / 2 = 2000 and (-400 + 0) / 2 = -200.
    EXPECT_EQ(DecodeCueWav(Wav({.channels = 2}, Samples16({1000, 3000, -400, 0}))).samples,
              (std::vector<int16_t>{2000, -200}));
    // Eight-bit samples are unsigned with silence at 128, so 255 becomes 127 * 256 and 0 becomes
    // -128 * 256.
    EXPECT_EQ(DecodeCueWav(Wav({.bits = 8}, {128, 255, 0})).samples,
              (std::vector<int16_t>{0, 127 * 256, -128 * 256}));
}

TEST(CuePcmTest, OtherRatesAreResampledToTheCueRate) {
    // A ramp at half the rate comes out twice as long, the steps filled in between.
    const CuePcm pcm = DecodeCueWav(Wav({.rate = 11025}, Samples16({0, 100, 200, 300})));
    // The last sample has no successor to blend with, so 300 is repeated.
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0, 50, 100, 150, 200, 250, 300, 300}));
}

struct Malformed {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
};

class MalformedCueTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedCueTest, IsRejectedWithTheReason) {
    const CuePcm pcm = DecodeCueWav(GetParam().bytes);
    EXPECT_TRUE(pcm.samples.empty());
    EXPECT_EQ(pcm.error, GetParam().error);
}

// Header sizes stay as they were: kGood less 3 bytes still declares 8 bytes of samples but holds
// 5.
std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

// Overwrites in place without the terminating null, so the length and later offsets hold; the text
// must fit inside the bytes.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, const char* with) {
    std::copy(with, with + std::strlen(with), bytes.begin() + long(at));
    return bytes;
}

// A 44-byte header and 8 bytes of samples. The patches below rely on its offsets: WAVE at 8, the
// format chunk's name at 12 and the data chunk's at 36.
const std::vector<uint8_t> kGood = Wav({}, Samples16({1, 2, 3, 4}));

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedCueTest,
    ::testing::Values(
        Malformed{"empty", {}, "not a RIFF WAVE file"},
        Malformed{"another RIFF kind", Patched(kGood, 8, "AVI "), "not a RIFF WAVE file"},
        Malformed{"cut in its samples", Truncated(kGood, kGood.size() - 3),
                  "a chunk runs past the end of the file"},
        Malformed{"no format", Patched(kGood, 12, "junk"), "no format chunk"},
        Malformed{"no samples chunk", Patched(kGood, 36, "list"), "no data chunk"},
        Malformed{"compressed", Wav({.tag = 2}, Samples16({1, 2})), "not uncompressed PCM"},
        Malformed{"six channels", Wav({.channels = 6}, Samples16({1, 2, 3, 4, 5, 6})),
                  "not mono or stereo"},
        Malformed{"24 bits", Wav({.bits = 24}, {1, 2, 3}), "not 8 or 16 bits per sample"},
        Malformed{"rate zero", Wav({.rate = 0}, Samples16({1})), "a sample rate out of range"},
        Malformed{"no samples", Wav({}, {}), "no samples"}),
    [](const auto& test) {
        // GoogleTest takes just letters, digits and underscores in these names, so "24 bits"
        // becomes 24_bits; the results must stay distinct.
        std::string name = test.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
