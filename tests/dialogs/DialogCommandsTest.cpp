// What the view does around the options and records dialogs: the values it hands over, the
// clear, the save and what it takes back.
#include <gtest/gtest.h>

#include "resources/Menu.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

// Each test queues its answers before the command, because the dialog runs to its end inside
// OnCommand. Afterwards it compares three things that may differ: the text the host printed, the
// view's values and the data file.
class CommandsTest : public DialogViewTest {
protected:
    // Saved data away from every default.
    void Scribble() {
        view.timeDifficulty = 6;
        view.bonusLevel = 2;
        view.soundOn = false;
        view.timeLimitOn = false;
        view.cardBack = 3;
        // The fraction shows whether a value went through the dialog, which hands back 20.
        view.bgRed = 20.7;
        view.bgGreen = 30;
        view.bgBlue = 40;
        view.initials = "ABC";
        view.highScoreShown = 64000;
        view.arcadeScores[0][0] = 77777;
        view.arcadeInitials[0][0] = "ZZZ";
        view.challengeScores[8][5] = 12345;
        view.roundsPlayed[4] = 9;
        view.lowestRoundScore[4] = 100;
        view.bestRun[0] = 12;
    }
};

TEST_F(CommandsTest, OptionsOpenWithTheViewsValuesAndHandThemBackOnSave) {
    Scribble();
    // One line to the left takes the difficulty from 6 to 5. The two clicks after it change the
    // card back from 3 to 0 and turn the time limit on, and button 1 closes the dialog with its
    // values accepted.
    host.Respond(130, {"scroll 1000 lineleft", "click 1004", "click 1021", "click 1"});
    view.OnCommand(CmdGameOptions);
    // Holds the whole run, but the lines looked for carry the values from before the script, such
    // as difficulty 6, so they come from the dialog's opening.
    const std::string opened = out.str();
    EXPECT_NE(opened.find("  1018 \"Time Difficulty (1-8): 6\"\n"), std::string::npos);
    EXPECT_NE(opened.find("  1015 \"20\"\n  1016 \"30\"\n  1017 \"40\"\n"), std::string::npos);
    EXPECT_NE(opened.find("  1024 checked\n"), std::string::npos);
    EXPECT_EQ(view.timeDifficulty, 5);
    EXPECT_EQ(view.bonusLevel, 2);
    EXPECT_FALSE(view.soundOn);
    EXPECT_TRUE(view.timeLimitOn);
    EXPECT_EQ(view.cardBack, 0);
    EXPECT_EQ(view.bgRed, 20.0);  // the dialog works in whole numbers
    EXPECT_FALSE(view.rankingEligible);
    // The file was written before the new values were taken over.
    const FDSerial saved = Saved();
    // The file therefore lags behind the view: it has 6 while the view already has 5. Code that
    // reads the file after the dialog must not expect the new options.
    EXPECT_EQ(saved.timeDifficulty, 6);
    EXPECT_FALSE(saved.timeLimitOn);
    EXPECT_EQ(saved.cardBack, 3);
    EXPECT_EQ(saved.arcadeScores[0][0], 77777);
}

TEST_F(CommandsTest, TheRankingOptionsMakeAGameEligible) {
    view.timeDifficulty = 5;
    // Set to false first, so that only the command can make it true. One line to the left brings 5
    // to 4, and the other options stay as the fixture set them.
    view.rankingEligible = false;
    host.Respond(130, {"scroll 1000 lineleft", "click 1"});
    view.OnCommand(CmdGameOptions);
    EXPECT_TRUE(view.rankingEligible);
    EXPECT_EQ(out.str().find("Ranking Off"), std::string::npos);
}

TEST_F(CommandsTest, CancelAfterAConfirmedClearStillClearsButKeepsTheOptions) {
    Scribble();
    // Three message boxes come up: two questions that must both get a yes, and a notice after
    // them.
    host.Answer({"yes", "yes", "ok"});
    // Button 1059 clears the data and button 2 cancels. Ids belong to their dialog: in the records
    // dialog 1059 is a statistic.
    host.Respond(130, {"click 1059", "click 2"});
    view.OnCommand(CmdGameOptions);
    EXPECT_NE(out.str().find("dialog 130 closed cancel"), std::string::npos);
    // Tables, statistics, initials and the best score shown are the defaults ...
    EXPECT_EQ(view.arcadeScores[0][0], 50000);
    EXPECT_EQ(view.arcadeInitials[0][0], "KTR");
    EXPECT_EQ(view.challengeScores[8][5], 45000);
    EXPECT_EQ(view.roundsPlayed[4], 0);
    EXPECT_EQ(view.lowestRoundScore[4], 99999);
    EXPECT_EQ(view.bestRun[0], 5);
    EXPECT_EQ(view.initials, "1UP");
    EXPECT_EQ(view.highScoreShown, 50000);
    // ... the options are those from before the dialog ...
    EXPECT_EQ(view.timeDifficulty, 6);
    EXPECT_EQ(view.bonusLevel, 2);
    EXPECT_FALSE(view.soundOn);
    EXPECT_EQ(view.cardBack, 3);
    EXPECT_EQ(view.bgGreen, 30.0);
    // ... and the file holds the cleared data with the default options.
    const FDSerial saved = Saved();
    // View and file now disagree on the options: the file has difficulty 4 and the view 6. The
    // cleared tables are the same in both.
    EXPECT_EQ(saved.arcadeScores[0][0], 50000);
    EXPECT_EQ(saved.initials, "1UP");
    EXPECT_EQ(saved.timeDifficulty, 4);
    EXPECT_EQ(saved.bgGreen, 0);
}

