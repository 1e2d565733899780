// Saves of two programs on one data file: each keeps what the other saved, whatever the
// order; and one program alone writes exactly what it always wrote.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "TestFiles.h"
#include "savedata/DataFile.h"
#include "savedata/FDSerial.h"
#include "savedata/SaveMerge.h"

namespace {

using Change = std::function<void(SavedFields&)>;

// One program's view of the file: what it read at start-up and its values now.
struct Program {
    SavedFields values;
    std::optional<SavedFields> lastSaved;
};

Program StartOn(const std::filesystem::path& file) {
    Program program;
    StartupLoad load = LoadSavedData(program.values, file);
    EXPECT_EQ(load.status, StatusCurrent);
    program.lastSaved = std::move(load.asRead);
    return program;
}

SavedFields LoadedFrom(const std::filesystem::path& file) {
    SavedFields fields;
    EXPECT_EQ(LoadSavedData(fields, file).status, StatusCurrent);
    return fields;
}

void PlayRound(SavedFields& f, int game, int score, bool completed) {
    ++f.roundsPlayed[game];
    if (completed) ++f.roundsCompleted[game];
    f.roundScoreTotal[game] += score;
    f.lowestRoundScore[game] = std::min(f.lowestRoundScore[game], score);
    f.highestRoundScore[game] = std::max(f.highestRoundScore[game], score);
}

void Enter(SavedFields& f, bool course, int index, int score, const std::string& initials) {
    f.initials = initials;
    if (course) {
        InsertTableEntry(f.challengeScores[index], f.challengeInitials[index], score, initials);
    } else {
        InsertTableEntry(f.arcadeScores[index], f.arcadeInitials[index], score, initials);
    }
}

// Each case: what two programs do, each saving once, and what a single program doing both
// in the order of the saves would hold.
struct MergeCase {
    const char* name;
    Change first;
    Change second;
};

const MergeCase kCases[] = {
    {"rounds of the same game",
     [](SavedFields& f) {
         PlayRound(f, 0, 700, true);
         PlayRound(f, 0, 90, false);
     },
     [](SavedFields& f) { PlayRound(f, 0, 4000, true); }},
    {"rounds of the last game and a new best run",
     [](SavedFields& f) { PlayRound(f, kGameCount - 1, 150, false); },
     [](SavedFields& f) {
         PlayRound(f, kGameCount - 1, 2, true);
         f.bestRun[kGameCount - 1] = 40;
     }},
    {"entries of one table, equal scores", [](SavedFields& f) { Enter(f, false, 2, 45000, "AAA"); },
     [](SavedFields& f) {
         Enter(f, false, 2, 45000, "BBB");
         Enter(f, false, 2, 60000, "BBB");
     }},
    {"entries of the last course and a game",
     [](SavedFields& f) { Enter(f, true, kCourseCount - 1, 31500, "AAA"); },
     [](SavedFields& f) { Enter(f, false, 0, 99999, "BBB"); }},
    {"options of each",
     [](SavedFields& f) {
         f.soundOn = false;
         f.cardBack = 3;
     },
     [](SavedFields& f) {
         f.timeDifficulty = 7;
         f.bgGreen = 120;
     }},
    {"a clear of a table the other entered",
     [](SavedFields& f) { Enter(f, false, 4, 48000, "AAA"); },
     [](SavedFields& f) { f.ClearArcadeTable(4); }},
};

TEST(SaveMerge, TwoProgramsKeepEachOthersRoundsEntriesAndOptionsInEitherOrder) {
    for (const MergeCase& c : kCases) {
        for (const bool firstSavesFirst : {true, false}) {
            TempDir dir;
            SavedFields start = DistinctFields();
            for (auto& table : start.arcadeScores) table.fill(0);  // room for entries
            start.arcadeScores[2].fill(45000);
            WriteBytes(dir.File(), FileOf(start));

            Program a = StartOn(dir.File());
            Program b = StartOn(dir.File());
            c.first(a.values);
            c.second(b.values);
            Program* order[] = {&a, &b};
            if (!firstSavesFirst) std::swap(order[0], order[1]);
            for (Program* p : order) SaveSavedData(p->values, p->lastSaved, dir.File());

            // One program doing both, in the order of the saves.
            SavedFields expected = start;
            (firstSavesFirst ? c.first : c.second)(expected);
            (firstSavesFirst ? c.second : c.first)(expected);
            SCOPED_TRACE(std::string(c.name) + (firstSavesFirst ? ", in order" : ", reversed"));
            ExpectSameFields(LoadedFrom(dir.File()), expected);

            // Saving again with nothing new changes nothing.
            const Bytes merged = ReadBytes(dir.File());
            SaveSavedData(a.values, a.lastSaved, dir.File());
            SaveSavedData(b.values, b.lastSaved, dir.File());
            EXPECT_EQ(ReadBytes(dir.File()), merged);
        }
    }
}

// Alone on its file a program writes the bytes a plain save of its values writes, whatever
// it changed: the merge never shows.
TEST(SaveMerge, ASingleProgramWritesExactlyItsValues) {
    const Change changes[] = {
        [](SavedFields& f) { PlayRound(f, 1, 1234, true); },
        [](SavedFields& f) { Enter(f, false, 0, 95000, "ZZZ"); },
        [](SavedFields& f) { Enter(f, true, 3, 1, "ZZZ"); },  // too low to enter
        [](SavedFields& f) { f.ClearAllSavedData(); },
        [](SavedFields& f) { f.ClearArcadeTable(kGameCount - 1); },
        [](SavedFields& f) { f.ClearChallengeTable(kCourseCount - 1); },
        [](SavedFields& f) { FixUpRankSeven(f); },
        [](SavedFields& f) {
            f.timeDifficulty = 1;
            f.bgRed = 200;
            f.initials = "Q  ";
        },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        TempDir dir;
        WriteBytes(dir.File(), FileOf(DistinctFields()));
        Program p = StartOn(dir.File());
        changes[i](p.values);
        SaveSavedData(p.values, p.lastSaved, dir.File());
        EXPECT_EQ(ReadBytes(dir.File()), FileOf(p.values)) << i;
        changes[(i + 1) % std::size(changes)](p.values);
        SaveSavedData(p.values, p.lastSaved, dir.File());
        EXPECT_EQ(ReadBytes(dir.File()), FileOf(p.values)) << i << " again";
    }
}

// Counts add even at the ends of their range, and a game's cleared statistics stay cleared.
TEST(SaveMerge, CountsSaturateAndAClearedGameIsTakenAsCleared) {
    SavedFields last = DistinctFields();
    last.roundScoreTotal[0] = 2147483000;
    SavedFields disk = last;
    disk.roundScoreTotal[0] += 600;
    ++disk.roundsPlayed[1];
    SavedFields mine = last;
    mine.roundScoreTotal[0] += 600;
    mine.ClearArcadeTable(1);

    const SavedFields merged = MergeSaves(disk, last, mine);
    EXPECT_EQ(merged.roundScoreTotal[0], 2147483647);
    EXPECT_EQ(merged.roundsPlayed[1], 0);
    EXPECT_EQ(merged.lowestRoundScore[1], 99999);
    EXPECT_EQ(merged.arcadeScores[1], mine.arcadeScores[1]);
    EXPECT_EQ(merged.bestRun[1], disk.bestRun[1]);
}

}  // namespace
