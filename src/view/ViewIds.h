// The numbers every part of the view agrees on: screen phases, modes, round-end reasons,
// hit kinds and timer ids.
#pragma once

#include "painting/Colours.h"
#include "resources/GameTable.h"  // the gameId values

enum ScreenPhase : int {
    Title = 0,
    Starting = 1,
    Dealing = 2,
    Playing = 3,
    RoundOver = 4,
    GameOver = 5
};

enum GameMode : int { Arcade = 1, Marathon = 2, Challenge = 3 };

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
    TimerRoundClock = 100,     // 1000 ms: the round clock
    TimerPointsPopup = 101,    // 1500 ms: erase the points popup
    TimerInitialsBlink = 102,  // 500 ms: blink the initials
    TimerBonusTally = 103,     // 1000 ms, one-shot: the bonus tally
    TimerRoundAdvance = 104,   // 6000 ms, one-shot: next round, game over or Marathon page
    TimerGameOverWait = 106,   // 3000 ms, one-shot: ranking password and score table
    TimerBackToTitle = 107,    // 6000 ms, one-shot: back to the title
    TimerBannerClear = 108,    // 1000 ms, one-shot: remove the round banner
    TimerRevealBlink = 109,    // 200 ms: Three Peaks EX reveal prompt
    TimerButtonBlink = 110,    // 500 ms: blink buttons[0]
    TimerDealerDraw = 111,     // 1000 ms: the 21 EX dealer draws
};