TEST_F(CommandsTest, CancelWithoutAClearChangesNothingButTheSave) {
    Scribble();
    host.Respond(130, {"scroll 1000 pageright", "click 1011", "click 1025", "click 2"});
    view.OnCommand(CmdGameOptions);
    EXPECT_EQ(view.timeDifficulty, 6);
    EXPECT_EQ(view.cardBack, 3);
    // Even a cancel hands the colour back in whole numbers, so 20.7 loses its fraction.
    EXPECT_EQ(view.bgRed, 20.0);
    EXPECT_EQ(view.arcadeScores[0][0], 77777);
    EXPECT_EQ(view.initials, "ABC");
    // The file exists although the dialog was cancelled, and it has the old difficulty, not the
    // scrolled one.
    EXPECT_EQ(Saved().timeDifficulty, 6);
}

TEST_F(CommandsTest, RecordsComeBackClearedWithoutASave) {
    Scribble();
    // "<<" from Three Peaks goes to the course "Random"; then ">>" twice reaches 5-On-3.
    host.Answer({"yes", "yes", "no"});
    // 1025 is "<<", 1024 is ">>" and 1067 asks to clear the page shown. The courses and games form
    // a ring, so going back from the first page reaches the last, and two steps forward pass Three
    // Peaks again. One more step reaches 21, where the clear is refused.
    host.Respond(138, {"click 1025", "click 1067", "click 1024", "click 1024", "click 1067",
                       "click 1024", "click 1067", "click 1"});
    view.roundsPlayed[1] = 4;
    // Scores that no default table would hold: the 1 must give way to the default 47000, while the
    // 99 must survive the refusal.
    view.arcadeScores[1][3] = 1;
    view.arcadeScores[2][0] = 99;
    view.OnCommand(CmdViewRecords);
    const auto boxes = MessageBoxLines(out.str());
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[0].find("stats for Random?\" -> yes"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("stats for 5-On-3?\" -> yes"), std::string::npos) << boxes[1];
    EXPECT_NE(boxes[2].find("stats for 21?\" -> no"), std::string::npos) << boxes[2];
    EXPECT_EQ(view.challengeScores[8][5], 45000);  // the course Random, cleared
    EXPECT_EQ(view.roundsPlayed[1], 0);            // 5-On-3, cleared with its statistics
    EXPECT_EQ(view.arcadeScores[1][3], 47000);
    EXPECT_EQ(view.lowestRoundScore[1], 99999);
    EXPECT_EQ(view.arcadeScores[2][0], 99);  // 21 was not cleared
    EXPECT_EQ(view.arcadeScores[0][0], 77777);
    // Game 4 and the best run were on no cleared page, so clearing one game must leave them alone.
    EXPECT_EQ(view.roundsPlayed[4], 9);
    EXPECT_EQ(view.bestRun[0], 12);
    // Unlike the options command, this one writes no file, so the clears exist only in the view
    // until something saves it.
    EXPECT_FALSE(std::filesystem::exists(folder / "FDWin.dat"));
}

TEST_F(CommandsTest, RecordsShowTheViewsTablesAndStatistics) {
    Scribble();
    // Figures for the derived lines: 1 round completed of 3 is shown as 33.33%, and a total of 100
    // over 3 rounds as the whole number 33.
    view.roundsPlayed[0] = 3;
    view.roundsCompleted[0] = 1;
    view.roundScoreTotal[0] = 100;
    view.lowestRoundScore[0] = 10;
    view.highestRoundScore[0] = 60;
    host.Respond(138, {"click 1"});
    view.OnCommand(CmdViewRecords);
    const std::string shown = out.str();
    // The script only closes the dialog, so this is the page it opens on: game 0 in arcade mode,
    // whose first row holds the scribbled score and initials.
    EXPECT_NE(shown.find("  1023 \"Three Peaks\"\n  1066 \"Arcade Mode\"\n"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("  1039 \"77777\"\n"), std::string::npos);
    EXPECT_NE(shown.find("  1049 \"ZZZ\"\n"), std::string::npos);
    EXPECT_NE(shown.find("  1059 \"3\"\n"), std::string::npos);
    EXPECT_NE(shown.find("  1062 \"33.33%\"\n"), std::string::npos);
    EXPECT_NE(shown.find("  1065 \"33\"\n"), std::string::npos);
}

// Enter answers a question with its default: none that ends or wipes anything defaults to Yes.
TEST_F(CommandsTest, EveryQuestionThatEndsOrWipesDefaultsToNo) {
    host.Answer({"yes", "no", "no", "no"});
    host.Respond(130, {"click 1059", "click 1"});  // "Are you sure?", "Are you REALLY sure?"
    view.OnCommand(CmdGameOptions);
    host.Respond(138, {"click 1067", "click 1"});  // "Clear Records"
    view.OnCommand(CmdViewRecords);
    view.gameId = 1;
    view.gameMode = 1;
    view.initials = "ABC";
    view.BeginGame();
    ASSERT_TRUE(view.IsCommandEnabled(CmdEndCurrentGame));
    view.OnCommand(CmdEndCurrentGame);
    EXPECT_NE(view.screenPhase, Title);  // answered No: the game goes on

    ASSERT_EQ(host.boxStyles.size(), 4u) << out.str();
    for (int style : host.boxStyles) {
        EXPECT_EQ(style & MB_TYPEMASK, MB_YESNO);
        EXPECT_NE(style & MB_DEFBUTTON2, 0) << out.str();
    }
}

}  // namespace
