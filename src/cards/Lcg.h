// The program's one random number generator: a 32-bit linear congruential generator
// with the srand/rand interface, shared by reference between the deck and its other users.
#pragma once

#include <cstdint>

class Lcg {
public:
    Lcg() = default;
    Lcg(const Lcg&) = delete;
    Lcg& operator=(const Lcg&) = delete;

    // Sets the state to the seed (srand).
    void Seed(std::uint32_t seed) { state = seed; }
    // Advances the state and returns bits 16..30 of it, a value 0..32767 (rand).
    int Next();

    std::uint32_t State() const { return state; }

private:
    // An unseeded generator behaves as if seeded with 1.
    std::uint32_t state = 1;
};
