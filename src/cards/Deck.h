// The shuffled deck: 52 card numbers in draw order, reshuffled from the clock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "cards/Lcg.h"

class Deck {
public:
    // Shuffles once. The generator is shared with the deck's owner; the clock answers
    // the calendar time in whole seconds.
    Deck(Lcg& random, std::function<std::int64_t()> calendarSeconds);
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;
    virtual ~Deck() = default;

    // Reseeds the generator from the clock and builds a new order; drawPos becomes 0.
    void Shuffle();
    // Returns the next card; after the 52nd it reshuffles (still returning that card).
    int Draw();
    // Shuffle, then replaces every Jack, Queen and King by a fixed low card or Ace.
    void ShuffleNoCourtCards();

    std::array<std::int32_t, 52> order{};  // card numbers in draw order
    std::int32_t drawPos = 0;              // index in order of the next card

private:
    Lcg& random_;
    std::function<std::int64_t()> calendarSeconds_;
};
