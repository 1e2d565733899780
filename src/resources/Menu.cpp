// The items of the Game and Help menus.
#include "resources/Menu.h"

const std::vector<MenuPopup>& MainMenu() {
    static const std::vector<MenuPopup> menu = {
        {"&Game",
         {
             {CmdStartNewGame, "&Start New Game...", false},
             {CmdEndCurrentGame, "&End Current Game...", true},
             {CmdGameOptions, "Game &Options...", false},
             {},
             {CmdViewRecords, "View &Records...", false},
             {},
             {CmdPause, "&Pause", true},
             {},
             {CmdAppExit, "E&xit Pipsquare", false},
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
