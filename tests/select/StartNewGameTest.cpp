// Start New Game: what the view hands the Select dialog, what it takes back, and one run of
// the whole program through the driver.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "hosts/headless/Driver.h"
#include "resources/Menu.h"
#include "tests/view/ViewFixture.h"

namespace {

// The lines the host printed for the dialog as it opened.
std::string OpeningLines(const std::string& out) {
    const auto begin = out.find("dialog 131 open\n");
    // Stops short of "ok" or "cancel", so either way of closing ends the text. If a marker is
    // absent the result is empty, and a test that looks for a line in it then fails.
    const auto end = out.find("dialog 131 closed");
    if (begin == std::string::npos || end == std::string::npos) return {};
    return out.substr(begin, end - begin);
}

// Scripts the user's side of dialog 131. A test sets the view's fields, queues its answer and only
// then calls OnStartNewGame, which runs the dialog to its close before it returns.
class StartNewGameTest : public ViewTest {
protected:
    // Actions run in the order given. "click 1" presses Start Game and "click 2" presses Cancel,
    // so one of them comes last.
    void Answer(std::vector<std::string> actions) {
        host.QueueDialog(DialogResponder{131, std::move(actions)});
    }
};

TEST_F(StartNewGameTest, TheDialogOpensOnTheLastChallengeCourse) {
    view.gameMode = Challenge;
    view.gameId = 9;
    view.initials = "KTR";
    Answer({"click 2"});
    view.OnStartNewGame();
    const std::string opening = OpeningLines(out.str());
    EXPECT_NE(opening.find("  1062 \"Course Select\"\n"), std::string::npos) << opening;
    EXPECT_NE(opening.find("  1006 \"Random\"\n"), std::string::npos) << opening;
    EXPECT_NE(opening.find("  1009 \"KTR\"\n"), std::string::npos) << opening;
    EXPECT_NE(opening.find("  1010 checked\n"), std::string::npos) << opening;
    // Arcade must be unchecked as well, which shows that the mode came from the view and not from
    // a default.
    EXPECT_EQ(opening.find("  1001 checked\n"), std::string::npos) << opening;
}

// rankingEligible is worked out afresh before the dialog opens.
TEST_F(StartNewGameTest, TheRankingBoxFollowsTheOptionsOfTheMoment) {
    for (const bool eligible : {false, true}) {
        // OpeningLines takes the first dialog it finds, so without this the second pass would read
        // the lines of the first.
        out.str("");
        // With the bonus level and time limit set below, 4 is expected to be eligible and 5 is
        // not.
        view.timeDifficulty = eligible ? 4 : 5;
        view.bonusLevel = 1;
        view.timeLimitOn = true;
        // Starts at the opposite of the expected value, so a flag that is merely left alone fails
        // the test.
        view.rankingEligible = !eligible;
        Answer({"click 2"});
        view.OnStartNewGame();
        EXPECT_EQ(view.rankingEligible, eligible);
        const std::string opening = OpeningLines(out.str());
        // The disabled line must be missing exactly when the options are eligible.
        EXPECT_EQ(opening.find("  1021 disabled\n") == std::string::npos, eligible) << opening;
    }
}

TEST_F(StartNewGameTest, CancelLeavesEverything) {
    view.gameMode = Marathon;
    view.gameId = 4;
    view.initials = "ZZ ";
    view.rankingWanted = true;
    // Had these edits been accepted, the mode would be Challenge, the gameId 3 and the initials
    // "ab ", each different from the values set above.
    Answer({"click 1010", "select 1006 2", "type 1009 ab", "click 1021", "click 2"});
    view.OnStartNewGame();
    EXPECT_NE(out.str().find("dialog 131 closed cancel\n"), std::string::npos);
    EXPECT_EQ(view.gameMode, Marathon);
    EXPECT_EQ(view.gameId, 4);
    EXPECT_EQ(view.initials, "ZZ ");
    EXPECT_TRUE(view.rankingWanted);
    EXPECT_EQ(view.screenPhase, Title);
}

// One row of the hand-over: what is typed and what the view must then hold. Short initials are
// padded with spaces to three characters, so "a" becomes "a  ", and an empty field becomes "1UP".
// The name ends up in the test's name, so it has to be unique and made of letters and digits.
struct HandOverCase {
    const char* name;
    const char* typed;
    const char* initials;
    bool tick;  // the Internet Ranking box
};

class HandOverTest : public StartNewGameTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverTest, TheChoiceIsTakenOver) {
    const HandOverCase c = GetParam();
    view.initials = "OLD";
    // Set against the expected result, so the view has to take the box's state. With tick false
    // the flag starts true and nothing is clicked, yet it must end false: the box opens unticked
    // whatever the flag was.
    view.rankingWanted = !c.tick;
    // Passes through Marathon before settling on Arcade, so the later click has to win. The list
    // index counts from 0 and gameId from 1, so "select 1006 3" gives 4.
    std::vector<std::string> actions = {"click 1003", "click 1001", "select 1006 3",
                                        std::string("type 1009 ") + c.typed};
    if (c.tick) actions.push_back("click 1021");
    actions.push_back("click 1");
    Answer(actions);
    view.OnStartNewGame();
    EXPECT_EQ(view.gameMode, Arcade);
    EXPECT_EQ(view.gameId, 4);
    EXPECT_EQ(view.initials, c.initials);
    EXPECT_EQ(view.rankingWanted, c.tick);
    // Start Game must also leave the title screen, where Cancel stays on it.
    EXPECT_NE(view.screenPhase, Title);
}

