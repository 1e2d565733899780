// The "Records" dialog: showing a page and its half, the statistics, paging round the ring of
// pages, and clearing the page shown.
#include "dialogs/CRecordsDialog.h"

#include <cstdio>

#include "platform/Host.h"
#include "platform/TextCodec.h"
#include "resources/GameTable.h"
#include "resources/RecordsTemplate.h"
#include "savedata/SavedFields.h"
#include "savedata/StatisticsArithmetic.h"

namespace {

// A lowest score equal to this marks a game without one yet; ShowStatistics shows it as 0, while
// the copy in pageLowest keeps the marker.
constexpr int kNoLowestScore = 99999;
constexpr const char* kNotApplicable = "N/A";

}  // namespace

// Cuts the text instead of rounding it: 66.666667 becomes "66.66%", 100.000000 becomes "100.0%"
// and 5.000000 becomes "5.000%".
std::string CompletionText(int completed, int played) {
    const double percent = PercentOf(completed, played);
    char text[64];
    std::snprintf(text, sizeof text, "%f", percent);
    return std::string(text).substr(0, 5) + "%";
}

CRecordsDialog::CRecordsDialog(Host& host) : CDialog(RecordsTemplate()), host_(host) {}

// Each run starts at the first game's upper half. ShowPage reads the page arrays at once, so the
// caller must have filled them before running the dialog.
bool CRecordsDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    page = 0;
    secondHalf = false;
    ShowPage();
    return true;
}

void CRecordsDialog::OnCommand(int id, int code) {
    if (code != BN_CLICKED) return;
    switch (id) {
        case RecToggleHalf:
            return OnToggleHalf();
        case RecPrevious:
            return OnPrevious();
        case RecNext:
            return OnNext();
        case RecClear:
            return OnClear();
        default:
            return;
    }
}

// Pages 0 to gameCount - 1 are games and the courses follow. The page indexes every array
// directly, so gameCount + courseCount must not exceed kPageSlots.
void CRecordsDialog::ShowPage() {
    const auto p = static_cast<std::size_t>(page);
    SetDlgItemText(RecPageName, pageNames[p]);
    SetDlgItemText(RecModeName, page < gameCount ? "Arcade Mode" : "Challenge Mode");

    // In the second half, row 0 shows the entry at index kRecordsRows; the place number is one
    // more than the index.
    const int first = secondHalf ? kRecordsRows : 0;
    for (int row = 0; row < kRecordsRows; ++row) {
        const auto entry = static_cast<std::size_t>(first + row);
        SetDlgItemText(RecPlaceFirst + row, std::to_string(first + row + 1) + ".");
        SetDlgItemText(RecScoreFirst + row, std::to_string(pageScores[p][entry]));
        // The initials are held as Latin-1 bytes and need converting for the control, or
        // characters beyond ASCII would come out wrong.
        SetDlgItemText(RecInitialsFirst + row, Utf8FromLatin1(pageInitials[p][entry]));
    }
    ShowStatistics();
}

void CRecordsDialog::ShowStatistics() {
    if (page >= gameCount) {
        // Courses keep no statistics.
        for (int id = RecPlayed; id <= RecAverage; ++id) SetDlgItemText(id, kNotApplicable);
        return;
    }
    const auto p = static_cast<std::size_t>(page);
    const int played = pagePlayed[p];
    SetDlgItemText(RecPlayed, std::to_string(played));
    // Pages count from 0 but game ids from 1, so page 0 looks up game 1. A game without a row is
    // treated as one that counts completed rounds.
    const GameRow* game = FindGame(page + 1);
    if (game && !game->countsCompleted) {  // its rounds are neither won nor lost
        for (int id : {RecCompleted, RecLost, RecCompletion}) SetDlgItemText(id, kNotApplicable);
    } else {
        SetDlgItemText(RecCompleted, std::to_string(pageCompleted[p]));
        SetDlgItemText(RecLost, std::to_string(SaturatingDifference(played, pageCompleted[p])));
        SetDlgItemText(RecCompletion, CompletionText(pageCompleted[p], played));
    }
    SetDlgItemText(RecHighest, std::to_string(pageHighest[p]));
    SetDlgItemText(RecLowest, std::to_string(pageLowest[p] == kNoLowestScore ? 0 : pageLowest[p]));
    SetDlgItemText(RecAverage, std::to_string(AverageOf(pageTotal[p], played)));
}

void CRecordsDialog::OnToggleHalf() {
    secondHalf = !secondHalf;
    // The button names the half that the next press will bring, not the one now shown.
    SetDlgItemText(RecToggleHalf, secondHalf ? "1-10" : "11-20");
    ShowPage();
}

void CRecordsDialog::OnPrevious() {
    // With nine games and nine courses, going back from page 0 leads to page 17. The chosen half
    // is kept.
    page = page == 0 ? gameCount + courseCount - 1 : page - 1;
    ShowPage();
}

void CRecordsDialog::OnNext() {
    page = page == gameCount + courseCount - 1 ? 0 : page + 1;
    ShowPage();
}

void CRecordsDialog::OnClear() {
    const std::string text = "Are you sure you want to clear the records and stats for " +
                             GetDlgItemText(RecPageName) + "?";
    // No is the default: Enter never wipes anything.
    if (host_.MessageBox(text, "Clear Records", MB_YESNO | MB_DEFBUTTON2) != IDYES) return;

    // The cleared table and statistics, taken from a scratch record cleared the same way.
    SavedFields cleared;
    const bool gamePage = page < gameCount;
    // Index 0 merely keeps the statistics reads below within their arrays.
    const int statistics = gamePage ? page : 0;  // a course page's statistics go nowhere
    // Course tables count from 0 on their own: with nine games, page 11 is course table 2.
    const int index = gamePage ? page : page - gameCount;
    if (gamePage) {
        cleared.ClearArcadeTable(index);
    } else {
        cleared.ClearChallengeTable(index);
    }
    const auto p = static_cast<std::size_t>(page);
    const auto i = static_cast<std::size_t>(index);
    const auto s = static_cast<std::size_t>(statistics);
    // The two kinds of table are sized by their own counts; their rows are alike.
    pageScores[p] = gamePage ? cleared.arcadeScores[i] : cleared.challengeScores[i];
    pageInitials[p] = gamePage ? cleared.arcadeInitials[i] : cleared.challengeInitials[i];
    pagePlayed[p] = cleared.roundsPlayed[s];
    pageCompleted[p] = cleared.roundsCompleted[s];
    pageTotal[p] = cleared.roundScoreTotal[s];
    pageLowest[p] = cleared.lowestRoundScore[s];
    pageHighest[p] = cleared.highestRoundScore[s];
    // Only the dialog's copies have changed so far, and this redraws the page from them in the
    // same half.
    ShowPage();
}
