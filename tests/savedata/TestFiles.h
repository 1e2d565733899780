// Temporary folders, raw file bytes, sample values and old-format files for the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "savedata/SavedFields.h"

using Bytes = std::vector<std::uint8_t>;

// Where the current layout puts its parts when every initials string has three characters,
// from the counts and the record's own field sizes.
namespace layout {
constexpr std::size_t kIntBytes = 4;
constexpr std::size_t kPixels =
    std::tuple_size_v<decltype(SavedFields::suitPictures)> * std::tuple_size_v<Pattern7> +
    std::tuple_size_v<decltype(SavedFields::rankPictures)> * std::tuple_size_v<Pattern7> +
    std::tuple_size_v<decltype(SavedFields::letterFont)> * std::tuple_size_v<Pattern8> +
    std::tuple_size_v<decltype(SavedFields::digitFont)> * std::tuple_size_v<Pattern8>;
constexpr std::size_t kStringBytes = 1 + kInitialsLength;
constexpr std::size_t kEntryBytes = kIntBytes + kStringBytes;
constexpr std::size_t kArcadeAt = kIntBytes + kIntBytes * kPixels;
constexpr std::size_t kChallengeAt = kArcadeAt + kGameCount * kTableEntries * kEntryBytes;
constexpr std::size_t kStatisticsAt = kChallengeAt + kCourseCount * kTableEntries * kEntryBytes;
constexpr std::size_t kStatisticsPerGame = 6;
constexpr std::size_t kOptionsAt = kStatisticsAt + kGameCount * kStatisticsPerGame * kIntBytes;
constexpr std::size_t kOptionCount = 7;  // the levels, sound, colours and time limit
constexpr std::size_t kInitialsAt = kOptionsAt + kOptionCount * kIntBytes;
constexpr std::size_t kFileSize = kInitialsAt + kStringBytes + kIntBytes;
}  // namespace layout

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::filesystem::path File(const char* name = "FDWin.dat") const { return path / name; }

private:
    std::filesystem::path path;
};

// Points the user's state folder (where saves in place keep their copies) into a folder of
// the test's own for the test's duration.
class StateFolder {
public:
    explicit StateFolder(const std::filesystem::path& folder);
    ~StateFolder();
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

private:
    std::string saved;
    bool had = false;
};

Bytes ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const Bytes& bytes);
std::int32_t IntAt(const Bytes& bytes, std::size_t offset);
void PutInt(Bytes& bytes, std::size_t offset, std::int32_t value);

// Every field holds a value of its own, none of them a default; the first pixel of suit
// picture 0 is clear, as every real file has it.
SavedFields DistinctFields();
void ExpectSameFields(const SavedFields& actual, const SavedFields& expected);

// Every saved value under its name ("arcadeScores[2][5]"), in the saved-field list's order.
std::vector<std::pair<std::string, std::string>> NamedValues(const SavedFields& fields);

// The byte-exact file of DistinctFields() that the program has always written.
Bytes GoldenFile();

// One table at its default entries: 50000 down in steps of 1000, every initials "KTR".
template <std::size_t Count>
void ExpectDefaultTable(const ScoreTables<int, Count>& scores,
                        const ScoreTables<std::string, Count>& names, int index) {
    for (int e = 0; e < kTableEntries; ++e) {
        EXPECT_EQ(scores[index][e], 50000 - 1000 * e) << index << "/" << e;
        EXPECT_EQ(names[index][e], "KTR") << index << "/" << e;
    }
}
// One game's statistics at their defaults, best run 5 included.
void ExpectDefaultStatistics(const SavedFields& f, int game);

// The current file layout, as the program writes it, of the values.
Bytes FileOf(const SavedFields& fields);

// The file layouts of the earlier releases, written from the values' first games.
Bytes FileOfV10(const SavedFields& fields);
Bytes FileOfV12(const SavedFields& fields, int version);  // 1001 or 1002
