// Template 131: its frame, every control with its id, kind and text, and a layout that fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "resources/SelectTemplate.h"

namespace {

// Checks the dialog template first as plain data, then as a live dialog. The first test walks the
// template's controls beside a table of expected rows in the same order, with ControlCase as one
// row. The second builds a CDialog from the template and clicks a radio button, and the third
// measures the height of two text controls. The tests share no state, so they can run in any
// order.
struct ControlCase {
    int id;
    ControlKind kind;
    const char* text;  // nullptr: filled in at run time
};

TEST(SelectTemplate, FrameAndControls) {
    const DialogTemplate& t = SelectTemplate();
    EXPECT_EQ(t.id, 131);
    EXPECT_EQ(t.caption, "Select");
    EXPECT_EQ(t.width, 358);
    EXPECT_EQ(t.height, 135);
    EXPECT_EQ(t.fontName, "MS Sans Serif");
    EXPECT_EQ(t.fontSize, 8);

    using K = ControlKind;
    const ControlCase expected[] = {
        {1062, K::StaticLeft, "Game Select"},
        {IDC_STATIC, K::StaticLeft, "Mode Select"},
        {1001, K::RadioButton, "Arcade"},
        {1003, K::RadioButton, "Marathon"},
        {1010, K::RadioButton, "Challenge"},
        {1008, K::StaticCenter, nullptr},
        {1006, K::DropDownList, nullptr},
        {1007, K::StaticCenter, nullptr},
        {IDC_STATIC, K::StaticLeft, "Player"},
        {1009, K::Edit, nullptr},
        {IDC_STATIC, K::StaticCenter,
         "Enter your initials here to be ranked in Arcade and Challenge mode games."},
        {1021, K::CheckBox, "Internet Ranking"},
        {1, K::DefPushButton, "Start Game"},
        {2, K::PushButton, "Cancel"},
    };
    // Fatal on a mismatch, because the loop below indexes expected with the template's own count
    // and would run past its end.
    ASSERT_EQ(t.controls.size(), std::size(expected));
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const ControlTemplate& c = t.controls[i];
        EXPECT_EQ(c.id, expected[i].id) << i;
        EXPECT_EQ(c.kind, expected[i].kind) << i;
        if (expected[i].text != nullptr) {
            EXPECT_EQ(c.text, expected[i].text) << i;
        }
        EXPECT_EQ(c.disabled, c.id == 1021) << i;
        EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.w > 0 && c.h > 0) << i;
        // A control may touch the edge: at x 300 a width of 58 ends at 358 and passes, 59 fails.
        EXPECT_LE(c.x + c.w, t.width) << i;
        EXPECT_LE(c.y + c.h, t.height) << i;
    }
}

// Clicking one mode clears the other two and touches nothing outside the group.
TEST(SelectTemplate, TheThreeModesAreOneRadioGroup) {
    CDialog dialog(SelectTemplate());
    dialog.Initialise();
    dialog.CheckDlgButton(1021, true);
    // With all three asked to be checked first, a cleared 1001 or 1010 can be put down to the
    // click.
    for (int id : {1001, 1003, 1010}) dialog.CheckDlgButton(id, true);
    dialog.EnableControl(1021, true);
    dialog.ClickControl(1003);
    EXPECT_FALSE(dialog.IsDlgButtonChecked(1001));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(1003));
    EXPECT_FALSE(dialog.IsDlgButtonChecked(1010));
    EXPECT_TRUE(dialog.IsDlgButtonChecked(1021));
}

// Descriptions of three lines and the course's five lines have room.
TEST(SelectTemplate, TheDescriptionsHaveRoomForTheirLines) {
    const auto& controls = SelectTemplate().controls;
    auto height = [&](int id) {
        return std::find_if(controls.begin(), controls.end(),
                            [id](const ControlTemplate& c) { return c.id == id; })
            ->h;
    };
    // Counts 8 template units a line, so 1008 needs at least 24 and 1007 at least 40.
    EXPECT_GE(height(1008), 3 * 8);
    EXPECT_GE(height(1007), 5 * 8);
}

}  // namespace
