// The Select dialog's layout: the modes on the left, the game or course on the right, the
// player's initials and the buttons below.
#include "resources/SelectTemplate.h"

namespace {

struct Place {
    int x, y, w, h;
};

ControlTemplate Control(int id, ControlKind kind, std::string text, Place at,
                        bool groupStart = false) {
    ControlTemplate c;
    c.id = id;
    c.kind = kind;
    c.text = std::move(text);
    c.x = at.x;
    c.y = at.y;
    c.w = at.w;
    c.h = at.h;
    c.groupStart = groupStart;
    return c;
}

DialogTemplate Build() {
    DialogTemplate t;
    t.id = kSelectTemplateId;
    t.caption = "Select";
    t.width = 358;
    t.height = 135;
    t.fontName = "MS Sans Serif";
    t.fontSize = 8;
    using K = ControlKind;
    t.controls = {
        Control(kSelectListTitle, K::StaticLeft, "Game Select", {187, 7, 164, 8}, true),
        Control(IDC_STATIC, K::StaticLeft, "Mode Select", {7, 7, 164, 8}, true),
        // The radio group: the three modes, ended by the next group start.
        Control(kSelectArcade, K::RadioButton, "Arcade", {12, 19, 48, 10}, true),
        Control(kSelectMarathon, K::RadioButton, "Marathon", {62, 19, 52, 10}),
        Control(kSelectChallenge, K::RadioButton, "Challenge", {116, 19, 55, 10}),
        Control(kSelectModeText, K::StaticCenter, "", {7, 36, 164, 26}, true),
        // As in a resource script, a drop-down list's height is that of its open list.
        Control(kSelectList, K::DropDownList, "", {187, 18, 164, 100}, true),
        Control(kSelectDescription, K::StaticCenter, "", {187, 36, 164, 42}),
        Control(IDC_STATIC, K::StaticLeft, "Player", {7, 88, 24, 8}, true),
        Control(kSelectInitials, K::Edit, "", {34, 86, 28, 12}, true),
        Control(IDC_STATIC, K::StaticCenter,
                "Enter your initials here to be ranked in Arcade and Challenge mode games.",
                {7, 104, 164, 18}),
        Control(kSelectRanking, K::CheckBox, "Internet Ranking", {187, 88, 80, 10}, true),
        Control(1, K::DefPushButton, "Start Game", {244, 114, 52, 14}, true),
        Control(2, K::PushButton, "Cancel", {299, 114, 52, 14}),
    };
    for (ControlTemplate& c : t.controls) {
        if (c.id == kSelectRanking) c.disabled = true;
    }
    return t;
}

}  // namespace

const DialogTemplate& SelectTemplate() {
    static const DialogTemplate kTemplate = Build();
    return kTemplate;
}
