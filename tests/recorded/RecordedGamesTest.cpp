// Ranked games played in the driver leave a replay that plays back to the same end and the
// same password; a replay changed in one input does not get there; the start state comes
// back field for field and refuses values out of range.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ReplayPlayer.h"
#include "hosts/headless/Driver.h"
#include "hosts/headless/Dump.h"
#include "hosts/headless/ReplayDriver.h"
#include "replay/ReplayFiles.h"
#include "view/CFdWinView.h"
#include "view/ReplayState.h"

namespace fs = std::filesystem;

namespace {

// A game folder of its own: the data file and the ranking settings as installed.
class GameFolder {
public:
    explicit GameFolder(const std::string& name)
        : path_(fs::temp_directory_path() /
                ("pipsquare-recorded-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(path_);
        fs::create_directories(path_);
        const fs::path game = std::getenv("PIPSQUARE_GAME_DIR");
        for (const char* file : {"FDWin.dat", "ranking.ini"}) {
            fs::copy_file(game / file, path_ / file);
        }
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
    ~GameFolder() {
        fs::current_path(previous_);
        fs::remove_all(path_);
    }
    std::vector<fs::path> Replays() const {
        std::vector<fs::path> files;
        if (!fs::exists(path_ / "replays")) return files;
        for (const auto& entry : fs::directory_iterator(path_ / "replays")) {
            files.push_back(entry.path());
        }
        return files;
    }

private:
    fs::path path_, previous_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string LastDump(const std::string& output) {
    std::string dump;
    for (const std::string& l : Lines(output)) {
        if (!l.empty() && l.front() == '{') dump = l;
    }
    return dump;
}

// The password the run's ranking dialog showed: its edit's line.
std::string ShownPassword(const std::string& output) {
    for (const std::string& l : Lines(output)) {
        if (l.rfind("  1070 \"", 0) == 0) return l.substr(8, l.size() - 9);
    }
    return {};
}

struct Recorded {
    std::string output;  // of the driver's run
    std::string replay;  // the one replay it left
    std::string name;
};

// Plays the driver script of this folder in the current (game) folder.
Recorded Record(const GameFolder& folder, const std::string& script) {
    std::ifstream in(fs::path(PIPSQUARE_RECORDED_DIR) / script);
    std::ostringstream out;
    HeadlessOptions options;
    options.epoch = 1700000000;
    RunDriver(options, in, out);
    Recorded recorded{out.str(), {}, {}};
    const std::vector<fs::path> replays = folder.Replays();
    EXPECT_EQ(replays.size(), 1u) << "one replay a ranked game";
    if (replays.size() == 1) {
        recorded.replay = ReadReplayFile(replays[0]).value_or("");
        recorded.name = replays[0].filename().string();
    }
    return recorded;
}

struct Game {
    std::string script;
    std::string nameHas;  // the game or course and the score, in the file name
};

class RecordedGame : public ::testing::TestWithParam<Game> {};

TEST_P(RecordedGame, PlaysBackToTheSameEndAndPassword) {
    GameFolder folder("same-" + GetParam().script);
    const Recorded recorded = Record(folder, GetParam().script);
    EXPECT_NE(recorded.name.find(GetParam().nameHas), std::string::npos) << recorded.name;
    EXPECT_EQ(fs::path(recorded.name).extension(), kReplayExtension);

    // Played back as `pipsquare-sim --replay FILE` plays it.
    std::ostringstream out;
    EXPECT_EQ(RunReplay(folder.Replays().at(0), out), 0) << out.str();
    const std::string password = ShownPassword(recorded.output);
    ASSERT_FALSE(password.empty()) << "the run showed a ranking password";
    EXPECT_NE(out.str().find("replay ok\npassword " + password + "\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(LastDump(out.str()), LastDump(recorded.output));
}

// One input changed, removed or made up: the replay is refused at a line, or it ends in
// another password.
TEST_P(RecordedGame, ChangedInOneInputProvesNothing) {
    GameFolder folder("changed-" + GetParam().script);
    const Recorded recorded = Record(folder, GetParam().script);
    const std::string password = ShownPassword(recorded.output);
    const std::vector<std::string> lines = Lines(recorded.replay);

    // Each change: the first line beginning with `match` becomes `by` ("" removes it).
    struct Change {
        std::string match, by;
    };
    const Change changes[] = {
        {"click 262 423", "click 1 1"},  // the first draw from the stock, moved off it
        {"timer 100", ""},               // one tick of the round clock less
        {"seconds ", ""},                // a deal the game did not ask for
        {"seconds ", "seconds 1600000000"},
        {"act type 1009", "act type 1009 zzz"},  // other initials
        {"password ", "password 0000-0000-0000-0000"},
        {"timer 102", "timer 105"},  // a timer that is not running
    };
    for (const Change& change : changes) {
        std::string text;
        bool changed = false;
        for (const std::string& l : lines) {
            if (!changed && l.rfind(change.match, 0) == 0) {
                changed = true;
                if (!change.by.empty()) text += change.by + '\n';
                continue;
            }
            text += l + '\n';
        }
        ASSERT_TRUE(changed) << "no line " << change.match;
        ReplayPlayer player;
        const ReplayOutcome outcome = player.Play(text);
        EXPECT_TRUE(!outcome.ok || outcome.ranking.password != password)
            << change.match << " -> " << change.by << " still proves " << password;
    }
}

INSTANTIATE_TEST_SUITE_P(Driver, RecordedGame,
                         ::testing::Values(Game{"arcade-ranked.sim", "-three-peaks-"},
                                           Game{"challenge-ranked.sim", "-pipsquare-3-"}),
                         [](const ::testing::TestParamInfo<Game>& p) {
                             std::string name = p.param.script.substr(0, p.param.script.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

// A view that no host drives: the state lines are only written and read.
struct QuietView {
    std::ostringstream out;
    HeadlessHost host{HeadlessOptions{}, out};
    CFdWinView view{host, fs::path()};
};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string verb;
    in >> verb;
    for (std::string w; in >> w;) {
        std::string word;
        EXPECT_TRUE(UnescapeReplayWord(w, word));
        words.push_back(word);
    }
    return words;
}

TEST(StartState, EveryFieldComesBack) {
    QuietView from, to;
    CFdWinView& v = from.view;
    v.gameId = 7;
    v.gameMode = Challenge;
    v.courseId = 4;
    v.courseGames = {2, 9, 5};
    v.highScoreShown = 123450;
    v.replayAvailable = v.rankingWanted = v.statsPageShown = true;
    v.timeDifficulty = 6;
    v.bgGreen = 200;
    v.initials = "Q Z";
    v.arcadeScores[kGameCount - 1][kTableEntries - 1] = 777;
    v.challengeInitials[0][3] = "%%";
    v.bestRun[2] = 31;
    v.random.Seed(0xDEADBEEF);
    v.deck.drawPos = 17;
    const std::string lines = ReplayStateLines(v);
    for (const std::string& line : Lines(lines)) {
        EXPECT_EQ(ApplyReplayState(to.view, Words(line)), "") << line;
    }
    EXPECT_EQ(ReplayStateLines(to.view), lines);
}

TEST(StartState, RefusesWhatNoGameStartsFrom) {
    const std::vector<std::string> refused[] = {
        {"gameId", "0"},      {"gameId", std::to_string(kGameCount + 1)},
        {"screenPhase", "3"}, {"timeDifficulty", "9"},
        {"soundOn", "2"},     {"bgRed", "256"},
        {"initials", "ABCD"}, {"courseGames", "1", "2"},
        {"deck", "52"},       {"arcadeScores", "0"},
        {"random", "-1"},     {"nothing", "1"},
        {"score", "1", "2"},
    };
    for (const auto& words : refused) {
        QuietView quiet;
        EXPECT_NE(ApplyReplayState(quiet.view, words), "") << words[0];
    }
}

}  // namespace
