// The items of the Game, View and Help menus.
#include "resources/Menu.h"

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
        {"&Help",
         {
             {CmdAppAbout, "&About Pipsquare for Windows...", false},
             {},
             {CmdHowToPlayThreePeaks, "How To Play Three Peaks...", false},
             {CmdHowToPlayFiveOnThree, "How To Play 5-On-3...", false},
             {CmdHowToPlayTwentyOne, "How To Play 21...", false},
             {CmdHowToPlayFiveByFivePoker, "How To Play 5x5 Poker...", false},
             {CmdHowToPlayFormEleven, "How To Play Form-11...", false},
             {CmdHowToPlayMemoryDeck, "How To Play Memory Deck...", false},
             {},
             {CmdHowToPlayThreePeaksEx, "How To Play Three Peaks EX...", false},
             {CmdHowToPlayFiveOnThreeEx, "How To Play 5-On-3 EX...", false},
             {CmdHowToPlayTwentyOneEx, "How To Play 21 EX...", false},
         }},
    };
    return menu;
}
