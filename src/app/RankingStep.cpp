// The ranking password step of the game-over wait: the dialog with the password for the
// ranking page, for what was played and its final score.
#include "dialogs/CRankingPasswordDialog.h"
#include "ranking/RankingPassword.h"
#include "view/CFdWinView.h"

// The password has a table index for every game and every course the data file keeps.
static_assert(kRankedGames == kGameCount && kRankedCourses == kCourseCount);

void CFdWinView::ShowRankingPassword() {
    if (!isChallenge) courseId = gameId;
    const std::size_t index = static_cast<std::size_t>(courseId - 1);
    CRankingPasswordDialog dialog(host, rankingSettingsFile);
    dialog.SetData(score, isChallenge, courseId,
                   isChallenge ? courseNames[index] : gameNames[index], initials);
    host.DoModal(dialog);
}
