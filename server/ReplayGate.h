// Checking the replays that come with entries, a few at a time: a check past the cap is not
// queued but refused at once as busy, so that no worker waits on another's check.
#pragma once

#include <atomic>
#include <memory>

#include "ranking/RankingSettings.h"
#include "server/EntryRules.h"
#include "server/ReplayCheck.h"

class ReplayGate {
public:
    // Without a checker every replay is refused as unchecked.
    ReplayGate(RankingSettings settings, std::shared_ptr<const ReplayChecker> checker,
               int concurrent);

    // For an entry that passed the rules: marks it verified when `replay` plays to its
    // password, or refuses it with the reason. Runs on the caller's thread.
    void Check(const EntryForm& form, const std::string& replay, CheckedEntry& checked,
               int& retryAfterSeconds);

private:
    RankingSettings settings_;
    std::shared_ptr<const ReplayChecker> checker_;
    const int concurrent_;
    std::atomic<int> running_{0};
};
