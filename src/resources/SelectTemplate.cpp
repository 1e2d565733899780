// The Select dialog's layout: the modes on the left, the game or course on the right, the
// player's initials and the buttons below.
#include "resources/SelectTemplate.h"

#include "resources/TemplateControl.h"

namespace {

using K = ControlKind;

DialogTemplate Build() {
    DialogTemplate t;
    t.id = kSelectTemplateId;
    t.caption = "Select";
    t.width = 358;
    t.height = 135;
    t.fontName = "MS Sans Serif";
    t.fontSize = 8;
    auto& c = t.controls;
    const int listTitle =
        Add(c, GroupStart(Control(kSelectListTitle, K::StaticLeft, "Game Select", 187, 7, 164, 8)));
    c.push_back(GroupStart(Control(IDC_STATIC, K::StaticLeft, "Mode Select", 7, 7, 164, 8)));
    // The radio group: the three modes, ended by the next group start.
    c.push_back(GroupStart(Control(kSelectArcade, K::RadioButton, "Arcade", 12, 19, 48, 10)));
    c.push_back(Control(kSelectMarathon, K::RadioButton, "Marathon", 62, 19, 52, 10));
    c.push_back(Control(kSelectChallenge, K::RadioButton, "Challenge", 116, 19, 55, 10));
    c.push_back(GroupStart(Control(kSelectModeText, K::StaticCenter, {}, 7, 36, 164, 26)));
    // As in a resource script, a drop-down list's height is that of its open list.
    c.push_back(LabelledBy(GroupStart(Control(kSelectList, K::DropDownList, {}, 187, 18, 164, 100)),
                           {listTitle}));
    c.push_back(Control(kSelectDescription, K::StaticCenter, {}, 187, 36, 164, 42));
    const int player =
        Add(c, GroupStart(Control(IDC_STATIC, K::StaticLeft, "Player", 7, 88, 24, 8)));
    c.push_back(
        LabelledBy(GroupStart(Control(kSelectInitials, K::Edit, {}, 34, 86, 28, 12)), {player}));
    c.push_back(Control(IDC_STATIC, K::StaticCenter,
                        "Enter your initials here to be ranked in Arcade and Challenge mode games.",
                        7, 104, 164, 18));
    c.push_back(GroupStart(
        Disabled(Control(kSelectRanking, K::CheckBox, "Internet Ranking", 187, 88, 80, 10))));
    c.push_back(GroupStart(Control(1, K::DefPushButton, "Start Game", 244, 114, 52, 14)));
    c.push_back(Control(2, K::PushButton, "Cancel", 299, 114, 52, 14));
    return t;
}

}  // namespace

const DialogTemplate& SelectTemplate() {
    static const DialogTemplate kTemplate = Build();
    return kTemplate;
}
