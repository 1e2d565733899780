// Writing 16-bit mono PCM samples as a RIFF WAVE file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace sounds {

// The complete file: the 44-byte header (RIFF, "fmt " and "data" chunks) and the samples,
// all little-endian.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate);

// Throws std::runtime_error naming the file when it cannot be written.
void WriteWav(const std::filesystem::path& file, std::span<const std::int16_t> samples,
              int sampleRate);

}  // namespace sounds
