// The defaults of the saved values and the clearing of tables and statistics.
#include "savedata/SavedFields.h"

#include <algorithm>
#include <cmath>

namespace {
// High enough that a lower score wins the merge's std::min: 99999 on disk against 250 here gives
// 250.
constexpr int kNoLowestScore = 99999;
constexpr int kDefaultBestRun = 5;
}  // namespace

// Needs scores in descending order. The search climbs from the bottom and stops at an equal score,
// so the earlier entry keeps its place: 400 put into 500, 400, 300 lands at index 2. A score that
// beats no entry changes nothing and answers kTableEntries.
int InsertTableEntry(std::array<int, kTableEntries>& scores,
                     std::array<std::string, kTableEntries>& names, int score,
                     const std::string& initials) {
    int p = kTableEntries;
    while (p > 0 && score > scores[static_cast<std::size_t>(p - 1)]) --p;
    if (p == kTableEntries) return p;
    // Moving from the bottom up copies each entry before it is overwritten; the last one drops
    // out.
    for (int i = kTableEntries - 1; i > p; --i) {
        scores[static_cast<std::size_t>(i)] = scores[static_cast<std::size_t>(i - 1)];
        names[static_cast<std::size_t>(i)] = names[static_cast<std::size_t>(i - 1)];
    }
    scores[static_cast<std::size_t>(p)] = score;
    names[static_cast<std::size_t>(p)] = initials;
    return p;
}

void SavedFields::DefaultStatistics(int gameIndex) {
    roundsPlayed[gameIndex] = 0;
    roundsCompleted[gameIndex] = 0;
    roundScoreTotal[gameIndex] = 0;
    highestRoundScore[gameIndex] = 0;
    lowestRoundScore[gameIndex] = kNoLowestScore;
    bestRun[gameIndex] = kDefaultBestRun;
}

// The pattern tables are not touched here.
void SavedFields::SetDefaults() {
    timeDifficulty = 4;
    bonusLevel = 1;
    soundOn = true;
    timeLimitOn = true;
    cardBack = 0;
    bgRed = bgGreen = bgBlue = 0;
    for (int i = 0; i < kGameCount; ++i) {
        DefaultTable(arcadeScores, arcadeInitials, i);
        DefaultStatistics(i);
    }
    for (int i = 0; i < kCourseCount; ++i) DefaultTable(challengeScores, challengeInitials, i);
    initials.clear();
}

void SavedFields::ClearAllSavedData() {
    SetDefaults();
    // Must follow SetDefaults, which empties the initials.
    initials = "1UP";
}

void SavedFields::ClearArcadeTable(int gameIndex) {
    // DefaultStatistics resets the best run to 5, so it is put aside and restored: this clear
    // drops the game's scores and counts but not its best run.
    const int keptBestRun = bestRun[gameIndex];
    DefaultTable(arcadeScores, arcadeInitials, gameIndex);
    DefaultStatistics(gameIndex);
    bestRun[gameIndex] = keptBestRun;
}

void SavedFields::ClearChallengeTable(int courseIndex) {
    DefaultTable(challengeScores, challengeInitials, courseIndex);
}

namespace {

// A colour component is 0 or 10..200; of two equally near values the lower is taken.
double NearestComponent(double value) {
    // 5 gives 0, while 5.5 truncates to 5 and is then raised to 10; 123.9 gives 123 and 250 gives
    // 200.
    if (value <= 5) return 0;
    return std::clamp(std::trunc(value), 10.0, 200.0);
}

}  // namespace

void SavedFields::BringOptionsIntoRange() {
    timeDifficulty = std::clamp(timeDifficulty, 1, 8);
    bonusLevel = std::clamp(bonusLevel, 0, 2);
    cardBack = std::clamp(cardBack, 0, 4);
    bgRed = NearestComponent(bgRed);
    bgGreen = NearestComponent(bgGreen);
    bgBlue = NearestComponent(bgBlue);
}

void SavedFields::CutInitials() {
    const auto cut = [](std::string& text) {
        // The size test is needed because resize would pad shorter initials with NUL characters.
        if (text.size() > kInitialsLength) text.resize(kInitialsLength);
    };
    // Games' and courses' tables are of different types (sized by their own counts).
    const auto cutAll = [&cut](auto& names) {
        for (auto& table : names) std::for_each(table.begin(), table.end(), cut);
    };
    cutAll(arcadeInitials);
    cutAll(challengeInitials);
    cut(initials);
}
