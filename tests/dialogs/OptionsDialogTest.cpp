// The Game Options dialog on its own: the scroll bars and their clamps, the background colour,
// the chooser, the defaults, the double question of Clear All, Cancel and "Ranking Off".
#include <gtest/gtest.h>

#include <sstream>

#include "dialogs/COptionsDialog.h"
#include "resources/OptionsTemplate.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

// Drives the options dialog directly, with a host that writes message boxes and colour choices to
// a string stream and takes its answers from a queue. A test sets the public option fields, calls
// Initialise to carry them into the controls, then clicks or scrolls and compares fields, controls
// and output. The order matters: fields are set before Initialise, and answers are queued before
// the click that asks for them. Table tests build a new dialog for each row but share the host, so
// they empty the stream between rows where they read it.
class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() : host(out), dialog(host) {}

    // The three values also choose the background mode: 0, 0, 0 opens in picture mode, while a
    // colour such as 30, 40, 50 opens as solid. Other fields have to be set before this call,
    // because it ends with Initialise.
    void OpenWithColour(int r, int g, int b) {
        dialog.red = r;
        dialog.green = g;
        dialog.blue = b;
        dialog.Initialise();
    }

    // Members are built in the order they are declared: the host needs the stream and the dialog
    // needs the host. Keep these three in this order.
    std::ostringstream out;
    WatchingHost host;
    COptionsDialog dialog;
};

TEST_F(OptionsTest, OpensWithTheValuesItWasGiven) {
    dialog.timeDifficulty = 6;
    dialog.bonusLevel = 2;
    dialog.soundOn = false;
    dialog.timeLimitOn = false;
    dialog.cardBack = 3;
    OpenWithColour(0, 0, 0);
    EXPECT_EQ(dialog.GetDlgItemText(OptDifficultyLabel), "Time Difficulty (1-8): 6");
    // The label shows points, not the level: level 0 reads 70000 and level 2 reads 90000.
    EXPECT_EQ(dialog.GetDlgItemText(OptBonusLabel), "Bonus Score (70K-90K): 90000");
    EXPECT_EQ(dialog.GetScrollPos(OptDifficultyBar), 6);
    EXPECT_EQ(dialog.GetScrollPos(OptBonusBar), 2);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptSoundOff));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(OptSoundOn));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptTimeLimitOff));
    // The card back counts from 0, so value 3 checks the fourth button.
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptCardBackFirst + 3));
    // Picture mode: the colour controls are off, the thumbs at 10 and the values empty.
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptPicture));
    // The fields are 0 here, but the thumbs rest at 10, the lowest position of the colour bars. An
    // empty label, not the thumb, shows that no colour is set.
    for (int bar : {OptRedBar, OptGreenBar, OptBlueBar}) {
        EXPECT_FALSE(dialog.IsControlEnabled(bar));
        EXPECT_EQ(dialog.GetScrollPos(bar), 10);
    }
    EXPECT_FALSE(dialog.IsControlEnabled(OptChooseColor));
    EXPECT_EQ(dialog.GetDlgItemText(OptRedValue), "");
    EXPECT_FALSE(dialog.clearAllRequested);
}

// The counterpart of picture mode: the same bars now carry the values given, and the chooser can
// be used.
TEST_F(OptionsTest, ASolidColourOpensWithItsValuesShown) {
    OpenWithColour(30, 40, 50);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptSolidColor));
    EXPECT_TRUE(dialog.IsControlEnabled(OptChooseColor));
    EXPECT_EQ(dialog.GetScrollPos(OptGreenBar), 40);
    EXPECT_EQ(dialog.GetDlgItemText(OptRedValue), "30");
    EXPECT_EQ(dialog.GetDlgItemText(OptBlueValue), "50");
}

// Each bar starts at `start`; one scroll act; the value, the thumb and the label after it.
struct ScrollCase {
    int bar;
    int start;
    int code;
    // Read for the two thumb codes only. The end-of-scroll rows pass a position on purpose, to
    // show that it is ignored.
    int pos;
    // Compared with both the field and the thumb, which have to move together.
    int expected;
    const char* label;
};

