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

// A labelled scroll bar with "Easy" to its left and "Hard" to its right; the label above it
// names it and shows its value after its fixed text.
void AddDifficultyRow(std::vector<ControlTemplate>& controls, int labelId, const char* label,
                      int barId, int y) {
    const int name = Add(controls, Control(labelId, K::StaticLeft, label, 10, y - 11, 180, 8));
    controls.push_back(Control(IDC_STATIC, K::StaticLeft, "Easy", 10, y + 1, 20, 8));
    controls.push_back(
        ValueFrom(LabelledBy(Control(barId, K::HScrollBar, {}, 32, y, 136, 10), {name}), name));
    controls.push_back(Control(IDC_STATIC, K::StaticLeft, "Hard", 172, y + 1, 20, 8));
}

// A labelled On/Off pair; the On and Off captions are statics beside the buttons, and each
// button is named by the row's label and its caption.
void AddOnOffRow(std::vector<ControlTemplate>& controls, const char* label, int onId, int offId,
                 int y) {
    const int row =
        Add(controls, GroupStart(Control(IDC_STATIC, K::StaticLeft, label, 10, y + 1, 60, 8)));
    const int on = row + 2, off = row + 4;
    controls.push_back(
        LabelledBy(GroupStart(Control(onId, K::RadioButton, {}, 80, y, 10, 10)), {row, on}));
    controls.push_back(Control(IDC_STATIC, K::StaticLeft, "On", 92, y + 1, 16, 8));
    controls.push_back(LabelledBy(Control(offId, K::RadioButton, {}, 116, y, 10, 10), {row, off}));
    controls.push_back(Control(IDC_STATIC, K::StaticLeft, "Off", 128, y + 1, 16, 8));
}

// A colour row: its letter and its bar; answers the bar's position.
int AddColourRow(std::vector<ControlTemplate>& controls, int group, const char* letter, int barId,
                 int y) {
    const int name = Add(controls, Control(IDC_STATIC, K::StaticLeft, letter, 20, y + 1, 8, 8));
    return Add(controls,
               LabelledBy(Control(barId, K::HScrollBar, {}, 32, y, 120, 10), {group, name}));
}

// The controls top to bottom, the order Tab takes them in; the buttons come last.
DialogTemplate Build() {
    DialogTemplate t;
    t.id = kOptionsTemplateId;
    t.caption = "Game Options";
    t.width = 200;
    t.height = 266;
    auto& c = t.controls;
    AddDifficultyRow(c, OptDifficultyLabel, "Time Difficulty (1-8): ", OptDifficultyBar, 19);
    AddDifficultyRow(c, OptBonusLabel, "Bonus Score (70K-90K): ", OptBonusBar, 47);

    AddOnOffRow(c, "Sound Effects", OptSoundOn, OptSoundOff, 65);
    AddOnOffRow(c, "Time Limit", OptTimeLimitOn, OptTimeLimitOff, 79);

    const int background =
        Add(c, GroupStart(Control(IDC_STATIC, K::StaticLeft, "Background", 10, 96, 60, 8)));
    c.push_back(LabelledBy(
        GroupStart(Control(OptPicture, K::RadioButton, "Picture", 80, 95, 44, 10)), {background}));
    c.push_back(LabelledBy(Control(OptSolidColor, K::RadioButton, "Solid Color", 128, 95, 60, 10),
                           {background}));
    // The colour rows, each a letter and a bar; the first letter ends the background pair.
    // The statics to the right show the bars' values.
    const int colours = static_cast<int>(c.size());
    const int bars[] = {AddColourRow(c, background, "R", OptRedBar, 110),
                        AddColourRow(c, background, "G", OptGreenBar, 124),
                        AddColourRow(c, background, "B", OptBlueBar, 138)};
    c[static_cast<std::size_t>(colours)].groupStart = true;
    const int valueIds[] = {OptRedValue, OptGreenValue, OptBlueValue};
    for (int i = 0; i < 3; ++i) {
        c[static_cast<std::size_t>(bars[i])].valueFrom =
            Add(c, Control(valueIds[i], K::StaticLeft, {}, 158, 111 + 14 * i, 24, 8));
    }
    c.push_back(Control(OptChooseColor, K::PushButton, "Choose...", 72, 153, 56, 14));

    const int cardBack =
        Add(c, GroupStart(Control(IDC_STATIC, K::StaticLeft, "Card Back", 10, 177, 40, 8)));
    for (int i = 0; i < 5; ++i) {
        ControlTemplate radio = Control(OptCardBackFirst + i, K::RadioButton, std::to_string(i + 1),
                                        56 + 26 * i, 176, 22, 10);
        radio.groupStart = i == 0;
        c.push_back(LabelledBy(radio, {cardBack}));
    }

    c.push_back(
        GroupStart(Control(OptClearAll, K::PushButton, "Clear All Saved Data", 40, 194, 120, 14)));
    c.push_back(Control(IDC_STATIC, K::StaticCenter, kWarningText, 10, 212, 180, 26));

    c.push_back(
        GroupStart(Control(OptSaveChanges, K::DefPushButton, "Save Changes", 10, 244, 56, 14)));
    c.push_back(Control(OptSetDefaults, K::PushButton, "Set Defaults", 72, 244, 56, 14));
    c.push_back(Control(OptCancel, K::PushButton, "Cancel", 134, 244, 56, 14));
    return t;
}

}  // namespace

const DialogTemplate& OptionsTemplate() {
    // Built on the first call and shared by later ones, so the reference remains valid.
    static const DialogTemplate options = Build();
    return options;
}
