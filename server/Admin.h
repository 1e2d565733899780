// `pipsquare-ranking admin ...`: the operator's commands on the ranking database, run from a
// shell on the same --database as the server; there is no web side to defend.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "server/EntryStore.h"

using AdminClock = std::function<std::chrono::system_clock::time_point()>;

// Runs the words after "admin". Listings go to `out`, each act (remove, restore, bar) writes
// one JSON line to `log`, mistakes to `err`. Returns the exit status: 0, 1 for a failure of
// the database or an entry not found, 2 for a command line that is wrong.
int RunAdmin(const std::vector<std::string>& words, std::ostream& out, std::ostream& log,
             std::ostream& err, AdminClock clock = std::chrono::system_clock::now);

extern const char* const kAdminUsage;
