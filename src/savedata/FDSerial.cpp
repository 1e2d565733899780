// The record's field order in the three file formats, and its file save and load.
#include "savedata/FDSerial.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/Archive.h"
#include "savedata/DataFileIo.h"

namespace fs = std::filesystem;

namespace {

// Maps the record's fields to one fixed sequence of archive values per format. Exchange is the
// hub: storing goes to Store, while loading reads the first value and picks one of three loaders
// built from shared group readers. Values carry no field names, so they must be read in exactly
// the order they were written. The loaders do not check for errors; Exchange asks the archive once
// they are done. Save and Load connect this to the file's bytes.
constexpr int kOldGameCount = 8;    // games in the files of releases 1.0 to 1.3
constexpr int kOldCourseCount = 6;  // courses in the files of releases 1.2 and 1.3

// Visits every pattern pixel in file order: suits, ranks, letters, digits.
template <typename Record, typename Visit>
void ForEachPixel(Record& record, Visit visit) {
    // This order is part of the file format, and one walk serves both directions: storing passes a
    // const record, loading a mutable one. Swapping two loops would scramble the pictures of
    // existing files.
    for (auto& picture : record.suitPictures)
        for (auto& pixel : picture) visit(pixel);
    for (auto& picture : record.rankPictures)
        for (auto& pixel : picture) visit(pixel);
    for (auto& glyph : record.letterFont)
        for (auto& pixel : glyph) visit(pixel);
    for (auto& glyph : record.digitFont)
        for (auto& pixel : glyph) visit(pixel);
}

void StoreTables(Archive& archive, const ScoreTable<int>& scores,
                 const ScoreTable<std::string>& names, int count) {
    // Each score is followed directly by its initials, so the two tables interleave in the file.
    for (int i = 0; i < count; ++i) {
        for (int e = 0; e < kTableEntries; ++e) {
            archive.WriteInt(scores[i][e]);
            archive.WriteString(names[i][e]);
        }
    }
}

// Reads the first count tables and leaves later ones as they were. Older formats pass their own
// smaller counts; a larger one would take the fields that follow for scores.
void LoadTables(Archive& archive, ScoreTable<int>& scores, ScoreTable<std::string>& names,
                int count) {
    for (int i = 0; i < count; ++i) {
        for (int e = 0; e < kTableEntries; ++e) {
            scores[i][e] = archive.ReadInt();
            names[i][e] = archive.ReadString();
        }
    }
}

}  // namespace

FDSerial::FDSerial() = default;

void FDSerial::Fill(const SavedFields& from) {
    suitPictures = from.suitPictures;
    rankPictures = from.rankPictures;
    letterFont = from.letterFont;
    digitFont = from.digitFont;
    timeDifficulty = from.timeDifficulty;
    bonusLevel = from.bonusLevel;
    soundOn = from.soundOn;
    arcadeScores = from.arcadeScores;
    arcadeInitials = from.arcadeInitials;
    challengeScores = from.challengeScores;
    challengeInitials = from.challengeInitials;
    roundsPlayed = from.roundsPlayed;
    roundsCompleted = from.roundsCompleted;
    roundScoreTotal = from.roundScoreTotal;
    lowestRoundScore = from.lowestRoundScore;
    highestRoundScore = from.highestRoundScore;
    bestRun = from.bestRun;
    bgRed = static_cast<int>(from.bgRed);
    bgGreen = static_cast<int>(from.bgGreen);
    bgBlue = static_cast<int>(from.bgBlue);
    timeLimitOn = from.timeLimitOn;
    initials = from.initials;
    cardBack = from.cardBack;
}

// Copies whatever the last load left in the record, so the caller must check the load status
// first.
void FDSerial::CopyTo(SavedFields& into) const {
    into.suitPictures = suitPictures;
    into.rankPictures = rankPictures;
    into.letterFont = letterFont;
    into.digitFont = digitFont;
    into.timeDifficulty = timeDifficulty;
    into.bonusLevel = bonusLevel;
    into.soundOn = soundOn;
    into.arcadeScores = arcadeScores;
    into.arcadeInitials = arcadeInitials;
    into.challengeScores = challengeScores;
    into.challengeInitials = challengeInitials;
    into.roundsPlayed = roundsPlayed;
    into.roundsCompleted = roundsCompleted;
    into.roundScoreTotal = roundScoreTotal;
    into.lowestRoundScore = lowestRoundScore;
    into.highestRoundScore = highestRoundScore;
    into.bestRun = bestRun;
    into.bgRed = bgRed;
    into.bgGreen = bgGreen;
    into.bgBlue = bgBlue;
    into.timeLimitOn = timeLimitOn;
    into.initials = initials;
    into.cardBack = cardBack;
}

