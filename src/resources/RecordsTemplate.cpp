// The controls of the "Records" dialog: the page's name and mode, the paging buttons, ten rows
// of the table, the half button, the statistics and "Clear".
#include "resources/RecordsTemplate.h"

#include <array>
#include <string>

#include "resources/TemplateControl.h"

namespace {

using K = ControlKind;

// Statistic i fills the control with id RecPlayed + i, so these labels must stay in the order of
// the ids from RecPlayed to RecAverage. "Completion %:", at index 3, stands beside control 1062,
// RecCompletion.
constexpr std::array<const char*, 7> kStatisticLabels = {
    "Number of rounds played:", "Number completed:",   "Number lost/quit/gave up:", "Completion %:",
    "Highest round score:",     "Lowest round score:", "Average round score:",
};

DialogTemplate Build() {
    DialogTemplate t;
    t.id = kRecordsTemplateId;
    t.caption = "Records";
    t.width = 320;
    t.height = 225;
    auto& c = t.controls;
    c.push_back(Control(RecPageName, K::StaticCenter, {}, 60, 9, 200, 9));
    c.push_back(Control(RecModeName, K::StaticCenter, {}, 60, 21, 200, 9));
    c.push_back(Control(IDC_STATIC, K::StaticCenter, "Statistics", 160, 40, 150, 8));
    c.push_back(Control(RecPrevious, K::PushButton, "<<", 10, 11, 30, 14));
    c.push_back(Control(RecNext, K::PushButton, ">>", 280, 11, 30, 14));
    // Each row's three controls share y = 40 + 12 * row, from 40 for the first to 148 for the
    // tenth, and take ids counted up from their column's first. More than ten rows would run one
    // column's ids into the next: place labels end at 1038, scores start at 1039.
    for (int row = 0; row < kRecordsRows; ++row) {
        c.push_back(Control(RecPlaceFirst + row, K::StaticLeft, std::to_string(row + 1) + ".", 16,
                            40 + 12 * row, 16, 8));
    }
    for (int row = 0; row < kRecordsRows; ++row) {
        c.push_back(Control(RecScoreFirst + row, K::StaticRight, {}, 34, 40 + 12 * row, 50, 8));
    }
    for (int row = 0; row < kRecordsRows; ++row) {
        c.push_back(Control(RecInitialsFirst + row, K::StaticLeft, {}, 94, 40 + 12 * row, 30, 8));
    }
    c.push_back(Control(RecToggleHalf, K::PushButton, "11-20", 45, 164, 50, 14));
    for (int i = 0; i < static_cast<int>(kStatisticLabels.size()); ++i) {
        // The seven lines run from y = 56 to 140, ending above the buttons at 164.
        const int y = 56 + 14 * i;
        c.push_back(Control(IDC_STATIC, K::StaticLeft,
                            kStatisticLabels[static_cast<std::size_t>(i)], 160, y, 100, 8));
        c.push_back(Control(RecPlayed + i, K::StaticLeft, {}, 264, y, 46, 8));
    }
    c.push_back(Control(RecClear, K::PushButton, "Clear", 210, 164, 50, 14));
    c.push_back(Control(RecClose, K::DefPushButton, "Close", 135, 202, 50, 14));
    return t;
}

}  // namespace

// Built on the first call; later calls return the same object, so the reference stays valid until
// the program exits.
const DialogTemplate& RecordsTemplate() {
    static const DialogTemplate records = Build();
    return records;
}
