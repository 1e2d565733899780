// Helpers of the saved-data tests; the old formats are written here independently of the
// record's own reading code.
#include "TestFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/Archive.h"
#include "savedata/FDSerial.h"

namespace fs = std::filesystem;

// Gives the tests scratch folders, raw file access, a sample record and files in several layouts.
// A folder's name joins the process id and a running counter, so neither parallel processes nor
// several folders in one test collide, and leftovers under that name are removed first.
// DistinctFields supplies values that FileOf sends through FDSerial, whereas the two older layouts
// are written item by item into an Archive, where the order of the calls is the file format.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path = fs::temp_directory_path() /
           ("pipsquare-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
}

// Owner permissions are added first, because a folder left without write permission could not be
// emptied. Both calls take an error code so that a failed clean-up does not throw out of the
// destructor.
TempDir::~TempDir() {
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

// A file that cannot be opened reads as an empty vector, the same as an empty file.
Bytes ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Reads four bytes, lowest first: EA 03 00 00 gives 1002. The bits are gathered unsigned so that
// the top byte can be shifted into the sign position, and at() throws if the four bytes run past
// the end.
std::int32_t IntAt(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes.at(offset + i)} << (8 * i);
    return static_cast<std::int32_t>(value);
}

// The reverse of IntAt: -1 is stored as four FF bytes. It overwrites bytes that exist and never
// lengthens the vector; at() throws instead.
void PutInt(Bytes& bytes, std::size_t offset, std::int32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes.at(offset + i) =
            static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
    }
}

