// CSelectDialog: before a new game, the player picks the mode, the game or course, types
// initials and may ask for an Internet Ranking password. The caller stores the choice.
#pragma once

#include <string>

#include "platform/Dialog.h"
#include "platform/Host.h"

class CSelectDialog : public CDialog {
public:
    explicit CSelectDialog(Host& host);
    ~CSelectDialog() override;

    // In: the game id (the course id in Challenge mode); out: the chosen game or course id,
    // or -1 when cancelled.
    int selection = 1;
    int mode = 1;  // 1 Arcade, 2 Marathon, 3 Challenge; in and out
    std::string playerInitials;
    bool rankingAllowed = false;  // in: whether a ranking password could be given
    int rankingBox = 0;           // the state of the Internet Ranking box

protected:
    void OnArcade();
    void OnMarathon();
    void OnChallenge();
    void UpdateDescription();
    void OnInitialsChanged();

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int id, int code) override;

private:
    // Reads the controls into the members.
    void DoDataExchange();
    // What Arcade and Marathon share: the radio buttons and the game list.
    void ShowGames(int newMode, int radioId);

    Host& host_;
};
