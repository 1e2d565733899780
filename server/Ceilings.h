// The highest score a ranked game can reach by its rules: an entry above its board's ceiling
// cannot come from a game, whatever its password says.
#pragma once

#include "server/Boards.h"

// The most one round of game `gameId` (1..kGameCount) can score with the ranked settings
// (the time limit on at difficulty 4), its bonus tally included.
int RoundCeiling(int gameId);
// The most an Arcade game can score: two rounds and the bonus round.
int ArcadeCeiling(int gameId);
// The most a Challenge course can score: its three stages; a drawn stage may be any game.
int CourseCeiling(int courseId);
int BoardCeiling(const BoardInfo& board);
