// The record's field order in the three file formats, and its file save and load.
#include "savedata/FDSerial.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/Archive.h"
#include "savedata/DataFileIo.h"
#include "savedata/SavedFieldList.h"

namespace fs = std::filesystem;

namespace {

// Writes the field list in order.
struct FieldWriter {
    Archive& archive;

    template <typename Tables>
    void Patterns(const char*, const Tables& tables) {
        for (const auto& picture : tables)
            for (const auto pixel : picture) archive.WriteBool(pixel != 0);
    }
    template <typename Pair>
    void Tables(TableKind, const char*, const char*, const Pair& tables) {
        for (std::size_t i = 0; i < tables.scores.size(); ++i) {
            for (int e = 0; e < kTableEntries; ++e) {
                archive.WriteInt(tables.scores[i][e]);
                archive.WriteString(tables.names[i][e]);
            }
        }
    }
    template <typename Columns>
    void Statistics(const Columns& columns) {
        for (int g = 0; g < kGameCount; ++g)
            for (const auto& column : columns) archive.WriteInt((*column.values)[g]);
    }
    void Option(const char*, int value) { archive.WriteInt(value); }
    void Option(const char*, bool value) { archive.WriteBool(value); }
    void Option(const char*, double value) { archive.WriteInt(static_cast<int>(value)); }
    void Initials(const char*, const std::string& text) { archive.WriteString(text); }
};

// Reads the field list in order, for the first games and courses only, and nothing after the
// field named last (the older formats end early).
struct FieldReader {
    Archive& archive;
    int games = kGameCount;
    int courses = kCourseCount;
    const char* last = "cardBack";
    bool done = false;

    void Finish(const char* name) { done = done || std::strcmp(name, last) == 0; }

    template <typename Tables>
    void Patterns(const char*, Tables& tables) {
        for (auto& picture : tables)
            for (auto& pixel : picture) pixel = archive.ReadBool() ? 1 : 0;
    }
    template <typename Pair>
    void Tables(TableKind kind, const char*, const char*, const Pair& tables) {
        const int count = kind == TableKind::Games ? games : courses;
        for (int i = 0; i < count; ++i) {
            for (int e = 0; e < kTableEntries; ++e) {
                tables.scores[i][e] = archive.ReadInt();
                tables.names[i][e] = archive.ReadString();
            }
        }
    }
    template <typename Columns>
    void Statistics(const Columns& columns) {
        for (int g = 0; g < games; ++g)
            for (const auto& column : columns) (*column.values)[g] = archive.ReadInt();
    }
    template <typename Value>
    void Option(const char* name, Value& value) {
        if (done) return;
        if constexpr (std::is_same_v<Value, bool>) {
            value = archive.ReadBool();
        } else {
            value = archive.ReadInt();
        }
        Finish(name);
    }
    void Initials(const char* name, std::string& text) {
        if (done) return;
        text = archive.ReadString();
        Finish(name);
    }
};

}  // namespace

FDSerial::FDSerial() = default;

void FDSerial::Fill(const SavedFields& from) {
    static_cast<SavedFields&>(*this) = from;
    for (double* colour : {&bgRed, &bgGreen, &bgBlue}) *colour = std::trunc(*colour);
}

void FDSerial::CopyTo(SavedFields& into) const {
    into = *this;
}

void FDSerial::Exchange(Archive& archive, int* status) {
    int result = StatusCurrent;
    if (archive.IsStoring()) {
        archive.WriteInt(kFormatVersion);
        FieldWriter writer{archive};
        VisitSavedFields(writer, *this);
    } else {
        const int version = archive.ReadInt();
        if (archive.Failed()) {
            result = StatusCorrupt;
        } else if (version == kFormatVersion) {
            result = LoadCurrent(archive);
        } else if (version == 1001 || version == 1002) {
            result = LoadV12(archive, version == 1002);
        } else if (version == 0) {
            result = LoadV10(archive);
        } else {
            initials.clear();
            cardBack = 0;
            result = version > kFormatVersion ? StatusTooNew : StatusCorrupt;
        }
        // A file that ends before its last field is as unusable as a wrong version.
        if (archive.Failed()) result = StatusCorrupt;
    }
    if (status != nullptr) *status = result;
}

