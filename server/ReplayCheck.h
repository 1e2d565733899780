// Checking an entry by its replay: the game is played again by the core in a child process
// of its own (pipsquare-replay-check) with a CPU-time, memory and wall-clock limit and no
// network, and the password it ends in is compared with the one submitted, field by field.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Types.h"
#include "ranking/RankingSettings.h"

struct ReplayCheckLimits {
    int cpuSeconds = 2;
    std::size_t memoryBytes = std::size_t{512} << 20;  // address space of the child
    int wallMilliseconds = 5000;
    std::size_t replayBytes = std::size_t{1} << 20;  // a submitted replay beyond it is refused
};

// What the child found: the replay played to its end or refused, and what the ranking
// password dialog showed if it opened.
struct ReplayReport {
    bool ran = false;  // false: the child could not be run or was stopped at a limit
    std::string failure;
    bool played = false;
    int errorLine = 0;
    std::string error;
    bool shown = false;
    std::string password, initials;
    bool challengeGame = false;
    int tableIndex = 0;
    int finalScore = 0;
    UtcDate date;
};

// The child's one line for a report, and its reading.
std::string ReplayReportLine(const ReplayReport& report);
ReplayReport ParseReplayReport(const std::string& line);

// The verdict on an entry with a replay.
struct ReplayVerdict {
    enum Kind {
        Verified,     // the replay ends in the submitted password
        Differs,      // it ends in another: `reason` names the field that differs
        Unplayable,   // it is not a replay that plays to a ranking password
        Unavailable,  // the check could not be made (the child failed or hit a limit)
    } kind = Unavailable;
    std::string reason;
};

// Compares the report with the submitted password and the initials it was entered with.
ReplayVerdict JudgeReplay(const RankingSettings& settings, const ReplayReport& report,
                          const std::string& password, const std::string& initials);

class ReplayChecker {
public:
    // `program` is pipsquare-replay-check; `settings` the ranking settings file.
    ReplayChecker(std::filesystem::path program, std::filesystem::path settings,
                  ReplayCheckLimits limits = {});

    // Plays the replay in a child process. Never throws.
    ReplayReport Play(const std::string& replay) const;

    const ReplayCheckLimits& Limits() const { return limits_; }

private:
    std::filesystem::path program_, settings_;
    ReplayCheckLimits limits_;
};