TEST_F(OptionsTest, ScrollBarsStepAndStopAtTheirEnds) {
    // A page moves difficulty by 1 but a colour by 10: red 100 becomes 90, and red 15 would become
    // 5 but stops at 10. At the upper end 195 would become 205 and stops at 200. Both thumb codes
    // take the position given, while an end of scroll leaves the value as it was.
    const ScrollCase cases[] = {
        {OptDifficultyBar, 1, SB_LINELEFT, 0, 1, "Time Difficulty (1-8): 1"},
        {OptDifficultyBar, 1, SB_PAGELEFT, 0, 1, "Time Difficulty (1-8): 1"},
        {OptDifficultyBar, 4, SB_PAGELEFT, 0, 3, "Time Difficulty (1-8): 3"},
        {OptDifficultyBar, 4, SB_PAGERIGHT, 0, 5, "Time Difficulty (1-8): 5"},
        {OptDifficultyBar, 8, SB_LINERIGHT, 0, 8, "Time Difficulty (1-8): 8"},
        {OptDifficultyBar, 8, SB_PAGERIGHT, 0, 8, "Time Difficulty (1-8): 8"},
        {OptDifficultyBar, 4, SB_THUMBTRACK, 7, 7, "Time Difficulty (1-8): 7"},
        {OptDifficultyBar, 4, SB_ENDSCROLL, 7, 4, "Time Difficulty (1-8): 4"},
        {OptBonusBar, 0, SB_LINELEFT, 0, 0, "Bonus Score (70K-90K): 70000"},
        {OptBonusBar, 1, SB_LINERIGHT, 0, 2, "Bonus Score (70K-90K): 90000"},
        {OptBonusBar, 2, SB_PAGERIGHT, 0, 2, "Bonus Score (70K-90K): 90000"},
        {OptBonusBar, 2, SB_THUMBPOSITION, 0, 0, "Bonus Score (70K-90K): 70000"},
        {OptRedBar, 10, SB_LINELEFT, 0, 10, "10"},
        {OptRedBar, 15, SB_PAGELEFT, 0, 10, "10"},
        {OptRedBar, 100, SB_PAGELEFT, 0, 90, "90"},
        {OptRedBar, 195, SB_PAGERIGHT, 0, 200, "200"},
        {OptGreenBar, 100, SB_LINERIGHT, 0, 101, "101"},
        {OptGreenBar, 200, SB_LINERIGHT, 0, 200, "200"},
        {OptBlueBar, 100, SB_THUMBTRACK, 150, 150, "150"},
        {OptBlueBar, 100, SB_ENDSCROLL, 150, 100, "100"},
    };
    for (const ScrollCase& c : cases) {
        COptionsDialog d(host);
        // Points at the field that belongs to the bar. It sets the start value before the dialog
        // opens and reads the result after the scroll, so it must not outlive d.
        int* value = c.bar == OptDifficultyBar ? &d.timeDifficulty
                     : c.bar == OptBonusBar    ? &d.bonusLevel
                     : c.bar == OptRedBar      ? &d.red
                     : c.bar == OptGreenBar    ? &d.green
                                               : &d.blue;
        // With all three at 0 the dialog would open in picture mode and the colour bars would be
        // disabled. This has to come before the start value is written, or it would overwrite it.
        // The test relies on the colour bars having the highest ids of the bars.
        if (c.bar >= OptRedBar) d.red = d.green = d.blue = 100;  // solid colour: bars enabled
        *value = c.start;
        d.Initialise();
        ASSERT_TRUE(d.Scroll(c.bar, c.code, c.pos));
        // The colour bars and their value labels are numbered in the same order, so the distance
        // from the red bar is also the distance from the red label. The driver lists them as 1012
        // to 1014 and 1015 to 1017, so bar 1013 leads to label 1016.
        const int label = c.bar == OptDifficultyBar ? OptDifficultyLabel
                          : c.bar == OptBonusBar    ? OptBonusLabel
                                                    : c.bar - OptRedBar + OptRedValue;
        const std::string what = std::to_string(c.bar) + " from " + std::to_string(c.start) +
                                 " code " + std::to_string(c.code);
        EXPECT_EQ(*value, c.expected) << what;
        EXPECT_EQ(d.GetScrollPos(c.bar), c.expected) << what;
        EXPECT_EQ(d.GetDlgItemText(label), c.label) << what;
    }
}

