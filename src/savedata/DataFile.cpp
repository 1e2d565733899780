// Start-up's use of the data file: presence check, load statuses and upgrades, fix-up.
#include "savedata/DataFile.h"

#include <cstdio>
#include <utility>

#include "savedata/DataFileIo.h"
#include "savedata/FDSerial.h"
#include "savedata/SaveMerge.h"

namespace {

struct Pixel {
    int row;
    int column;
};
// Each cleared pixel lies two columns right of a set one in the same row, and no pixel is in both
// lists, so the order of the two passes does not matter.
constexpr Pixel kSevenSet[] = {{2, 4}, {3, 4}, {4, 3}, {4, 4}, {5, 3}, {5, 4}, {6, 3}, {6, 4}};
constexpr Pixel kSevenClear[] = {{2, 6}, {3, 6}, {4, 5}, {4, 6}, {5, 5}, {5, 6}, {6, 5}, {6, 6}};

// The games an old format lacks (Memory Deck and any added since): default table and
// statistics, best run included.
void DefaultNewGames(SavedFields& into) {
    // Must run after CopyTo, which assigns the whole record and would overwrite these defaults.
    for (int g = FDSerial::kOldGameCount; g < kGameCount; ++g) {
        SavedFields::DefaultTable(into.arcadeScores, into.arcadeInitials, g);
        into.DefaultStatistics(g);
    }
}

void DefaultCoursesFrom(SavedFields& into, int firstCourse) {
    for (int c = firstCourse; c < kCourseCount; ++c) {
        SavedFields::DefaultTable(into.challengeScores, into.challengeInitials, c);
    }
}

}  // namespace

bool DataFileOpens(const std::filesystem::path& file) {
    return DataFileOpensForReading(file);
}

StartupLoad LoadSavedData(SavedFields& into, const std::filesystem::path& file) {
    FDSerial record;
    StartupLoad result;
    result.status = record.Load(file);
    switch (result.status) {
        case StatusNotRead:
            // Start-up carries on with the defaults already in the values; asRead stays empty.
            result.status = StatusCurrent;
            break;
        case StatusCurrent:
            record.CopyTo(into);
            // Taken from the record, not from the corrected values, so that corrections made below
            // count as changes at the first save. Upgraded files leave it empty, as no
            // current-format record was read.
            result.asRead.emplace(static_cast<const SavedFields&>(record));
            break;
        case StatusFromV10:
            record.CopyTo(into);
            result.text = kUpgradedV10Text;
            result.caption = kUpgradeCaption;
            // This format stores only game 0's best run, so the others get 5; DefaultNewGames then
            // resets the games from kOldGameCount on.
            for (int g = 1; g < kGameCount; ++g) into.bestRun[g] = 5;
            DefaultCoursesFrom(into, 0);
            DefaultNewGames(into);
            break;
        case StatusFromV12:
            record.CopyTo(into);
            result.text = kUpgradedV12Text;
            result.caption = kUpgradeCaption;
            DefaultNewGames(into);
            DefaultCoursesFrom(into, FDSerial::kOldCourseCount);
            break;
        case StatusTooNew:
            result.text = kTooNewText;
            result.caption = kTooNewCaption;
            result.endProgram = true;
            break;
        default:
            result.status = StatusCorrupt;
            result.text = kCorruptText;
            result.caption = kCorruptCaption;
            result.endProgram = true;
            break;
    }
    // The two cases that end the program never copied the record, so the values stay untouched
    // there.
    if (!result.endProgram) {
        into.BringOptionsIntoRange();
        into.CutInitials();
    }
    return result;
}

void PrepareDataFile(const std::filesystem::path& file) {
    // Only a copy in the current format is accepted, the one format saves write. The same test
    // judges the file itself, so an older-format file counts as not loaded before.
    const SaveRecovery recovery = RecoverInterruptedSave(
        file, FDSerial::LargestFileSize(), [](std::vector<std::uint8_t> bytes) {
            FDSerial record;
            return record.LoadBytes(std::move(bytes)) == StatusCurrent;
        });
    if (recovery.restoredFrom.empty()) return;
    std::fprintf(stderr,
                 recovery.fileLoadedBefore
                     ? "Pipsquare: a save of %s was cut short; it has been completed from the "
                       "copy it kept (%s).\n"
                     : "Pipsquare: %s could not be read after a save was cut short; it has been "
                       "restored from the copy that save kept (%s).\n",
                 file.c_str(), recovery.restoredFrom.c_str());
}

void SaveSavedData(const SavedFields& values, std::optional<SavedFields>& lastSaved,
                   const std::filesystem::path& file) {
    FDSerial mine;
    // Fill also drops the fractions of the background colours, so lastSaved later holds what the
    // file can store.
    mine.Fill(values);
    const bool saved =
        UpdateDataFile(file, FDSerial::LargestFileSize(),
                       [&](const DataFileBytes& now) -> std::optional<std::vector<std::uint8_t>> {
                           FDSerial onDisk;
                           // Runs under the file's exclusive lock, so no other save comes between
                           // this read and the write. Without an earlier record, or with a file
                           // that is not current, the whole of mine is written.
                           if (lastSaved && now.kind == DataFileBytes::Read &&
                               onDisk.LoadBytes(now.bytes) == StatusCurrent) {
                               FDSerial merged;
                               merged.Fill(MergeSaves(onDisk, *lastSaved, mine));
                               return merged.Bytes();
                           }
                           return mine.Bytes();  // nothing to merge with: as a single save
                       });
    // A save that did not land leaves its changes to be applied by the next one.
    if (saved) lastSaved.emplace(static_cast<const SavedFields&>(mine));
}

void FixUpRankSeven(SavedFields& fields) {
    Pattern7& seven = fields.rankPictures[5];
    // Pictures are stored row by row, seven pixels wide: {4, 3} is index 31, and the last one
    // cleared, {6, 6}, is 48.
    for (const Pixel& p : kSevenSet) seven[7 * p.row + p.column] = 1;
    for (const Pixel& p : kSevenClear) seven[7 * p.row + p.column] = 0;
}
