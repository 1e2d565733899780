// Dialog template 130, "Game Options", and the ids of its controls.
#pragma once

#include "platform/Dialog.h"

// Numbers the Game Options dialog and its controls, so that the code building the template and the
// code using the dialog agree on ids. Card back ids must stay consecutive, because the builder
// adds the button's index to the first.
constexpr int kOptionsTemplateId = 130;

enum OptionsControl : int {
    OptSaveChanges = 1,  // the default button
    OptCancel = 2,
    OptSetDefaults = 3,
    OptDifficultyBar = 1000,
    OptSoundOn = 1001,
    OptBonusBar = 1002,
    OptSoundOff = 1003,
    OptTimeLimitOn = 1004,
    OptTimeLimitOff = 1006,
    OptPicture = 1010,
    OptSolidColor = 1011,
    OptRedBar = 1012,
    OptGreenBar = 1013,
    OptBlueBar = 1014,
    OptRedValue = 1015,
    OptGreenValue = 1016,
    OptBlueValue = 1017,
    OptDifficultyLabel = 1018,
    OptBonusLabel = 1019,
    OptChooseColor = 1020,
    OptCardBackFirst = 1021,  // "1" .. "5" are 1021 .. 1025
    OptCardBackLast = 1025,
    OptClearAll = 1059,
};

const DialogTemplate& OptionsTemplate();
