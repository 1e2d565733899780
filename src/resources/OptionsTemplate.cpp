// The controls of the "Game Options" dialog, in their tab order.
#include "resources/OptionsTemplate.h"

#include <string>

#include "resources/TemplateControl.h"

namespace {

using K = ControlKind;

// Shown at the bottom of the dialog in a box 26 units high, enough for three 8-unit lines; longer
// wording needs a taller box.
constexpr const char* kWarningText =
    "Warning!  This button does what it says!  All options will be reset to default, all "
    "Marathon mode records will be zeroed, and all score records will be reset to defaults!";

// A scroll bar with "Easy" to its left and "Hard" to its right.
void AddDifficultyRow(std::vector<ControlTemplate>& controls, int barId, int y) {
    // Text is 8 units high and the bar 10, so y + 1 centres the words on the bar.
    controls.push_back(Control(IDC_STATIC, K::StaticLeft, "Easy", 10, y + 1, 20, 8));
    controls.push_back(Control(barId, K::HScrollBar, {}, 32, y, 136, 10));
    controls.push_back(Control(IDC_STATIC, K::StaticLeft, "Hard", 172, y + 1, 20, 8));
}

// A labelled On/Off pair; the On and Off captions are statics beside the buttons.
void AddOnOffRow(std::vector<ControlTemplate>& controls, const char* label, int onId, int offId,
                 int y) {
    // The label starts a group to close whatever group came before it, and the On button starts
    // another that runs through Off. The two buttons thus exclude each other without touching the
    // radio buttons of the next row.
    controls.push_back(GroupStart(Control(IDC_STATIC, K::StaticLeft, label, 10, y + 1, 60, 8)));
    controls.push_back(GroupStart(Control(onId, K::RadioButton, {}, 80, y, 10, 10)));
    controls.push_back(Control(IDC_STATIC, K::StaticLeft, "On", 92, y + 1, 16, 8));
    controls.push_back(Control(offId, K::RadioButton, {}, 116, y, 10, 10));
    controls.push_back(Control(IDC_STATIC, K::StaticLeft, "Off", 128, y + 1, 16, 8));
}

DialogTemplate Build() {
    DialogTemplate t;
    t.id = kOptionsTemplateId;
    t.caption = "Game Options";
    t.width = 200;
    t.height = 266;
    auto& c = t.controls;
    // The three buttons come first in the list, and so in tab order, though they sit at the
    // bottom. Their order there is not left to right: Set Defaults, at x 72, lies between the
    // other two.
    c.push_back(
        GroupStart(Control(OptSaveChanges, K::DefPushButton, "Save Changes", 10, 244, 56, 14)));
    c.push_back(Control(OptCancel, K::PushButton, "Cancel", 134, 244, 56, 14));
    c.push_back(Control(OptSetDefaults, K::PushButton, "Set Defaults", 72, 244, 56, 14));

    // The two slider labels have ids of their own instead of IDC_STATIC, so each can be found and
    // its text changed.
    c.push_back(
        Control(OptDifficultyLabel, K::StaticLeft, "Time Difficulty (1-8): ", 10, 8, 180, 8));
    AddDifficultyRow(c, OptDifficultyBar, 19);
    c.push_back(Control(OptBonusLabel, K::StaticLeft, "Bonus Score (70K-90K): ", 10, 36, 180, 8));
    AddDifficultyRow(c, OptBonusBar, 47);

    AddOnOffRow(c, "Sound Effects", OptSoundOn, OptSoundOff, 65);
    AddOnOffRow(c, "Time Limit", OptTimeLimitOn, OptTimeLimitOff, 79);

    // This label ends the Time Limit pair, and Picture then opens the group that Solid Color
    // belongs to.
    c.push_back(GroupStart(Control(IDC_STATIC, K::StaticLeft, "Background", 10, 96, 60, 8)));
    c.push_back(GroupStart(Control(OptPicture, K::RadioButton, "Picture", 80, 95, 44, 10)));
    c.push_back(Control(OptSolidColor, K::RadioButton, "Solid Color", 128, 95, 60, 10));
    // The colour rows, each a letter and a bar; the first letter ends the background pair.
    c.push_back(GroupStart(Control(IDC_STATIC, K::StaticLeft, "R", 20, 111, 8, 8)));
    c.push_back(Control(OptRedBar, K::HScrollBar, {}, 32, 110, 120, 10));
    c.push_back(Control(IDC_STATIC, K::StaticLeft, "G", 20, 125, 8, 8));
    c.push_back(Control(OptGreenBar, K::HScrollBar, {}, 32, 124, 120, 10));
    c.push_back(Control(IDC_STATIC, K::StaticLeft, "B", 20, 139, 8, 8));
    c.push_back(Control(OptBlueBar, K::HScrollBar, {}, 32, 138, 120, 10));
    // The value fields start empty, each level with its bar: y 111, 125 and 139 beside bars at
    // 110, 124 and 138.
    c.push_back(Control(OptRedValue, K::StaticLeft, {}, 158, 111, 24, 8));
    c.push_back(Control(OptGreenValue, K::StaticLeft, {}, 158, 125, 24, 8));
    c.push_back(Control(OptBlueValue, K::StaticLeft, {}, 158, 139, 24, 8));
    c.push_back(Control(OptChooseColor, K::PushButton, "Choose...", 72, 153, 56, 14));

    c.push_back(GroupStart(Control(IDC_STATIC, K::StaticLeft, "Card Back", 10, 177, 40, 8)));
    for (int i = 0; i < 5; ++i) {
        // Choice i has the id OptCardBackFirst + i and the caption i + 1. The last, i = 4, has id
        // 1025 and x 56 + 104 = 160, ending at 182 within the 200-unit width.
        ControlTemplate radio = Control(OptCardBackFirst + i, K::RadioButton, std::to_string(i + 1),
                                        56 + 26 * i, 176, 22, 10);
        // Only the first button starts a group, which makes the five a single choice.
        radio.groupStart = i == 0;
        c.push_back(radio);
    }

    // Starting a group here closes the card back choice.
    c.push_back(
        GroupStart(Control(OptClearAll, K::PushButton, "Clear All Saved Data", 40, 194, 120, 14)));
    c.push_back(Control(IDC_STATIC, K::StaticCenter, kWarningText, 10, 212, 180, 26));
    return t;
}

}  // namespace

const DialogTemplate& OptionsTemplate() {
    // Built on the first call and shared by later ones, so the reference remains valid.
    static const DialogTemplate options = Build();
    return options;
}
