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
    Count,         // counts only play raises: what this program counted is added; a drop
                   // means this program cleared the game's statistics
    Total,         // totals: what this program added is added (or its clear taken)
    Lowest,        // the lower of the two, unless this program raised it (a clear)
    Highest,       // the higher of the two, unless this program lowered it (a clear)
};

enum class TableKind { Games, Courses };

// The score tables of one kind with their initials.
template <typename Scores, typename Names>
struct TablePair {
    Scores& scores;
    Names& names;
};
template <typename Scores, typename Names>
TablePair(Scores&, Names&) -> TablePair<Scores, Names>;

// One per-game statistic; the file stores the statistics game by game, all six together.
template <typename Values>
struct StatisticColumn {
    const char* name;
    Values* values;
    MergeRule rule;
};

template <typename Record>
auto StatisticColumnsOf(Record& r) {
    using Column = StatisticColumn<std::remove_reference_t<decltype((r.roundsPlayed))>>;
    return std::array<Column, 6>{{
        {"roundsPlayed", &r.roundsPlayed, MergeRule::Count},
        {"roundsCompleted", &r.roundsCompleted, MergeRule::Count},
        {"roundScoreTotal", &r.roundScoreTotal, MergeRule::Total},
        {"lowestRoundScore", &r.lowestRoundScore, MergeRule::Lowest},
        {"highestRoundScore", &r.highestRoundScore, MergeRule::Highest},
        {"bestRun", &r.bestRun, MergeRule::Highest},
    }};
}

// Calls the visitor once per field group in file order, with that group of every record
// given (one record to write, read or show it; several to compare or merge them). A record
// is SavedFields or a class derived from it, const or not.
template <typename Visitor, typename... Records>
void VisitSavedFields(Visitor& visit, Records&... r) {
    visit.Patterns("suitPictures", r.suitPictures...);
    visit.Patterns("rankPictures", r.rankPictures...);
    visit.Patterns("letterFont", r.letterFont...);
    visit.Patterns("digitFont", r.digitFont...);
    visit.Tables(TableKind::Games, "arcadeScores", "arcadeInitials",
                 TablePair{r.arcadeScores, r.arcadeInitials}...);
    visit.Tables(TableKind::Courses, "challengeScores", "challengeInitials",
                 TablePair{r.challengeScores, r.challengeInitials}...);
    visit.Statistics(StatisticColumnsOf(r)...);
    visit.Option("timeDifficulty", r.timeDifficulty...);
    visit.Option("bonusLevel", r.bonusLevel...);
    visit.Option("soundOn", r.soundOn...);
    visit.Option("bgRed", r.bgRed...);  // whole numbers in the file
    visit.Option("bgGreen", r.bgGreen...);
    visit.Option("bgBlue", r.bgBlue...);
    visit.Option("timeLimitOn", r.timeLimitOn...);
    visit.Initials("initials", r.initials...);
    visit.Option("cardBack", r.cardBack...);
}
