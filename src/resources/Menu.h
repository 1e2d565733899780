// The main window's menu as a table that each host builds its real menu from, and the
// command ids it sends (each game's How To Play command is in its row of the game table).
#pragma once

#include <string>
#include <utility>
#include <vector>

enum MenuCommand : int {
    CmdGameOptions = 32772,
    CmdStartNewGame = 32778,
    CmdEndCurrentGame = 32779,
    CmdViewRecords = 32780,
    CmdPause = 32781,
    // The desktop program's View menu, handled by the host.
    CmdFullScreen = 32786,
    CmdSharpPixels = 32787,
    CmdPauseWhenHidden = 32788,
    CmdAppAbout = 57664,
    CmdAppExit = 57665,
};

struct MenuItem {
    MenuItem() = default;
    MenuItem(int itemId, std::string itemText, bool itemGrayed, std::string keys = {},
             bool isCheckable = false)
        : id(itemId),
          text(std::move(itemText)),
          grayed(itemGrayed),
          shortcut(std::move(keys)),
          checkable(isCheckable) {}

    int id = 0;              // 0 = a separator
    std::string text;        // '&' marks the mnemonic
    bool grayed = false;     // the state before the enabling rules are first asked
    std::string shortcut;    // the keys shown beside it and acting as it, e.g. "Ctrl+Q"
    bool checkable = false;  // an on/off choice of the host's (the View menu)
};

struct MenuPopup {
    std::string text;
    std::vector<MenuItem> items;
};

// Menu resource 128, the Game and Help popups in their order, with the desktop program's
// View menu between them.
const std::vector<MenuPopup>& MainMenu();
