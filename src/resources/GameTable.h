// The one table of the games: a row per gameId holding everything the rest of the program
// knows about a game, read by the names, menus, courses, mode flow, ranking code and tools.
#pragma once

#include <array>
#include <string_view>

#include "ranking/RankingPassword.h"  // kRankedGames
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
    bool countsCompleted = true;   // its rounds end completed or lost (the Marathon page
                                   // shows "---" for those counts otherwise)
    bool ranked = false;           // it has boards on the ranking site: the ranking password
                                   // holds its id, and the Random course may draw it
};

// In gameId order.
inline constexpr auto kGameTable = std::to_array<GameRow>({
    {.id = GameThreePeaks,
     .unit = ThreePeaksSection,
     .name = "Three Peaks",
     .description =
         "Three Peaks: Click cards with consecutive values and make your way to the top!",
     .timeBase = 12,
     .background = 135,
     .helpCommand = 32773,
     .helpTemplate = 142,
     .helpPicture = 144,
     .ranked = true},
    {.id = GameFiveOnThree,
     .unit = FiveOnThreeSection,
     .name = "5-On-3",
     .description = "5-On-3: Match suits to score points, or match values to raise the stakes!",
     .timeBase = 16,
     .background = 140,
     .helpCommand = 32774,
     .helpTemplate = 145,
     .helpPicture = 148,
     .ranked = true},
    {.id = GameTwentyOne,
     .unit = TwentyOneSection,
     .name = "21",
     .description = "21: Form piles to make 21 points, just like in Blackjack!  Try not to bust!",
     .timeBase = 12,
     .background = 141,
     .helpCommand = 32775,
     .helpTemplate = 146,
     .helpPicture = 150,
     .ranked = true},
    {.id = GameFiveByFivePoker,
     .unit = FiveByFivePokerSection,
     .name = "5x5 Poker",
     .description = "5x5 Poker: 10 different ways to win!  Replace or skip up to 3 cards!",
     .timeBase = 16,
     .background = 159,
     .helpCommand = 32776,
     .helpTemplate = 162,
     .helpPicture = 163,
     .countsCompleted = false,
     .ranked = true},
    {.id = GameFormEleven,
     .unit = FormElevenSection,
     .name = "Form-11",
     .description =
         "Form-11: Click combinations of cards worth 11 points!  Clear the field and score big!",
     .timeBase = 12,
     .background = 164,
     .helpCommand = 32777,
     .helpTemplate = 166,
     .helpPicture = 165,
     .ranked = true},
    {.id = GameThreePeaksEx,
     .unit = ThreePeaksSection,
     .name = "Three Peaks EX",
     .description = "Three Peaks EX: See 3 cards ahead of time, and Undo if you make a mistake!",
     .timeBase = 12,
     .background = 135,
     .helpCommand = 32782,
     .helpTemplate = 155,
     .helpPicture = 156,
     .ex = true,
     .ranked = true},
    {.id = GameFiveOnThreeEx,
     .unit = FiveOnThreeSection,
     .name = "5-On-3 EX",
     .description =
         "5-On-3 EX: See the future and Undo any move, but you'll have to strategize to score!",
     .timeBase = 16,
     .background = 140,
     .helpCommand = 32783,
     .helpTemplate = 158,
     .helpPicture = 157,
     .ex = true,
     .ranked = true},
    {.id = GameTwentyOneEx,
     .unit = TwentyOneSection,
     .name = "21 EX",
     .description = "21 EX: Skip up to 3 cards per round, and beat the dealer for big points!",
     .timeBase = 12,
     .background = 141,
     .helpCommand = 32784,
     .helpTemplate = 161,
     .helpPicture = 160,
     .ex = true,
     .ranked = true},
    {.id = GameMemoryDeck,
     .unit = MemoryDeckSection,
     .name = "Memory Deck",
     .description = "Memory Deck: Match the pairs!  Consecutive values score more!",
     .timeBase = 16,
     .background = 169,
     .helpCommand = 32785,
     .helpTemplate = 171,
     .helpPicture = 172,
     .ranked = true},
});

// The data file keeps one slot per game in each per-game array: a game more changes its
// format.
static_assert(kGameTable.size() == kGameCount,
              "a game's row needs its slot in the data file: raise kGameCount in "
              "savedata/SavedFields.h and give the data file a new format version there");

// Only the games the ranking password can name have boards.
constexpr bool RankedRowsHavePasswordIds() {
    for (const GameRow& row : kGameTable) {
        if (row.ranked && (row.id < 1 || row.id > kRankedGames)) return false;
    }
    return true;
}
static_assert(RankedRowsHavePasswordIds(),
              "a ranked game needs its id in the ranking password: raise kRankedGames in "
              "ranking/RankingPassword.h (a new password format, shared with the ranking "
              "server) or leave the row unranked");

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
