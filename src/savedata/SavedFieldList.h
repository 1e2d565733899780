// The one list of the saved fields, in the data file's order, with their names and how two
// programs' changes to each combine: the file's writing and reading, the driver's dump, the
// merge of saves made side by side and the tests all walk it.
#pragma once

#include <array>
#include <type_traits>

#include "savedata/SavedFields.h"

// How a change this program made since it last read the file meets the file as it is now.
enum class MergeRule {
    LatestChange,  // options, initials, patterns: the value changed last wins
    Added,         // counts and totals: what this program counted is added
    Lowest,        // the lower of the two, unless this program raised it (a clear)
    Highest,       // the higher of the two, unless this program lowered it (a clear)
};

enum class TableKind { Games, Courses };

// One per-game statistic; the file stores the statistics game by game, all six together.
template <typename Values>
struct StatisticColumn {
    const char* name;
    Values* values;
    MergeRule rule;
};

// Calls the visitor once per field group in file order. Record is SavedFields or a class
// derived from it, const or not.
template <typename Record, typename Visitor>
void VisitSavedFields(Record& r, Visitor& visit) {
    visit.Patterns("suitPictures", r.suitPictures);
    visit.Patterns("rankPictures", r.rankPictures);
    visit.Patterns("letterFont", r.letterFont);
    visit.Patterns("digitFont", r.digitFont);
    visit.Tables(TableKind::Games, "arcadeScores", r.arcadeScores, "arcadeInitials",
                 r.arcadeInitials);
    visit.Tables(TableKind::Courses, "challengeScores", r.challengeScores, "challengeInitials",
                 r.challengeInitials);
    using Column = StatisticColumn<std::remove_reference_t<decltype((r.roundsPlayed))>>;
    const std::array<Column, 6> statistics{{
        {"roundsPlayed", &r.roundsPlayed, MergeRule::Added},
        {"roundsCompleted", &r.roundsCompleted, MergeRule::Added},
        {"roundScoreTotal", &r.roundScoreTotal, MergeRule::Added},
        {"lowestRoundScore", &r.lowestRoundScore, MergeRule::Lowest},
        {"highestRoundScore", &r.highestRoundScore, MergeRule::Highest},
        {"bestRun", &r.bestRun, MergeRule::Highest},
    }};
    visit.Statistics(statistics);
    visit.Option("timeDifficulty", r.timeDifficulty);
    visit.Option("bonusLevel", r.bonusLevel);
    visit.Option("soundOn", r.soundOn);
    visit.Option("bgRed", r.bgRed);  // whole numbers in the file
    visit.Option("bgGreen", r.bgGreen);
    visit.Option("bgBlue", r.bgBlue);
    visit.Option("timeLimitOn", r.timeLimitOn);
    visit.Initials("initials", r.initials);
    visit.Option("cardBack", r.cardBack);
}