void FDSerial::Exchange(Archive& archive, int* status) {
    int result = StatusCurrent;
    if (archive.IsStoring()) {
        Store(archive);
    } else {
        const int version = archive.ReadInt();
        // A failed read gives no usable version, so this is tested before any comparison.
        if (archive.Failed()) {
            result = StatusCorrupt;
        } else if (version == kFormatVersion) {
            result = LoadCurrent(archive);
        } else if (version == 1001 || version == 1002) {
            result = LoadV12(archive, version == 1002);
        } else if (version == 0) {
            result = LoadV10(archive);
        } else {
            // A version such as 1004 (too new) or 1000 (corrupt) has no known layout, so nothing
            // more is read. Fields other than these two keep what the record held before.
            initials.clear();
            cardBack = 0;
            result = version > kFormatVersion ? StatusTooNew : StatusCorrupt;
        }
        // A file that ends before its last field is as unusable as a wrong version.
        if (archive.Failed()) result = StatusCorrupt;
    }
    // The pointer may be null: LargestFileSize wants only the bytes.
    if (status != nullptr) *status = result;
}

void FDSerial::StorePatterns(Archive& archive) const {
    ForEachPixel(*this, [&](std::uint8_t pixel) { archive.WriteBool(pixel != 0); });
}

void FDSerial::LoadPatterns(Archive& archive, int firstPixels) {
    // The counter runs on across all the pictures and glyphs, so with firstPixels 1 only
    // suitPictures[0][0] is skipped. It gets 0, the value Exchange already took from the archive
    // as the version.
    int skipped = 0;
    ForEachPixel(*this, [&](std::uint8_t& pixel) {
        if (skipped < firstPixels) {
            ++skipped;
            pixel = 0;
        } else {
            pixel = archive.ReadBool() ? 1 : 0;
        }
    });
}

// Takes six values per game, or five without best runs. The flag must match the format, since one
// value too many or too few per game would shift every later field.
void FDSerial::LoadStatistics(Archive& archive, int games, bool withBestRuns) {
    for (int g = 0; g < games; ++g) {
        roundsPlayed[g] = archive.ReadInt();
        roundsCompleted[g] = archive.ReadInt();
        roundScoreTotal[g] = archive.ReadInt();
        lowestRoundScore[g] = archive.ReadInt();
        highestRoundScore[g] = archive.ReadInt();
        if (withBestRuns) bestRun[g] = archive.ReadInt();
    }
}

void FDSerial::LoadLevelsAndSound(Archive& archive) {
    timeDifficulty = archive.ReadInt();
    bonusLevel = archive.ReadInt();
    soundOn = archive.ReadBool();
}

// Kept apart from LoadLevelsAndSound because the format without a version has a best run between
// the two groups.
void FDSerial::LoadBackgroundAndLimit(Archive& archive) {
    bgRed = archive.ReadInt();
    bgGreen = archive.ReadInt();
    bgBlue = archive.ReadInt();
    timeLimitOn = archive.ReadBool();
}

// LoadCurrent must read exactly what this writes, in the same order. A change to the sequence
// needs a new kFormatVersion, or files already written would be misread under the old number.
void FDSerial::Store(Archive& archive) const {
    archive.WriteInt(kFormatVersion);
    StorePatterns(archive);
    StoreTables(archive, arcadeScores, arcadeInitials, kGameCount);
    StoreTables(archive, challengeScores, challengeInitials, kCourseCount);
    for (int g = 0; g < kGameCount; ++g) {
        archive.WriteInt(roundsPlayed[g]);
        archive.WriteInt(roundsCompleted[g]);
        archive.WriteInt(roundScoreTotal[g]);
        archive.WriteInt(lowestRoundScore[g]);
        archive.WriteInt(highestRoundScore[g]);
        archive.WriteInt(bestRun[g]);
    }
    archive.WriteInt(timeDifficulty);
    archive.WriteInt(bonusLevel);
    archive.WriteBool(soundOn);
    archive.WriteInt(bgRed);
    archive.WriteInt(bgGreen);
    archive.WriteInt(bgBlue);
    archive.WriteBool(timeLimitOn);
    archive.WriteString(initials);
    archive.WriteInt(cardBack);
}

