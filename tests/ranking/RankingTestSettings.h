// The settings the ranking tests are written against, read from the test folder's file.
#pragma once

#include "ranking/RankingSettings.h"

inline const RankingSettingsLoad& TestSettingsLoad() {
    static const RankingSettingsLoad load = LoadRankingSettings(PIPSQUARE_RANKING_TEST_SETTINGS);
    return load;
}

inline const RankingSettings& TestSettings() {
    return TestSettingsLoad().settings;
}
