// The nine Challenge courses: the game id of each of a course's three stages, by course id.
#pragma once

#include <array>

// The course whose stages are drawn when the game begins.
inline constexpr int kRandomCourse = 9;

// Index = course id - 1. The Random course has no fixed stages (0).
inline constexpr std::array<std::array<int, 3>, 9> kCourseStages = {{
    {1, 2, 3},  // Pipsquare-3: Three Peaks, 5-On-3, 21
    {6, 7, 8},  // Pipsquare EX: Three Peaks EX, 5-On-3 EX, 21 EX
    {1, 3, 5},  // For Fun: Three Peaks, 21, Form-11
    {7, 4, 6},  // Brain Teaser: 5-On-3 EX, 5x5 Poker, Three Peaks EX
    {3, 4, 8},  // Casino Night: 21, 5x5 Poker, 21 EX
    {2, 5, 1},  // Luck Tester: 5-On-3, Form-11, Three Peaks
    {8, 6, 9},  // For Fun II: 21 EX, Three Peaks EX, Memory Deck
    {9, 4, 7},  // Brain Teaser II: Memory Deck, 5x5 Poker, 5-On-3 EX
    {0, 0, 0},  // Random
}};