int FDSerial::LoadCurrent(Archive& archive) {
    FieldReader reader{archive};
    VisitSavedFields(reader, *this);
    return StatusCurrent;
}

// The current order for eight games and six courses, ending after the options (1001) or the
// initials (1002): no card back. The fields the format lacks are left for start-up to fill.
int FDSerial::LoadV12(Archive& archive, bool withInitials) {
    FieldReader reader{archive, FDSerial::kOldGameCount, FDSerial::kOldCourseCount,
                       withInitials ? "initials" : "timeLimitOn"};
    VisitSavedFields(reader, *this);
    if (!withInitials) initials.clear();
    cardBack = 0;
    return StatusFromV12;
}

// No version: the value 0 already read was the first pixel. Eight games with five
// statistics each, only the first game's best run, no Challenge tables.
int FDSerial::LoadV10(Archive& archive) {
    FieldReader reader{archive, FDSerial::kOldGameCount};
    // The first pixel, read as the version, is clear; the rest follow as in the list.
    suitPictures[0][0] = 0;
    for (std::size_t p = 1; p < suitPictures[0].size(); ++p) {
        suitPictures[0][p] = archive.ReadBool() ? 1 : 0;
    }
    for (std::size_t s = 1; s < suitPictures.size(); ++s) {
        for (auto& pixel : suitPictures[s]) pixel = archive.ReadBool() ? 1 : 0;
    }
    reader.Patterns("rankPictures", rankPictures);
    reader.Patterns("letterFont", letterFont);
    reader.Patterns("digitFont", digitFont);
    reader.Tables(TableKind::Games, "arcadeScores", "arcadeInitials",
                  TablePair{arcadeScores, arcadeInitials});
    for (int g = 0; g < FDSerial::kOldGameCount; ++g) {
        roundsPlayed[g] = archive.ReadInt();
        roundsCompleted[g] = archive.ReadInt();
        roundScoreTotal[g] = archive.ReadInt();
        lowestRoundScore[g] = archive.ReadInt();
        highestRoundScore[g] = archive.ReadInt();
    }
    reader.Option("timeDifficulty", timeDifficulty);
    reader.Option("bonusLevel", bonusLevel);
    reader.Option("soundOn", soundOn);
    reader.Option("bestRun", bestRun[0]);
    reader.Option("bgRed", bgRed);
    reader.Option("bgGreen", bgGreen);
    reader.Option("bgBlue", bgBlue);
    reader.Option("timeLimitOn", timeLimitOn);
    initials.clear();
    cardBack = 0;
    return StatusFromV10;
}

std::vector<std::uint8_t> FDSerial::Bytes() const {
    Archive archive;
    archive.WriteInt(kFormatVersion);
    FieldWriter writer{archive};
    VisitSavedFields(writer, *this);
    return archive.Bytes();
}

void FDSerial::Save(const fs::path& file) {
    WriteDataFileBytes(file, Bytes());
}

int FDSerial::Load(const fs::path& file) {
    DataFileBytes read = ReadDataFileBytes(file, LargestFileSize());
    if (read.kind == DataFileBytes::NotOpened) return StatusNotRead;
    if (read.kind == DataFileBytes::NotARegularFile) return StatusCorrupt;
    return LoadBytes(std::move(read.bytes));
}

int FDSerial::LoadBytes(std::vector<std::uint8_t> bytes) {
    Archive archive(std::move(bytes));
    int status = StatusCorrupt;
    Exchange(archive, &status);
    return status;
}

std::size_t FDSerial::LargestFileSize() {
    // Every string at the three characters the initials can have: the longest file any
    // release writes, and longer than every older format.
    static const std::size_t largest = [] {
        FDSerial record;
        const std::string three(kInitialsLength, 'W');
        for (auto& table : record.arcadeInitials) table.fill(three);
        for (auto& table : record.challengeInitials) table.fill(three);
        record.initials = three;
        return record.Bytes().size();
    }();
    return largest;
}
