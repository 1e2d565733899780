// The record's field order in the three file formats, and its file save and load.
#include "savedata/FDSerial.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Archive.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOldGameCount = 8;    // games in the files of releases 1.0 to 1.3
constexpr int kOldCourseCount = 6;  // courses in the files of releases 1.2 and 1.3

// Visits every pattern pixel in file order: suits, ranks, letters, digits.
template <typename Record, typename Visit>
void ForEachPixel(Record& record, Visit visit) {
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
    for (int i = 0; i < count; ++i) {
        for (int e = 0; e < kTableEntries; ++e) {
            archive.WriteInt(scores[i][e]);
            archive.WriteString(names[i][e]);
        }
    }
}

void LoadTables(Archive& archive, ScoreTable<int>& scores, ScoreTable<std::string>& names,
                int count) {
    for (int i = 0; i < count; ++i) {
        for (int e = 0; e < kTableEntries; ++e) {
            scores[i][e] = archive.ReadInt();
            names[i][e] = archive.ReadString();
        }
    }
}

// An existing file may be replaced only when it is a regular file that is readable and
// writable and not marked read-only (no write permission bit at all), which holds even
// for a user whom access(2) lets write anything.
bool MayReplace(const fs::path& file) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (error || !fs::is_regular_file(status)) return false;
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & kAnyWrite) == fs::perms::none) return false;
    return ::access(file.c_str(), R_OK | W_OK) == 0;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writes the bytes to a new file and makes them durable before it gets its final name.
bool WriteDurably(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && written;
}

void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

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

void FDSerial::StorePatterns(Archive& archive) const {
    ForEachPixel(*this, [&](std::uint8_t pixel) { archive.WriteBool(pixel != 0); });
}

void FDSerial::LoadPatterns(Archive& archive, int firstPixels) {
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

void FDSerial::LoadBackgroundAndLimit(Archive& archive) {
    bgRed = archive.ReadInt();
    bgGreen = archive.ReadInt();
    bgBlue = archive.ReadInt();
    timeLimitOn = archive.ReadBool();
}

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
    LoadPatterns(archive, 1);
    LoadTables(archive, arcadeScores, arcadeInitials, kOldGameCount);
    LoadStatistics(archive, kOldGameCount, false);
    LoadLevelsAndSound(archive);
    bestRun[0] = archive.ReadInt();
    LoadBackgroundAndLimit(archive);
    initials.clear();
    cardBack = 0;
    return StatusFromV10;
}

void FDSerial::Save(const fs::path& file) {
    std::error_code error;
    // Through a link the file it names is replaced, not the link.
    fs::path target = file;
    if (fs::is_symlink(fs::symlink_status(file, error))) {
        target = fs::weakly_canonical(file, error);
        if (error) return;
    }
    const bool exists = fs::exists(target, error);
    if (error || (exists && !MayReplace(target))) return;
    const fs::perms keptPermissions =
        exists ? fs::status(target, error).permissions() : fs::perms::unknown;

    Archive archive;
    int status = 0;
    Exchange(archive, &status);

    fs::path temporary = target;
    temporary += "." + std::to_string(::getpid()) + ".new";
    if (!WriteDurably(temporary, archive.Bytes())) {
        fs::remove(temporary, error);
        return;
    }
    if (keptPermissions != fs::perms::unknown) fs::permissions(temporary, keptPermissions, error);
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return;
    }
    SyncFolder(target.parent_path());
}

int FDSerial::Load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return StatusNotRead;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    Archive archive(std::move(bytes));
    int status = StatusCorrupt;
    Exchange(archive, &status);
    return status;
}
