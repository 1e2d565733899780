// The one table of the games: a row per gameId holding everything the rest of the program
// knows about a game, read by the names, menus, courses, mode flow, ranking code and tools.
#pragma once

#include <array>
#include <string_view>

#include "savedata/SavedFields.h"

struct GameSection;

// gameId values; per-game arrays are indexed by gameId - 1.
enum GameIdentity : int {
    GameThreePeaks = 1,
    GameFiveOnThree = 2,
    GameTwentyOne = 3,
    GameFiveByFivePoker = 4,
    GameFormEleven = 5,
    GameThreePeaksEx = 6,
    GameFiveOnThreeEx = 7,
    GameTwentyOneEx = 8,
    GameMemoryDeck = 9,
};

// The unit that plays a game, made on first use by its file of games/ (the EX variants share
// their original's unit).
GameSection& ThreePeaksSection();
GameSection& FiveOnThreeSection();
GameSection& TwentyOneSection();
GameSection& FiveByFivePokerSection();
GameSection& FormElevenSection();
GameSection& MemoryDeckSection();

struct GameRow {
    int id = 0;
    GameSection& (*unit)() = nullptr;
    std::string_view name;         // as menus, records and courses show it
    std::string_view description;  // the Select dialog's line
    int timeBase = 12;             // a round lasts 15 x (timeBase - timeDifficulty) seconds
    int background = 0;            // picture id of the playfield's background
    int helpCommand = 0;           // the How To Play menu command
    int helpTemplate = 0;          // the help dialog it opens
    int helpPicture = 0;           // the playfield picture on that dialog
    bool ex = false;               // listed after the originals in the Help menu
};

// In gameId order.
inline constexpr std::array<GameRow, 9> kGameTable = {{
    {GameThreePeaks, ThreePeaksSection, "Three Peaks",
     "Three Peaks: Click cards with consecutive values and make your way to the top!", 12, 135,
     32773, 142, 144, false},
    {GameFiveOnThree, FiveOnThreeSection, "5-On-3",
     "5-On-3: Match suits to score points, or match values to raise the stakes!", 16, 140, 32774,
     145, 148, false},
    {GameTwentyOne, TwentyOneSection, "21",
     "21: Form piles to make 21 points, just like in Blackjack!  Try not to bust!", 12, 141, 32775,
     146, 150, false},
    {GameFiveByFivePoker, FiveByFivePokerSection, "5x5 Poker",
     "5x5 Poker: 10 different ways to win!  Replace or skip up to 3 cards!", 16, 159, 32776, 162,
     163, false},
    {GameFormEleven, FormElevenSection, "Form-11",
     "Form-11: Click combinations of cards worth 11 points!  Clear the field and score big!", 12,
     164, 32777, 166, 165, false},
    {GameThreePeaksEx, ThreePeaksSection, "Three Peaks EX",
     "Three Peaks EX: See 3 cards ahead of time, and Undo if you make a mistake!", 12, 135, 32782,
     155, 156, true},
    {GameFiveOnThreeEx, FiveOnThreeSection, "5-On-3 EX",
     "5-On-3 EX: See the future and Undo any move, but you'll have to strategize to score!", 16,
     140, 32783, 158, 157, true},
    {GameTwentyOneEx, TwentyOneSection, "21 EX",
     "21 EX: Skip up to 3 cards per round, and beat the dealer for big points!", 12, 141, 32784,
     161, 160, true},
    {GameMemoryDeck, MemoryDeckSection, "Memory Deck",
     "Memory Deck: Match the pairs!  Consecutive values score more!", 16, 169, 32785, 171, 172,
     false},
}};

// The data file keeps one slot per game in each per-game array: a game more changes its
// format.
static_assert(kGameTable.size() == kGameCount);

// The row of gameId, or null for an id no game has.
constexpr const GameRow* FindGame(int gameId) {
    if (gameId < 1 || gameId > kGameCount) return nullptr;
    return &kGameTable[static_cast<std::size_t>(gameId - 1)];
}

// The row whose How To Play command is commandId, or null.
constexpr const GameRow* FindGameByHelpCommand(int commandId) {
    for (const GameRow& row : kGameTable) {
        if (row.helpCommand == commandId) return &row;
    }
    return nullptr;
}

// The time allowed for a round of gameId: 15 x (timeBase - timeDifficulty) seconds with the
// time limit on, else 0.
constexpr int RoundSeconds(int gameId, int timeDifficulty, bool timeLimitOn) {
    if (!timeLimitOn) return 0;
    const GameRow* row = FindGame(gameId);
    return 15 * ((row ? row->timeBase : GameRow{}.timeBase) - timeDifficulty);
}

// The unit that plays gameId, or null for an id no game has.
inline GameSection* FindGameSection(int gameId) {
    const GameRow* row = FindGame(gameId);
    return row ? &row->unit() : nullptr;
}
