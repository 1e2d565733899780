// A view on the headless host with its window created, for tests of dispatch and rules.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "savedata/FDSerial.h"

#include "hosts/headless/HeadlessHost.h"
#include "view/CFdWinView.h"

class ViewTest : public ::testing::Test {
protected:
    ViewTest() : host(HeadlessOptions{}, out), view(host) {
        // The installed data file gives the view its font.
        FDSerial record;
        const char* game = std::getenv("PIPSQUARE_GAME_DIR");
        if (game && record.Load(std::filesystem::path(game) / "FDWin.dat") == StatusCurrent) {
            view.TakeSavedData(record);
        }
        host.SetTimerSink([this](int id) { view.OnTimer(id); });
        view.OnCreate();
        view.OnSize(640, 480);
    }

    bool Armed(int id) const {
        const auto ids = host.ArmedTimers();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    // A round of Three Peaks in play with nothing placed: its cards are dealt but out of
    // reach, so no click plays a move or ends the round.
    void EnterPlaying() {
        view.screenPhase = Playing;
        view.gameId = GameThreePeaks;
        for (int p = 0; p <= 30; ++p) view.cards[p].SetNumber(p);
        view.cards[29].TurnFaceUp();  // a move is left, even with an empty stock
        view.cards[30].SetNumber(28);
        for (Button& b : view.buttons) {  // the title's buttons are gone
            b.Deactivate();
            b.SetRect(-1, -1, 0, 0);
        }
    }

    std::ostringstream out;
    HeadlessHost host;
    CFdWinView view;
};
