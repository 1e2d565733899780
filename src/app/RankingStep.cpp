// The ranking password step of the game-over wait: the dialog with the password for the
// ranking page, for what was played and its final score.
#include "dialogs/CRankingPasswordDialog.h"
#include "ranking/RankingPassword.h"
#include "view/CFdWinView.h"

// The password has a table index for every course the data file keeps (and for every game
// marked ranked: resources/GameTable.h).
static_assert(kRankedCourses == kCourseCount,
              "a course more needs its index in the ranking password: raise kRankedCourses in "
              "ranking/RankingPassword.h (a new password format, shared with the ranking "
              "server)");

void CFdWinView::ShowRankingPassword() {
    if (!isChallenge && !FindGame(gameId)->ranked) return;  // no board for it
    if (!isChallenge) courseId = gameId;
    const std::size_t index = static_cast<std::size_t>(courseId - 1);
    CRankingPasswordDialog dialog(host, rankingSettingsFile);
    dialog.SetData(score, isChallenge, courseId,
                   isChallenge ? courseNames[index] : gameNames[index], initials);
    host.DoModal(dialog);
}
