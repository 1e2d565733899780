// The Select dialog's texts: what each mode and course is about (a game's line is in its row
// of resources/GameTable.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

// Index = mode - 1 (Arcade, Marathon, Challenge).
inline constexpr std::array<std::string_view, 3> kModeDescriptions = {
    "Arcade Mode: Play rounds in sequence and try for the highest total score.",
    "Marathon Mode: Play unlimited rounds.  Performance statistics will be kept.",
    "Challenge Mode: Play 3 games, 1 round each.  Try for the highest combined score!",
};

// Index = course id - 1: the first line of each course's description.
inline constexpr std::array<std::string_view, 9> kCourseHeadlines = {
    "Pipsquare-3: Originals back-to-back!",
    "Pipsquare EX: Challenge new versions!",
    "For Fun: Loosen up and let's go!",
    "Brain Teaser: Thinking cap time!",
    "Casino Night: The stakes are high!",
    "Luck Tester: How lucky are you?",
    "For Fun II: Enjoy these!",
    "Brain Teaser II: Concentrate hard!",
    "Random: Different every time!",
};

// A course's description for index 0..8: its headline, a blank line and its three stages
// numbered, one a line ("?????" for a stage that is drawn). Empty for any other index.
std::string CourseDescription(int index);
