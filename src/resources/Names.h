// The display names of the nine games and the nine courses, in gameId and courseId order.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 9> kGameNames = {
    "Three Peaks",    "5-On-3",    "21",    "5x5 Poker",   "Form-11",
    "Three Peaks EX", "5-On-3 EX", "21 EX", "Memory Deck",
};

inline constexpr std::array<std::string_view, 9> kCourseNames = {
    "Pipsquare-3", "Pipsquare EX", "For Fun",         "Brain Teaser", "Casino Night",
    "Luck Tester", "For Fun II",   "Brain Teaser II", "Random",
};