SavedFields DistinctFields() {
    SavedFields f;
    int n = 0;
    // The counter runs on through all four tables, setting every third pixel: 0, 1, 0, 0, 1, 0.
    // Pictures of 49 or 64 pixels leave a remainder of 1 when divided by 3, so each starts one
    // step further along than the one before and neighbours differ.
    auto scatter = [&n](auto& tables) {
        for (auto& picture : tables)
            for (auto& pixel : picture) pixel = (n++ % 3 == 1) ? 1 : 0;
    };
    scatter(f.suitPictures);
    scatter(f.rankPictures);
    scatter(f.letterFont);
    scatter(f.digitFont);
    // The counter already leaves this pixel clear; setting it here keeps that true if the pattern
    // above changes. FileOfV10 starts with this pixel, where FileOfV12 starts with a version
    // number.
    f.suitPictures[0][0] = 0;
    f.timeDifficulty = 7;
    f.bonusLevel = 2;
    f.soundOn = false;
    f.timeLimitOn = false;
    f.cardBack = 3;
    f.bgRed = 10;
    f.bgGreen = 120;
    f.bgBlue = 200;
    for (int i = 0; i < kGameCount; ++i) {
        for (int e = 0; e < kTableEntries; ++e) {
            // Game 2, entry 3 gets arcade score 87970 with initials "Cd1", and challenge score
            // 57970 with "dC2", so a mixed-up game, entry or table shows in the value.
            f.arcadeScores[i][e] = 90000 - 1000 * i - 10 * e;
            f.arcadeInitials[i][e] = {static_cast<char>('A' + i), static_cast<char>('a' + e), '1'};
            f.challengeScores[i][e] = 60000 - 1000 * i - 10 * e;
            f.challengeInitials[i][e] = {static_cast<char>('a' + e), static_cast<char>('A' + i),
                                         '2'};
        }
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

// Each field has its own non-fatal check, so a failure names the field and one run reports every
// field that differs. A field added to SavedFields needs a line here, or the tests will not notice
// it changing.
void ExpectSameFields(const SavedFields& actual, const SavedFields& expected) {
    EXPECT_EQ(actual.suitPictures, expected.suitPictures);
    EXPECT_EQ(actual.rankPictures, expected.rankPictures);
    EXPECT_EQ(actual.letterFont, expected.letterFont);
    EXPECT_EQ(actual.digitFont, expected.digitFont);
    EXPECT_EQ(actual.timeDifficulty, expected.timeDifficulty);
    EXPECT_EQ(actual.bonusLevel, expected.bonusLevel);
    EXPECT_EQ(actual.soundOn, expected.soundOn);
    EXPECT_EQ(actual.timeLimitOn, expected.timeLimitOn);
    EXPECT_EQ(actual.cardBack, expected.cardBack);
    EXPECT_EQ(actual.bgRed, expected.bgRed);
    EXPECT_EQ(actual.bgGreen, expected.bgGreen);
    EXPECT_EQ(actual.bgBlue, expected.bgBlue);
    EXPECT_EQ(actual.arcadeScores, expected.arcadeScores);
    EXPECT_EQ(actual.arcadeInitials, expected.arcadeInitials);
    EXPECT_EQ(actual.challengeScores, expected.challengeScores);
    EXPECT_EQ(actual.challengeInitials, expected.challengeInitials);
    EXPECT_EQ(actual.roundsPlayed, expected.roundsPlayed);
    EXPECT_EQ(actual.roundsCompleted, expected.roundsCompleted);
    EXPECT_EQ(actual.roundScoreTotal, expected.roundScoreTotal);
    EXPECT_EQ(actual.lowestRoundScore, expected.lowestRoundScore);
    EXPECT_EQ(actual.highestRoundScore, expected.highestRoundScore);
    EXPECT_EQ(actual.bestRun, expected.bestRun);
    EXPECT_EQ(actual.initials, expected.initials);
}

namespace {

// Writes one boolean per pixel, picture after picture, in the order suits, ranks, letters, digits.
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

// Each score is followed directly by its initials. The count is passed in because the older
// layouts hold fewer games than the tables in memory.
void WriteTables(Archive& out, const ScoreTable<int>& scores, const ScoreTable<std::string>& names,
                 int count) {
    for (int i = 0; i < count; ++i) {
        for (int e = 0; e < kTableEntries; ++e) {
            out.WriteInt(scores[i][e]);
            out.WriteString(names[i][e]);
        }
    }
}

// The lowest score goes before the highest. Without the best run a game takes five integers
// instead of six.
void WriteStatistics(Archive& out, const SavedFields& f, int game, bool withBestRun) {
    out.WriteInt(f.roundsPlayed[game]);
    out.WriteInt(f.roundsCompleted[game]);
    out.WriteInt(f.roundScoreTotal[game]);
    out.WriteInt(f.lowestRoundScore[game]);
    out.WriteInt(f.highestRoundScore[game]);
    if (withBestRun) out.WriteInt(f.bestRun[game]);
}

}  // namespace

Bytes FileOf(const SavedFields& fields) {
    FDSerial record;
    // The record must be filled before Exchange, which writes out what the record holds at that
    // moment.
    record.Fill(fields);
    Archive out;
    record.Exchange(out, nullptr);
    return out.Bytes();
}

// This layout has no version number, course tables or initials. It keeps a single best run, taken
// from game 0, between the sound flag and the colours, and the colours are cut to whole numbers.
Bytes FileOfV10(const SavedFields& f) {
    Archive out;
    WritePatterns(out, f);
    WriteTables(out, f.arcadeScores, f.arcadeInitials, 8);
    for (int g = 0; g < 8; ++g) WriteStatistics(out, f, g, false);
    out.WriteInt(f.timeDifficulty);
    out.WriteInt(f.bonusLevel);
    out.WriteBool(f.soundOn);
    out.WriteInt(f.bestRun[0]);
    out.WriteInt(static_cast<int>(f.bgRed));
    out.WriteInt(static_cast<int>(f.bgGreen));
    out.WriteInt(static_cast<int>(f.bgBlue));
    out.WriteBool(f.timeLimitOn);
    return out.Bytes();
}

// The version comes first, then eight games and six courses, with a best run in each game's
// statistics. Version 1001 ends after the time-limit flag; 1002 adds the initials.
Bytes FileOfV12(const SavedFields& f, int version) {
    Archive out;
    out.WriteInt(version);
    WritePatterns(out, f);
    WriteTables(out, f.arcadeScores, f.arcadeInitials, 8);
    WriteTables(out, f.challengeScores, f.challengeInitials, 6);
    for (int g = 0; g < 8; ++g) WriteStatistics(out, f, g, true);
    out.WriteInt(f.timeDifficulty);
    out.WriteInt(f.bonusLevel);
    out.WriteBool(f.soundOn);
    out.WriteInt(static_cast<int>(f.bgRed));
    out.WriteInt(static_cast<int>(f.bgGreen));
    out.WriteInt(static_cast<int>(f.bgBlue));
    out.WriteBool(f.timeLimitOn);
    if (version == 1002) out.WriteString(f.initials);
    return out.Bytes();
}
