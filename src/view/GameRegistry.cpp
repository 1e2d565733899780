// The one table that maps each gameId to the unit that plays it.
#include <array>

#include "view/GameSection.h"

namespace {

// Indexed by gameId - 1. A game unit adds itself here when it lands.
const std::array<GameSection*, 9> kSections = {
    nullptr,  // 1 Three Peaks
    nullptr,  // 2 5-On-3
    nullptr,  // 3 21
    nullptr,  // 4 5x5 Poker
    nullptr,  // 5 Form-11
    nullptr,  // 6 Three Peaks EX
    nullptr,  // 7 5-On-3 EX
    nullptr,  // 8 21 EX
    nullptr,  // 9 Memory Deck
};

}  // namespace

GameSection* FindGameSection(int gameId) {
    if (gameId < 1 || gameId > static_cast<int>(kSections.size())) return nullptr;
    return kSections[static_cast<std::size_t>(gameId - 1)];
}
