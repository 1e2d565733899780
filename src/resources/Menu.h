// The main window's menu as a table that each host builds its real menu from, and the
// command ids it sends.
#pragma once

#include <string>
#include <vector>

enum MenuCommand : int {
    CmdGameOptions = 32772,
    CmdHowToPlayThreePeaks = 32773,
    CmdHowToPlayFiveOnThree = 32774,
    CmdHowToPlayTwentyOne = 32775,
    CmdHowToPlayFiveByFivePoker = 32776,
    CmdHowToPlayFormEleven = 32777,
    CmdStartNewGame = 32778,
    CmdEndCurrentGame = 32779,
    CmdViewRecords = 32780,
    CmdPause = 32781,
    CmdHowToPlayThreePeaksEx = 32782,
    CmdHowToPlayFiveOnThreeEx = 32783,
    CmdHowToPlayTwentyOneEx = 32784,
    CmdHowToPlayMemoryDeck = 32785,
    CmdAppAbout = 57664,
    CmdAppExit = 57665,
};

struct MenuItem {
    int id = 0;           // 0 = a separator
    std::string text;     // '&' marks the mnemonic
    bool grayed = false;  // the state before the enabling rules are first asked
};

struct MenuPopup {
    std::string text;
    std::vector<MenuItem> items;
};

// Menu resource 128: the Game and Help popups in their order.
const std::vector<MenuPopup>& MainMenu();
