// Decoding a cue's WAV file into the sound output's one PCM format: 16-bit mono at 22050 Hz.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kCueRate = 22050;

struct CuePcm {
    std::vector<int16_t> samples;  // empty when the file was rejected
    std::string error;             // why it was rejected
};

// Uncompressed PCM WAV of 8 or 16 bits, one or two channels, any rate from 4000 to 192000 Hz;
// two channels are mixed down and other rates resampled. Anything else is rejected.
CuePcm DecodeCueWav(const std::vector<uint8_t>& bytes);
CuePcm LoadCueWav(const std::string& path);