TEST_F(OptionsTest, PictureThenSolidColourGivesBackTheOpeningColour) {
    // The second row opens in picture mode and so has no colour to give back; each part then
    // becomes 10, the lowest value allowed.
    const struct {
        int r, g, b;
        int expectR, expectG, expectB;
    } cases[] = {
        {30, 40, 50, 30, 40, 50},
        {0, 0, 0, 10, 10, 10},
    };
    for (const auto& c : cases) {
        COptionsDialog d(host);
        d.red = c.r;
        d.green = c.g;
        d.blue = c.b;
        d.Initialise();
        // Picture mode sets the fields to 0, so the colour that returns on the next click must
        // come from what the dialog kept at opening.
        d.ClickControl(OptPicture);
        EXPECT_EQ(d.red + d.green + d.blue, 0);
        EXPECT_FALSE(d.IsControlEnabled(OptRedBar));
        EXPECT_EQ(d.GetScrollPos(OptBlueBar), 10);
        EXPECT_EQ(d.GetDlgItemText(OptGreenValue), "");
        d.ClickControl(OptSolidColor);
        EXPECT_EQ(d.red, c.expectR);
        EXPECT_EQ(d.green, c.expectG);
        EXPECT_EQ(d.blue, c.expectB);
        EXPECT_TRUE(d.IsControlEnabled(OptGreenBar));
        EXPECT_TRUE(d.IsControlEnabled(OptChooseColor));
        EXPECT_EQ(d.GetScrollPos(OptGreenBar), c.expectG);
        EXPECT_EQ(d.GetDlgItemText(OptBlueValue), std::to_string(c.expectB));
    }
}

TEST_F(OptionsTest, ChosenColoursAreClampedWithAWarning) {
    const struct {
        bool chosen;
        Rgb colour;
        bool warned;
        int r, g, b;
    } cases[] = {
        {true, RGB(255, 0, 128), true, 200, 10, 128},
        {true, RGB(50, 60, 70), false, 50, 60, 70},
        {true, RGB(10, 200, 9), true, 10, 200, 10},
        {false, 0, false, 100, 120, 140},  // cancelled: the preset stays
    };
    for (const auto& c : cases) {
        // Without this, the warning printed for the first row would still be found when the second
        // is checked.
        out.str({});
        host.QueueColour({c.chosen, c.colour});
        COptionsDialog d(host);
        d.red = 100;
        d.green = 120;
        d.blue = 140;
        d.Initialise();
        ASSERT_TRUE(d.ClickControl(OptChooseColor));
        // The chooser opens with the current colour: 100, 120, 140 is 64, 78, 8C in hexadecimal.
        EXPECT_NE(out.str().find("colour #64788C"), std::string::npos) << out.str();
        const bool warned = out.str().find(
                                "msgbox \"What color is THAT?!\" \"Color values were "
                                "outside of Pipsquare's legal bounds (10-200) and "
                                "will be changed.\"") != std::string::npos;
        EXPECT_EQ(warned, c.warned) << out.str();
        EXPECT_EQ(d.red, c.r);
        EXPECT_EQ(d.green, c.g);
        EXPECT_EQ(d.blue, c.b);
        // The clamped value has to reach the thumb and the label too, not just the fields.
        EXPECT_EQ(d.GetScrollPos(OptRedBar), c.r);
        EXPECT_EQ(d.GetDlgItemText(OptGreenValue), std::to_string(c.g));
    }
}

TEST_F(OptionsTest, SetDefaultsPutsBackEveryOptionAndItsControls) {
    // Every option starts away from its default, so one that the button forgot would show up
    // below.
    dialog.timeDifficulty = 7;
    dialog.bonusLevel = 0;
    dialog.soundOn = false;
    dialog.timeLimitOn = false;
    dialog.cardBack = 4;
    OpenWithColour(60, 70, 80);
    dialog.ClickControl(OptSetDefaults);
    EXPECT_EQ(dialog.timeDifficulty, 4);
    EXPECT_EQ(dialog.bonusLevel, 1);
    EXPECT_TRUE(dialog.soundOn);
    EXPECT_TRUE(dialog.timeLimitOn);
    EXPECT_EQ(dialog.cardBack, 0);
    EXPECT_EQ(dialog.red + dialog.green + dialog.blue, 0);
    EXPECT_EQ(dialog.GetDlgItemText(OptDifficultyLabel), "Time Difficulty (1-8): 4");
    EXPECT_EQ(dialog.GetScrollPos(OptBonusBar), 1);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptSoundOn));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptTimeLimitOn));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptPicture));
    // Checks the buttons that were on before as well: setting a default must also clear the old
    // choice of its group.
    EXPECT_FALSE(dialog.IsDlgButtonChecked(OptSolidColor));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptCardBackFirst));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(OptCardBackFirst + 4));
}

