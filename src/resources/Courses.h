// The nine Challenge courses: the game of each of a course's three stages, by course id.
#pragma once

#include <array>

#include "resources/GameTable.h"

// The course whose stages are drawn when the game begins.
inline constexpr int kRandomCourse = 9;
// A stage drawn from all the games when the course begins.
inline constexpr int kDrawnStage = 0;

// Index = course id - 1.
inline constexpr std::array<std::array<int, 3>, 9> kCourseStages = {{
    {GameThreePeaks, GameFiveOnThree, GameTwentyOne},            // Pipsquare-3
    {GameThreePeaksEx, GameFiveOnThreeEx, GameTwentyOneEx},      // Pipsquare EX
    {GameThreePeaks, GameTwentyOne, GameFormEleven},             // For Fun
    {GameFiveOnThreeEx, GameFiveByFivePoker, GameThreePeaksEx},  // Brain Teaser
    {GameTwentyOne, GameFiveByFivePoker, GameTwentyOneEx},       // Casino Night
    {GameFiveOnThree, GameFormEleven, GameThreePeaks},           // Luck Tester
    {GameTwentyOneEx, GameThreePeaksEx, GameMemoryDeck},         // For Fun II
    {GameMemoryDeck, GameFiveByFivePoker, GameFiveOnThreeEx},    // Brain Teaser II
    {kDrawnStage, kDrawnStage, kDrawnStage},                     // Random
}};
