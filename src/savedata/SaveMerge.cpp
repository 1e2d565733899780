// Applies one program's changes since its last read to the data file's values as they are now.
#include "savedata/SaveMerge.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "savedata/SavedFieldList.h"
#include "savedata/StatisticsArithmetic.h"

namespace {

using Scores = std::array<int, kTableEntries>;
using Names = std::array<std::string, kTableEntries>;

struct Entry {
    int score;
    std::string initials;
};

bool IsDefaultTable(const Scores& scores, const Names& names) {
    for (std::size_t e = 0; e < kTableEntries; ++e) {
        if (scores[e] != kDefaultBestScore - static_cast<int>(e) * kDefaultScoreStep ||
            names[e] != kDefaultTableInitials) {
            return false;
        }
    }
    return true;
}

// The entries mine has that last has not, best first, when mine is last with entries
// inserted by the table's rule; nothing when mine came about otherwise (a clear, an edit).
std::optional<std::vector<Entry>> InsertedEntries(const Scores& lastScores, const Names& lastNames,
                                                  const Scores& mineScores,
                                                  const Names& mineNames) {
    // A table cleared to its defaults, even where they would read as entries above low ones.
    const bool unchanged = mineScores == lastScores && mineNames == lastNames;
    if (!unchanged && IsDefaultTable(mineScores, mineNames)) return std::nullopt;
    std::vector<Entry> added;
    std::size_t j = 0;
    for (std::size_t i = 0; i < kTableEntries; ++i) {
        if (j < kTableEntries && mineScores[i] == lastScores[j] && mineNames[i] == lastNames[j]) {
            ++j;
        } else {
            added.push_back({mineScores[i], mineNames[i]});
        }
    }
    // Inserting them again, earliest first, must give mine exactly.
    Scores scores = lastScores;
    Names names = lastNames;
    for (const Entry& entry : added) InsertTableEntry(scores, names, entry.score, entry.initials);
    if (scores != mineScores || names != mineNames) return std::nullopt;
    return added;
}

struct Merge {
    // Whether this program counted rounds or made entries since lastSaved; the list visits
    // the tables and statistics before the initials.
    bool played = false;

    template <typename Value>
    static void Latest(Value& result, const Value& disk, const Value& last, const Value& mine) {
        result = mine != last ? mine : disk;
    }

    template <typename Pictures>
    void Patterns(const char*, Pictures& result, const Pictures& disk, const Pictures& last,
                  const Pictures& mine) {
        Latest(result, disk, last, mine);
    }

    template <typename Result, typename Other>
    void Tables(TableKind, const char*, const char*, const Result& result, const Other& disk,
                const Other& last, const Other& mine) {
        for (std::size_t t = 0; t < result.scores.size(); ++t) {
            const auto added =
                InsertedEntries(last.scores[t], last.names[t], mine.scores[t], mine.names[t]);
            if (!added) {
                result.scores[t] = mine.scores[t];
                result.names[t] = mine.names[t];
                continue;
            }
            played = played || !added->empty();
            result.scores[t] = disk.scores[t];
            result.names[t] = disk.names[t];
            for (const Entry& entry : *added) {
                InsertTableEntry(result.scores[t], result.names[t], entry.score, entry.initials);
            }
        }
    }

    template <typename Result, typename Other>
    void Statistics(const Result& result, const Other& disk, const Other& last, const Other& mine) {
        for (int g = 0; g < kGameCount; ++g) {
            // Play only raises the counts: one that fell was cleared here.
            bool cleared = false;
            for (std::size_t c = 0; c < mine.size(); ++c) {
                if (mine[c].rule != MergeRule::Count) continue;
                cleared = cleared || (*mine[c].values)[g] < (*last[c].values)[g];
                played = played || (*mine[c].values)[g] > (*last[c].values)[g];
            }
            for (std::size_t c = 0; c < mine.size(); ++c) {
                const int d = (*disk[c].values)[g];
                const int l = (*last[c].values)[g];
                const int m = (*mine[c].values)[g];
                int& r = (*result[c].values)[g];
                switch (mine[c].rule) {
                    case MergeRule::Count:
                    case MergeRule::Total:
                        r = cleared ? m : ClampToInt(std::int64_t{d} + m - l);
                        break;
                    case MergeRule::Lowest:
                        r = m == l ? d : m > l ? m : std::min(d, m);
                        break;
                    case MergeRule::Highest:
                        r = m == l ? d : m < l ? m : std::max(d, m);
                        break;
                    case MergeRule::LatestChange:
                        Latest(r, d, l, m);
                        break;
                }
            }
        }
    }

    template <typename Value>
    void Option(const char*, Value& result, const Value& disk, const Value& last,
                const Value& mine) {
        Latest(result, disk, last, mine);
    }
    // The initials of the last player: those of the program that played last, even where
    // its player typed the same initials again.
    void Initials(const char*, std::string& result, const std::string& disk,
                  const std::string& last, const std::string& mine) {
        result = played || mine != last ? mine : disk;
    }
};

}  // namespace

SavedFields MergeSaves(const SavedFields& onDisk, const SavedFields& lastSaved,
                       const SavedFields& mine) {
    SavedFields result = onDisk;
    Merge merge;
    VisitSavedFields(merge, result, onDisk, lastSaved, mine);
    return result;
}
