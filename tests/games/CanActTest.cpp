// Each game's "can act" answers against its click rules: on rounds of every game played some
// moves in, a click on a target changes the round exactly when the game says it can act.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>

#include "hosts/headless/Dump.h"
#include "hosts/headless/HeadlessHost.h"
#include "view/CFdWinView.h"
#include "view/KeyboardFocus.h"

namespace {

// A fresh program on the headless host with a round of one game dealt, its deal fixed by the
// host's epoch.
struct Table {
    explicit Table(int game) : host(HeadlessOptions{}, out), view(host) {
        host.SetTimerSink([this](int id) { view.OnTimer(id); });
        view.OnCreate();
        view.OnSize(640, 480);
        view.gameId = game;
        view.gameMode = Arcade;
        view.BeginGame();
    }
    void Click(const FocusTarget& t) { view.OnLButtonDown(t.clickX, t.clickY); }

    std::ostringstream out;
    HeadlessHost host;
    CFdWinView view;
    KeyboardFocus focus{view};
};

// The round as its rules see it: the dump without what any click changes (the hit, the clock
// starting, the banner going) or what time changes (timers, blinking colours).
std::string RoundState(const CFdWinView& view) {
    static const std::regex volatileFields(
        R"re("(hitKind|hitIndex|clockStarted|bannerShown|initialsLit|timeLeft)":[^,]*,|"colour":"#[0-9A-F]+"|"timers":\[[^\]]*\],)re");
    return std::regex_replace(DumpState(view, {}), volatileFields, "");
}

// The targets' click points after `moves`, each a move made on the target of that number
// among those that can act (counted round), from a fresh deal.
std::vector<FocusTarget> Replayed(Table& table, const std::vector<int>& moves) {
    for (const int move : moves) {
        std::vector<FocusTarget> acting;
        for (const FocusTarget& t : table.focus.Targets()) {
            if (t.canAct && t.kind != HitGiveUp) acting.push_back(t);
        }
        if (acting.empty() || table.view.screenPhase != Playing) break;
        table.Click(acting[static_cast<std::size_t>(move) % acting.size()]);
    }
    return table.focus.Targets();
}

class CanAct : public ::testing::TestWithParam<int> {};

TEST_P(CanAct, IsTrueExactlyWhereAClickChangesTheRound) {
    const int game = GetParam();
    // Rounds a few moves in, by different paths.
    const std::vector<std::vector<int>> paths = {
        {}, {0}, {1, 3}, {2, 0, 5, 1}, {4, 4, 1, 0, 3, 2, 6}, {7, 1, 1, 5, 2, 0, 3, 4, 8, 2}};
    for (const std::vector<int>& moves : paths) {
        std::vector<FocusTarget> targets;
        {
            Table table(game);
            targets = Replayed(table, moves);
            if (table.view.screenPhase != Playing) continue;
        }
        for (const FocusTarget& t : targets) {
            Table table(game);
            Replayed(table, moves);
            const std::string before = RoundState(table.view);
            table.Click(t);
            const bool changed = RoundState(table.view) != before;
            EXPECT_EQ(changed, t.canAct)
                << FindGame(game)->name << " after " << moves.size() << " moves: " << t.name << " ("
                << t.kind << ", " << t.index << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, CanAct, ::testing::Range(1, kGameCount + 1),
                         [](const ::testing::TestParamInfo<int>& p) {
                             std::string name(FindGame(p.param)->name);
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

}  // namespace
