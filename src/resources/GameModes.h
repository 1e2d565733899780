// The three ways to play: the mode a game is started in, as the Select dialog offers them.
#pragma once

enum GameMode : int { Arcade = 1, Marathon = 2, Challenge = 3 };
