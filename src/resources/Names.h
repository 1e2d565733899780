// The display names of the nine courses, in courseId order (the games' names are in their
// rows of resources/GameTable.h).
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 9> kCourseNames = {
    "Pipsquare-3", "Pipsquare EX", "For Fun",         "Brain Teaser", "Casino Night",
    "Luck Tester", "For Fun II",   "Brain Teaser II", "Random",
};
