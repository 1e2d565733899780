// `pipsquare-sim --replay FILE`: plays a recorded game headless and prints what it showed and
// the state it ended in.
#pragma once

#include <filesystem>
#include <ostream>

// Prints the dialogs and message boxes as the driver does, then `replay ok` or
// `replay refused line N: REASON`, the password shown (`password TEXT`), the final dump and
// `exit CODE`; answers 0 for a replay played to its end, 1 otherwise.
int RunReplay(const std::filesystem::path& file, std::ostream& out);
