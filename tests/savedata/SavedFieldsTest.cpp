// Defaults of the saved values and the clearing of tables, statistics and everything.
#include <gtest/gtest.h>

#include <climits>
#include "TestFiles.h"

#include "savedata/SavedFields.h"
#include "savedata/StatisticsArithmetic.h"

namespace {

TEST(SavedFields, StartAtTheirDefaults) {
    // No call is made after construction: the object must hold its defaults from the start, as the
    // load tests rely on SavedFields{} for comparison.
    const SavedFields f;
    EXPECT_EQ(f.timeDifficulty, 4);
    EXPECT_EQ(f.bonusLevel, 1);
    EXPECT_TRUE(f.soundOn);
    EXPECT_TRUE(f.timeLimitOn);
    EXPECT_EQ(f.cardBack, 0);
    EXPECT_EQ(f.bgRed + f.bgGreen + f.bgBlue, 0);
    EXPECT_EQ(f.initials, "");
    for (int i = 0; i < kGameCount; ++i) {
        ExpectDefaultTable(f.arcadeScores, f.arcadeInitials, i);
        ExpectDefaultStatistics(f, i);
    }
    for (int c = 0; c < kCourseCount; ++c) {
        ExpectDefaultTable(f.challengeScores, f.challengeInitials, c);
    }
}

TEST(SavedFields, ClearAllRestoresDefaultsWithInitialsOneUpAndKeepsPatterns) {
    SavedFields f = DistinctFields();
    f.ClearAllSavedData();

    SavedFields expected;
    // The one difference between a cleared object and a new one, whose initials are empty.
    expected.initials = "1UP";
    // The patterns are taken from an untouched set of fields; copying them from f would compare f
    // with itself and prove nothing.
    const SavedFields before = DistinctFields();
    expected.suitPictures = before.suitPictures;
    expected.rankPictures = before.rankPictures;
    expected.letterFont = before.letterFont;
    expected.digitFont = before.digitFont;
    ExpectSameFields(f, expected);
}

TEST(SavedFields, ClearingAGameTableResetsItsStatisticsButNotItsBestRun) {
    SavedFields f = DistinctFields();
    f.ClearArcadeTable(3);

    ExpectDefaultTable(f.arcadeScores, f.arcadeInitials, 3);
    SavedFields expected = DistinctFields();
    // The table was checked against the defaults above, so it is copied from f to let the final
    // comparison concern everything else.
    expected.arcadeScores[3] = f.arcadeScores[3];
    expected.arcadeInitials[3] = f.arcadeInitials[3];
    expected.roundsPlayed[3] = expected.roundsCompleted[3] = 0;
    expected.roundScoreTotal[3] = expected.highestRoundScore[3] = 0;
    // The lowest score goes back to 99999 and not to 0, because a running minimum that began at 0
    // would never take a positive score.
    expected.lowestRoundScore[3] = 99999;
    ExpectSameFields(f, expected);  // bestRun, other games and the courses untouched
}

TEST(SavedFields, ClearingACourseTableTouchesNothingElse) {
    SavedFields f = DistinctFields();
    // The last course is used because an index or loop bound that is off by one would show there
    // first.
    const int last = kCourseCount - 1;
    f.ClearChallengeTable(last);

    ExpectDefaultTable(f.challengeScores, f.challengeInitials, last);
    SavedFields expected = DistinctFields();
    expected.challengeScores[last] = f.challengeScores[last];
    expected.challengeInitials[last] = f.challengeInitials[last];
    ExpectSameFields(f, expected);
}

}  // namespace

namespace {

TEST(SavedFields, OptionsOutsideTheirRangesComeInAtTheNearestValidValue) {
    // Difficulty is held to 1 to 8, bonus to 0 to 2 and card back to 0 to 4, with values outside
    // moved to the nearer end: a difficulty of 100 becomes 8 and -1320 becomes 1. Colours end at 0
    // and 200 and also snap to steps of ten: 6 becomes 10, while 5, halfway between two steps,
    // goes down to 0.
    const struct {
        int difficulty, bonus, back;
        double colour;
        int wantDifficulty, wantBonus, wantBack;
        double wantColour;
    } cases[] = {
        {4, 1, 0, 0, 4, 1, 0, 0},  // the defaults stay
        {1, 0, 4, 10, 1, 0, 4, 10},
        {8, 2, 3, 200, 8, 2, 3, 200},
        {100, 3, 5, 201, 8, 2, 4, 200},
        {0, -1, -1, 5, 1, 0, 0, 0},
        {-1320, INT_MIN, INT_MAX, 6, 1, 0, 4, 10},
        {INT_MAX, INT_MAX, INT_MIN, -3, 8, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SavedFields fields;
        fields.timeDifficulty = c.difficulty;
        fields.bonusLevel = c.bonus;
        fields.cardBack = c.back;
        // All three colours get the same input, so one column of expected values serves for them.
        fields.bgRed = fields.bgGreen = fields.bgBlue = c.colour;
        fields.BringOptionsIntoRange();
        EXPECT_EQ(fields.timeDifficulty, c.wantDifficulty) << c.difficulty;
        EXPECT_EQ(fields.bonusLevel, c.wantBonus) << c.bonus;
        EXPECT_EQ(fields.cardBack, c.wantBack) << c.back;
        EXPECT_EQ(fields.bgRed, c.wantColour) << c.colour;
        EXPECT_EQ(fields.bgBlue, c.wantColour) << c.colour;
    }
}

TEST(StatisticsArithmetic, HoldsWhateverTheFileSays) {
    // Results beyond the range of int stop at its ends and do not wrap, which would be undefined
    // behaviour in plain signed arithmetic. INT_MAX - (-1) is the case where a subtraction
    // overflows upwards.
    EXPECT_EQ(SaturatingAdd(1, 2), 3);
    EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -5), INT_MIN);
    EXPECT_EQ(SaturatingDifference(7, 3), 4);
    EXPECT_EQ(SaturatingDifference(INT_MIN, 1), INT_MIN);
    EXPECT_EQ(SaturatingDifference(INT_MAX, -1), INT_MAX);
    // Averages drop the fraction towards zero, so -7 over 2 gives -3. A count of zero or less
    // gives 0, which avoids both the division by zero and INT_MIN / -1, whose true result does not
    // fit an int. INT_MIN over 1 does fit and is returned unchanged.
    const struct {
        int total, count, average;
    } averages[] = {
        {700, 7, 100}, {-7, 2, -3}, {5, 0, 0}, {INT_MIN, -1, 0}, {INT_MIN, 1, INT_MIN}, {9, -3, 0},
    };
    for (const auto& a : averages) EXPECT_EQ(AverageOf(a.total, a.count), a.average) << a.total;
    EXPECT_DOUBLE_EQ(PercentOf(1, 4), 25.0);
    // As with averages, a whole of zero or less gives 0 instead of an infinite or negative
    // percentage.
    EXPECT_DOUBLE_EQ(PercentOf(3, 0), 0.0);
    EXPECT_DOUBLE_EQ(PercentOf(3, -1), 0.0);
}

}  // namespace
