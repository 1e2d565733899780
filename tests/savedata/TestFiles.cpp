// Helpers of the saved-data tests; the old formats are written here independently of the
// record's own reading code.
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Archive.h"
#include "savedata/FDSerial.h"
#include "savedata/SavedFieldList.h"

namespace fs = std::filesystem;

// Gives the saved-data tests scratch folders, raw byte access, a recognisable set of field values,
// and files in the current and the earlier layouts. DistinctFields supplies the values; FileOf
// passes them through FDSerial's own Exchange, while FileOfV10 and FileOfV12 put each field into
// an Archive by hand. ExpectSameFields flattens two records with NamedValues and compares them
// position by position. TempDir and StateFolder undo their changes in their destructors, so they
// have to outlive the code that uses the folder or the variable.
TempDir::TempDir() {
    // The process id keeps test processes running side by side apart, the counter the folders
    // within one process: process 4711 gets "pipsquare-test-4711-0", then "pipsquare-test-4711-1".
    static std::atomic<int> counter{0};
    path = fs::temp_directory_path() /
           ("pipsquare-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so an earlier run may have left a folder of this name;
    // remove_all accepts a path that does not exist.
    fs::remove_all(path);
    fs::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Entries cannot be removed from a folder without write permission, so the owner's rights come
    // back first. Both calls take an error code because a destructor must not throw.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

StateFolder::StateFolder(const fs::path& folder) {
    const char* old = std::getenv("XDG_STATE_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (old != nullptr) saved = old;
    // Tells an unset variable from one set to empty text, since both leave saved empty; the
    // destructor unsets the first and restores the second.
    had = old != nullptr;
    ::setenv("XDG_STATE_HOME", folder.c_str(), 1);
}

StateFolder::~StateFolder() {
    if (had) {
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_STATE_HOME");
    }
}

Bytes ReadBytes(const fs::path& file) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(file, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::int32_t IntAt(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    // Lowest byte first: EB 03 00 00 reads as 0x3EB, 1003. Each byte is widened to unsigned before
    // the shift, so the top one never shifts into a sign bit; at() throws past the end.
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes.at(offset + i)} << (8 * i);
    return static_cast<std::int32_t>(value);
}

void PutInt(Bytes& bytes, std::size_t offset, std::int32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        // Overwrites four existing bytes and never grows the vector. The shift is done unsigned,
        // so -1 becomes FF FF FF FF.
        bytes.at(offset + i) =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

SavedFields DistinctFields() {
    SavedFields f;
    int n = 0;
    auto scatter = [&n](auto& tables) {
        // The counter runs on from one table to the next, giving 0, 1, 0, 0, 1, 0 and so on
        // without restarting at each picture.
        for (auto& picture : tables)
            for (auto& pixel : picture) pixel = (n++ % 3 == 1) ? 1 : 0;
    };
    scatter(f.suitPictures);
    scatter(f.rankPictures);
    scatter(f.letterFont);
    scatter(f.digitFont);
    // A version 10 file begins with this pixel, where the later layouts have their version number,
    // so it has to stay 0 whatever the scatter does.
    f.suitPictures[0][0] = 0;
    f.timeDifficulty = 7;
    f.bonusLevel = 2;
    f.soundOn = false;
    f.timeLimitOn = false;
    f.cardBack = 3;
    f.bgRed = 10;
    f.bgGreen = 120;
    f.bgBlue = 200;
    for (int i = 0; i < kCourseCount; ++i) {
        for (int e = 0; e < kTableEntries; ++e) {
            // Falls along each table as real scores do: course 1, entry 2 holds 60000 - 1000 - 20
            // = 58980.
            f.challengeScores[i][e] = 60000 - 1000 * i - 10 * e;
            // Course 1, entry 2 is "cB2", while game 1, entry 2 of the arcade tables is "Bc1", so
            // swapped indexes or swapped tables show up in a comparison.
            f.challengeInitials[i][e] = {static_cast<char>('a' + e), static_cast<char>('A' + i),
                                         '2'};
        }
    }
    for (int i = 0; i < kGameCount; ++i) {
        for (int e = 0; e < kTableEntries; ++e) {
            f.arcadeScores[i][e] = 90000 - 1000 * i - 10 * e;
            f.arcadeInitials[i][e] = {static_cast<char>('A' + i), static_cast<char>('a' + e), '1'};
        }
        // Each statistic starts from a base of its own, so values read into the wrong column are
        // noticed: game 2 has 102 rounds played but 52 completed.
        f.roundsPlayed[i] = 100 + i;
        f.roundsCompleted[i] = 50 + i;
        f.roundScoreTotal[i] = 123456 + i;
        f.lowestRoundScore[i] = 200 + i;
        f.highestRoundScore[i] = 9000 + i;
        f.bestRun[i] = 11 + i;
    }
    f.initials = "ZQX";
    return f;
}

namespace {

// Lists each value of the saved-field list under its name and indexes.
struct NameEveryValue {
    // Belongs to the caller, NamedValues; the visitor only appends to it.
    std::vector<std::pair<std::string, std::string>>& out;

    static std::string Index(const char* name, std::size_t i) {
        return std::string(name) + "[" + std::to_string(i) + "]";
    }
    template <typename Pictures>
    void Patterns(const char* name, const Pictures& pictures) {
        for (std::size_t p = 0; p < pictures.size(); ++p) {
            std::string pixels;
            // A picture becomes one string of 0s and 1s, so a failed comparison prints the whole
            // picture.
            for (const auto pixel : pictures[p]) pixels += pixel != 0 ? '1' : '0';
            out.emplace_back(Index(name, p), pixels);
        }
    }
    // The score and the initials of an entry go in next to each other. The table kind is ignored
    // because the two names already tell the tables apart.
    template <typename Pair>
    void Tables(TableKind, const char* scoresName, const char* namesName, const Pair& tables) {
        for (std::size_t i = 0; i < tables.scores.size(); ++i) {
            for (std::size_t e = 0; e < kTableEntries; ++e) {
                const std::string at = "[" + std::to_string(i) + "][" + std::to_string(e) + "]";
                out.emplace_back(scoresName + at, std::to_string(tables.scores[i][e]));
                out.emplace_back(namesName + at, tables.names[i][e]);
            }
        }
    }
    template <typename Columns>
    void Statistics(const Columns& columns) {
        // Goes column by column, all games of one statistic before the next, unlike
        // WriteStatistics, which keeps a game's values together.
        for (const auto& column : columns) {
            for (std::size_t g = 0; g < column.values->size(); ++g) {
                out.emplace_back(Index(column.name, g), std::to_string((*column.values)[g]));
            }
        }
    }
    template <typename Value>
    void Option(const char* name, const Value& value) {
        // A bool is promoted to int here and so reads "0" or "1".
        out.emplace_back(name, std::to_string(value));
    }
    void Initials(const char* name, const std::string& text) { out.emplace_back(name, text); }
};

}  // namespace

std::vector<std::pair<std::string, std::string>> NamedValues(const SavedFields& fields) {
    std::vector<std::pair<std::string, std::string>> values;
    NameEveryValue visitor{values};
    VisitSavedFields(visitor, fields);
    return values;
}

void ExpectSameFields(const SavedFields& actual, const SavedFields& expected) {
    const auto got = NamedValues(actual);
    const auto want = NamedValues(expected);
    // A fatal failure returns from this function, which keeps the loop from indexing past the
    // shorter list; the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].second, want[i].second) << got[i].first;
    }
}

void ExpectDefaultStatistics(const SavedFields& f, int game) {
    EXPECT_EQ(f.roundsPlayed[game], 0) << game;
    EXPECT_EQ(f.roundsCompleted[game], 0) << game;
    EXPECT_EQ(f.roundScoreTotal[game], 0) << game;
    EXPECT_EQ(f.highestRoundScore[game], 0) << game;
    EXPECT_EQ(f.lowestRoundScore[game], 99999) << game;
    EXPECT_EQ(f.bestRun[game], 5) << game;
}

Bytes GoldenFile() {
    return ReadBytes(fs::path(PIPSQUARE_SAVEDATA_GOLDEN) / "distinct-fields.dat");
}

namespace {

void WritePatterns(Archive& out, const SavedFields& f) {
    auto write = [&out](const auto& tables) {
        for (const auto& picture : tables)
            for (auto pixel : picture) out.WriteBool(pixel != 0);
    };
    write(f.suitPictures);
    write(f.rankPictures);
    write(f.letterFont);
    write(f.digitFont);
}

// Writes the first count tables only, which is how the old layouts leave out later games and
// courses. The count must not exceed Count, as the indexing is unchecked.
template <std::size_t Count>
void WriteTables(Archive& out, const ScoreTables<int, Count>& scores,
                 const ScoreTables<std::string, Count>& names, int count) {
    for (int i = 0; i < count; ++i) {
        for (int e = 0; e < kTableEntries; ++e) {
            out.WriteInt(scores[i][e]);
            out.WriteString(names[i][e]);
        }
    }
}

void WriteStatistics(Archive& out, const SavedFields& f, int game, bool withBestRun) {
    out.WriteInt(f.roundsPlayed[game]);
    out.WriteInt(f.roundsCompleted[game]);
    out.WriteInt(f.roundScoreTotal[game]);
    out.WriteInt(f.lowestRoundScore[game]);
    out.WriteInt(f.highestRoundScore[game]);
    // Version 10 has no best run per game; FileOfV10 writes a single one among the options.
    if (withBestRun) out.WriteInt(f.bestRun[game]);
}

}  // namespace

Bytes FileOf(const SavedFields& fields) {
    FDSerial record;
    record.Fill(fields);
    Archive out;
    record.Exchange(out, nullptr);
    return out.Bytes();
}

// This layout has no version number, challenge tables, card back or initials: the pixels come
// first and the time limit last.
Bytes FileOfV10(const SavedFields& f) {
    Archive out;
    WritePatterns(out, f);
    WriteTables(out, f.arcadeScores, f.arcadeInitials, FDSerial::kOldGameCount);
    for (int g = 0; g < FDSerial::kOldGameCount; ++g) WriteStatistics(out, f, g, false);
    out.WriteInt(f.timeDifficulty);
    out.WriteInt(f.bonusLevel);
    out.WriteBool(f.soundOn);
    // The single best run, taken from game 0, sits between the sound and the colours.
    out.WriteInt(f.bestRun[0]);
    out.WriteInt(static_cast<int>(f.bgRed));
    out.WriteInt(static_cast<int>(f.bgGreen));
    out.WriteInt(static_cast<int>(f.bgBlue));
    out.WriteBool(f.timeLimitOn);
    return out.Bytes();
}

// Compared with version 10, a version number leads, the challenge tables follow the arcade ones,
// and the best run moves into each game's statistics.
Bytes FileOfV12(const SavedFields& f, int version) {
    Archive out;
    out.WriteInt(version);
    WritePatterns(out, f);
    WriteTables(out, f.arcadeScores, f.arcadeInitials, FDSerial::kOldGameCount);
    WriteTables(out, f.challengeScores, f.challengeInitials, FDSerial::kOldCourseCount);
    for (int g = 0; g < FDSerial::kOldGameCount; ++g) WriteStatistics(out, f, g, true);
    out.WriteInt(f.timeDifficulty);
    out.WriteInt(f.bonusLevel);
    out.WriteBool(f.soundOn);
    out.WriteInt(static_cast<int>(f.bgRed));
    out.WriteInt(static_cast<int>(f.bgGreen));
    out.WriteInt(static_cast<int>(f.bgBlue));
    out.WriteBool(f.timeLimitOn);
    // The two versions differ in the number at the front and in these trailing initials, which
    // 1001 lacks.
    if (version == 1002) out.WriteString(f.initials);
    return out.Bytes();
}
