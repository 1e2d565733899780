// Runs every replay of this folder through the driver and checks what it expects.
//
// A replay is a driver script with comment lines the driver ignores:
//   # args: --epoch N ...      options of the run
//   # expect: TEXT             the last dump before this line contains TEXT
//   # expect-not: TEXT         ... and does not
//   # expect-game: NAME ID TEXT  the per-game array NAME of the last dump holds TEXT for the
//                              game (or course) ID, its entry ID - 1
//   # output: TEXT             some line this run printed contains TEXT
//   # output-not: TEXT         no line this run printed contains TEXT
//   # restart                  end this run (as at end of input) and start the program again
//                              in the same folder, with the data file the run saved
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/headless/Driver.h"

namespace fs = std::filesystem;

namespace {

struct Check {
    enum Kind { Contains, Lacks, Output, NoOutput, GameEntry } kind;
    std::string text;
    std::size_t dumpsBefore;  // dumps issued before the check
};

// One program run of a replay: its script and the checks made against its output.
struct ReplayRun {
    HeadlessOptions options;
    std::string script;
    std::vector<std::pair<std::size_t, Check>> checks;  // (line of the replay, check)
};

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

HeadlessOptions ParseArgs(const std::string& args) {
    HeadlessOptions options;
    std::istringstream in(args);
    std::string flag;
    while (in >> flag) {
        if (flag == "--epoch") in >> options.epoch;
        if (flag == "--screen-height") in >> options.screenHeight;
        if (flag == "--nt") {
            int nt = 1;
            in >> nt;
            options.ntFamily = nt != 0;
        }
        if (flag == "--size") in >> options.width >> options.height;
    }
    return options;
}

std::vector<ReplayRun> ParseReplay(const fs::path& file) {
    std::vector<ReplayRun> runs(1);
    std::ifstream in(file);
    std::string line;
    std::size_t number = 0, dumps = 0;
    while (std::getline(in, line)) {
        ++number;
        ReplayRun& run = runs.back();
        if (StartsWith(line, "# args:")) {
            run.options = ParseArgs(line.substr(7));
        } else if (StartsWith(line, "# expect-not:")) {
            run.checks.push_back({number, {Check::Lacks, line.substr(14), dumps}});
        } else if (StartsWith(line, "# expect-game:")) {
            run.checks.push_back({number, {Check::GameEntry, line.substr(15), dumps}});
        } else if (StartsWith(line, "# expect:")) {
            run.checks.push_back({number, {Check::Contains, line.substr(10), dumps}});
        } else if (StartsWith(line, "# output-not:")) {
            run.checks.push_back({number, {Check::NoOutput, line.substr(14), dumps}});
        } else if (StartsWith(line, "# output:")) {
            run.checks.push_back({number, {Check::Output, line.substr(10), dumps}});
        } else if (StartsWith(line, "# restart")) {
            const HeadlessOptions options = run.options;  // run is gone after emplace_back
            runs.emplace_back();
            runs.back().options = options;
            dumps = 0;
        } else {
            if (StartsWith(line, "dump")) ++dumps;
            run.script += line + "\n";
        }
    }
    return runs;
}

// The entry `index` of the array `"name":[...]` in a dump, as its text, or "" when there is
// none: elements are split at the array's own commas, nested arrays and strings kept whole.
std::string ArrayEntry(const std::string& dump, const std::string& name, std::size_t index) {
    const std::string key = "\"" + name + "\":[";
    std::size_t at = dump.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    int depth = 0;
    bool quoted = false;
    std::size_t entry = 0, start = at;
    for (std::size_t i = at; i < dump.size(); ++i) {
        const char c = dump[i];
        if (quoted) {
            if (c == '\\') ++i;
            if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        if (c == '[' || c == '{') ++depth;
        if ((c == ']' || c == '}') && depth > 0) {
            --depth;
            continue;
        }
        if (depth == 0 && (c == ',' || c == ']')) {
            if (entry == index) return dump.substr(start, i - start);
            if (c == ']') return "";
            ++entry;
            start = i + 1;
        }
    }
    return "";
}

std::vector<fs::path> Replays() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(PIPSQUARE_REPLAY_DIR)) {
        if (entry.path().extension() == ".replay") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Replay : public ::testing::TestWithParam<fs::path> {};

TEST_P(Replay, PlaysAsExpected) {
    const fs::path replay = GetParam();
    const fs::path folder =
        fs::temp_directory_path() /
        ("pipsquare-replay-" + std::to_string(::getpid()) + "-" + replay.stem().string());
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The game folder's data and settings files, as installed.
    const fs::path game = std::getenv("PIPSQUARE_GAME_DIR");
    for (const char* file : {"FDWin.dat", "ranking.ini"}) {
        if (fs::exists(game / file)) fs::copy_file(game / file, folder / file);
    }
    const fs::path previous = fs::current_path();
    fs::current_path(folder);

    const std::vector<ReplayRun> runs = ParseReplay(replay);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::istringstream in(runs[r].script);
        std::ostringstream out;
        RunDriver(runs[r].options, in, out);
        std::vector<std::string> lines, dumps;
        std::istringstream printed(out.str());
        for (std::string l; std::getline(printed, l);) {
            lines.push_back(l);
            if (StartsWith(l, "{")) dumps.push_back(l);
        }
        for (const auto& [number, check] : runs[r].checks) {
            const std::string where = replay.filename().string() + ":" + std::to_string(number);
            if (check.kind == Check::Output || check.kind == Check::NoOutput) {
                // The text is captured by name: clang 14 cannot capture a structured binding.
                const auto line =
                    std::find_if(lines.begin(), lines.end(), [&text = check.text](const auto& l) {
                        return l.find(text) != std::string::npos;
                    });
                if (check.kind == Check::Output) {
                    EXPECT_NE(line, lines.end()) << where << " no line has: " << check.text;
                } else {
                    EXPECT_EQ(line, lines.end()) << where << " a line has: " << check.text;
                }
                continue;
            }
            ASSERT_GT(check.dumpsBefore, 0u) << where << ": no dump before the check";
            ASSERT_LE(check.dumpsBefore, dumps.size()) << where << ": the run ended early";
            const std::string& dump = dumps[check.dumpsBefore - 1];
            if (check.kind == Check::GameEntry) {
                std::istringstream words(check.text);
                std::string name, expected;
                std::size_t id = 0;
                words >> name >> id >> expected;
                ASSERT_GE(id, 1u) << where << ": no game id";
                EXPECT_EQ(ArrayEntry(dump, name, id - 1), expected)
                    << where << ": " << name << " of " << id;
                continue;
            }
            const bool found = dump.find(check.text) != std::string::npos;
            EXPECT_EQ(found, check.kind == Check::Contains)
                << where << (found ? " has: " : " lacks: ") << check.text << "\n"
                << dump.substr(0, 400) << "...";
        }
    }
    fs::current_path(previous);
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Replays, Replay, ::testing::ValuesIn(Replays()),
                         [](const ::testing::TestParamInfo<fs::path>& p) {
                             std::string name = p.param.stem().string();
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

}  // namespace
