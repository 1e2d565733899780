// The ranking password: the characters of its plain text, its shape, the part the initials
// play, and reading it back.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "ranking/RankingPassword.h"
#include "tests/ranking/RankingTestSettings.h"

namespace {

// Takes the calendar's own numbers, with months and days counted from 1, and checks no range.
UtcDate Date(int year, int month, int day) {
    UtcDate date;
    date.year = year;
    date.month = month;
    date.day = day;
    return date;
}

// A score and the field it must give, padding included.
struct ScoreCase {
    int score;
    const char* field;  // the tests' fill character is "_"
};

// GoogleTest finds this by the parameter's type, so it must stay in the same namespace. Without it
// a failure would print the raw bytes of the struct, pointer included.
void PrintTo(const ScoreCase& c, std::ostream* out) {
    *out << "score " << c.score;
}

class ScoreField : public testing::TestWithParam<ScoreCase> {};

// The field is the whole number of fifties, remainder dropped, right-aligned in four characters
// with the fill character of the settings.
TEST_P(ScoreField, CountsFiftiesFilledUpToFourCharacters) {
    EXPECT_EQ(RankingScoreField(TestSettings(), GetParam().score), GetParam().field);
}

// 57300 / 50 = 1146 fills the field exactly; 12345 / 50 = 246 drops 45 points and needs one fill
// character; 49 gives 0. Four is a minimum width, not a limit: 500000 / 50 = 10000 keeps its five
// digits.
INSTANTIATE_TEST_SUITE_P(Scores, ScoreField,
                         testing::Values(ScoreCase{57300, "1146"}, ScoreCase{2000, "__40"},
                                         ScoreCase{49, "___0"}, ScoreCase{0, "___0"},
                                         ScoreCase{50, "___1"}, ScoreCase{12345, "_246"},
                                         ScoreCase{499999, "9999"}, ScoreCase{500000, "10000"}));

// A game or course number, counted from 1, and its single character.
struct IndexCase {
    bool challenge;
    int index;
    char expected;  // the tests' letters for 10 to 17 are KLMNPRST
};

void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << (c.challenge ? "course " : "game ") << c.index;
}

class IndexCharacter : public testing::TestWithParam<IndexCase> {};

// Games and courses share one run of values: game n is n - 1, course n is n + 8. Values up to 9
// are digits, and from 10 on they pick a letter from the table in the settings.
TEST_P(IndexCharacter, IsADigitOrATableLetter) {
    EXPECT_EQ(RankingIndexCharacter(TestSettings(), GetParam().challenge, GetParam().index),
              GetParam().expected);
}

// Game 9 is value 8 and course 1 is value 9, so the ranges meet without overlapping. Course 2 is
// value 10, the first letter K, and course 9 is value 17, the last letter T. Numbers outside the
// tables give '?'.
INSTANTIATE_TEST_SUITE_P(GamesAndCourses, IndexCharacter,
                         testing::Values(IndexCase{false, 1, '0'},  // Three Peaks
                                         IndexCase{false, 5, '4'},
                                         IndexCase{false, 9, '8'},  // Memory Deck
                                         IndexCase{true, 1, '9'},   // Pipsquare-3
                                         IndexCase{true, 2, 'K'},   // Pipsquare EX
                                         IndexCase{true, 3, 'L'}, IndexCase{true, 8, 'S'},
                                         IndexCase{true, 9, 'T'},  // Random
                                         IndexCase{false, 0, '?'}, IndexCase{true, 10, '?'}));

// Year, month and day each become one character, but by different alphabets: year and day go on
// from 9 to plain A, B, C, while the month takes its letters from the settings.
TEST(RankingPassword, DateCharacters) {
    struct YearCase {
        int year;
        char expected;
    };
    // The year counts from 2004 and is held within 0 to 35: 2014 is 10, so 'A', and 2039 is 35, so
    // 'Z'. Earlier years stay at '0' and later ones at 'Z'.
    for (const YearCase c : {YearCase{1999, '0'}, YearCase{2004, '0'}, YearCase{2006, '2'},
                             YearCase{2013, '9'}, YearCase{2014, 'A'}, YearCase{2015, 'B'},
                             YearCase{2038, 'Y'}, YearCase{2039, 'Z'}, YearCase{2107, 'Z'}}) {
        EXPECT_EQ(RankingYearCharacter(c.year), c.expected) << c.year;
    }
    struct MonthOrDayCase {
        int value;
        char month, day;
    };
    // Both values count from 0, so 10 is still the digit 9. At 11 the alphabets part: the month
    // gives K and the day A.
    for (const MonthOrDayCase c : {MonthOrDayCase{1, '0', '0'}, MonthOrDayCase{3, '2', '2'},
                                   MonthOrDayCase{5, '4', '4'}, MonthOrDayCase{10, '9', '9'},
                                   MonthOrDayCase{11, 'K', 'A'}, MonthOrDayCase{12, 'L', 'B'}}) {
        EXPECT_EQ(RankingMonthCharacter(TestSettings(), c.value), c.month) << c.value;
        EXPECT_EQ(RankingDayCharacter(c.value), c.day) << c.value;
    }
    // Day 31 is value 30, twenty letters after A.
    EXPECT_EQ(RankingDayCharacter(31), 'U');
}

