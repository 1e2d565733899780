// The ranking password dialog: its inputs and the building of the password when it opens.
#include "dialogs/CRankingPasswordDialog.h"

#include <utility>

#include "platform/TextCodec.h"
#include "ranking/RankingPassword.h"
#include "resources/RankingTemplate.h"

// Collects the inputs for a ranking password and builds it once, when the dialog opens. The
// settings are loaded at construction, SetData has to supply the game's data before the dialog
// runs, and OnInitDialog reads both.
CRankingPasswordDialog::CRankingPasswordDialog(Host& host,
                                               const std::filesystem::path& settingsFile)
    : CRankingPasswordDialog(host, LoadRankingSettings(settingsFile)) {}

// The base class is built before settings_, so the page address is read before the settings are
// moved away.
CRankingPasswordDialog::CRankingPasswordDialog(Host& host, RankingSettingsLoad settings)
    : CDialog(RankingPasswordTemplate(settings.available ? settings.settings.pageAddress : "")),
      host_(host),
      settings_(std::move(settings)) {}

CRankingPasswordDialog::~CRankingPasswordDialog() = default;

void CRankingPasswordDialog::SetData(int score, bool challenge, int index, const std::string& name,
                                     const std::string& initials) {
    finalScore = score;
    challengeGame = challenge;
    tableIndex = index;
    tableName = name;
    playerInitials = initials;
}

bool CRankingPasswordDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kRankingInitials, Utf8FromLatin1(playerInitials));
    SetDlgItemText(kRankingScore, std::to_string(finalScore));
    SetDlgItemText(kRankingName, tableName);

    // Without settings the dialog still opens with its other fields filled, and the reason takes
    // the password's place.
    if (!settings_.available) {
        SetDlgItemText(kRankingPassword, "No password: " + settings_.reason);
        return true;
    }
    const UtcDate today = host_.SystemTimeUtc();
    // The password is built from the initials as stored, not from the UTF-8 text shown above.
    SetDlgItemText(kRankingPassword, RankingPassword(settings_.settings, challengeGame, tableIndex,
                                                     today, finalScore, playerInitials));
    return true;
}
