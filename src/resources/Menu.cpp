// The items of the Game, View and Help menus; the Help menu lists the games from the game
// table.
#include "resources/Menu.h"

#include "resources/GameTable.h"

namespace {

// About, then the original games' How To Play items, then the EX variants'.
std::vector<MenuItem> HelpItems() {
    std::vector<MenuItem> items = {{CmdAppAbout, "&About Pipsquare for Windows...", false}, {}};
    for (const bool ex : {false, true}) {
        if (ex) items.push_back({});
        for (const GameRow& game : kGameTable) {
            if (game.ex != ex) continue;
            items.push_back(
                {game.helpCommand, "How To Play " + std::string(game.name) + "...", false});
        }
    }
    return items;
}

}  // namespace

const std::vector<MenuPopup>& MainMenu() {
    static const std::vector<MenuPopup> menu = {
        {"&Game",
         {
             {CmdStartNewGame, "&Start New Game...", false, "F2"},
             {CmdEndCurrentGame, "&End Current Game...", true},
             {CmdGameOptions, "Game &Options...", false},
             {},
             {CmdViewRecords, "View &Records...", false},
             {},
             {CmdPause, "&Pause", true, "P"},
             {},
             {CmdAppExit, "E&xit Pipsquare", false, "Ctrl+Q"},
         }},
        {"&View",
         {
             {CmdFullScreen, "&Full Screen", false, "F11", true},
             {CmdSharpPixels, "&Sharp Pixels", false, "", true},
             {CmdPauseWhenHidden, "&Pause When Hidden", false, "", true},
         }},
        {"&Help", HelpItems()},
    };
    return menu;
}
