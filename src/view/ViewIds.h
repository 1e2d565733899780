// The numbers every part of the view agrees on: screen phases, round-end reasons, hit kinds
// and the timer table (the modes and game ids come from resources/).
#pragma once

#include <array>

#include "painting/Colours.h"
#include "resources/GameModes.h"
#include "resources/GameTable.h"  // the gameId values

enum ScreenPhase : int {
    Title = 0,
    Starting = 1,
    Dealing = 2,
    Playing = 3,
    RoundOver = 4,
    GameOver = 5
};

enum RoundEndReason : int { Completed = 1, NoMoreMoves = 2, TimeUp = 3, GaveUp = 4 };

enum HitKind : int {
    HitNone = 0,
    HitCard = 1,
    HitColumn = 2,
    HitStock = 3,
    HitGiveUp = 4,
    HitButton = 5
};

// Timers of the view's window; there is no timer 105.
enum TimerId : int {
    TimerRoundClock = 100,     // the round clock
    TimerPointsPopup = 101,    // erase the points popup
    TimerInitialsBlink = 102,  // blink the initials
    TimerBonusTally = 103,     // the bonus tally
    TimerRoundAdvance = 104,   // next round, game over or Marathon page
    TimerGameOverWait = 106,   // ranking password and score table
    TimerBackToTitle = 107,    // back to the title
    TimerBannerClear = 108,    // remove the round banner
    TimerRevealBlink = 109,    // Three Peaks EX reveal prompt
    TimerButtonBlink = 110,    // blink buttons[0]
    TimerDealerDraw = 111,     // the 21 EX dealer draws
};

// Every timer's period; a one-shot timer is stopped before its work runs.
struct TimerRow {
    int id = 0;
    int periodMs = 0;
    bool repeating = true;
};

inline constexpr std::array<TimerRow, 11> kTimerTable = {{
    {TimerRoundClock, 1000, true},
    {TimerPointsPopup, 1500, true},
    {TimerInitialsBlink, 500, true},
    {TimerBonusTally, 1000, false},
    {TimerRoundAdvance, 6000, false},
    {TimerGameOverWait, 3000, false},
    {TimerBackToTitle, 6000, false},
    {TimerBannerClear, 1000, false},
    {TimerRevealBlink, 200, true},
    {TimerButtonBlink, 500, true},
    {TimerDealerDraw, 1000, true},
}};

// The row of timer id, or null for an id the view does not use.
constexpr const TimerRow* FindTimer(int id) {
    for (const TimerRow& row : kTimerTable) {
        if (row.id == id) return &row;
    }
    return nullptr;
}