// The order is game, year, month, day, score. "0224__40" is game 1, 2006, March, the 5th and 40
// fifties; in "MBLU1146" course 4 is value 12, hence M, and December is value 11, hence L.
TEST(RankingPassword, PlainTextOfAGameOnFiveMarch2006) {
    EXPECT_EQ(RankingPlainText(TestSettings(), false, 1, Date(2006, 3, 5), 2000), "0224__40");
    EXPECT_EQ(RankingPlainText(TestSettings(), true, 4, Date(2015, 12, 31), 57300), "MBLU1146");
}

TEST(RankingPassword, KeyIsTheKeyTextAndTheInitialsInUpperCase) {
    const std::vector<std::uint8_t> key = RankingKey(TestSettings(), "k1r");
    const std::string expected = TestSettings().keyText + "K1R";
    EXPECT_EQ(std::string(key.begin(), key.end()), expected);

    // The key text takes the first 29 bytes and the initials the last three; missing initials
    // leave zero bytes, so the key is 32 bytes long whatever is typed.
    const std::vector<std::uint8_t> shortKey = RankingKey(TestSettings(), "Q");
    ASSERT_EQ(shortKey.size(), 32u);
    EXPECT_EQ(shortKey[29], 'Q');
    EXPECT_EQ(shortKey[30], 0);
    EXPECT_EQ(shortKey[31], 0);
}

// Eight enciphered bytes give sixteen hex digits; with three dots between the groups that makes 19
// characters.
TEST(RankingPassword, IsFourGroupsOfUpperCaseHexDigits) {
    const std::string password =
        RankingPassword(TestSettings(), false, 1, Date(2006, 3, 5), 12345, "KTR");
    ASSERT_EQ(password.size(), 19u);
    for (std::size_t i = 0; i < password.size(); ++i) {
        // The dots stand at 4, 9 and 14, the last place of each run of five.
        if (i % 5 == 4) {
            EXPECT_EQ(password[i], '.') << i;
        } else {
            EXPECT_NE(std::string("0123456789ABCDEF").find(password[i]), std::string::npos) << i;
        }
    }
    // The ranking server reads exactly this password for these settings and inputs.
    EXPECT_EQ(password, "D9B0.428C.4A0F.F274");
}

// The initials are not in the plain text, so they can change the password only through the key.
// Everything else is held constant here.
TEST(RankingPassword, InitialsTakePartThroughTheKeyWhateverTheirCase) {
    const auto make = [](const char* initials) {
        return RankingPassword(TestSettings(), true, 5, Date(2007, 8, 20), 31000, initials);
    };
    EXPECT_EQ(make("ktr"), make("KTR"));
    EXPECT_EQ(make("kTr"), make("KTR"));
    EXPECT_EQ(make("1up"), make("1UP"));
    EXPECT_NE(make("KTS"), make("KTR"));
    // A typed space is a byte of its own in the key, whereas a missing third letter is a zero
    // byte, so the two keys differ.
    EXPECT_NE(make("KT "), make("KT"));
}

// Only the first eight characters of the plain text are enciphered, which leaves room for four
// score characters. Scores from 500000 up therefore lose their last digit of fifties.
TEST(RankingPassword, AFifthScoreDigitIsNotEnciphered) {
    const auto make = [](int score) {
        return RankingPassword(TestSettings(), false, 3, Date(2010, 1, 1), score, "ABC");
    };
    // Both are enciphered as "1000". The next two differ within the first four characters: 499950
    // gives "9999" and 550000 gives "1100".
    EXPECT_EQ(make(500000), make(500450));  // fields 10000 and 10009
    EXPECT_NE(make(500000), make(499950));
    EXPECT_NE(make(550000), make(500000));
}

