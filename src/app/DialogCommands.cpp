// The menu commands that open the options, records, pause and help dialogs, and what the view
// takes back from them.
#include "dialogs/COptionsDialog.h"
#include "dialogs/CRecordsDialog.h"
#include "dialogs/HelpDialogs.h"
#include "resources/HelpTemplates.h"
#include "view/CFdWinView.h"

void CFdWinView::OnGameOptions() {
    if (screenPhase != Title) return;

    COptionsDialog dialog(host);
    dialog.timeDifficulty = timeDifficulty;
    dialog.bonusLevel = bonusLevel;
    dialog.soundOn = soundOn;
    dialog.timeLimitOn = timeLimitOn;
    dialog.cardBack = cardBack;
    dialog.red = static_cast<int>(bgRed);
    dialog.green = static_cast<int>(bgGreen);
    dialog.blue = static_cast<int>(bgBlue);
    host.DoModal(dialog);  // "Cancel" has put back the values of the opening

    if (dialog.clearAllRequested) {
        ClearAllSavedData();
        highScoreShown = 50000;
    }
    SaveData();  // the options as they were before the dialog, or the defaults after a clear

    const bool appearanceChanged = dialog.red != bgRed || dialog.green != bgGreen ||
                                   dialog.blue != bgBlue || dialog.cardBack != cardBack;
    bgRed = dialog.red;
    bgGreen = dialog.green;
    bgBlue = dialog.blue;
    soundOn = dialog.soundOn;
    bonusLevel = dialog.bonusLevel;
    timeDifficulty = dialog.timeDifficulty;
    timeLimitOn = dialog.timeLimitOn;
    cardBack = dialog.cardBack;
    ComputeRankingEligible();
    if (appearanceChanged) DrawTitleScreen();
}

void CFdWinView::OnViewRecords() {
    CRecordsDialog dialog(host);
    dialog.gameCount = kGameCount;
    dialog.courseCount = kCourseCount;
    for (std::size_t p = 0; p < kGameCount; ++p) {
        dialog.pageNames[p] = gameNames[p];
        dialog.pageScores[p] = arcadeScores[p];
        dialog.pageInitials[p] = arcadeInitials[p];
        dialog.pagePlayed[p] = roundsPlayed[p];
        dialog.pageCompleted[p] = roundsCompleted[p];
        dialog.pageTotal[p] = roundScoreTotal[p];
        dialog.pageLowest[p] = lowestRoundScore[p];
        dialog.pageHighest[p] = highestRoundScore[p];
    }
    for (std::size_t c = 0; c < kCourseCount; ++c) {
        dialog.pageNames[kGameCount + c] = courseNames[c];
        dialog.pageScores[kGameCount + c] = challengeScores[c];
        dialog.pageInitials[kGameCount + c] = challengeInitials[c];
    }

    host.DoModal(dialog);

    // Whichever way it closed, the dialog's copies come back; nothing is saved here.
    for (std::size_t p = 0; p < kGameCount; ++p) {
        arcadeScores[p] = dialog.pageScores[p];
        arcadeInitials[p] = dialog.pageInitials[p];
        roundsPlayed[p] = dialog.pagePlayed[p];
        roundsCompleted[p] = dialog.pageCompleted[p];
        roundScoreTotal[p] = dialog.pageTotal[p];
        lowestRoundScore[p] = dialog.pageLowest[p];
        highestRoundScore[p] = dialog.pageHighest[p];
    }
    for (std::size_t c = 0; c < kCourseCount; ++c) {
        challengeScores[c] = dialog.pageScores[kGameCount + c];
        challengeInitials[c] = dialog.pageInitials[kGameCount + c];
    }
}

void CFdWinView::OnPause() {
    PauseRound();
    CPauseDialog dialog;
    host.DoModal(dialog);  // every way of closing it resumes
    ResumeRound();
}

void CFdWinView::OnHowToPlay(int commandId) {
    const int templateId = HelpTemplateForCommand(commandId);
    if (templateId == 0) return;
    const bool paused = screenPhase == Playing;
    if (paused) PauseRound();
    CHelpDialog dialog(templateId);
    host.DoModal(dialog);
    if (paused) ResumeRound();  // shows the playfield again; restarts timers only in play
}
