// The enabling rules of the menu commands in every screen phase.
#include <gtest/gtest.h>

#include "resources/GameTable.h"
#include "resources/Menu.h"
#include "tests/view/ViewFixture.h"

namespace {

// Six commands in four phases make 24 checks, all on one view whose phase alone is changed between
// them.
TEST_F(ViewTest, EachCommandIsEnabledInItsPhasesOnly) {
    // Columns: Title, Playing, RoundOver, GameOver.
    const struct {
        int command;
        bool enabled[4];
    } rules[] = {
        {CmdStartNewGame, {true, false, false, false}},
        {CmdGameOptions, {true, false, false, false}},
        {CmdViewRecords, {true, false, false, false}},
        {CmdEndCurrentGame, {false, true, true, false}},
        {CmdPause, {false, true, false, false}},
        {FindGame(GameThreePeaks)->helpCommand, {true, true, true, true}},
        {FindGame(GameTwentyOneEx)->helpCommand, {true, true, true, true}},
    };
    // The order must match the columns above, since p picks both the phase and the expected value.
    const int phases[] = {Title, Playing, RoundOver, GameOver};
    for (const auto& rule : rules) {
        for (int p = 0; p < 4; ++p) {
            view.screenPhase = phases[p];
            EXPECT_EQ(view.IsCommandEnabled(rule.command), rule.enabled[p])
                << rule.command << " in phase " << phases[p];
        }
    }
}

// Both answers are the reverse of the table's RoundOver column: dealerTurn alone turns ending off
// and pausing on.
TEST_F(ViewTest, WhileTheDealerDrawsPauseStaysAndEndingIsRefused) {
    view.screenPhase = RoundOver;
    view.dealerTurn = true;
    EXPECT_FALSE(view.IsCommandEnabled(CmdEndCurrentGame));
    EXPECT_TRUE(view.IsCommandEnabled(CmdPause));
}

TEST(MenuTable, ListsThePopupsInOrderWithTheirInitialStates) {
    const auto& menu = MainMenu();
    // Fatal, because the popups are indexed from here on.
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0].text, "&Game");
    EXPECT_EQ(menu[1].text, "&View");
    EXPECT_EQ(menu[2].text, "&Help");
    std::vector<int> gameIds, viewIds, helpIds;
    for (const auto& item : menu[0].items) gameIds.push_back(item.id);
    for (const auto& item : menu[1].items) viewIds.push_back(item.id);
    for (const auto& item : menu[2].items) helpIds.push_back(item.id);
    EXPECT_EQ(viewIds, (std::vector<int>{CmdFullScreen, CmdSharpPixels, CmdPauseWhenHidden}));
    // An id of 0 is a separator and takes up a position of its own, which counts in the indexes
    // used below.
    EXPECT_EQ(gameIds, (std::vector<int>{32778, 32779, 32772, 0, 32780, 0, 32781, 0, 57665}));
    // About, then each game's How To Play in the table's order, the originals before the EX
    // variants, each group after a separator.
    std::vector<int> expectedIds{57664};
    std::vector<std::string> expectedTexts{"&About Pipsquare for Windows..."};
    // Two passes over the same table, originals first. Each row passes the filter in exactly one
    // of them, so a game added to the table extends the expected menu without a change here.
    for (const bool ex : {false, true}) {
        expectedIds.push_back(0);
        expectedTexts.push_back("");
        for (const GameRow& row : kGameTable) {
            if (row.ex != ex) continue;
            expectedIds.push_back(row.helpCommand);
            expectedTexts.push_back("How To Play " + std::string(row.name) + "...");
        }
    }
    EXPECT_EQ(helpIds, expectedIds);
    // Position 0 is About and 1 the separator, so 2 is the first original game. The literal pins
    // its id, which the list built from the table would let drift.
    EXPECT_EQ(helpIds[2], 32773);  // Three Peaks' command, as the menu has always had it
    std::vector<std::string> helpTexts;
    for (const auto& item : menu[2].items) helpTexts.push_back(item.text);
    EXPECT_EQ(helpTexts, expectedTexts);
    // With separators counted, items 1 and 6 are the commands 32779 and 32781, and item 0 is
    // 32778.
    EXPECT_TRUE(menu[0].items[1].grayed);
    EXPECT_TRUE(menu[0].items[6].grayed);
    EXPECT_FALSE(menu[0].items[0].grayed);
}

}  // namespace
