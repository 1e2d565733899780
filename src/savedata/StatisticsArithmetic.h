// Arithmetic on the saved statistics that holds whatever a data file says: counts and totals
// stop at the ends of their range, and averages and shares of no rounds are 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// a + b, held at the ends of the int range.
inline int SaturatingAdd(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) + b);
}

// a - b, held at the ends of the int range.
inline int SaturatingDifference(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) - b);
}

// The whole-number average of a total over a count of rounds, 0 for no rounds.
inline int AverageOf(int total, int count) {
    if (count <= 0) return 0;
    return ClampToInt(static_cast<std::int64_t>(total) / count);
}

// part of whole in per cent, 0 for no rounds.
inline double PercentOf(int part, int whole) {
    if (whole <= 0) return 0.0;
    return static_cast<double>(part) / whole * 100.0;
}
