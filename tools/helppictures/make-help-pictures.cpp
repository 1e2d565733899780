// make-help-pictures: the pictures of the How To Play pages, taken from the game itself. Each
// game is dealt for a fixed calendar time on the headless host, as a player would start it,
// and its playfield is reduced to half size.
//
// usage: make-help-pictures GAME-FOLDER
// Reads FDWin.dat and pictures/ of the game folder (on a copy, so the folder is untouched)
// and writes pictures/<id>.bmp there.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "hosts/headless/Driver.h"
#include "platform/Bitmap.h"
#include "platform/Surface.h"
#include "resources/GameTable.h"

namespace fs = std::filesystem;

namespace {

// Every pixel of the result is the average of a 2 x 2 block of the source.
Surface HalfSize(const Surface& in) {
    Surface out(in.Width() / 2, in.Height() / 2);
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const Rgb c = in.Pixel(2 * x + dx, 2 * y + dy);
                    r += RedOf(c), g += GreenOf(c), b += BlueOf(c);
                }
            }
            out.SetPixel(x, y, RGB((r + 2) / 4, (g + 2) / 4, (b + 2) / 4));
        }
    }
    return out;
}

// Deals game gameId in a scratch folder and answers its playfield as the window shows it.
bool DealAndShoot(const fs::path& game, const fs::path& scratch, int gameId, Surface& shot) {
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::copy_file(game / "FDWin.dat", scratch / "FDWin.dat");
    fs::create_directory_symlink(fs::absolute(game / "pictures"), scratch / "pictures");
    const fs::path previous = fs::current_path();
    fs::current_path(scratch);
    std::ostringstream script;
    script << "on dialog 131 select 1006 " << gameId - 1 << "; click 1\n"
           << "menu 32778\nwait 1000\nshot deal.bmp\nquit\n";
    std::istringstream in(script.str());
    std::ostringstream out;
    RunDriver(HeadlessOptions{}, in, out);
    const bool ok = ReadBmp("deal.bmp", shot);
    fs::current_path(previous);
    fs::remove_all(scratch);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-help-pictures GAME-FOLDER\n");
        return 2;
    }
    const fs::path game = fs::absolute(argv[1]);
    const fs::path scratch =
        fs::temp_directory_path() / ("pipsquare-help-pictures-" + std::to_string(::getpid()));
    for (const GameRow& row : kGameTable) {
        Surface shot;
        if (!DealAndShoot(game, scratch, row.id, shot)) {
            std::fprintf(stderr, "make-help-pictures: no playfield for game %d\n", row.id);
            return 1;
        }
        const fs::path file = game / "pictures" / (std::to_string(row.helpPicture) + ".bmp");
        if (!WriteBmp(file, HalfSize(shot))) {
            std::fprintf(stderr, "make-help-pictures: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
