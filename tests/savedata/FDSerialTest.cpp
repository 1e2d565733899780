// The record's file formats: the current layout byte by byte, the older layouts, and what
// loading makes of damaged, read-only, missing and over-long files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "TestFiles.h"
#include "platform/Archive.h"
#include "savedata/FDSerial.h"

namespace fs = std::filesystem;

namespace {

using layout::kArcadeAt;
using layout::kChallengeAt;
using layout::kEntryBytes;
using layout::kFileSize;
using layout::kInitialsAt;
using layout::kOptionsAt;
using layout::kStatisticsAt;
// The highest valid indices, used below to check the far end of each block, where a wrong count or
// entry size would show up as a shifted offset.
constexpr std::size_t kLastGame = kGameCount - 1;
constexpr std::size_t kLastCourse = kCourseCount - 1;
constexpr std::size_t kLastEntry = kTableEntries - 1;

// Reads straight from memory through an Archive, so damaged layouts can be tried without a file on
// disk. The starting value keeps the result defined even if Exchange were to leave status alone.
int StatusOf(const Bytes& bytes, FDSerial& record) {
    Archive in(bytes);
    int status = -9;
    record.Exchange(in, &status);
    return status;
}

// Copies the record into plain fields, which is the form ExpectSameFields compares.
SavedFields Loaded(const FDSerial& record) {
    SavedFields fields;
    record.CopyTo(fields);
    return fields;
}

TEST(FDSerial, SavedFileReadsBackTheSameValuesAndTheSameBytes) {
    TempDir dir;
    SavedFields fields = DistinctFields();
    fields.bgGreen = 120.9;  // the file keeps whole numbers
    FDSerial out;
    out.Fill(fields);
    out.Save(dir.File());

    FDSerial in;
    ASSERT_EQ(in.Load(dir.File()), StatusCurrent);
    // The fraction is dropped and not rounded: 120.9 comes back as 120, not 121. The expectation
    // is changed to match before the comparison.
    fields.bgGreen = 120;
    ExpectSameFields(Loaded(in), fields);

    // Saving the loaded record must reproduce the first file exactly, so loading and saving
    // repeatedly does not drift.
    in.Save(dir.File("again.dat"));
    EXPECT_EQ(ReadBytes(dir.File("again.dat")), ReadBytes(dir.File()));
    EXPECT_EQ(ReadBytes(dir.File()).size(), kFileSize);
}

// The format as players' files have it: the same values always give the same bytes.
TEST(FDSerial, TheValuesGiveTheGoldenFileByteForByte) {
    const Bytes golden = GoldenFile();
    // An empty result would make the later mismatches hard to read, so the test stops here if the
    // golden bytes are not there.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(FileOf(DistinctFields()), golden);
    FDSerial record;
    // The other direction: besides being written exactly so, the golden bytes must also load back
    // to the same values.
    ASSERT_EQ(StatusOf(golden, record), StatusCurrent);
    ExpectSameFields(Loaded(record), DistinctFields());
}

TEST(FDSerial, CurrentLayoutPutsEveryFieldAtItsOffset) {
    const SavedFields f = DistinctFields();
    const Bytes bytes = FileOf(f);
    ASSERT_EQ(bytes.size(), kFileSize);
    // Offsets follow from the sizes: a picture is 49 integers of 4 bytes, so the suits take 4 * 49
    // * 4 = 784 bytes after the 4-byte version, and the ranks start at 788. There, 788 + 4 * 50
    // skips one whole picture and one pixel, which is rankPictures[1][1]. Fonts use 64 integers
    // for each character. Statistics take 24 bytes for each game, with the lowest score at +12 and
    // the best run at +20.
    const struct {
        std::size_t offset;
        int value;
    } fields[] = {
        {0, 1003},
        {4 + 4 * 1, f.suitPictures[0][1]},
        {4 + 4 * 48, f.suitPictures[0][48]},
        {788, f.rankPictures[0][0]},
        {788 + 4 * 50, f.rankPictures[1][1]},
        {3336 + 4 * 64, f.letterFont[1][0]},
        {12296 + 4 * 65, f.digitFont[1][1]},
        {kArcadeAt, f.arcadeScores[0][0]},
        {kArcadeAt + kEntryBytes * (kTableEntries + 1), f.arcadeScores[1][1]},
        {kChallengeAt, f.challengeScores[0][0]},
        {kChallengeAt - kEntryBytes, f.arcadeScores[kLastGame][kLastEntry]},
        {kChallengeAt + kEntryBytes * (kCourseCount * kTableEntries - 1),
         f.challengeScores[kLastCourse][kLastEntry]},
        {kStatisticsAt, f.roundsPlayed[0]},
        {kStatisticsAt + 24 * kLastGame + 12, f.lowestRoundScore[kLastGame]},
        {kStatisticsAt + 24 * kLastGame + 20, f.bestRun[kLastGame]},
        {kOptionsAt, f.timeDifficulty},
        {kOptionsAt + 4, f.bonusLevel},
        {kOptionsAt + 8, f.soundOn ? 1 : 0},
        {kOptionsAt + 12, static_cast<int>(f.bgRed)},
        {kOptionsAt + 20, static_cast<int>(f.bgBlue)},
        {kOptionsAt + 24, f.timeLimitOn ? 1 : 0},
        {kFileSize - 4, f.cardBack},
    };
    for (const auto& field : fields)
        EXPECT_EQ(IntAt(bytes, field.offset), field.value) << field.offset;
    // A table entry is its 4-byte score, then a length byte of 3 and three characters without a
    // terminator.
    EXPECT_EQ(Bytes(bytes.begin() + kArcadeAt + 4, bytes.begin() + kArcadeAt + 8),
              (Bytes{3, 'A', 'a', '1'}));
    // The player's initials use the same form of string, with no score before them.
    EXPECT_EQ(Bytes(bytes.begin() + kInitialsAt, bytes.begin() + kInitialsAt + 4),
              (Bytes{3, 'Z', 'Q', 'X'}));
}

TEST(FDSerial, EarliestFormatReadsItsFieldsAndEmptiesTheRest) {
    const SavedFields f = DistinctFields();
    FDSerial record;
    record.Fill(f);  // initials and card back must be replaced, not kept
    ASSERT_EQ(StatusOf(FileOfV10(f), record), StatusFromV10);
    const SavedFields got = Loaded(record);

    EXPECT_EQ(got.suitPictures, f.suitPictures);
    EXPECT_EQ(got.digitFont, f.digitFont);
    for (int g = 0; g < FDSerial::kOldGameCount; ++g) {
        EXPECT_EQ(got.arcadeScores[g], f.arcadeScores[g]);
        EXPECT_EQ(got.arcadeInitials[g], f.arcadeInitials[g]);
        EXPECT_EQ(got.roundsPlayed[g], f.roundsPlayed[g]);
        EXPECT_EQ(got.highestRoundScore[g], f.highestRoundScore[g]);
    }
    // Only the first game's best run is compared, as the format holds no other; what the rest
    // become is settled by the start-up upgrade.
    EXPECT_EQ(got.bestRun[0], f.bestRun[0]);
    EXPECT_EQ(got.timeDifficulty, f.timeDifficulty);
    EXPECT_EQ(got.soundOn, f.soundOn);
    EXPECT_EQ(got.bgBlue, f.bgBlue);
    EXPECT_EQ(got.timeLimitOn, f.timeLimitOn);
    EXPECT_EQ(got.initials, "");
    EXPECT_EQ(got.cardBack, 0);
}

TEST(FDSerial, ReleaseOneTwoFormatsReadTheirFieldsAndInitialsFromVersion1002) {
    const SavedFields f = DistinctFields();
    for (const int version : {1001, 1002}) {
        FDSerial record;
        // Filling the record first makes the checks on initials and card back meaningful: a read
        // that skipped them would leave these values standing.
        record.Fill(f);
        ASSERT_EQ(StatusOf(FileOfV12(f, version), record), StatusFromV12) << version;
        const SavedFields got = Loaded(record);

        EXPECT_EQ(got.rankPictures, f.rankPictures);
        EXPECT_EQ(got.letterFont, f.letterFont);
        for (int g = 0; g < FDSerial::kOldGameCount; ++g) {
            EXPECT_EQ(got.arcadeInitials[g], f.arcadeInitials[g]);
            EXPECT_EQ(got.lowestRoundScore[g], f.lowestRoundScore[g]);
            EXPECT_EQ(got.bestRun[g], f.bestRun[g]);
        }
        // Courses from kOldCourseCount up are not part of these formats, so the comparison stops
        // before them.
        for (int c = 0; c < FDSerial::kOldCourseCount; ++c)
            EXPECT_EQ(got.challengeScores[c], f.challengeScores[c]);
        EXPECT_EQ(got.bonusLevel, f.bonusLevel);
        EXPECT_EQ(got.bgRed, f.bgRed);
        EXPECT_EQ(got.timeLimitOn, f.timeLimitOn);
        EXPECT_EQ(got.initials, version == 1002 ? f.initials : "") << version;
        EXPECT_EQ(got.cardBack, 0);
    }
}

TEST(FDSerial, UnknownFirstValuesAreTooNewOrCorrupt) {
    // The current version is 1003, so anything above it, up to INT_MAX, is too new. Values below
    // the known versions are corrupt, negative ones included; 1000 stands right next to the first
    // accepted number, 1001.
    const struct {
        int first;
        int status;
    } cases[] = {{1004, StatusTooNew},    {INT_MAX, StatusTooNew}, {1000, StatusCorrupt},
                 {5, StatusCorrupt},      {1, StatusCorrupt},      {-1, StatusCorrupt},
                 {INT_MIN, StatusCorrupt}};
    for (const auto& c : cases) {
        Bytes bytes = FileOf(DistinctFields());
        PutInt(bytes, 0, c.first);
        FDSerial record;
        record.Fill(DistinctFields());
        EXPECT_EQ(StatusOf(bytes, record), c.status) << c.first;
        // The record was filled beforehand, so these two lines show that even a refused file
        // empties the initials and resets the card back.
        EXPECT_EQ(record.initials, "") << c.first;
        EXPECT_EQ(record.cardBack, 0) << c.first;
    }
}

TEST(FDSerial, OnlyTheValueOneReadsAsSet) {
    SavedFields f = DistinctFields();
    f.soundOn = f.timeLimitOn = true;
    // The pixel is set to 1 before the file is made, so reading it as 0 later can only come from
    // the 2 put in its place.
    f.suitPictures[0][1] = 1;
    Bytes bytes = FileOf(f);
    // Flags and pixels count as set only when the stored integer is exactly 1. A 2 is neither an
    // error nor true: the file still loads as current and the value reads as off.
    PutInt(bytes, 4 + 4 * 1, 2);
    PutInt(bytes, kOptionsAt + 8, 2);
    PutInt(bytes, kOptionsAt + 24, 2);

    FDSerial record;
    ASSERT_EQ(StatusOf(bytes, record), StatusCurrent);
    EXPECT_EQ(record.suitPictures[0][1], 0);
    EXPECT_FALSE(record.soundOn);
    EXPECT_FALSE(record.timeLimitOn);
}

TEST(FDSerial, FilesThatEndTooEarlyAreCorrupt) {
    const Bytes whole = FileOf(DistinctFields());
    // The cuts cover each kind of ending: an empty file, inside the version (3), right after it
    // (4), between suits and ranks (788), after a string's length byte but before its characters
    // (kArcadeAt + 5), inside an integer (kStatisticsAt + 2), inside the initials, and a single
    // byte short.
    for (const std::size_t cut :
         {std::size_t{0}, std::size_t{3}, std::size_t{4}, std::size_t{788}, kArcadeAt,
          kArcadeAt + 5, kStatisticsAt + 2, kInitialsAt + 2, kFileSize - 1}) {
        FDSerial record;
        EXPECT_EQ(StatusOf(Bytes(whole.begin(), whole.begin() + cut), record), StatusCorrupt)
            << cut;
    }
    // The older layouts have no spare bytes at their end either, so losing one is enough to make
    // them corrupt.
    for (const Bytes& old : {FileOfV10(DistinctFields()), FileOfV12(DistinctFields(), 1002)}) {
        FDSerial record;
        EXPECT_EQ(StatusOf(Bytes(old.begin(), old.end() - 1), record), StatusCorrupt);
    }
}

TEST(FDSerial, StringLengthsRunningPastTheEndAreCorrupt) {
    const Bytes whole = FileOf(DistinctFields());
    // Each prefix overwrites a string's length in place and the file keeps its size, so the
    // declared length is what the reader has to refuse. A length of 200 at the player's initials
    // already asks for more bytes than are left in the file.
    const struct {
        std::size_t at;
        Bytes prefix;
    } cases[] = {
        {kInitialsAt, {200}},
        {kInitialsAt, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {kArcadeAt + 4, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80}},
        {kArcadeAt + 4, {0xFF, 0xF0, 0xFF}},
    };
    for (const auto& c : cases) {
        Bytes bytes = whole;
        std::copy(c.prefix.begin(), c.prefix.end(), bytes.begin() + static_cast<long>(c.at));
        FDSerial record;
        EXPECT_EQ(StatusOf(bytes, record), StatusCorrupt) << c.at;
    }
}

TEST(FDSerial, FileWithTrailingBytesLoadsAndSavingReplacesItWhole) {
    TempDir dir;
    Bytes longer = FileOf(DistinctFields());
    // Bytes after the last field are ignored on loading, but a save must not leave them in place.
    longer.insert(longer.end(), 500, 0xAB);
    WriteBytes(dir.File(), longer);
    // Sets the mode explicitly so that the comparison after the save does not depend on the umask
    // of the test run.
    fs::permissions(dir.File(), fs::perms::owner_read | fs::perms::owner_write);

    FDSerial record;
    ASSERT_EQ(record.Load(dir.File()), StatusCurrent);
    ExpectSameFields(Loaded(record), DistinctFields());

    SavedFields changed = DistinctFields();
    changed.initials = "NEW";
    record.Fill(changed);
    record.Save(dir.File());
    // Equality with a fresh file proves that the 500 extra bytes are gone, which overwriting
    // without shortening would not achieve.
    EXPECT_EQ(ReadBytes(dir.File()), FileOf(changed));
    EXPECT_EQ(fs::status(dir.File()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir.File().parent_path()), fs::directory_iterator()),
        1);  // no temporary file left behind
}

