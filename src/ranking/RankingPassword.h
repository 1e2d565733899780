// The ranking password: game or course, date and score in eight characters, enciphered under
// the key text and the player's initials and written as four groups of hexadecimal digits;
// and its decoding, for the ranking server's side.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Types.h"
#include "ranking/RankingSettings.h"

// The password's first character indexes the games' score tables first, then the courses':
// the counts of the data file's tables.
inline constexpr int kRankedGames = 9;
inline constexpr int kRankedCourses = 9;

// What a password tells.
struct RankingRecord {
    bool challengeGame = false;
    int tableIndex = 1;  // the game id or, for a Challenge game, the course id, 1..9
    // The date of the game's end in universal time. Years before 2004 read as 2004, and 2039
    // stands for 2039 and every later year.
    int year = 2004;
    int month = 1;
    int day = 1;
    // The final score in whole multiples of 50. A score of 500000 or more has a five-digit
    // field whose last digit is not enciphered, so only its first four digits come back.
    int score = 0;
};

// The characters of the plain text. An index outside 1..9 gives '?', which decoding refuses.
char RankingIndexCharacter(const RankingSettings& settings, bool challengeGame, int tableIndex);
char RankingYearCharacter(int year);
char RankingMonthCharacter(const RankingSettings& settings, int month);
char RankingDayCharacter(int day);
// The final score divided by 50 in decimal, with fill characters in front up to four.
std::string RankingScoreField(const RankingSettings& settings, int finalScore);
// Index, year, month and day characters, then the score field: eight characters while the
// score is below 500000.
std::string RankingPlainText(const RankingSettings& settings, bool challengeGame, int tableIndex,
                             const UtcDate& date, int finalScore);
// The key text followed by the initials in upper case, as the 32 bytes of the cipher key (cut
// there, or filled up with zero bytes for initials shorter than three characters).
std::vector<std::uint8_t> RankingKey(const RankingSettings& settings, std::string_view initials);

// The 19-character password: the first eight characters of the plain text enciphered, as
// 16 upper-case hexadecimal digits in four groups joined by the separator.
std::string RankingPassword(const RankingSettings& settings, bool challengeGame, int tableIndex,
                            const UtcDate& date, int finalScore, std::string_view initials);

struct RankingDecodeResult {
    bool ok = false;
    RankingRecord record;
    // Refused for its form (not four groups of four hexadecimal digits joined by the
    // separator) rather than for what it deciphers to.
    bool wrongShape = false;
    std::string error;  // why the password was refused
};

// The initials the game keeps for what the player typed: "1UP" for none, blanks appended
// up to three characters. Passwords are made for these.
std::string HeldRankingInitials(std::string_view typed);

// Reads a password back with the initials it was made for (their case does not matter; the
// hexadecimal digits may be typed in either case).
RankingDecodeResult DecodeRankingPassword(const RankingSettings& settings,
                                          std::string_view password, std::string_view initials);
