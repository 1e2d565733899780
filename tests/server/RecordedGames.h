// Ranked games of tests/recorded played in the driver, each leaving the replay the site checks.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hosts/headless/Driver.h"
#include "replay/ReplayFiles.h"
#include "server/ReplayCheck.h"

// The build's game folder, as ctest names it (read when a test runs, not when tests are listed).
inline std::filesystem::path GameFolder() {
    const char* named = std::getenv("PIPSQUARE_GAME_DIR");
    return named != nullptr ? std::filesystem::path(named) : std::filesystem::path();
}

struct Recorded {
    std::string replay;
    ReplayReport report;  // as the checker finds it
};

// The ranked game of a driver script of tests/recorded, played in a folder of its own with the
// clock starting at `epoch`.
inline Recorded Record(const std::string& script, std::int64_t epoch = 1700000000) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() /
                            ("pipsquare-replay-check-" + std::to_string(::getpid()) + script);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* file : {"FDWin.dat", "ranking.ini"})
        fs::copy_file(GameFolder() / file, folder / file);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    std::ifstream in(fs::path(PIPSQUARE_RECORDED_DIR) / script);
    std::ostringstream out;
    HeadlessOptions options;
    options.epoch = epoch;
    RunDriver(options, in, out);
    fs::current_path(previous);
    Recorded recorded;
    for (const auto& entry : fs::directory_iterator(folder / "replays")) {
        recorded.replay = ReadReplayFile(entry.path()).value_or("");
    }
    fs::remove_all(folder);
    return recorded;
}
