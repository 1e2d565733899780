// The desktop program's replays: each ranked game's replay becomes a new file of `replays/`
// in the game folder, the folder of the data file.
#include "replay/ReplayFiles.h"
#include "hosts/qt/QtHost.h"

void QtHost::KeepReplay(const std::string& name, const std::string& text) {
    // A replay that cannot be written costs the player nothing but the replay: no message.
    KeepReplayFile("replays", name, text);
}
