// The part of the view's state that the data file keeps between runs: the pixel-pattern
// tables, the options, the score tables, the per-game statistics and the last initials.
// The view derives from it, so every field is a view member under its own name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kGameCount = 9;       // per-game arrays, indexed by gameId - 1
constexpr int kCourseCount = 9;     // per-course arrays, indexed by courseId - 1
constexpr int kTableEntries = 20;   // entries of one score table, best first
constexpr int kInitialsLength = 3;  // characters of the initials, one byte each in the file

// A default score table: entry e scores 50000 - 1000 e, every initials "KTR".
inline constexpr int kDefaultBestScore = 50000;
inline constexpr int kDefaultScoreStep = 1000;
inline constexpr char kDefaultTableInitials[] = "KTR";

using Pattern7 = std::array<std::uint8_t, 7 * 7>;  // byte 7r + c, non-zero = set
using Pattern8 = std::array<std::uint8_t, 8 * 8>;  // byte 8r + c

template <typename T>
using PerGame = std::array<T, kGameCount>;
// The score tables of one kind, best first: one table per game (Arcade) or per course
// (Challenge), each kind sized by its own count.
template <typename T, std::size_t Count>
using ScoreTables = std::array<std::array<T, kTableEntries>, Count>;
template <typename T>
using GameScoreTables = ScoreTables<T, kGameCount>;
template <typename T>
using CourseScoreTables = ScoreTables<T, kCourseCount>;

// Puts a score with its initials into one table by the table's rule: below every entry
// greater than or equal to it, the last entry dropping out; it enters only when strictly
// greater than the last. Answers its position, or kTableEntries where it did not enter.
int InsertTableEntry(std::array<int, kTableEntries>& scores,
                     std::array<std::string, kTableEntries>& names, int score,
                     const std::string& initials);

struct SavedFields {
    // Pixel patterns (no defaults: they come only from the data file).
    std::array<Pattern7, 4> suitPictures{};
    std::array<Pattern7, 13> rankPictures{};
    std::array<Pattern8, 35> letterFont{};
    std::array<Pattern8, 10> digitFont{};

    // Options.
    int timeDifficulty = 4;  // 1..8
    int bonusLevel = 1;      // 0..2: bonus-round threshold (bonusLevel + 7) x 10000
    bool soundOn = true;
    bool timeLimitOn = true;
    int cardBack = 0;  // 0..4
    // The solid background colour; all 0 = background pictures. Whole numbers only.
    double bgRed = 0, bgGreen = 0, bgBlue = 0;

    // Score tables by game index (Arcade) or course index (Challenge).
    GameScoreTables<int> arcadeScores{};
    GameScoreTables<std::string> arcadeInitials{};
    CourseScoreTables<int> challengeScores{};
    CourseScoreTables<std::string> challengeInitials{};

    // Statistics by game index.
    PerGame<int> roundsPlayed{};
    PerGame<int> roundsCompleted{};
    PerGame<int> roundScoreTotal{};
    PerGame<int> lowestRoundScore{};  // 99999 = no round counted yet
    PerGame<int> highestRoundScore{};
    PerGame<int> bestRun{};

    std::string initials;  // of the last player

    SavedFields() { SetDefaults(); }

    // Every field but the pattern tables to its default; initials empty.
    void SetDefaults();
    // Options that no dialog can set (a damaged or edited file) to the nearest valid value.
    void BringOptionsIntoRange();
    // Initials longer than kInitialsLength (a damaged or hand-made file) are cut to it, so
    // that no save can outgrow the largest file a load reads.
    void CutInitials();
    // "Clear All Saved Data": the defaults with the initials "1UP"; patterns untouched.
    // (The view also resets highScoreShown, which is not saved.)
    void ClearAllSavedData();
    // One table back to its default entries; for a game also its statistics but bestRun.
    void ClearArcadeTable(int gameIndex);
    void ClearChallengeTable(int courseIndex);

    // Single groups of defaults, used by the upgrades of old data files.
    template <std::size_t Count>
    static void DefaultTable(ScoreTables<int, Count>& scores,
                             ScoreTables<std::string, Count>& names, int index) {
        for (int e = 0; e < kTableEntries; ++e) {
            scores[index][e] = kDefaultBestScore - e * kDefaultScoreStep;
            names[index][e] = kDefaultTableInitials;
        }
    }
    void DefaultStatistics(int gameIndex);  // includes bestRun 5
};
