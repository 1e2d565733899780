// The options dialog driven through the whole program by the driver, as a bug report or a
// test outside the project would drive it, and the lines the driver prints for it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "hosts/headless/Driver.h"

namespace fs = std::filesystem;

namespace {

// Runs driver scripts against a private copy of the installed data file and checks the text they
// print. SetUp makes a folder named after the process and the test, copies the file in and makes
// the folder current; Run then feeds a script to the driver and returns its whole output. The
// current directory belongs to the whole process, so TearDown has to put the old one back, and
// does so before it deletes the folder. In the scripts, the "on" lines queue answers and must come
// before the "menu" line that uses them.
class DriverScenario : public ::testing::Test {
protected:
    void SetUp() override {
        const char* game = std::getenv("PIPSQUARE_GAME_DIR");
        ASSERT_NE(game, nullptr);
        folder = fs::temp_directory_path() /
                 ("pipsquare-dialog-scenario-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::copy_file(fs::path(game) / "FDWin.dat", folder / "FDWin.dat");
        previous = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override {
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    std::string Run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        RunDriver(HeadlessOptions{}, in, out);
        return out.str();
    }

    fs::path folder, previous;
};

// The text between two lines that begin with the given starts.
std::string Between(const std::string& out, const std::string& from, const std::string& to) {
    // The result includes the start text and stops before the end text. If the start is missing,
    // begin is npos, the second search finds nothing from there, and the result is empty.
    const auto begin = out.find(from);
    const auto end = out.find(to, begin);
    if (begin == std::string::npos || end == std::string::npos) return {};
    return out.substr(begin, end - begin);
}

TEST_F(DriverScenario, TheOptionsDialogReportsItsControlsAndTheChangesStay) {
    const std::string out =
        Run("on dialog 130 scroll 1000 lineright; click 1011; scroll 1012 pageright; click 1023; "
            "click 1\n"
            "menu 32772\n"
            "dump\n");
    EXPECT_EQ(Between(out, "dialog 130 open\n", "  -1 \"Easy\""),
              "dialog 130 open\n"
              "  1018 \"Time Difficulty (1-8): 4\"\n");
    // The controls are listed top to bottom, the buttons at the bottom last.
    EXPECT_NE(out.find("  1 \"Save Changes\"\n"
                       "  3 \"Set Defaults\"\n"
                       "  2 \"Cancel\"\n"
                       "  1001 checked\n"),
              std::string::npos)
        << out;
    // The colour controls 1012 to 1014 and 1020 open disabled while 1010 is checked, which is why
    // the script clicks 1011 before it scrolls 1012.
    EXPECT_EQ(Between(out, "  1001 checked", "msgbox"),
              "  1001 checked\n"
              "  1004 checked\n"
              "  1010 checked\n"
              "  1021 checked\n"
              "  1012 disabled\n"
              "  1013 disabled\n"
              "  1014 disabled\n"
              "  1020 disabled\n");
    // The script queues no answer for this box, so the driver answers ok itself and marks the line
    // as unanswered.
    EXPECT_NE(out.find("msgbox \"Ranking Off\" \"Options do not match defaults.  Internet "
                       "Ranking will be disabled.\" -> ok (unanswered)\n"
                       "dialog 130 closed ok\n"),
              std::string::npos)
        << out;
    // The controls are listed again after the dialog closes. Cutting the output here keeps the
    // listing from the opening from satisfying the checks below.
    const std::string closed = out.substr(out.find("dialog 130 closed ok"));
    EXPECT_NE(closed.find("  1018 \"Time Difficulty (1-8): 5\"\n"), std::string::npos);
    EXPECT_NE(closed.find("  1015 \"20\"\n  1016 \"10\"\n  1017 \"10\"\n"), std::string::npos);
    EXPECT_NE(closed.find("  1011 checked\n  1023 checked\n"), std::string::npos) << closed;
    EXPECT_NE(out.find("\"timeDifficulty\":5,"), std::string::npos);
    // The card backs count from control 1021, so the click on 1023 gives 2.
    EXPECT_NE(out.find("\"cardBack\":2,"), std::string::npos);
    EXPECT_NE(out.find("\"bgRed\":20,\"bgGreen\":10,\"bgBlue\":10"), std::string::npos);
    EXPECT_NE(out.find("\"rankingEligible\":false"), std::string::npos);
}

TEST_F(DriverScenario, ClearAllInTheDialogAsksTwiceAndTheChooserIsAnswered) {
    // Message box answers are used in order: two for the questions, one for the notice that data
    // was cleared, and the last for the colour warning. The colour has a queue of its own.
    const std::string out =
        Run("on msgbox yes\n"
            "on msgbox yes\n"
            "on msgbox ok\n"
            "on colour 255 0 128\n"
            "on msgbox ok\n"
            "on dialog 130 click 1059; click 1011; click 1020; click 1\n"
            "menu 32772\n"
            "dump\n");
    EXPECT_NE(out.find("msgbox \"Are you sure?\" \"Are you sure you want to permanently clear "
                       "ALL saved data?\" -> yes\n"
                       "msgbox \"Are you REALLY sure?\" \"Seriously, are you sure you want to "
                       "clear all scores and statistics?\" -> yes\n"
                       "msgbox \"Data Cleared\" \"Saved data has been cleared.\" -> ok\n"
                       "colour #0A0A0A -> #FF0080\n"
                       "msgbox \"What color is THAT?!\" \"Color values were outside of "
                       "Pipsquare's legal bounds (10-200) and will be changed.\" -> ok\n"
                       "dialog 130 closed ok\n"),
              std::string::npos)
        << out;
    // The chosen 255, 0, 128 is held to the bounds 10 to 200: red drops to 200, green rises to 10
    // and blue stays.
    EXPECT_NE(out.find("\"bgRed\":200,\"bgGreen\":10,\"bgBlue\":128"), std::string::npos) << out;
    // A changed background does not cost eligibility, unlike the changed difficulty in the test
    // before.
    EXPECT_NE(out.find("\"rankingEligible\":true"), std::string::npos);
}

TEST_F(DriverScenario, OptionsAreRefusedOutsideTheTitleAndHelpAlwaysOpens) {
    // Command 32781 is refused in a freshly started program, while 32784 opens dialog 161, which
    // closes with cancel because no actions are queued for it.
    const std::string out = Run("menu 32781\nmenu 32784\n");
    EXPECT_NE(out.find("disabled 32781\n"), std::string::npos);
    EXPECT_NE(out.find("dialog 161 open\n"), std::string::npos);
    EXPECT_NE(out.find("unanswered dialog 161\ndialog 161 closed cancel\n"), std::string::npos);
}

}  // namespace
