// The poker hand of one line of the 5x5 Poker grid and the points it pays.
#pragma once

#include <array>

// The payout of a row or column of five card numbers, -1 for an empty slot. A line with
// empty slots is judged on the cards it holds; a straight or a flush needs all five. The
// ace counts only high.
int LinePayout(const std::array<int, 5>& numbers);
