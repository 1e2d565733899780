// Fuzz target: a whole session. The bytes become FDWin.dat in a folder with the game's
// pictures and ranking settings; the program starts on the headless host and plays a short
// fixed script: the title, the Records dialog paged through, Options cancelled, a round of
// the game and mode the last byte picks with clicks over the playfield and the clock run
// out, End Current Game, quit. Every line it prints must be UTF-8 and it must not crash.
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "hosts/headless/Driver.h"

namespace fs = std::filesystem;

namespace {

// The game folder of the build, or the one PIPSQUARE_GAME_DIR names.
fs::path GameFolder() {
    const char* named = std::getenv("PIPSQUARE_GAME_DIR");
    return named != nullptr ? fs::path(named) : fs::path(PIPSQUARE_GAME_DIR);
}

// The scratch folder, made the current one, with links to the game folder's assets.
fs::path SessionFolder() {
    const fs::path folder = ScratchFolder();
    const fs::path game = fs::absolute(GameFolder());
    for (const char* asset : {"pictures", "sound", "ranking.ini"}) {
        fs::create_symlink(game / asset, folder / asset);
    }
    FuzzRequire(::chdir(folder.c_str()) == 0, "the scratch folder is the current one");
    return folder;
}

std::string Script(std::uint8_t last) {
    static constexpr int kModeButtons[] = {1001, 1003, 1010};  // Arcade, Marathon, Challenge
    const int game = last % 9;
    const int mode = kModeButtons[(last / 9) % 3];
    std::ostringstream script;
    script << "dump\n"
              "on dialog 138 click 1024; click 1024; click 1028; click 1024; click 1025; "
              "click 1028; click 1025; click 1\n"
              "menu 32780\n"
              "on dialog 130 click 2\n"
              "menu 32772\n"
           << "on dialog 131 click " << mode << "; select 1006 " << game << "; click 1\n"
           << "menu 32778\n";
    for (int y : {120, 190, 260, 330, 420}) {
        for (int x = 28; x < 640; x += 52) script << "click " << x << ' ' << y << '\n';
        script << "wait 700\n";
    }
    script << "dump\n"
              "wait 90000\n"
              "click 320 240\n"
              "dump\n"
              "on msgbox yes\n"
              "menu 32779\n"
              "dump\n"
              "quit\n";
    return script.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = SessionFolder();
    WriteFileBytes(folder / "FDWin.dat", data, size);

    std::istringstream in(Script(size > 0 ? data[size - 1] : 0));
    std::ostringstream out;
    RunDriver(HeadlessOptions{}, in, out);
    FuzzRequire(IsUtf8(out.str()), "everything the driver prints is UTF-8");
    return 0;
}
