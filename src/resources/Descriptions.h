// The Select dialog's texts: what each mode, game and course is about.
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

// Index = game id - 1.
inline constexpr std::array<std::string_view, 9> kGameDescriptions = {
    "Three Peaks: Click cards with consecutive values and make your way to the top!",
    "5-On-3: Match suits to score points, or match values to raise the stakes!",
    "21: Form piles to make 21 points, just like in Blackjack!  Try not to bust!",
    "5x5 Poker: 10 different ways to win!  Replace or skip up to 3 cards!",
    "Form-11: Click combinations of cards worth 11 points!  Clear the field and score big!",
    "Three Peaks EX: See 3 cards ahead of time, and Undo if you make a mistake!",
    "5-On-3 EX: See the future and Undo any move, but you'll have to strategize to score!",
    "21 EX: Skip up to 3 cards per round, and beat the dealer for big points!",
    "Memory Deck: Match the pairs!  Consecutive values score more!",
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
