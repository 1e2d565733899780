// Dialog template 167: the Internet Ranking Password dialog's controls, texts and rectangles.
#include "resources/RankingTemplate.h"

#include "platform/Host.h"
#include "resources/TemplateControl.h"

// Builds the ranking password dialog anew on each call, because its note begins with the caller's
// page address; the name, initials, score and password controls start with no text.
DialogTemplate RankingPasswordTemplate(const std::string& pageAddress) {
    DialogTemplate dialog;
    dialog.id = kRankingTemplateId;
    dialog.caption = "Internet Ranking Password";
    dialog.width = 186;
    dialog.height = 103;
    dialog.fontName = "MS Sans Serif";
    dialog.fontSize = 8;

    ControlTemplate password = Control(kRankingPassword, ControlKind::Edit, "", 45, 30, 134, 12);
    password.readOnly = true;
    const std::string note = pageAddress + "\nTip: Highlight the code and press CTRL+C to Copy." +
                             "\nThen Paste it directly onto the " +
                             "\nInternet Ranking entry form.";

    // Top to bottom, the order Tab takes them in; the edit is named by its label.
    auto& c = dialog.controls;
    c.push_back(Control(kRankingName, ControlKind::StaticLeft, "", 7, 7, 172, 8));
    c.push_back(Control(kRankingInitials, ControlKind::StaticLeft, "", 7, 18, 40, 8));
    c.push_back(Control(kRankingScore, ControlKind::StaticRight, "", 99, 18, 80, 8));
    // Add answers the label's index in the list, which the edit refers to, so the label goes in
    // first.
    const int label =
        Add(c, Control(IDC_STATIC, ControlKind::StaticLeft, "Password:", 7, 32, 36, 8));
    c.push_back(LabelledBy(password, {label}));
    // Four lines of 8 units take 32 of the 34, ending at 81, above the button at 84; another line
    // means moving the button and growing the dialog.
    c.push_back(Control(IDC_STATIC, ControlKind::StaticLeft, note, 7, 47, 172, 34));
    // Centred: (186 - 50) / 2 = 68.
    c.push_back(Control(IDOK, ControlKind::DefPushButton, "OK", 68, 84, 50, 14));
    return dialog;
}
