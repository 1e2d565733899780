// A view on the headless host that saves into a folder of its own, with a reader of the
// text it draws, for tests of the play flow's rules.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "savedata/FDSerial.h"

#include "hosts/headless/HeadlessHost.h"
#include "view/CFdWinView.h"

// A fresh folder, removed with its files when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "play-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

class PlayTest : public ::testing::Test {
protected:
    PlayTest() : host(HeadlessOptions{}, out), view(host, folder.path / "FDWin.dat") {
        // The installed data file gives the view its font and the default records.
        FDSerial record;
        const char* game = std::getenv("PIPSQUARE_GAME_DIR");
        if (game && record.Load(std::filesystem::path(game) / "FDWin.dat") == StatusCurrent) {
            view.TakeSavedData(record);
        }
        host.SetTimerSink([this](int id) { view.OnTimer(id); });
        view.OnCreate();
        view.OnSize(640, 480);
    }

    void SetUp() override { ASSERT_NE(view.digitFont[1], Pattern8{}) << "no installed font"; }

    bool Armed(int id) const {
        const auto ids = host.ArmedTimers();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // The text drawn in the colour in `length` cells from (x, y): each cell's glyph as its
    // character, a blank where no pixel has the colour, '?' for anything else.
    std::string ReadText(int x, int y, int length, Rgb colour) const {
        static constexpr char kPunctuation[] = "!\"',-.=?_";
        std::string text;
        for (int i = 0; i < length; ++i) {
            const int cx = x + 8 * i;
            auto matches = [&](const Pattern8& pattern) {
                for (int r = 0; r < 8; ++r) {
                    for (int c = 0; c < 8; ++c) {
                        const bool set = pattern[static_cast<std::size_t>(8 * r + c)] != 0;
                        if (set != (At(cx + c, y + r) == colour)) return false;
                    }
                }
                return true;
            };
            char ch = '?';
            if (matches(Pattern8{})) ch = ' ';
            for (int d = 0; d < 10 && ch == '?'; ++d) {
                if (matches(view.digitFont[static_cast<std::size_t>(d)])) ch = char('0' + d);
            }
            for (int g = 0; g < 35 && ch == '?'; ++g) {
                if (matches(view.letterFont[static_cast<std::size_t>(g)])) {
                    ch = g < 26 ? char('a' + g) : kPunctuation[g - 26];
                }
            }
            text += ch;
        }
        return text;
    }

    // The text of up to `length` cells that ends at x = endX, without its leading blanks.
    std::string ReadEndingAt(int endX, int y, int length, Rgb colour) const {
        const std::string text = ReadText(endX - 8 * length, y, length, colour);
        const auto first = text.find_first_not_of(' ');
        return first == std::string::npos ? "" : text.substr(first);
    }

    Rgb At(int x, int y) const { return view.playfield.composeBuffer.Pixel(x, y); }

    // What the view last wrote into its data file.
    FDSerial Saved() const {
        FDSerial record;
        EXPECT_EQ(record.Load(folder.path / "FDWin.dat"), StatusCurrent);
        return record;
    }

    TempFolder folder;
    std::ostringstream out;
    HeadlessHost host;
    CFdWinView view;
};
