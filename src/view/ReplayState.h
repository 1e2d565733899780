// The start state of a replay: the view's fields a game begins from, written as keyed `set`
// lines by the recorder and applied, each checked against its range, by the player.
#pragma once

#include <string>
#include <vector>

class CFdWinView;

// Every field of the list as `set NAME VALUE...` lines.
std::string ReplayStateLines(const CFdWinView& view);

// Applies one `set` line's words (the name first). Returns why it was refused, or "".
std::string ApplyReplayState(CFdWinView& view, const std::vector<std::string>& words);
