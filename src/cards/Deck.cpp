// Shuffling and drawing of the deck.
#include "cards/Deck.h"

#include <utility>

namespace {

// What each court card becomes in a deck without court cards, indexed by
// suit * 3 + (value - 9): Jack, Queen, King of clubs, diamonds, hearts, spades.
constexpr std::array<std::int32_t, 12> kCourtReplacement = {12, 25, 38, 51, 12, 13,
                                                            26, 39, 27, 51, 1,  14};

}  // namespace

Deck::Deck(Lcg& random, std::function<std::int64_t()> calendarSeconds)
    : random_(random), calendarSeconds_(std::move(calendarSeconds)) {
    Shuffle();
}

void Deck::Shuffle() {
    order.fill(-1);
    // Seeded like srand(time(NULL)): the seconds truncated to 32 bits. Two shuffles in
    // the same second therefore give the same order.
    random_.Seed(static_cast<std::uint32_t>(calendarSeconds_()));
    // Each card goes to a random free position; a taken position is drawn again.
    for (std::int32_t card = 0; card < 52; ++card) {
        std::size_t slot = 0;
        do {
            slot = static_cast<std::size_t>(random_.Next() % 52);
        } while (order[slot] != -1);
        order[slot] = card;
    }
    drawPos = 0;
}

int Deck::Draw() {
    const int card = order[static_cast<std::size_t>(drawPos)];
    ++drawPos;
    if (drawPos == 52) Shuffle();
    return card;
}

void Deck::ShuffleNoCourtCards() {
    Shuffle();
    for (std::int32_t& card : order) {
        const int value = card % 13;
        if (value >= 9 && value <= 11) {
            card = kCourtReplacement[static_cast<std::size_t>((card / 13) * 3 + value - 9)];
        }
    }
}
