// The cue files the build writes: one for every name the games play, each a valid WAV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sounds/Cues.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds nine fixed names and ten each of the card and pile names, 29 in all. Each name must
// appear once, because the last test compares this list, sorted, with the cues' own file names,
// and a repeat would break the match.
std::vector<std::string> FilesTheGamesPlay() {
    std::vector<std::string> names = {"stock.wav", "undo.wav", "tower.wav",   "21.wav", "bust.wav",
                                      "win.wav",   "lose.wav", "warning.wav", "5.wav"};
    for (int n = 1; n <= 10; ++n) {
        names.push_back("card" + std::to_string(n) + ".wav");
        names.push_back("pile" + std::to_string(n) + ".wav");
    }
    return names;
}

// With the environment variable unset, the folder is "game/sound" relative to the working
// directory, so the result then depends on where the tests are started.
std::filesystem::path SoundFolder() {
    const char* game = std::getenv("PIPSQUARE_GAME_DIR");
    return std::filesystem::path(game ? game : "game") / "sound";
}

// A file that can't be opened gives an empty vector rather than an error, so the callers' size
// checks are what report it. Binary mode keeps line-end translation from altering the bytes on
// Windows.
Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes the highest byte first and shifts it up, so 44 AC 00 00 (hex) becomes 0xAC44, which is
// 44100. `at` throws past the end, so a truncated file fails the test instead of reading stray
// memory. A count above 4 would overflow the result.
std::uint32_t Little(const Bytes& bytes, std::size_t offset, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes.at(offset + i);
    return value;
}

// Nothing here checks the range: the caller must know that offset + 4 lies within the bytes.
std::string Tag(const Bytes& bytes, std::size_t offset) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + 4));
}

// The parts of a WAV file the tests look at; `dataSize` is 0 when there is no data chunk.
struct WavFile {
    std::uint32_t format = 0, channels = 0, rate = 0, byteRate = 0, blockAlign = 0, bits = 0;
    std::size_t dataOffset = 0, dataSize = 0;
};

// Walks the chunks after the RIFF header; the header itself is checked by the caller.
WavFile ParseChunks(const Bytes& bytes) {
    WavFile wav;
    // The first chunk starts at 12, after "RIFF", the size and "WAVE". The loop needs eight more
    // bytes, enough for a chunk's tag and size.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = Tag(bytes, at);
        const std::size_t size = Little(bytes, at + 4, 4);
        // The tag is padded to four characters with a space. The size test keeps a shorter chunk
        // from having the next chunk's bytes read as its fields.
        if (id == "fmt " && size >= 16) {
            wav.format = Little(bytes, at + 8, 2);
            wav.channels = Little(bytes, at + 10, 2);
            wav.rate = Little(bytes, at + 12, 4);
            wav.byteRate = Little(bytes, at + 16, 4);
            wav.blockAlign = Little(bytes, at + 20, 2);
            wav.bits = Little(bytes, at + 22, 2);
        } else if (id == "data") {
            // The size is stored as the header claims it; the first test compares it with the real
            // end of the file.
            wav.dataOffset = at + 8;
            wav.dataSize = size;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte: a 5-byte chunk
        // takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return wav;
}

std::vector<std::int16_t> SamplesOf(const Bytes& bytes, const WavFile& wav) {
    std::vector<std::int16_t> samples(wav.dataSize / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The cast brings back the sign: 0xFFFF is read as 65535 and becomes -1.
        samples[i] = static_cast<std::int16_t>(Little(bytes, wav.dataOffset + 2 * i, 2));
    }
    return samples;
}

TEST(SoundFiles, EveryCueTheGamesPlayIsAMono16BitPcmWav) {
    for (const std::string& name : FilesTheGamesPlay()) {
        SCOPED_TRACE(name);
        const Bytes bytes = ReadBytes(SoundFolder() / name);
        // 44 is the smallest header: 12 bytes of RIFF header, 8 + 16 for the format chunk and 8
        // for the data chunk's tag and size. It must be an ASSERT, since `Tag` below reads without
        // a range check.
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(Tag(bytes, 0), "RIFF");
        // The RIFF size leaves out its own tag and size field, eight bytes.
        EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
        EXPECT_EQ(Tag(bytes, 8), "WAVE");

        const WavFile wav = ParseChunks(bytes);
        EXPECT_EQ(wav.format, 1u);
        EXPECT_EQ(wav.channels, 1u);
        EXPECT_TRUE(wav.rate == 22050 || wav.rate == 44100) << wav.rate;
        EXPECT_EQ(wav.bits, 16u);
        EXPECT_EQ(wav.blockAlign, 2u);
        EXPECT_EQ(wav.byteRate, 2 * wav.rate);
        EXPECT_GT(wav.dataSize, 0u);
        EXPECT_EQ(wav.dataSize % 2, 0u);
        // The samples must run to the very end of the file, so no chunk or pad byte may follow
        // them.
        EXPECT_EQ(wav.dataOffset + wav.dataSize, bytes.size());
    }
}

// Compares the files on disk with a fresh rendering, sample by sample, so a change to the
// synthesis fails here until the files are written again.
TEST(SoundFiles, HoldExactlyWhatTheSynthesisMakes) {
    for (const sounds::Cue& cue : sounds::AllCues()) {
        SCOPED_TRACE(cue.file);
        const Bytes bytes = ReadBytes(SoundFolder() / cue.file);
        ASSERT_GE(bytes.size(), 44u);
        const WavFile wav = ParseChunks(bytes);
        EXPECT_EQ(wav.rate, static_cast<std::uint32_t>(sounds::kSampleRate));
        EXPECT_EQ(SamplesOf(bytes, wav), sounds::RenderCue(cue));
    }
}

// Comparing sorted lists rather than sets also catches a cue listed twice, as well as one that is
// absent or extra.
TEST(SoundCues, NameEachFileTheGamesPlayOnce) {
    std::vector<std::string> made;
    for (const sounds::Cue& cue : sounds::AllCues()) made.push_back(cue.file);
    std::vector<std::string> played = FilesTheGamesPlay();
    std::sort(made.begin(), made.end());
    std::sort(played.begin(), played.end());
    EXPECT_EQ(made, played);
}

}  // namespace