TEST_F(OptionsTest, ClearAllAsksTwiceAndConfirms) {
    const std::string first =
        "msgbox \"Are you sure?\" \"Are you sure you want to permanently clear ALL saved "
        "data?\"";
    const std::string second =
        "msgbox \"Are you REALLY sure?\" \"Seriously, are you sure you want to clear all scores "
        "and statistics?\"";
    const std::string cleared = "msgbox \"Data Cleared\" \"Saved data has been cleared.\" -> ok";
    const struct {
        // As many answers as boxes are expected. A spare one would stay in the shared host and
        // answer the first box of the next row.
        std::vector<const char*> answers;
        bool requested;
        // A "no" ends the questions at once, so the boxes after it must be absent from the output.
        std::vector<std::string> boxes;
    } cases[] = {
        {{"no"}, false, {first + " -> no"}},
        {{"yes", "no"}, false, {first + " -> yes", second + " -> no"}},
        {{"yes", "yes", "ok"}, true, {first + " -> yes", second + " -> yes", cleared}},
    };
    for (const auto& c : cases) {
        out.str({});
        for (const char* answer : c.answers) host.QueueMessageBox({answer, 0});
        COptionsDialog d(host);
        // 7 is away from the default 4, which makes it visible whether the clear also set the
        // defaults.
        d.timeDifficulty = 7;
        d.Initialise();
        d.ClickControl(OptClearAll);
        EXPECT_EQ(d.clearAllRequested, c.requested);
        EXPECT_EQ(MessageBoxLines(out.str()), c.boxes);
        EXPECT_EQ(d.timeDifficulty, c.requested ? 4 : 7);  // a confirmed clear sets defaults
    }
}

TEST_F(OptionsTest, CancelRestoresTheOpeningValuesButKeepsAConfirmedClear) {
    dialog.timeDifficulty = 2;
    dialog.bonusLevel = 0;
    dialog.soundOn = false;
    dialog.timeLimitOn = false;
    dialog.cardBack = 2;
    OpenWithColour(20, 30, 40);
    host.Answer({"yes", "yes", "ok"});
    // The confirmed clear moves difficulty from 2 to the default 4, and the scroll below makes it
    // 5. Cancel must therefore go back to the value at opening, not to the defaults.
    dialog.ClickControl(OptClearAll);
    dialog.Scroll(OptDifficultyBar, SB_LINERIGHT, 0);
    dialog.ClickControl(OptCardBackFirst + 4);
    dialog.ClickControl(OptCancel);
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.Result(), IDCANCEL);
    // Cancel does not take the request back, so a caller has to look at this flag even when the
    // result is IDCANCEL.
    EXPECT_TRUE(dialog.clearAllRequested);
    EXPECT_EQ(dialog.timeDifficulty, 2);
    EXPECT_EQ(dialog.bonusLevel, 0);
    EXPECT_FALSE(dialog.soundOn);
    EXPECT_FALSE(dialog.timeLimitOn);
    EXPECT_EQ(dialog.cardBack, 2);
    EXPECT_EQ(dialog.red, 20);
    EXPECT_EQ(dialog.green, 30);
    EXPECT_EQ(dialog.blue, 40);
}

