// The driver's `dump`: the whole state of the view as one line of JSON.
#pragma once

#include <string>
#include <vector>

class CFdWinView;

std::string DumpState(const CFdWinView& view, const std::vector<int>& armedTimers);
