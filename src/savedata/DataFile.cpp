// Start-up's use of the data file: presence check, load statuses and upgrades, fix-up.
#include "savedata/DataFile.h"

#include "savedata/DataFileIo.h"
#include "savedata/FDSerial.h"

namespace {

// Turns the result of one record load into start-up's next step. Values are copied only from a
// file in a known format, then the parts an older format lacks are set back to defaults, and any
// message or order to quit goes to the caller. Range and length limits on the options and initials
// come last, once the values are final. The seven's pixels are patched by a separate call on the
// pictures held at that moment.
constexpr int kMemoryDeck = 8;  // the game index that the old formats lack

struct Pixel {
    int row;
    int column;
};
constexpr Pixel kSevenSet[] = {{2, 4}, {3, 4}, {4, 3}, {4, 4}, {5, 3}, {5, 4}, {6, 3}, {6, 4}};
constexpr Pixel kSevenClear[] = {{2, 6}, {3, 6}, {4, 5}, {4, 6}, {5, 5}, {5, 6}, {6, 5}, {6, 6}};

void DefaultMemoryDeck(SavedFields& into) {
    SavedFields::DefaultTable(into.arcadeScores, into.arcadeInitials, kMemoryDeck);
    into.DefaultStatistics(kMemoryDeck);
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
            result.status = StatusCurrent;
            break;
        case StatusCurrent:
            record.CopyTo(into);
            break;
        case StatusFromV10:
            // CopyTo also copies the empty fields the old format lacks, so the defaults must be
            // set after it, not before.
            record.CopyTo(into);
            result.text = kUpgradedV10Text;
            result.caption = kUpgradeCaption;
            // The old file holds a best run for game 0 only, hence the start at 1.
            for (int g = 1; g < kGameCount; ++g) into.bestRun[g] = 5;
            for (int c = 0; c < kCourseCount; ++c) {
                SavedFields::DefaultTable(into.challengeScores, into.challengeInitials, c);
            }
            DefaultMemoryDeck(into);
            break;
        case StatusFromV12:
            record.CopyTo(into);
            result.text = kUpgradedV12Text;
            result.caption = kUpgradeCaption;
            DefaultMemoryDeck(into);
            // Courses 0 to 5 came from the file.
            for (int c = 6; c < kCourseCount; ++c) {
                SavedFields::DefaultTable(into.challengeScores, into.challengeInitials, c);
            }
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
    if (!result.endProgram) {
        into.BringOptionsIntoRange();
        into.CutInitials();
    }
    return result;
}

void FixUpRankSeven(SavedFields& fields) {
    // Pictures are indexed row by row, seven pixels wide: row 2, column 4 is 7 * 2 + 4 = 18. The
    // two lists share no pixel, so their order is free.
    Pattern7& seven = fields.rankPictures[5];
    for (const Pixel& p : kSevenSet) seven[7 * p.row + p.column] = 1;
    for (const Pixel& p : kSevenClear) seven[7 * p.row + p.column] = 0;
}
