// Building the ranking password from game or course, date, score and initials, and reading
// one back.
#include "ranking/RankingPassword.h"

#include <algorithm>

#include "ranking/Blowfish.h"

namespace {

// Turns a finished game into a short password and back again. Four index and date characters and a
// score field become one cipher block, which is enciphered under a key made from the settings and
// the initials. Decoding checks the typed form first, then deciphers and tests the characters
// against the ranges that encoding uses. The two directions mirror each other, so changing a
// character function, the key or the grouping needs the same change in DecodeRankingPassword.
constexpr std::size_t kKeyLength = 32;
constexpr std::size_t kGroupCount = 4;
constexpr std::size_t kGroupLength = 4;
// Sixteen digits and three separators: 4 * 4 + 4 - 1 = 19.
constexpr std::size_t kPasswordLength = kGroupCount * kGroupLength + kGroupCount - 1;
constexpr int kFirstYear = 2004;  // year character "0"

char Digit(int value) {
    return static_cast<char>('0' + value);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char UpperCase(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    c = UpperCase(c);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A value 0..17 as a digit or a table letter; -1 for any other character.
int TableValue(const RankingSettings& settings, char c) {
    if (IsDigit(c)) return c - '0';
    const auto found = std::find(settings.letters.begin(), settings.letters.end(), c);
    if (found == settings.letters.end()) return -1;
    return 10 + static_cast<int>(found - settings.letters.begin());
}

// RankingKey returns 32 bytes whatever the initials, so the constructor never meets an empty key.
// The chain block plays no part in electronic codebook mode, which both callers use.
CBlowfish CipherFor(const RankingSettings& settings, std::string_view initials) {
    const std::vector<std::uint8_t> key = RankingKey(settings, initials);
    return CBlowfish(key.data(), key.size(), BlowfishBlock{});
}

RankingDecodeResult Refused(std::string error, bool wrongShape = false) {
    RankingDecodeResult result;
    result.wrongShape = wrongShape;
    result.error = std::move(error);
    return result;
}

// The score field's value: fill characters, then the digits of a number without leading
// zeros. -1 when the field is not of that shape.
int ScoreFieldValue(const RankingSettings& settings, std::string_view field) {
    const auto digits = field.find_first_not_of(settings.fill);
    if (digits == std::string_view::npos) return -1;
    const std::string_view number = field.substr(digits);
    if (!std::all_of(number.begin(), number.end(), IsDigit)) return -1;
    // With a blank as fill, "  25" gives 25 and "   0" gives 0, but " 025" is refused, since
    // RankingScoreField writes no leading zeros.
    if (number.size() > 1 && number.front() == '0') return -1;
    int value = 0;
    for (char c : number) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

char RankingIndexCharacter(const RankingSettings& settings, bool challengeGame, int tableIndex) {
    if (tableIndex < 1 || tableIndex > (challengeGame ? kRankedCourses : kRankedGames)) return '?';
    // The games' score tables come first, then the courses'.
    const int k = challengeGame ? kRankedGames + tableIndex - 1 : tableIndex - 1;
    // Game 9 gives k = 8 and "8", course 1 gives "9", and course 2 gives k = 10, the first table
    // letter.
    return k <= 9 ? Digit(k) : settings.Letter(k);
}

// Years up to 2013 are digits, then 2014 - 1949 = 65 is "A" and 2039 is "Z"; both ends are
// clamped.
char RankingYearCharacter(int year) {
    if (year <= 2013) return Digit(std::max(year - kFirstYear, 0));
    return static_cast<char>(std::min(year - 1949, static_cast<int>('Z')));
}

char RankingMonthCharacter(const RankingSettings& settings, int month) {
    return month <= 10 ? Digit(month - 1) : settings.Letter(month - 1);
}

// Day 11 gives 65, "A", and day 31 gives 85, "U". Unlike the month's, these letters do not come
// from the settings.
char RankingDayCharacter(int day) {
    return day <= 10 ? Digit(day - 1) : static_cast<char>(day + 54);
}

std::string RankingScoreField(const RankingSettings& settings, int finalScore) {
    // The division drops any remainder: 1270 gives 25, which is then filled up to four characters.
    std::string field = std::to_string(finalScore / 50);
    if (field.size() < kGroupLength) field.insert(0, kGroupLength - field.size(), settings.fill);
    return field;
}

std::string RankingPlainText(const RankingSettings& settings, bool challengeGame, int tableIndex,
                             const UtcDate& date, int finalScore) {
    std::string text;
    text += RankingIndexCharacter(settings, challengeGame, tableIndex);
    text += RankingYearCharacter(date.year);
    text += RankingMonthCharacter(settings, date.month);
    text += RankingDayCharacter(date.day);
    return text + RankingScoreField(settings, finalScore);
}

std::vector<std::uint8_t> RankingKey(const RankingSettings& settings, std::string_view initials) {
    std::vector<std::uint8_t> key(settings.keyText.begin(), settings.keyText.end());
    for (char c : initials) key.push_back(static_cast<std::uint8_t>(UpperCase(c)));
    // A 29-character key text leaves room for three initials, so a fourth has no effect on the
    // cipher.
    key.resize(kKeyLength, 0);
    return key;
}

std::string RankingPassword(const RankingSettings& settings, bool challengeGame, int tableIndex,
                            const UtcDate& date, int finalScore, std::string_view initials) {
    const std::string text =
        RankingPlainText(settings, challengeGame, tableIndex, date, finalScore);
    BlowfishBlock block{};
    // The text has at least eight characters, four in front and a score field filled up to four,
    // so the copy stays in range.
    std::copy_n(text.begin(), block.size(), block.begin());
    CipherFor(settings, initials)
        .Encrypt(block.data(), block.data(), block.size(), BlowfishMode::ElectronicCodebook);

    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string password;
    for (std::size_t i = 0; i < block.size(); ++i) {
        // Each byte gives two digits, so a separator goes before bytes 2, 4 and 6.
        if (i > 0 && i % 2 == 0) password += settings.separator;
        password += kHex[block[i] >> 4];
        password += kHex[block[i] & 0x0F];
    }
    return password;
}

// Neither RankingPassword nor DecodeRankingPassword calls this, so their callers must pass the
// held form. "AB" and "AB " make different keys, because RankingKey fills up with zero bytes, not
// blanks.
std::string HeldRankingInitials(std::string_view typed) {
    std::string initials(typed.empty() ? std::string_view("1UP") : typed);
    if (initials.size() < 3) initials.append(3 - initials.size(), ' ');
    return initials;
}

RankingDecodeResult DecodeRankingPassword(const RankingSettings& settings,
                                          std::string_view password, std::string_view initials) {
    // The exact length also bounds the loop below to sixteen digits, which just fill the block.
    if (password.size() != kPasswordLength) {
        return Refused("a password has 19 characters", true);
    }
    BlowfishBlock block{};
    std::size_t digits = 0;
    for (std::size_t i = 0; i < password.size(); ++i) {
        // True at positions 4, 9 and 14.
        if (i % (kGroupLength + 1) == kGroupLength) {
            if (password[i] != settings.separator) {
                return Refused(
                    std::string("the groups are joined by \"") + settings.separator + "\"", true);
            }
            continue;
        }
        const int value = HexValue(password[i]);
        if (value < 0) return Refused("a password holds hexadecimal digits only", true);
        const std::size_t at = digits / 2;
        // The high digit comes first: "3" then "A" makes 0x03, then 0x3A.
        block[at] = static_cast<std::uint8_t>((block[at] << 4) | value);
        ++digits;
    }
    CipherFor(settings, initials)
        .Decrypt(block.data(), block.data(), block.size(), BlowfishMode::ElectronicCodebook);
    const std::string text(block.begin(), block.end());

    RankingRecord record;
    const int k = TableValue(settings, text[0]);
    const char year = text[1];
    const int month = TableValue(settings, text[2]);
    const char day = text[3];
    const int fifties = ScoreFieldValue(settings, std::string_view(text).substr(4));
    // Wrong initials still decipher to eight bytes, so these ranges are what refuses them.
    // wrongShape stays false here, which lets the caller tell this case from a mistyped form.
    const bool valid = k >= 0 && (IsDigit(year) || (year >= 'A' && year <= 'Z')) && month >= 0 &&
                       month <= 11 && (IsDigit(day) || (day >= 'A' && day <= 'U')) && fifties >= 0;
    if (!valid) return Refused("the password does not belong to these initials");

    record.challengeGame = k >= kRankedGames;
    record.tableIndex = record.challengeGame ? k - kRankedGames + 1 : k + 1;
    // The inverse of RankingYearCharacter: "A" is 65, and 65 + 1949 = 2014.
    record.year = IsDigit(year) ? kFirstYear + (year - '0') : year + 1949;
    record.month = month + 1;
    record.day = IsDigit(day) ? day - '0' + 1 : day - 54;
    record.score = fifties * 50;

    RankingDecodeResult result;
    result.ok = true;
    result.record = record;
    return result;
}