// Answers current even if the archive ran out on the way; Exchange then turns the status into
// corrupt.
int FDSerial::LoadCurrent(Archive& archive) {
    LoadPatterns(archive, 0);
    LoadTables(archive, arcadeScores, arcadeInitials, kGameCount);
    LoadTables(archive, challengeScores, challengeInitials, kCourseCount);
    LoadStatistics(archive, kGameCount, true);
    LoadLevelsAndSound(archive);
    LoadBackgroundAndLimit(archive);
    initials = archive.ReadString();
    cardBack = archive.ReadInt();
    return StatusCurrent;
}

// Eight games, six courses, no card back; initials from version 1002 on. The fields the
// format lacks are left for start-up to fill.
int FDSerial::LoadV12(Archive& archive, bool withInitials) {
    LoadPatterns(archive, 0);
    // Game 8 and the courses from 6 on keep the record's earlier contents, which in a fresh record
    // are zeros and empty strings.
    LoadTables(archive, arcadeScores, arcadeInitials, kOldGameCount);
    LoadTables(archive, challengeScores, challengeInitials, kOldCourseCount);
    LoadStatistics(archive, kOldGameCount, true);
    LoadLevelsAndSound(archive);
    LoadBackgroundAndLimit(archive);
    if (withInitials) {
        initials = archive.ReadString();
    } else {
        initials.clear();
    }
    cardBack = 0;
    return StatusFromV12;
}

// No version: the value 0 already read was the first pixel. Eight games with five
// statistics each, only the first game's best run, no Challenge tables.
int FDSerial::LoadV10(Archive& archive) {
    // The 1 accounts for the pixel Exchange consumed while looking for a version; reading it again
    // would move every later field by one value.
    LoadPatterns(archive, 1);
    LoadTables(archive, arcadeScores, arcadeInitials, kOldGameCount);
    LoadStatistics(archive, kOldGameCount, false);
    LoadLevelsAndSound(archive);
    // In this format the value comes after the sound switch, not among the statistics.
    // LoadSavedData sets the other games' best runs.
    bestRun[0] = archive.ReadInt();
    LoadBackgroundAndLimit(archive);
    initials.clear();
    cardBack = 0;
    return StatusFromV10;
}

void FDSerial::Save(const fs::path& file) {
    // An archive made without bytes stores, and one made from bytes, as in Load, reads; this
    // decides which way Exchange goes.
    Archive archive;
    int status = 0;
    Exchange(archive, &status);
    WriteDataFileBytes(file, archive.Bytes());
}

int FDSerial::Load(const fs::path& file) {
    DataFileBytes read = ReadDataFileBytes(file, LargestFileSize());
    // The two failures stay distinct because start-up goes on with its defaults when the file does
    // not open, but ends the program when it is corrupt.
    if (read.kind == DataFileBytes::NotOpened) return StatusNotRead;
    if (read.kind == DataFileBytes::NotARegularFile) return StatusCorrupt;
    Archive archive(std::move(read.bytes));
    int status = StatusCorrupt;
    Exchange(archive, &status);
    return status;
}

std::size_t FDSerial::LargestFileSize() {
    // Every string at the three characters the initials can have: the longest file any
    // release writes, and longer than every older format.
    static const std::size_t largest = [] {
        // The size is measured by storing a filled record, so it follows any change to Store. This
        // must not go through Load, which calls this method and would re-enter the initialization
        // of the static. The result is computed once and kept.
        FDSerial record;
        const std::string three(kInitialsLength, 'W');
        for (auto* names : {&record.arcadeInitials, &record.challengeInitials}) {
            for (auto& table : *names) table.fill(three);
        }
        record.initials = three;
        Archive archive;
        record.Exchange(archive, nullptr);
        return archive.Bytes().size();
    }();
    return largest;
}