INSTANTIATE_TEST_SUITE_P(Initials, HandOverTest,
                         ::testing::Values(HandOverCase{"EmptyIsOneUp", "", "1UP", false},
                                           HandOverCase{"OneLetter", "a", "a  ", true},
                                           HandOverCase{"TwoLetters", "AB", "AB ", false},
                                           HandOverCase{"ThreeAsTyped", "xYz", "xYz", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// --- The whole program ---

class SelectScenarioTest : public ::testing::Test {
protected:
    // Gives the run a folder of its own, named after the process id, with a copy of FDWin.dat, and
    // makes it the current directory. The game data must be named by the environment variable, or
    // the test fails here.
    void SetUp() override {
        const char* game = std::getenv("PIPSQUARE_GAME_DIR");
        ASSERT_NE(game, nullptr);
        folder = std::filesystem::temp_directory_path() /
                 ("pipsquare-select-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, since copy_file refuses
        // to overwrite an existing file.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::filesystem::path(game) / "FDWin.dat", folder / "FDWin.dat");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        // Goes back first, so the process isn't left standing in a folder that is about to be
        // deleted.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder, previous;
};

TEST_F(SelectScenarioTest, AChallengeCourseChosenFromTheMenu) {
    // The answer is registered before the menu command, because that command opens the dialog. The
    // dump comes last, to show the state after the dialog has closed.
    std::istringstream in(
        "on dialog 131 click 1010; select 1006 4; type 1009 xy; click 1\n"
        "menu 32778\n"
        "dump\n");
    std::ostringstream out;
    RunDriver(HeadlessOptions{}, in, out);
    const std::string text = out.str();

    // Compares the whole text, so an extra line fails too. The controls come in template order and
    // the checked state follows them. No "1021 disabled" line appears, so the ranking box is open
    // under the default options.
    EXPECT_EQ(OpeningLines(text),
              "dialog 131 open\n"
              "  1062 \"Game Select\"\n"
              "  -1 \"Mode Select\"\n"
              "  1001 \"Arcade\"\n"
              "  1003 \"Marathon\"\n"
              "  1010 \"Challenge\"\n"
              "  1008 \"Arcade Mode: Play rounds in sequence and try for the highest total "
              "score.\"\n"
              "  1006 \"Three Peaks\"\n"
              "  1007 \"Three Peaks: Click cards with consecutive values and make your way to "
              "the top!\"\n"
              "  -1 \"Player\"\n"
              "  1009 \"1UP\"\n"
              "  -1 \"Enter your initials here to be ranked in Arcade and Challenge mode "
              "games.\"\n"
              "  1021 \"Internet Ranking\"\n"
              "  1 \"Start Game\"\n"
              "  2 \"Cancel\"\n"
              "  1001 checked\n");

    const auto closed = text.find("dialog 131 closed ok\n");
    // Fatal, because substr throws when it is given npos.
    ASSERT_NE(closed, std::string::npos) << text;
    const std::string closing = text.substr(closed);
    // Choosing Challenge changes the heading and fills the list with courses. Index 4 is the fifth
    // of them, Casino Night, which is why courseId is 5 in the dump. Line breaks in a text are
    // printed as a backslash and an n, keeping each control on one line.
    for (const char* line : {"  1062 \"Course Select\"\n", "  1006 \"Casino Night\"\n",
                             "  1007 \"Casino Night: The stakes are high!\\n\\n1. 21\\n2. 5x5 "
                             "Poker\\n3. 21 EX\"\n",
                             "  1009 \"xy\"\n", "  1010 checked\n"}) {
        EXPECT_NE(closing.find(line), std::string::npos) << line << closing;
    }

    const auto dump = text.find("{\"screenPhase\"");
    ASSERT_NE(dump, std::string::npos) << text;
    const std::string state = text.substr(dump);
    EXPECT_NE(state.find("\"gameMode\":3,"), std::string::npos);
    // The dialog still showed "xy" as it closed; the padding to three characters belongs to the
    // hand-over.
    EXPECT_NE(state.find("\"initials\":\"xy \","), std::string::npos);
    // The course chosen is the one the game begins (stage 1 then takes over gameId).
    EXPECT_NE(state.find("\"courseId\":5,"), std::string::npos);
    EXPECT_NE(state.find("\"rankingWanted\":false"), std::string::npos);
}

}  // namespace
