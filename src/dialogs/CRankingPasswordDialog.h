// CRankingPasswordDialog: shows the game or course, the initials, the final score and the
// ranking password for the player to copy into the ranking entry page.
#pragma once

#include <filesystem>
#include <string>

#include "platform/Dialog.h"
#include "platform/Host.h"
#include "ranking/RankingSettings.h"

class CRankingPasswordDialog : public CDialog {
public:
    // Reads the ranking settings as the dialog is created, just before it is run; the file
    // is the current directory's unless named.
    explicit CRankingPasswordDialog(
        Host& host, const std::filesystem::path& settingsFile = kRankingSettingsFile);
    // With settings read already. When they are not available, the password field shows why.
    CRankingPasswordDialog(Host& host, RankingSettingsLoad settings);
    ~CRankingPasswordDialog() override;

    // The five inputs, before the dialog is run: the index is the game id, or the course id
    // of a Challenge game, and the name the one shown for it.
    void SetData(int score, bool challenge, int index, const std::string& name,
                 const std::string& initials);

    int finalScore = 0;
    std::string tableName;
    std::string playerInitials;
    bool challengeGame = false;
    int tableIndex = 1;

protected:
    // Fills in initials, score and name, then builds the password from today's date in
    // universal time and puts it into the edit.
    bool OnInitDialog() override;

private:
    Host& host_;
    RankingSettingsLoad settings_;
};
