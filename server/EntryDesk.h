// The counter where a password is handed in: the address's allowance, the rules and the
// ceilings, the operator's bars, then the store and the places the entry takes.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "ranking/RankingSettings.h"
#include "server/EntryLimits.h"
#include "server/EntryRules.h"
#include "server/EntryStore.h"
#include "server/Pages.h"

// What a submission came to, for the page and the JSON answer alike.
struct SubmitOutcome {
    CheckedEntry checked;
    Places places{};
    Places positions{};         // the newest of the entries with its score, in the board's order
    int retryAfterSeconds = 0;  // with a refusal for too many
};

class EntryDesk {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

    EntryDesk(RankingSettings settings, EntryStore& store, EntryLimitSettings limits,
              WallClock clock = std::chrono::system_clock::now,
              SteadyClock steady = std::chrono::steady_clock::now);

    // `address` is the client's, as the service resolved it.
    // `replay`, when not empty, is the game's, to check the password by.
    SubmitOutcome Submit(const EntryForm& form, const std::string& address,
                         const std::string& replay = {});

    // Told of every entry added, with its board.
    std::function<void(int board)> added;
    // Checks the replay of an entry that passed every other rule, before it is stored; it
    // marks the entry verified or refuses it (with a wait, for one that may be sent again).
    // Without it a replay is not looked at.
    std::function<void(const EntryForm& form, const std::string& replay, CheckedEntry& checked,
                       int& retryAfterSeconds)>
        checkReplay;

private:
    RankingSettings settings_;
    EntryStore& store_;
    EntryLimits limits_;
    WallClock clock_;
    SteadyClock steady_;
};
