// LinePayout: counts the values and suits of a line and applies the hand rules in rising
// order, each later rule that holds replacing the result.
#include "games/PokerHands.h"

#include <algorithm>

namespace {

constexpr int kValues = 13;
constexpr int kJack = 9;
// Values run from 0 for the two to 12 for the ace, so a plain comparison ranks them.
constexpr int kAce = 12;

}  // namespace

int LinePayout(const std::array<int, 5>& numbers) {
    std::array<int, 5> values{};
    bool anyEmpty = false;
    bool sameSuit = true;
    for (std::size_t k = 0; k < numbers.size(); ++k) {
        const int n = numbers[k];
        values[k] = n == -1 ? -1 : n % 13;
        if (n == -1) anyEmpty = true;
        // An empty slot needs its own test, because -1 / 13 truncates to 0 and would pass for the
        // first suit.
        if (n == -1 || numbers[0] == -1 || n / 13 != numbers[0] / 13) sameSuit = false;
    }
    std::sort(values.begin(), values.end());

    bool straight = !anyEmpty;
    // Sorted values of a straight rise by one: 8, 9, 10, 11, 12 passes, but 0, 1, 2, 3, 12 fails
    // at the step from 3 to 12.
    for (std::size_t k = 1; k < values.size(); ++k) {
        if (values[k] != values[k - 1] + 1) straight = false;
    }
    const bool flush = !anyEmpty && sameSuit;

    std::array<int, kValues> counts{};
    for (const int v : values) {
        if (v != -1) counts[static_cast<std::size_t>(v)] += 1;
    }
    bool four = false, three = false;
    int pairs = 0, highPair = 0;
    for (int v = 0; v < kValues; ++v) {
        const int count = counts[static_cast<std::size_t>(v)];
        if (count == 4) four = true;
        if (count >= 3) three = true;
        // A triple counts as a pair too, so a full house is three with pairs equal to 2. As v
        // rises, highPair ends as the highest paired value.
        if (count >= 2) {
            pairs += 1;
            highPair = v;
        }
    }

    int payout = 0;
    if (highPair >= kJack) payout = 1000;
    if (pairs >= 2) payout = 2000;
    if (three) payout = 4000;
    if (flush) payout = 6000;
    if (straight) payout = 7000;
    if (three && pairs >= 2) payout = 10000;
    if (four) payout = 12000;
    if (straight && flush) payout = values[4] == kAce ? 30000 : 20000;
    return payout;
}
