// What assistive technology reads in the dialogs: each control named by the labels its
// template places beside it, values as the dialog shows them, and no focusable control
// without a name in any template.
#include <gtest/gtest.h>

#include <sstream>

#include "dialogs/COptionsDialog.h"
#include "dialogs/CSelectDialog.h"
#include "resources/AboutPauseTemplates.h"
#include "resources/HelpTemplates.h"
#include "resources/OptionsTemplate.h"
#include "resources/RankingTemplate.h"
#include "resources/RecordsTemplate.h"
#include "resources/SelectTemplate.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

// Looks up controls by id and compares the name and value a dialog reports for each with the
// expected text. CDialog's accessible calls take a position in the template's control list, so At
// turns an id into that position first. The dialogs must be initialised before they are asked, and
// clicks or scrolls between two checks show that the answers follow the dialog's state. One test
// builds a dialog from each of a set of templates and uses TakesFocus to pick the controls that
// need a name. An unknown id records a failure and yields 0, so the test runs on with the first
// control.
std::size_t At(const CDialog& dialog, int id) {
    const auto& controls = dialog.Template().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id == id) return i;
    }
    ADD_FAILURE() << "no control " << id;
    return 0;
}

// Lists the passive kinds, so a kind added to ControlKind later falls to the default and has to
// have a name.
bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::StaticLeft:
        case ControlKind::StaticCenter:
        case ControlKind::StaticRight:
        case ControlKind::Picture:
        case ControlKind::GroupBox:
            return false;
        default:
            return true;
    }
}

TEST(AccessibleNamesTest, OptionsControlsReadTheirLabelsAndShownValues) {
    std::ostringstream out;
    WatchingHost host(out);
    COptionsDialog dialog(host);
    dialog.red = 120;
    dialog.green = 30;
    dialog.blue = 200;
    dialog.Initialise();
    const struct {
        int id;
        const char* name;
        const char* value;  // null: not checked
    } cases[] = {
        {OptDifficultyBar, "Time Difficulty (1-8): 4", "4"},
        {OptBonusBar, "Bonus Score (70K-90K): 80000", "80000"},
        {OptSoundOn, "Sound Effects On", nullptr},
        {OptSoundOff, "Sound Effects Off", nullptr},
        {OptTimeLimitOn, "Time Limit On", nullptr},
        {OptTimeLimitOff, "Time Limit Off", nullptr},
        {OptPicture, "Background Picture", nullptr},
        {OptSolidColor, "Background Solid Color", nullptr},
        {OptRedBar, "Background R", "120"},
        {OptGreenBar, "Background G", "30"},
        {OptBlueBar, "Background B", "200"},
        {OptCardBackFirst + 2, "Card Back 3", nullptr},
        {OptChooseColor, "Choose...", nullptr},
        {OptSaveChanges, "Save Changes", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dialog.AccessibleNameAt(At(dialog, c.id)), c.name) << c.id;
        // A null value must be skipped, since comparing a string with a null pointer is undefined.
        if (c.value) {
            EXPECT_EQ(dialog.AccessibleValueAt(At(dialog, c.id)), c.value) << c.id;
        }
    }
    // The value follows what the dialog shows as the bar moves.
    dialog.Scroll(OptBonusBar, SB_LINERIGHT, 0);
    // One step right takes the bonus from 80000 to 90000, the top of the range in its label.
    EXPECT_EQ(dialog.AccessibleValueAt(At(dialog, OptBonusBar)), "90000");
    dialog.Scroll(OptRedBar, SB_LINELEFT, 0);
    // Compared with the bar's own position, so the check does not depend on how far one step moves
    // it.
    EXPECT_EQ(dialog.AccessibleValueAt(At(dialog, OptRedBar)),
              std::to_string(dialog.GetScrollPos(OptRedBar)));
}

TEST(AccessibleNamesTest, SelectNamesTheInitialsAndTheListByWhatItLists) {
    std::ostringstream out;
    WatchingHost host(out);
    CSelectDialog dialog(host);
    dialog.playerInitials = "ABC";
    dialog.Initialise();
    const std::size_t list = At(dialog, kSelectList), initials = At(dialog, kSelectInitials);
    EXPECT_EQ(dialog.AccessibleNameAt(initials), "Player");
    EXPECT_EQ(dialog.AccessibleValueAt(initials), "ABC");
    EXPECT_EQ(dialog.AccessibleNameAt(list), "Game Select");
    EXPECT_EQ(dialog.AccessibleValueAt(list), "Three Peaks");
    // The click changes what the list holds and therefore its name; the position found earlier
    // still fits because the control itself stays.
    dialog.ClickControl(kSelectChallenge);
    EXPECT_EQ(dialog.AccessibleNameAt(list), "Course Select");
    EXPECT_EQ(dialog.AccessibleValueAt(list), "Pipsquare-3");
    EXPECT_EQ(dialog.AccessibleNameAt(At(dialog, kSelectRanking)), "Internet Ranking");
}

TEST(AccessibleNamesTest, EveryFocusableControlOfEveryTemplateHasAName) {
    std::vector<DialogTemplate> templates = {
        OptionsTemplate(), SelectTemplate(), RecordsTemplate(),
        AboutTemplate(),   PauseTemplate(),  RankingPasswordTemplate("https://ranking.test/")};
    for (const HelpPage& page : WithGameRows(HelpPages())) {
        const DialogTemplate* help = HelpTemplate(page.templateId);
        ASSERT_NE(help, nullptr) << page.caption;
        templates.push_back(*help);
    }
    for (const DialogTemplate& t : templates) {
        // A plain CDialog adds nothing of its own, so the names here have to come from the
        // template, without text that a derived dialog would fill in.
        CDialog dialog(t);
        dialog.Initialise();
        for (std::size_t i = 0; i < t.controls.size(); ++i) {
            const ControlTemplate& c = t.controls[i];
            // An edit and a list read their contents as their value, never as their name.
            if (!TakesFocus(c.kind)) continue;
            EXPECT_FALSE(dialog.AccessibleNameAt(i).empty()) << t.caption << " control " << c.id;
            for (int label : c.labels) {
                // Labels are signed positions in the same control list. Both bounds are asserted,
                // not just expected, because the next check uses the value as an index.
                ASSERT_GE(label, 0) << t.caption;
                ASSERT_LT(static_cast<std::size_t>(label), t.controls.size()) << t.caption;
                EXPECT_FALSE(TakesFocus(t.controls[static_cast<std::size_t>(label)].kind))
                    << t.caption << " control " << c.id << " is named by a control";
            }
        }
    }
}

TEST(AccessibleNamesTest, MnemonicMarksAreNotRead) {
    DialogTemplate t;
    t.controls = {ControlTemplate{}, ControlTemplate{}};
    // A single ampersand is dropped and a doubled one is read as one, giving "Name & title:".
    t.controls[0].text = "&Name && title:";
    t.controls[1].kind = ControlKind::Edit;
    t.controls[1].text = "typed";
    t.controls[1].labels = {0};
    CDialog dialog(t);
    dialog.Initialise();
    EXPECT_EQ(dialog.AccessibleNameAt(1), "Name & title:");
    EXPECT_EQ(dialog.AccessibleValueAt(1), "typed");
}

}  // namespace
