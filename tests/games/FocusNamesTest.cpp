// The keyboard focus on dealt rounds: where each round starts it, the stops it passes over,
// and the names with place and role, and the texts, that a screen reader reads in each game.
#include <algorithm>
#include <map>
#include <set>

#include "tests/view/ViewFixture.h"
#include "view/KeyboardFocus.h"

namespace {

class DealtFocus : public ViewTest {
protected:
    void Deal(int game) {
        view.gameId = game;
        view.gameMode = Arcade;
        view.BeginGame();
    }
    std::map<std::string, std::string> Said() const {
        std::map<std::string, std::string> said;
        for (const FocusTarget& t : focus.Targets()) said[t.name] = t.description;
        return said;
    }
    std::string CardAt(int index) const {
        return CardName(view.cards[static_cast<std::size_t>(index)].Number());
    }
    KeyboardFocus focus{view};
};

TEST_F(DealtFocus, EachRoundStartsAtTheStockWhereItCanAct) {
    Deal(GameThreePeaks);
    focus.Press(FocusKey::Tab);  // shows the ring
    EXPECT_EQ(focus.Focused()->kind, HitStock);
    focus.Press(FocusKey::Tab);
    EXPECT_NE(focus.Focused()->kind, HitStock);
    view.StartRound();  // the next round
    EXPECT_EQ(focus.Focused()->kind, HitStock);
}

TEST_F(DealtFocus, WithoutAStockThatActsTheFirstTargetThatCanTakesIt) {
    Deal(GameMemoryDeck);
    focus.Press(FocusKey::Tab);
    EXPECT_EQ(focus.Focused()->name, "Row 1, column 1: Face-down card");
    Deal(GameTwentyOne);
    EXPECT_EQ(focus.Focused()->name, "Pile 1: Add");
}

TEST_F(DealtFocus, TabAndArrowsStopOnlyWhereAClickCanAct) {
    for (const int game : {GameThreePeaks, GameFormEleven, GameFiveOnThree}) {
        Deal(game);
        const std::vector<FocusTarget> targets = focus.Targets();
        const auto acting = std::count_if(targets.begin(), targets.end(),
                                          [](const FocusTarget& t) { return t.canAct; });
        ASSERT_LT(acting, static_cast<long>(targets.size())) << game;  // some cannot act
        focus.Press(FocusKey::Tab);
        std::set<std::pair<int, int>> visited;
        const auto step = [&](FocusKey key) {
            focus.Press(key);
            const FocusTarget at = *focus.Focused();
            EXPECT_TRUE(at.canAct) << game << ": " << at.name;
            visited.insert({at.kind, at.index});
        };
        for (std::size_t i = 0; i < targets.size(); ++i) step(FocusKey::Tab);
        for (const FocusKey key :
             {FocusKey::Right, FocusKey::Down, FocusKey::Left, FocusKey::Up, FocusKey::BackTab}) {
            for (int i = 0; i < 4; ++i) step(key);
        }
        EXPECT_EQ(static_cast<long>(visited.size()), acting) << game;  // Tab reaches every one
    }
}

TEST_F(DealtFocus, ThreePeaksNamesItsPeaksAndTheWaste) {
    Deal(GameThreePeaks);
    const auto said = Said();
    EXPECT_EQ(said.at("Peak 1: Face-down card"), "face down, blocked");
    EXPECT_EQ(said.at("Peak 3: Face-down card"), "face down, blocked");
    EXPECT_EQ(said.at("Waste: " + CardAt(30)), "free");
    EXPECT_EQ(said.at(CardAt(0)), "free");  // the bottom row lies open
    EXPECT_EQ(said.at("Stock"), "21 cards");
}

TEST_F(DealtFocus, NoCardAClickPlaysReadsBlocked) {
    for (const GameRow& row : kGameTable) {
        Deal(row.id);
        for (const FocusTarget& t : focus.Targets()) {
            if (t.canAct) {
                EXPECT_EQ(t.description.find("blocked"), std::string::npos) << t.name;
            }
        }
    }
    // While Three Peaks EX asks for its reveals, the covered peaks are what a click plays.
    Deal(GameThreePeaksEx);
    EXPECT_EQ(Said().at("Peak 1: Face-down card"), "face down");
}

TEST_F(DealtFocus, FormElevenSaysWhichCardsItsRowsBlock) {
    Deal(GameFormEleven);
    const auto said = Said();
    EXPECT_EQ(said.at("Row 1, card 1: " + CardAt(0)), "blocked");
    EXPECT_EQ(said.at("Row 3, card 4: " + CardAt(12)), "free");  // nothing below it
    EXPECT_EQ(said.at("Row 5, card 2: " + CardAt(21)), "free");
    EXPECT_EQ(said.at("Waste: " + CardAt(22)), "free");
}

TEST_F(DealtFocus, TheGridsNameRowAndColumn) {
    Deal(GameFiveByFivePoker);
    auto said = Said();
    EXPECT_TRUE(said.count("Row 2, column 3: Empty place"));
    EXPECT_TRUE(said.count("Next: " + CardAt(25)));
    host.Advance(1000);  // the round's banner goes
    const std::vector<ScreenText> texts = focus.Texts();
    ASSERT_EQ(texts.size(), 10u);  // the five rows and the five columns
    EXPECT_EQ(texts[0].text, "Row 1: nothing");
    EXPECT_EQ(texts[5].text, "Column 1: nothing");
    // Two pairs in the first row pay as the panel says.
    const int twoPair[] = {0, 13, 1, 14};  // two and two, three and three
    for (int slot = 0; slot < 4; ++slot)
        view.cards[static_cast<std::size_t>(slot)].SetNumber(twoPair[slot]);
    view.OnLButtonDown(view.cards[4].X() + 10, view.cards[4].Y() + 10);
    EXPECT_EQ(focus.Texts()[0].text, "Row 1: two pair, 2000");

    Deal(GameMemoryDeck);
    said = Said();
    EXPECT_TRUE(said.count("Row 5, column 6: Face-down card"));
    EXPECT_EQ(said.at("Last pair"), "0 cards");
}

TEST_F(DealtFocus, TheBannerAndTheTallyAreReadWhileTheyShow) {
    const auto texts = [this] {
        std::vector<std::string> said;
        for (const ScreenText& t : focus.Texts()) said.push_back(t.text);
        return said;
    };
    Deal(GameFormEleven);
    EXPECT_EQ(texts(), std::vector<std::string>{"Round 1"});
    host.Advance(1000);  // the banner goes
    EXPECT_TRUE(texts().empty());
    view.score = 1200;
    view.OnLButtonDown(view.giveUpX + 5, view.giveUpY + 5);
    EXPECT_TRUE(texts().empty());  // the tally waits a second
    host.Advance(1000);
    EXPECT_EQ(texts(), (std::vector<std::string>{"gave up", "no bonus", "round score 1200"}));

    // A completed round's tally reads its own lines only: the score line above it, drawn
    // anew meanwhile, is the status's.
    Deal(GameFormEleven);
    host.Advance(1000);
    view.timeLeft = 30;
    view.roundEndReason = Completed;
    view.screenPhase = RoundOver;
    view.EndRound();
    host.Advance(1000);
    const std::vector<std::string> tally = texts();
    ASSERT_GE(tally.size(), 3u);
    EXPECT_EQ(tally.front(), "time bonus x 50 30 1500");
    EXPECT_EQ(tally.back().rfind("round score ", 0), 0u);
}

}  // namespace