TEST(FDSerial, ReadOnlyFileIsReadButNeverWritten) {
    TempDir dir;
    const Bytes original = FileOf(DistinctFields());
    WriteBytes(dir.File(), original);
    // Readable but without a write bit for anyone. Loading has to work all the same.
    fs::permissions(dir.File(), fs::perms::owner_read | fs::perms::group_read);

    FDSerial record;
    ASSERT_EQ(record.Load(dir.File()), StatusCurrent);
    SavedFields changed = DistinctFields();
    // The values must differ from the file, or a write that did happen would go unnoticed.
    changed.cardBack = 1;
    record.Fill(changed);
    record.Save(dir.File());
    EXPECT_EQ(ReadBytes(dir.File()), original);
}

TEST(FDSerial, MissingFileIsNotReadAndSavingCreatesIt) {
    TempDir dir;
    FDSerial record;
    // A missing file has its own status, distinct from a corrupt one, which lets start-up carry on
    // without a message.
    EXPECT_EQ(record.Load(dir.File()), StatusNotRead);

    record.Fill(DistinctFields());
    record.Save(dir.File());
    EXPECT_EQ(ReadBytes(dir.File()), FileOf(DistinctFields()));

    record.Save(dir.File("missing-folder") / "FDWin.dat");  // fails silently
    EXPECT_FALSE(fs::exists(dir.File("missing-folder")));
}

TEST(FDSerial, SavingThroughALinkReplacesTheFileItNames) {
    TempDir dir;
    // The target first holds a file of default values, so the bytes compared at the end can only
    // come from the save.
    WriteBytes(dir.File("real.dat"), FileOf(SavedFields{}));
    fs::create_symlink(dir.File("real.dat"), dir.File());

    FDSerial record;
    record.Fill(DistinctFields());
    record.Save(dir.File());
    // Renaming a new file over the link would turn it into a regular file and leave real.dat with
    // its old values. The link must survive and its target must change.
    EXPECT_TRUE(fs::is_symlink(dir.File()));
    EXPECT_EQ(ReadBytes(dir.File("real.dat")), FileOf(DistinctFields()));
}

}  // namespace
