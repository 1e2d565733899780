// CRecordsDialog: the "Records" dialog. It pages through copies of the nine Arcade tables and
// the nine Challenge tables with the games' statistics, and can clear one of them; the caller
// takes every copy back when it closes.
#pragma once

#include <array>
#include <string>

#include "platform/Dialog.h"
#include "savedata/SavedFields.h"

class Host;

class CRecordsDialog : public CDialog {
public:
    static constexpr int kPageSlots = kGameCount + kCourseCount;  // the games, then the courses
    static constexpr int kEntries = 20;

    // The host shows the question of "Clear".
    explicit CRecordsDialog(Host& host);
    ~CRecordsDialog() override = default;

    std::array<std::string, kPageSlots> pageNames;
    std::array<std::array<int, kEntries>, kPageSlots> pageScores{};
    std::array<std::array<std::string, kEntries>, kPageSlots> pageInitials;
    // Statistics of the game pages.
    std::array<int, kPageSlots> pagePlayed{}, pageCompleted{}, pageTotal{}, pageLowest{},
        pageHighest{};
    int page = 0;             // the page shown
    bool secondHalf = false;  // entries 11 to 20 are shown
    int gameCount = kGameCount;
    int courseCount = kCourseCount;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int code) override;

private:
    void ShowPage();
    void ShowStatistics();
    void OnToggleHalf();
    void OnPrevious();
    void OnNext();
    void OnClear();

    Host& host_;
};

// The completion percentage as the dialog shows it: "%f" cut to five characters, then "%".
std::string CompletionText(int completed, int played);
