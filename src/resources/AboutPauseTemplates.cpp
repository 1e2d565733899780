// The controls of the About box and of the "Game Paused" dialog.
#include "resources/AboutPauseTemplates.h"

#include "platform/Host.h"
#include "resources/TemplateControl.h"

// Supplies the fixed layouts of two dialogs as shared, read-only templates. Each function builds
// its template in a lambda that runs on the first call only, and later calls return a reference to
// the same static object, so callers need not copy or free it.
const DialogTemplate& AboutTemplate() {
    static const DialogTemplate about = [] {
        DialogTemplate t;
        t.id = kAboutTemplateId;
        t.caption = "About Pipsquare for Windows";
        t.width = 235;
        t.height = 137;
        t.controls = {
            PictureControl(kProgramIconId, 11, 17, 21, 20),
            Control(IDC_STATIC, ControlKind::StaticLeft, "Pipsquare for Windows 1.4", 40, 10, 130,
                    8),
            Control(IDC_STATIC, ControlKind::StaticLeft,
                    "Please see the Read Me file for photo credits and other additional "
                    "information about the Pipsquare games.",
                    40, 30, 185, 32),
            GroupStart(Control(IDOK, ControlKind::DefPushButton, "OK", 178, 7, 50, 14)),
        };
        return t;
    }();
    return about;
}

const DialogTemplate& PauseTemplate() {
    static const DialogTemplate pause = [] {
        DialogTemplate t;
        t.id = kPauseTemplateId;
        t.caption = "Game Paused";
        t.width = 184;
        t.height = 42;
        // The button is centred both ways: (184 - 50) / 2 = 67 and (42 - 14) / 2 = 14, so a new
        // dialog size needs new button coordinates.
        t.controls = {
            Control(IDOK, ControlKind::DefPushButton, "Resume", 67, 14, 50, 14),
        };
        return t;
    }();
    return pause;
}