TEST_F(OptionsTest, SaveChangesWarnsOnlyAwayFromTheRankingOptions) {
    const std::string rankingOff =
        "msgbox \"Ranking Off\" \"Options do not match defaults.  Internet Ranking will be "
        "disabled.\" -> ok";
    // Acts after opening with the defaults, and whether the warning follows.
    const struct {
        std::vector<std::string> acts;
        bool warned;
    } cases[] = {
        {{}, false},
        {{"sound off", "solid", "back 5"}, false},
        {{"harder"}, true},
        {{"bonus up"}, true},
        {{"time limit off"}, true},
    };
    for (const auto& c : cases) {
        out.str({});
        COptionsDialog d(host);
        d.Initialise();
        for (const std::string& act : c.acts) {
            // The acts are matched by their words, so a new one in the table needs a line of its
            // own here; otherwise it is passed over.
            if (act == "sound off") d.ClickControl(OptSoundOff);
            if (act == "solid") d.ClickControl(OptSolidColor);
            if (act == "back 5") d.ClickControl(OptCardBackLast);
            if (act == "harder") d.Scroll(OptDifficultyBar, SB_LINERIGHT, 0);
            if (act == "bonus up") d.Scroll(OptBonusBar, SB_LINERIGHT, 0);
            if (act == "time limit off") d.ClickControl(OptTimeLimitOff);
        }
        d.ClickControl(OptSaveChanges);
        EXPECT_TRUE(d.IsEnded());
        // The warning informs but does not hold the dialog back: it still ends with IDOK.
        EXPECT_EQ(d.Result(), IDOK);
        const auto boxes = MessageBoxLines(out.str());
        // No answer is queued, so the host replies ok by itself and marks the line as unanswered.
        EXPECT_EQ(boxes, c.warned ? std::vector<std::string>{rankingOff + " (unanswered)"}
                                  : std::vector<std::string>{})
            << (c.acts.empty() ? "defaults" : c.acts.front());
    }
}

TEST_F(OptionsTest, TheRadioPairsAndCardBacksSetTheirValues) {
    dialog.Initialise();
    dialog.ClickControl(OptSoundOff);
    dialog.ClickControl(OptTimeLimitOff);
    dialog.ClickControl(OptCardBackFirst + 2);
    EXPECT_FALSE(dialog.soundOn);
    EXPECT_FALSE(dialog.timeLimitOn);
    EXPECT_EQ(dialog.cardBack, 2);
    // Choosing one button of a group has to clear the one that was on at opening.
    EXPECT_FALSE(dialog.IsDlgButtonChecked(OptSoundOn));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(OptCardBackFirst));
    // The radio pairs are groups of their own: sound leaves the time limit alone.
    dialog.ClickControl(OptSoundOn);
    EXPECT_TRUE(dialog.soundOn);
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptTimeLimitOff));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(OptCardBackFirst + 2));
}

TEST(OptionsTemplateTest, HasItsCaptionSizeAndButtons) {
    const DialogTemplate& t = OptionsTemplate();
    EXPECT_EQ(t.id, 130);
    EXPECT_EQ(t.caption, "Game Options");
    EXPECT_EQ(t.width, 200);
    EXPECT_EQ(t.height, 266);
    // The ids are written as numbers because the driver's scripts use them that way; a renumbered
    // template would break those scripts while tests that use the names still passed.
    const struct {
        int id;
        ControlKind kind;
        const char* text;
    } controls[] = {
        {1, ControlKind::DefPushButton, "Save Changes"},
        {2, ControlKind::PushButton, "Cancel"},
        {3, ControlKind::PushButton, "Set Defaults"},
        {1020, ControlKind::PushButton, "Choose..."},
        {1059, ControlKind::PushButton, "Clear All Saved Data"},
        {1010, ControlKind::RadioButton, "Picture"},
        {1011, ControlKind::RadioButton, "Solid Color"},
        {1021, ControlKind::RadioButton, "1"},
        {1025, ControlKind::RadioButton, "5"},
        {1000, ControlKind::HScrollBar, ""},
        {1014, ControlKind::HScrollBar, ""},
    };
    for (const auto& c : controls) {
        const auto it = std::find_if(t.controls.begin(), t.controls.end(),
                                     [&](const ControlTemplate& x) { return x.id == c.id; });
        // The iterator is read below, so a missing control has to stop the test first.
        ASSERT_NE(it, t.controls.end()) << c.id;
        EXPECT_EQ(it->kind, c.kind) << c.id;
        EXPECT_EQ(it->text, c.text) << c.id;
    }
    for (const ControlTemplate& c : t.controls) {
        EXPECT_GE(c.x, 0);
        // A control may touch the edge but not cross it: in a width of 200, one at x 150 can be at
        // most 50 wide. The text is printed beside the id because plain labels can have the id -1,
        // which does not tell which one failed.
        EXPECT_LE(c.x + c.w, t.width) << c.id << " " << c.text;
        EXPECT_LE(c.y + c.h, t.height) << c.id << " " << c.text;
    }
}

}  // namespace
