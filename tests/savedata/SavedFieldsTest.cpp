// Defaults of the saved values and the clearing of tables, statistics and everything.
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "savedata/SavedFields.h"

namespace {

void ExpectDefaultTable(const ScoreTable<int>& scores, const ScoreTable<std::string>& names,
                        int index) {
    for (int e = 0; e < kTableEntries; ++e) {
        EXPECT_EQ(scores[index][e], 50000 - 1000 * e) << index << "/" << e;
        EXPECT_EQ(names[index][e], "KTR") << index << "/" << e;
    }
}

void ExpectDefaultStatistics(const SavedFields& f, int game) {
    EXPECT_EQ(f.roundsPlayed[game], 0);
    EXPECT_EQ(f.roundsCompleted[game], 0);
    EXPECT_EQ(f.roundScoreTotal[game], 0);
    EXPECT_EQ(f.highestRoundScore[game], 0);
    EXPECT_EQ(f.lowestRoundScore[game], 99999);
}

TEST(SavedFields, StartAtTheirDefaults) {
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
        ExpectDefaultTable(f.challengeScores, f.challengeInitials, i);
        ExpectDefaultStatistics(f, i);
        EXPECT_EQ(f.bestRun[i], 5);
    }
}

TEST(SavedFields, ClearAllRestoresDefaultsWithInitialsOneUpAndKeepsPatterns) {
    SavedFields f = DistinctFields();
    f.ClearAllSavedData();

    SavedFields expected;
    expected.initials = "1UP";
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
    ExpectDefaultStatistics(f, 3);
    SavedFields expected = DistinctFields();
    expected.arcadeScores[3] = f.arcadeScores[3];
    expected.arcadeInitials[3] = f.arcadeInitials[3];
    expected.roundsPlayed[3] = expected.roundsCompleted[3] = 0;
    expected.roundScoreTotal[3] = expected.highestRoundScore[3] = 0;
    expected.lowestRoundScore[3] = 99999;
    ExpectSameFields(f, expected);  // bestRun, other games and the courses untouched
}

TEST(SavedFields, ClearingACourseTableTouchesNothingElse) {
    SavedFields f = DistinctFields();
    f.ClearChallengeTable(8);

    ExpectDefaultTable(f.challengeScores, f.challengeInitials, 8);
    SavedFields expected = DistinctFields();
    expected.challengeScores[8] = f.challengeScores[8];
    expected.challengeInitials[8] = f.challengeInitials[8];
    ExpectSameFields(f, expected);
}

}  // namespace
