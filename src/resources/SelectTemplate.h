// Dialog template 131, the Select dialog, and the ids of its controls.
#pragma once

#include "platform/Dialog.h"

inline constexpr int kSelectTemplateId = 131;

enum SelectControl : int {
    kSelectArcade = 1001,       // radio button
    kSelectMarathon = 1003,     // radio button
    kSelectList = 1006,         // drop-down list of the games or the courses
    kSelectDescription = 1007,  // what the chosen game or course is
    kSelectModeText = 1008,     // what the chosen mode is
    kSelectInitials = 1009,     // edit
    kSelectChallenge = 1010,    // radio button
    kSelectRanking = 1021,      // check box "Internet Ranking"
    kSelectListTitle = 1062,    // "Game Select" or "Course Select"
};

const DialogTemplate& SelectTemplate();
