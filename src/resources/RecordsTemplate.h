// Dialog template 138, "Records", and the ids of its controls.
#pragma once

#include "platform/Dialog.h"

constexpr int kRecordsTemplateId = 138;

enum RecordsControl : int {
    RecClose = 1,  // the default button
    RecPageName = 1023,
    RecNext = 1024,
    RecPrevious = 1025,
    RecToggleHalf = 1028,
    RecPlaceFirst = 1029,     // place labels 1029 .. 1038
    RecScoreFirst = 1039,     // scores 1039 .. 1048
    RecInitialsFirst = 1049,  // initials 1049 .. 1058
    RecPlayed = 1059,
    RecCompleted = 1060,
    RecLost = 1061,
    RecCompletion = 1062,
    RecHighest = 1063,
    RecLowest = 1064,
    RecAverage = 1065,
    RecModeName = 1066,
    RecClear = 1067,
};

constexpr int kRecordsRows = 10;  // entries shown at a time

const DialogTemplate& RecordsTemplate();
