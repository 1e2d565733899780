// Start-up's handling of the data file: presence, load statuses with their messages,
// the upgrade rules of the old formats and the fix-up of the seven.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TestFiles.h"
#include "savedata/DataFile.h"
#include "savedata/FDSerial.h"

namespace fs = std::filesystem;

namespace {

// Goes through a real Save and reads the bytes back, so the tests below start from what FDSerial
// writes and not from a hand-built layout. The bytes are read while dir is still in scope.
Bytes CurrentFile(const SavedFields& fields) {
    TempDir dir;
    FDSerial record;
    record.Fill(fields);
    record.Save(dir.File());
    return ReadBytes(dir.File());
}

// Loads the bytes into values at their defaults, as start-up does.
StartupLoad LoadBytes(const Bytes& bytes, SavedFields& into) {
    TempDir dir;
    WriteBytes(dir.File(), bytes);
    // The load fills gaps in old formats with defaults, so into must hold defaults first; values
    // left from elsewhere could otherwise pass for upgraded ones.
    into.SetDefaults();
    const StartupLoad load = LoadSavedData(into, dir.File());
    EXPECT_EQ(ReadBytes(dir.File()), bytes) << "start-up never writes the file";
    return load;
}

// After an upgrade every game and course holds either what the old file had or, where the
// old format lacks it, the defaults: checked for each one.
void ExpectUpgradedGamesAndCourses(const SavedFields& into, const SavedFields& old, int oldCourses,
                                   bool oldBestRuns) {
    for (int g = 0; g < kGameCount; ++g) {
        // Games from kOldGameCount up have no place in the old formats, so they are compared with
        // the defaults and old is not consulted for them.
        if (g >= FDSerial::kOldGameCount) {
            ExpectDefaultTable(into.arcadeScores, into.arcadeInitials, g);
            ExpectDefaultStatistics(into, g);
            continue;
        }
        EXPECT_EQ(into.arcadeScores[g], old.arcadeScores[g]) << g;
        EXPECT_EQ(into.arcadeInitials[g], old.arcadeInitials[g]) << g;
        EXPECT_EQ(into.roundsPlayed[g], old.roundsPlayed[g]) << g;
        EXPECT_EQ(into.roundsCompleted[g], old.roundsCompleted[g]) << g;
        EXPECT_EQ(into.roundScoreTotal[g], old.roundScoreTotal[g]) << g;
        EXPECT_EQ(into.lowestRoundScore[g], old.lowestRoundScore[g]) << g;
        EXPECT_EQ(into.highestRoundScore[g], old.highestRoundScore[g]) << g;
        // The || binds tighter than the ?:, so this reads as (oldBestRuns || g == 0) ? old value :
        // 5. With oldBestRuns false, game 0 keeps its stored best run and game 1 must come out as
        // 5.
        EXPECT_EQ(into.bestRun[g], oldBestRuns || g == 0 ? old.bestRun[g] : 5) << g;
    }
    for (int c = 0; c < kCourseCount; ++c) {
        // With oldCourses at 0 this branch takes every course, which is how the 1.0 format, having
        // no course tables, is checked.
        if (c >= oldCourses) {
            ExpectDefaultTable(into.challengeScores, into.challengeInitials, c);
        } else {
            EXPECT_EQ(into.challengeScores[c], old.challengeScores[c]) << c;
            EXPECT_EQ(into.challengeInitials[c], old.challengeInitials[c]) << c;
        }
    }
}

TEST(DataFile, OpensOnlyAReadableFile) {
    TempDir dir;
    // Nothing has been written to the path yet, so this is the case of the missing file.
    EXPECT_FALSE(DataFileOpens(dir.File()));
    WriteBytes(dir.File(), {1, 2, 3});
    EXPECT_TRUE(DataFileOpens(dir.File()));
    // A folder exists at its path but cannot be read as a file, so a mere check for existence
    // would give the wrong answer here.
    fs::create_directory(dir.File("folder"));
    EXPECT_FALSE(DataFileOpens(dir.File("folder")));
}

TEST(DataFile, EachStatusGivesItsMessageAndWhetherToQuit) {
    const Bytes current = CurrentFile(DistinctFields());
    Bytes tooNew = current;
    // The version is the integer at offset 0. The current one is 1003, so 1004 is the smallest
    // value that counts as too new.
    PutInt(tooNew, 0, 1004);
    Bytes corrupt = current;
    PutInt(corrupt, 0, 5);
    // The last row drops two bytes, which leaves the four-byte card back at the end of the file
    // incomplete. Old formats carry a message but let the program go on; files that are too new or
    // corrupt end it.
    const struct {
        const char* name;
        Bytes bytes;
        int status;
        const char* text;
        const char* caption;
        bool endProgram;
    } cases[] = {
        {"current", current, StatusCurrent, "", "", false},
        {"1.0", FileOfV10(DistinctFields()), StatusFromV10, kUpgradedV10Text, kUpgradeCaption,
         false},
        {"1.2", FileOfV12(DistinctFields(), 1001), StatusFromV12, kUpgradedV12Text, kUpgradeCaption,
         false},
        {"too new", tooNew, StatusTooNew, kTooNewText, kTooNewCaption, true},
        {"corrupt", corrupt, StatusCorrupt, kCorruptText, kCorruptCaption, true},
        {"cut short", Bytes(current.begin(), current.end() - 2), StatusCorrupt, kCorruptText,
         kCorruptCaption, true},
    };
    for (const auto& c : cases) {
        SavedFields into;
        const StartupLoad load = LoadBytes(c.bytes, into);
        EXPECT_EQ(load.status, c.status) << c.name;
        EXPECT_EQ(load.text, c.text) << c.name;
        EXPECT_EQ(load.caption, c.caption) << c.name;
        EXPECT_EQ(load.endProgram, c.endProgram) << c.name;
    }
    // The loop compares with the same constants the loader is expected to use, so it would pass
    // with any wording. These two lines pin the words themselves.
    EXPECT_EQ(std::string(kTooNewCaption), "Data file too new");
    EXPECT_EQ(std::string(kCorruptCaption), "Bad data file");
}

TEST(DataFile, CurrentFileIsTakenOverWhole) {
    SavedFields into;
    LoadBytes(CurrentFile(DistinctFields()), into);
    ExpectSameFields(into, DistinctFields());
}

TEST(DataFile, UnreadableFileLeavesTheDefaultsAndCountsAsCurrent) {
    TempDir dir;
    SavedFields into;
    // The file is never created. FDSerial::Load reports StatusNotRead for that, while start-up
    // turns it into StatusCurrent with no message, so that a first run goes ahead quietly.
    const StartupLoad load = LoadSavedData(into, dir.File());
    EXPECT_EQ(load.status, StatusCurrent);
    EXPECT_EQ(load.text, "");
    EXPECT_FALSE(load.endProgram);
    ExpectSameFields(into, SavedFields{});
}

TEST(DataFile, EarliestFileIsUpgradedWithDefaultsForWhatItLacks) {
    const SavedFields old = DistinctFields();
    SavedFields into;
    LoadBytes(FileOfV10(old), into);

    // The arguments 0 and false say that the earliest format has no course tables and holds a best
    // run for game 0 alone.
    ExpectUpgradedGamesAndCourses(into, old, 0, false);
    EXPECT_EQ(into.letterFont, old.letterFont);
    EXPECT_EQ(into.timeDifficulty, old.timeDifficulty);
    EXPECT_EQ(into.bgGreen, old.bgGreen);
    // The format has neither initials nor a card back, so both stay at their defaults. The
    // initials "1UP" come only from ClearAllSavedData, not from an upgrade.
    EXPECT_EQ(into.initials, "");
    EXPECT_EQ(into.cardBack, 0);
}

TEST(DataFile, ReleaseOneTwoFilesAreUpgradedForMemoryDeckAndTheLastThreeCourses) {
    const SavedFields old = DistinctFields();
    // Both versions take the same upgrade path and differ here only in the initials, which are
    // read from 1002 on.
    for (const int version : {1001, 1002}) {
        SavedFields into;
        LoadBytes(FileOfV12(old, version), into);

        ExpectUpgradedGamesAndCourses(into, old, FDSerial::kOldCourseCount, true);
        EXPECT_EQ(into.initials, version == 1002 ? old.initials : "") << version;
        EXPECT_EQ(into.cardBack, 0);
        EXPECT_EQ(into.soundOn, old.soundOn);
    }
}

// An old file with longer initials than a player can enter fits the read limit, and its
// upgrade adds tables: what start-up takes from it must still save to a file that loads.
TEST(DataFile, InitialsBeyondThreeCharactersAreCutSoThatTheSaveLoadsAgain) {
    SavedFields old = DistinctFields();
    for (auto& table : old.arcadeInitials) table.fill("LONGER");
    old.initials = "PLAYER";
    SavedFields into;
    const StartupLoad first = LoadBytes(FileOfV12(old, 1002), into);
    ASSERT_EQ(first.status, StatusFromV12);

    EXPECT_EQ(into.arcadeInitials[0][0], "LON");
    EXPECT_EQ(into.initials, "PLA");
    SavedFields again;
    // Saves the upgraded values in the current format and loads them again. StatusCurrent shows
    // that the cut initials, together with the tables the upgrade added, make a file the loader
    // accepts.
    EXPECT_EQ(LoadBytes(CurrentFile(into), again).status, StatusCurrent);
    EXPECT_EQ(again.arcadeInitials, into.arcadeInitials);
}

TEST(DataFile, FixUpSetsAndClearsExactlySixteenPixelsOfTheSeven) {
    // Pixels are numbered row * 7 + column in a picture of 7 by 7, so 2 * 7 + 4 = 18 is row 2,
    // column 4. Each pixel in cleared lies two columns to the right of one in set: 18 is set and
    // 20 is cleared.
    const int set[] = {2 * 7 + 4, 3 * 7 + 4, 4 * 7 + 3, 4 * 7 + 4,
                       5 * 7 + 3, 5 * 7 + 4, 6 * 7 + 3, 6 * 7 + 4};
    const int cleared[] = {2 * 7 + 6, 3 * 7 + 6, 4 * 7 + 5, 4 * 7 + 6,
                           5 * 7 + 5, 5 * 7 + 6, 6 * 7 + 5, 6 * 7 + 6};
    // Both starting values are needed. From all zeros only the set pixels can show a change, from
    // all ones only the cleared ones; together they prove that the other 33 of the 49 keep what
    // they had.
    for (const std::uint8_t start : {std::uint8_t{0}, std::uint8_t{1}}) {
        SavedFields f;
        for (auto& picture : f.rankPictures) picture.fill(start);
        FixUpRankSeven(f);
        for (int p = 0; p < 49; ++p) {
            std::uint8_t expected = start;
            if (std::find(std::begin(set), std::end(set), p) != std::end(set)) expected = 1;
            if (std::find(std::begin(cleared), std::end(cleared), p) != std::end(cleared)) {
                expected = 0;
            }
            EXPECT_EQ(f.rankPictures[5][p], expected) << p;
        }
        // Index 5 is the only picture the fix-up may touch; the other twelve must still be filled
        // with the starting value.
        Pattern7 untouched;
        untouched.fill(start);
        for (int r = 0; r < 13; ++r) {
            if (r != 5) {
                EXPECT_EQ(f.rankPictures[r], untouched) << r;
            }
        }
    }
}

}  // namespace
