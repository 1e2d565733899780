// The one table that maps each gameId to the unit that plays it.
#include <array>

#include "games/FiveByFivePoker.h"
#include "games/FiveOnThree.h"
#include "games/FormEleven.h"
#include "games/MemoryDeck.h"
#include "games/ThreePeaks.h"
#include "games/TwentyOne.h"
#include "view/GameSection.h"

namespace {

ThreePeaks threePeaks;
FiveByFivePoker fiveByFivePoker;
FiveOnThree fiveOnThree;
FormEleven formEleven;
MemoryDeck memoryDeck;
TwentyOne twentyOne;

// Indexed by gameId - 1; the EX variants share their original's unit.
const std::array<GameSection*, 9> kSections = {
    &threePeaks,       // 1 Three Peaks
    &fiveOnThree,      // 2 5-On-3
    &twentyOne,        // 3 21
    &fiveByFivePoker,  // 4 5x5 Poker
    &formEleven,       // 5 Form-11
    &threePeaks,       // 6 Three Peaks EX
    &fiveOnThree,      // 7 5-On-3 EX
    &twentyOne,        // 8 21 EX
    &memoryDeck,       // 9 Memory Deck
};

}  // namespace

GameSection* FindGameSection(int gameId) {
    if (gameId < 1 || gameId > static_cast<int>(kSections.size())) return nullptr;
    return kSections[static_cast<std::size_t>(gameId - 1)];
}