// Holds the expected record apart from the inputs, because a password does not keep everything:
// years are clamped and scores rounded down or cut.
struct RoundTripCase {
    bool challenge;
    int index;
    UtcDate date;
    int score;
    const char* initials;
    RankingRecord expected;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) {
    *out << (c.challenge ? "course " : "game ") << c.index << " on " << c.date.year << '-'
         << c.date.month << '-' << c.date.day << " score " << c.score;
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

// Makes a password and decodes it with the same settings and initials; the record is compared only
// when decoding succeeded.
TEST_P(RoundTrip, ReadsBackGameDateAndScore) {
    const RoundTripCase& c = GetParam();
    const std::string password =
        RankingPassword(TestSettings(), c.challenge, c.index, c.date, c.score, c.initials);
    const RankingDecodeResult decoded = DecodeRankingPassword(TestSettings(), password, c.initials);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.record.challengeGame, c.expected.challengeGame);
    EXPECT_EQ(decoded.record.tableIndex, c.expected.tableIndex);
    EXPECT_EQ(decoded.record.year, c.expected.year);
    EXPECT_EQ(decoded.record.month, c.expected.month);
    EXPECT_EQ(decoded.record.day, c.expected.day);
    EXPECT_EQ(decoded.record.score, c.expected.score);
}

// 12345 comes back as 246 * 50 = 12300, and 499999 as 499950. Year 2001 returns as 2004 and 2090
// as 2039. 650000 is 13000 fifties, of which "1300" is kept, so it reads back as 65000.
INSTANTIATE_TEST_SUITE_P(
    GamesCoursesDatesAndScores, RoundTrip,
    testing::Values(
        RoundTripCase{false, 1, Date(2006, 1, 5), 12345, "KTR", {false, 1, 2006, 1, 5, 12300}},
        RoundTripCase{false, 9, Date(2013, 10, 10), 0, "1UP", {false, 9, 2013, 10, 10, 0}},
        RoundTripCase{false, 6, Date(2014, 11, 11), 49, "A  ", {false, 6, 2014, 11, 11, 0}},
        RoundTripCase{true, 1, Date(2024, 2, 29), 57300, "xyz", {true, 1, 2024, 2, 29, 57300}},
        RoundTripCase{true, 2, Date(2039, 12, 31), 499999, "Q9!", {true, 2, 2039, 12, 31, 499950}},
        RoundTripCase{true, 9, Date(2001, 6, 30), 2000, "ZZZ", {true, 9, 2004, 6, 30, 2000}},
        RoundTripCase{true, 5, Date(2090, 7, 1), 650000, "abc", {true, 5, 2039, 7, 1, 65000}}));

// The index also drives the date and score, so each password differs in several fields. For index
// 9 the date is 29 September 2029, still a valid day. Initials go in as upper case and come back
// as lower case, which must not matter.
TEST(RankingPassword, EveryGameAndCourseReadsBack) {
    for (bool challenge : {false, true}) {
        for (int index = 1; index <= (challenge ? kRankedCourses : kRankedGames); ++index) {
            const std::string password =
                RankingPassword(TestSettings(), challenge, index,
                                Date(2020 + index, index, 20 + index), 50 * index, "MEG");
            const RankingDecodeResult decoded =
                DecodeRankingPassword(TestSettings(), password, "meg");
            ASSERT_TRUE(decoded.ok) << decoded.error;
            EXPECT_EQ(decoded.record.challengeGame, challenge);
            EXPECT_EQ(decoded.record.tableIndex, index);
            EXPECT_EQ(decoded.record.day, 20 + index);
        }
    }
}

// Separates two kinds of refusal: wrongShape is set for a text that cannot be a password at all,
// and stays false when the text is well formed but does not fit the initials.
TEST(RankingPassword, DecodingRefusesWhatNoGameWrote) {
    const std::string password =
        RankingPassword(TestSettings(), false, 1, Date(2006, 3, 5), 12345, "KTR");
    std::string lowered = password;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(DecodeRankingPassword(TestSettings(), lowered, "KTR").ok) << "typed in lower case";

    std::string otherSeparator = password;
    otherSeparator[9] = '-';
    std::string notHex = password;
    notHex[0] = 'G';
    // One character too few, one too many, a dash in place of the second dot, and a letter outside
    // the hex digits.
    for (const std::string& refused :
         {password.substr(0, 18), password + "0", otherSeparator, notHex}) {
        const RankingDecodeResult decoded = DecodeRankingPassword(TestSettings(), refused, "KTR");
        EXPECT_FALSE(decoded.ok) << refused;
        EXPECT_TRUE(decoded.wrongShape) << refused;
    }
    // One wrong letter, a missing letter, the right letters in another order, and none at all:
    // each gives another key, and an error text must say that decoding failed.
    for (const char* initials : {"KTS", "KT", "RTK", ""}) {
        const RankingDecodeResult decoded =
            DecodeRankingPassword(TestSettings(), password, initials);
        EXPECT_FALSE(decoded.ok) << initials;
        EXPECT_FALSE(decoded.wrongShape) << initials;
        EXPECT_FALSE(decoded.error.empty());
    }
}

}  // namespace
