// 21 and 21 EX: the rule tables, and cards added, skipped and played by the dealer on a dealt
// round whose cards the test arranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "games/TwentyOne.h"
#include "play/Tally.h"
#include "resources/Menu.h"
#include "tests/view/ViewFixture.h"

namespace {

// Card numbers of the clubs: value 0 is the two, ..., 8 the ten, 11 the King, 12 the Ace.
constexpr int kTwo = 0, kFour = 2, kFive = 3, kSix = 4, kSeven = 5, kNine = 7, kTen = 8, kJack = 9,
              kQueen = 10, kKing = 11, kAce = 12, kEight = 6;
// The same values in diamonds, for a second card of a value.
constexpr int Diamond(int club) {
    // Expects a club number, 0 to 12: the Ace, 12, becomes 25.
    return club + 13;
}

// Up to the ten a card is worth its value plus two, and the Jack, Queen and King stay at 10. An
// Ace is 1 here, since whether it counts 11 depends on the rest of the pile. Number 51 is the Ace
// of spades: 51 % 13 = 12.
TEST(TwentyOneRules, CardPoints) {
    const struct {
        int number, points;
    } cases[] = {{kTwo, 2},           {kFive, 5},  {kNine, 9}, {kTen, 10},           {kJack, 10},
                 {kQueen, 10},        {kKing, 10}, {kAce, 1},  {Diamond(kSeven), 7}, {51, 1},
                 {Diamond(kKing), 10}};
    for (const auto& c : cases) EXPECT_EQ(TwentyOne::Points(c.number), c.points) << c.number;
}

// The other cards are added first with every further Ace as 1, and the last Ace counts 11 if that
// sum is below 11. Two Aces at 11 would already be 22, so one at most gets it. Three Aces, 38
// being that of hearts, make 1 + 1 + 11 = 13. The place of the Ace in the pile makes no
// difference.
TEST(TwentyOneRules, PileTotalsCountOneAceAsElevenWhenItFits) {
    const struct {
        std::vector<int> cards;
        int total;
    } cases[] = {
        {{}, 0},
        {{kAce}, 11},
        {{kAce, kNine}, 20},
        {{kAce, kNine, Diamond(kAce)}, 21},  // 9 + 1, the last Ace on 10 counts 11
        {{kAce, kFive, kKing}, 16},          // 15 is not below 11: the Ace counts 1
        {{kKing, kAce}, 21},
        {{kAce, Diamond(kAce)}, 12},
        {{kAce, Diamond(kAce), 38}, 13},
        {{kTen, kAce, Diamond(kAce)}, 12},  // 10 + 1 = 11, not below 11
        {{kNine, kAce, Diamond(kAce)}, 21},
        {{kTwo, Diamond(kTwo), kFour}, 8},
        {{kQueen, kJack}, 20},
        {{kKing, kQueen, kTwo}, 22},
        {{kAce, kSix}, 17},
        {{kAce, kFive, kFive + 13, kFour}, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwentyOne::PileTotal(c.cards), c.total) << ::testing::PrintToString(c.cards);
    }
}

TEST(TwentyOneRules, EachTwentyOneScoresAThousandMoreThanTheLast) {
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(TwentyOne::TwentyOnePoints(n), 1000 * n);
}

// The number in the file name is (total + 1) / 2 in whole numbers: 9 gives 5, 11 gives 6, 19 and
// 20 both give 10. The table stops at 20 because 21 and a bust have sounds of their own.
TEST(TwentyOneRules, TheAddCueRisesWithEveryTwoPoints) {
    const struct {
        int total;
        const char* cue;
    } cases[] = {{1, "sound\\card1.wav"},   {2, "sound\\card1.wav"},  {3, "sound\\card2.wav"},
                 {10, "sound\\card5.wav"},  {11, "sound\\card6.wav"}, {18, "sound\\card9.wav"},
                 {19, "sound\\card10.wav"}, {20, "sound\\card10.wav"}};
    for (const auto& c : cases) EXPECT_EQ(TwentyOne::AddCue(c.total), c.cue) << c.total;
}

// It makes no difference whether an Ace counts 11: Ace and six stand at 17, Ace and five draw at
// 16. Totals over 21 stand as well, so a busted dealer takes no further card.
TEST(TwentyOneRules, TheDealerStandsOnEverySeventeen) {
    const struct {
        std::vector<int> cards;
        bool stands;
    } cases[] = {{{kTen, kSeven}, true},    {{kAce, kSix}, true},        {{kAce, kFive}, false},
                 {{kKing, kSix}, false},    {{kKing, kSix, kTen}, true}, {{kTwo, kFour}, false},
                 {{kAce, kSix, kTen}, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(TwentyOne::DealerStands(TwentyOne::PileTotal(c.cards)), c.stands)
            << ::testing::PrintToString(c.cards);
    }
}

// The pile's own bust is decided first, then the dealer's, and only then are the totals compared.
// That order is what makes 22 against 25 a loss and 15 against 22 a win.
TEST(TwentyOneRules, WhoBeatsTheDealer) {
    const struct {
        int pile, dealer;
        bool wins;
    } cases[] = {
        {20, 19, true},  {19, 19, false},  // a tie wins nothing
        {18, 19, false}, {21, 20, true},
        {15, 22, true},  {22, 25, false},  // a busted pile never wins, even against a busted dealer
        {0, 22, true},                     // an emptied pile beats a busted dealer ...
        {0, 17, false},                    // ... and loses to any other total
        {21, 21, false}, {12, 26, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwentyOne::BeatsDealer(c.pile, c.dealer), c.wins) << c.pile << " " << c.dealer;
    }
}

// A dealt round; the tests then set the cards they need.
class TwentyOneRound : public ViewTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the later calls through
    // FindGameSection do not follow a null pointer.
    void SetUp() override {
        ASSERT_NE(FindGameSection(GameTwentyOne), nullptr) << "21 is not registered";
        ASSERT_NE(FindGameSection(GameTwentyOneEx), nullptr) << "21 EX is not registered";
    }
    void Deal(int game) {
        view.gameId = game;
        view.gameMode = Arcade;
        view.BeginGame();
        host.TakeSounds();
    }
    bool Ex() const { return view.gameId == GameTwentyOneEx; }
    // The piles start at a different x in the two games, 200 or 130, so the click depends on the
    // game dealt. It lands 20 pixels into a button 49 wide and 15 into its height of 30.
    void ClickAdd(int pile) { view.OnLButtonDown(TwentyOne::PileX(Ex(), pile) + 20, 65); }
    void ClickSkip() { view.OnLButtonDown(530, 330); }
    // Gives the current card this number, then adds it to the pile.
    void Add(int pile, int number) {
        // The stock is untouched, so its top card still comes next. On a closed pile the click
        // does nothing and the current card keeps this number.
        view.cards[0].SetNumber(number);
        ClickAdd(pile);
    }
    // Leaves only the current card to place.
    void EmptyStock() {
        while (!view.stock.IsEmpty()) view.stock.Pop();
    }
    // Valid only while the stock holds a card. Tests read it before a click, because the click
    // moves that card to the current place.
    int StockTop() const {
        return view.stock.cards[static_cast<std::size_t>(view.stock.Count() - 1)];
    }
    std::vector<std::string> Sounds() { return host.TakeSounds(); }
    // Returns a reference so that a test can set the record as well as read it. Game ids start at
    // 1, the array at 0.
    int& Record() { return view.bestRun[static_cast<std::size_t>(view.gameId - 1)]; }
    // A missing field gives -1, which no expected count equals, so the comparison fails.
    int TwentyOnes() const {
        for (const GameField& f : FindGameSection(view.gameId)->WorkingFields()) {
            if (f.name == "twentyOnes") return f.values.at(0);
        }
        return -1;
    }
    // Places the last card of an EX round on pile 0, which starts the dealer's turn.
    void StartDealersTurn(std::vector<int> dealer) {
        // With the stock empty the current card is the last one, and adding it below is what
        // starts the turn. Piles must therefore be set up with SetPile before this call, and pile
        // 0 must still be open.
        EmptyStock();
        CardColumn& d = view.columns[4];
        d.Clear();
        // The first card lies face down and the rest face up, as in the deal.
        for (std::size_t k = 0; k < dealer.size(); ++k) d.Push(dealer[k], k == 0);
        Add(0, kTwo);
        host.TakeSounds();
    }
    // Pushing cards straight into a column bypasses the game's own adding, so the tag, which holds
    // the pile's total, is set by hand. The button stays as it was: a pile busted this way remains
    // open until the test deactivates it. An empty list gives tag 0, like a pile emptied by a 21.
    void SetPile(int pile, std::vector<int> cards) {
        CardColumn& c = view.columns[static_cast<std::size_t>(pile)];
        c.Clear();
        for (const int n : cards) c.Push(n, false);
        c.SetTag(TwentyOne::PileTotal(c));
    }
};

TEST_F(TwentyOneRound, TheDealLaysFourPilesWithTheirButtons) {
    Deal(GameTwentyOne);
    EXPECT_EQ(view.screenPhase, Playing);
    for (int i = 0; i < 4; ++i) {
        const CardColumn& pile = view.columns[static_cast<std::size_t>(i)];
        EXPECT_EQ(pile.X(), 200 + 100 * i);
        EXPECT_EQ(pile.Y(), 140);
        EXPECT_EQ(pile.Tag(), 0);
        EXPECT_TRUE(pile.IsEmpty());
        const Button& add = view.buttons[static_cast<std::size_t>(i)];
        EXPECT_EQ(add.Text(), "Add");
        EXPECT_TRUE(add.IsActive());
        EXPECT_EQ(add.X(), 200 + 100 * i);
        EXPECT_EQ(add.Y(), 50);
        EXPECT_EQ(add.Width(), 49);
        EXPECT_EQ(add.Height(), 30);
    }
    // The fifth button and the fifth column belong to 21 EX, for Skip and the dealer. In plain 21
    // the button stays off and the column unplaced, at x -1.
    EXPECT_FALSE(view.buttons[4].IsActive());
    EXPECT_EQ(view.columns[4].X(), -1);
    // 29 in the stock and the current card make the 30 cards of a round.
    EXPECT_EQ(view.stock.Count(), 29);
    EXPECT_EQ(view.stock.X(), 30);
    EXPECT_EQ(view.cards[0].X(), 30);
    EXPECT_EQ(view.cards[0].Y(), 140);
    EXPECT_FALSE(view.cards[0].IsFaceDown());
    EXPECT_EQ(view.giveUpX, 140);
    EXPECT_EQ(view.giveUpY, 403);
    EXPECT_EQ(view.timeLeft, 120);
    EXPECT_EQ(TwentyOnes(), 0);
    // Thirty different cards from the deck: the current card and the stock.
    std::vector<int> seen{view.cards[0].Number()};
    for (int k = 0; k < view.stock.Count(); ++k) seen.push_back(view.stock.cards[k]);
    std::sort(seen.begin(), seen.end());
    // After sorting, equal numbers would be neighbours, so finding none means thirty different
    // cards. A check against 0 to 51 is not possible, as 22 cards stay in the deck.
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(view.deck.drawPos, 30);
}

TEST_F(TwentyOneRound, TheExDealAddsTheDealerTheSkipsAndFiveMoreCards) {
    Deal(GameTwentyOneEx);
    // The piles stand 70 pixels further left than in plain 21, which leaves room for the dealer at
    // 580.
    EXPECT_EQ(view.columns[0].X(), 130);
    EXPECT_EQ(view.columns[3].X(), 430);
    EXPECT_EQ(view.buttons[3].X(), 430);
    const CardColumn& dealer = view.columns[4];
    EXPECT_EQ(dealer.X(), 580);
    EXPECT_EQ(dealer.Y(), 140);
    // The tag is -2 after the deal and becomes a real total when the hidden card turns up, so
    // until then it must not be read as points.
    EXPECT_EQ(dealer.Tag(), -2);
    ASSERT_EQ(dealer.Count(), 2);
    EXPECT_TRUE(dealer.IsFaceDown(0));
    EXPECT_FALSE(dealer.IsFaceDown(1));
    EXPECT_EQ(view.columns[5].X(), 580);
    EXPECT_EQ(view.columns[5].Y(), 310);
    EXPECT_TRUE(view.columns[5].IsEmpty());
    const Button& skip = view.buttons[4];
    EXPECT_EQ(skip.Text(), "Skip");
    EXPECT_TRUE(skip.IsActive());
    EXPECT_EQ(skip.X(), 500);
    EXPECT_EQ(skip.Width(), 71);
    EXPECT_EQ(skip.Height(), 41);
    // 34 and the current card make 35, five more than in plain 21.
    EXPECT_EQ(view.stock.Count(), 34);
    EXPECT_EQ(view.deck.drawPos, 37);  // 35 for the round, 2 for the dealer
    EXPECT_FALSE(view.dealerTurn);
    EXPECT_EQ(view.giveUpX, 140);
}

TEST_F(TwentyOneRound, EveryRoundStartsWithoutTheDealersTurn) {
    Deal(GameTwentyOneEx);
    view.dealerTurn = true;
    // StartRound is called directly on a flag set by hand, so the round start itself has to clear
    // it.
    view.StartRound();
    EXPECT_FALSE(view.dealerTurn);
}

TEST_F(TwentyOneRound, AnAddedCardScoresAndTheNextComesFromTheStock) {
    Deal(GameTwentyOne);
    const int next = StockTop();
    Add(2, kNine);
    // A placed card pays 100 whatever its points; the nine shows up in the tag instead.
    EXPECT_EQ(view.score, 100);
    EXPECT_EQ(view.columns[2].Count(), 1);
    EXPECT_EQ(view.columns[2].Tag(), 9);
    EXPECT_EQ(view.cards[0].Number(), next);
    EXPECT_EQ(view.stock.Count(), 28);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound\\card5.wav"});
    view.OnLButtonDown(250, 170);  // the pile itself takes no card
    EXPECT_EQ(view.columns[2].Count(), 1);
    EXPECT_EQ(view.cards[0].Number(), next);
}

// The totals go 11, 20, 21: the Ace counts 11 until the second Ace arrives, then that one takes
// the 11 and the first counts 1. A 21 clears the cards, sets the tag back to 0 and leaves the
// button active, so the pile can be filled again.
TEST_F(TwentyOneRound, AnAceMakesTwentyOneOnAceAndNineAndEmptiesThePile) {
    Deal(GameTwentyOne);
    // Starts the record from nothing, so that a single 21 is enough to pass it.
    Record() = 0;
    Add(1, kAce);
    Add(1, kNine);
    EXPECT_EQ(view.columns[1].Tag(), 20);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound\\card6.wav", "sound\\card10.wav"}));
    Add(1, Diamond(kAce));
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound\\21.wav"});
    EXPECT_TRUE(view.columns[1].IsEmpty());
    EXPECT_EQ(view.columns[1].Tag(), 0);
    // Three cards at 100 each and 1000 for the first 21.
    EXPECT_EQ(view.score, 300 + 1000);
    EXPECT_EQ(TwentyOnes(), 1);
    EXPECT_EQ(Record(), 1);  // raised as soon as the count passes it
    EXPECT_TRUE(view.buttons[1].IsActive());
}

// The count of 21s runs over the whole round and not per pile: pile 0 brings 200 + 1000, pile 3
// brings 200 + 2000, in total 3400.
TEST_F(TwentyOneRound, KingAndAceMakeTwentyOneAndTheSecondTwentyOneScoresTwoThousand) {
    Deal(GameTwentyOne);
    Record() = 5;
    Add(0, kKing);
    Add(0, kAce);
    EXPECT_EQ(view.score, 200 + 1000);
    Add(3, Diamond(kAce));
    Add(3, Diamond(kQueen));
    EXPECT_EQ(view.score, 1200 + 200 + 2000);
    EXPECT_EQ(TwentyOnes(), 2);
    EXPECT_EQ(Record(), 5);  // not passed yet
}

// Unlike a 21, a bust leaves its cards lying and keeps its total of 22. The card that busts the
// pile still pays its 100, hence 300 for three cards. With three piles open the round goes on.
TEST_F(TwentyOneRound, APileOverTwentyOneIsBustAndClosed) {
    Deal(GameTwentyOne);
    Add(0, kKing);
    Add(0, kQueen);
    Sounds();
    Add(0, kTwo);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound\\bust.wav"});
    EXPECT_EQ(view.columns[0].Tag(), 22);
    EXPECT_EQ(view.columns[0].Count(), 3);
    EXPECT_EQ(view.buttons[0].Text(), "Bust");
    EXPECT_FALSE(view.buttons[0].IsActive());
    EXPECT_EQ(view.score, 300);
    // The busted pile takes nothing more.
    const int current = view.cards[0].Number();
    ClickAdd(0);
    EXPECT_EQ(view.score, 300);
    EXPECT_EQ(view.cards[0].Number(), current);
    EXPECT_EQ(view.columns[0].Count(), 3);
    EXPECT_EQ(view.roundEndReason, 0);
}

TEST_F(TwentyOneRound, TheLastCardCompletesTheRoundWithTheBonusForIt) {
    Deal(GameTwentyOne);
    // The current card stays, so the next Add places the last card of the round.
    EmptyStock();
    Add(2, kFive);
    EXPECT_TRUE(view.cards[0].IsEmpty());
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_EQ(view.screenPhase, RoundOver);
    // A fresh tally holds just what the game's section adds to it, here the 10000 for completing
    // the round.
    Tally tally;
    FindGameSection(GameTwentyOne)->BonusLines(view, tally);
    EXPECT_EQ(tally.bonus, 10000);
}

// King, Queen and five make 25. The final card both busts the fourth pile and is the last to
// place, so two endings apply at once; the loss has to win, and with it goes the bonus.
TEST_F(TwentyOneRound, FourBustedPilesLoseTheRoundEvenOnTheLastCard) {
    Deal(GameTwentyOne);
    for (int i = 0; i < 3; ++i) {
        Add(i, kKing);
        Add(i, kQueen);
        Add(i, kFive);
    }
    EXPECT_EQ(view.roundEndReason, 0);
    Add(3, Diamond(kKing));
    Add(3, Diamond(kQueen));
    EmptyStock();
    Add(3, Diamond(kFive));
    EXPECT_EQ(view.roundEndReason, NoMoreMoves);
    EXPECT_EQ(view.screenPhase, RoundOver);
    Tally tally;
    FindGameSection(GameTwentyOne)->BonusLines(view, tally);
    EXPECT_EQ(tally.bonus, 0);
}

TEST_F(TwentyOneRound, ThreeSkipsCloseTheSkipButton) {
    Deal(GameTwentyOneEx);
    for (int k = 1; k <= 3; ++k) {
        const int current = view.cards[0].Number();
        // Read before the click, which takes this card off the stock.
        const int next = StockTop();
        ClickSkip();
        EXPECT_EQ(Sounds(), std::vector<std::string>{"sound\\undo.wav"});
        EXPECT_EQ(view.columns[5].Count(), k);
        EXPECT_EQ(view.columns[5].CardAt(k - 1), current);
        EXPECT_EQ(view.cards[0].Number(), next);
        // Still active after the first and second skip, closed by the third.
        EXPECT_EQ(view.buttons[4].IsActive(), k < 3);
    }
    EXPECT_EQ(view.score, 0);  // skips score nothing
    // A fourth click must change nothing: the same current card, three skipped cards, no sound.
    const int current = view.cards[0].Number();
    ClickSkip();
    EXPECT_EQ(view.cards[0].Number(), current);
    EXPECT_EQ(view.columns[5].Count(), 3);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(TwentyOneRound, TheSkipBonusPaysTheSkipsLeftOnlyForACompletedRound) {
    Deal(GameTwentyOneEx);
    ClickSkip();
    // The end reason is set by hand because BonusLines looks at it; no round is played out. One of
    // three skips is used, so two are left at 2500 each. The tally is exactly 5000, with no 10000
    // for completion as in plain 21.
    view.roundEndReason = Completed;
    Tally completed;
    FindGameSection(GameTwentyOneEx)->BonusLines(view, completed);
    EXPECT_EQ(completed.bonus, 2 * 2500);
    view.roundEndReason = NoMoreMoves;
    Tally lost;
    FindGameSection(GameTwentyOneEx)->BonusLines(view, lost);
    EXPECT_EQ(lost.bonus, 0);
}

// Skipping the last card has the same effect as adding it. The round is not over yet: the phase
// stays Playing with no end reason until the dealer has finished.
TEST_F(TwentyOneRound, SkippingTheLastCardStartsTheDealersTurn) {
    Deal(GameTwentyOneEx);
    EmptyStock();
    ClickSkip();
    EXPECT_TRUE(view.dealerTurn);
    EXPECT_TRUE(Armed(TimerDealerDraw));
    EXPECT_EQ(view.screenPhase, Playing);
    EXPECT_EQ(view.roundEndReason, 0);
    // While the dealer draws the game is busy: it cannot be ended, but it can be paused.
    EXPECT_FALSE(view.IsCommandEnabled(CmdEndCurrentGame));
    EXPECT_TRUE(view.IsCommandEnabled(CmdPause));
}

TEST_F(TwentyOneRound, ADealerOnTenAndSevenStandsAtOnce) {
    Deal(GameTwentyOneEx);
    // These piles come before StartDealersTurn, which already adds the card that sets the dealer
    // going.
    SetPile(1, {kTen, kEight});
    SetPile(2, {kKing, kSeven});        // 17 ties
    SetPile(3, {kKing, kQueen, kTwo});  // busted
    StartDealersTurn({Diamond(kTen), Diamond(kSeven)});
    // Taken after the starting card has paid its 100, so the difference is the dealer's settlement
    // alone.
    const int before = view.score;
    // The first tick comes after one second and does it all: it turns the hidden card, finds 17,
    // stands and settles the piles at 5000 for each winner.
    host.Advance(1000);
    const CardColumn& dealer = view.columns[4];
    EXPECT_FALSE(dealer.IsFaceDown(0));
    EXPECT_EQ(dealer.Count(), 2);
    EXPECT_EQ(dealer.Tag(), 17);
    // Only the pile of 18 wins; pile 0 holds the 2 that started the turn.
    EXPECT_EQ(view.score, before + 5000);
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_EQ(view.screenPhase, RoundOver);
    EXPECT_TRUE(view.roundUnrecorded);
    EXPECT_FALSE(view.dealerTurn);
    EXPECT_FALSE(Armed(TimerDealerDraw));
    EXPECT_TRUE(view.IsCommandEnabled(CmdEndCurrentGame));
}

// The Ace counts 11 here, as the six alone is below 11. Were it taken as 1 the dealer would have 7
// and draw a third card.
TEST_F(TwentyOneRound, ADealerOnAceAndSixCountsSeventeenAndStands) {
    Deal(GameTwentyOneEx);
    StartDealersTurn({Diamond(kAce), Diamond(kSix)});
    host.Advance(1000);
    EXPECT_EQ(view.columns[4].Tag(), 17);
    EXPECT_EQ(view.columns[4].Count(), 2);
    EXPECT_EQ(view.screenPhase, RoundOver);
}

TEST_F(TwentyOneRound, ADealerDrawsOneCardASecondAndABustPaysEveryPileNotBusted) {
    Deal(GameTwentyOneEx);
    SetPile(1, {});                     // emptied by a 21: tag 0
    SetPile(2, {kKing, kQueen, kTwo});  // busted
    SetPile(3, {kKing, kQueen});
    // SetPile does not close a busted pile, so its button is turned off here as a real bust would
    // do.
    view.buttons[2].Deactivate();
    StartDealersTurn({Diamond(kKing), Diamond(kSix)});
    // The dealer draws from the deck at drawPos and not from the stock, which is empty by now.
    // Placing a nine there makes the draw certain: 16 + 9 = 25.
    view.deck.order[static_cast<std::size_t>(view.deck.drawPos)] = Diamond(kNine);
    const int before = view.score;
    // Level with the score, so that the payment passes it and the shown high score has to follow.
    view.highScoreShown = before;
    host.Advance(1000);  // the hidden card turns up: 16, the dealer draws on
    EXPECT_EQ(view.columns[4].Tag(), 16);
    EXPECT_EQ(view.screenPhase, Playing);
    EXPECT_TRUE(view.dealerTurn);
    // Waiting 999 milliseconds and then one more fixes the interval at exactly a second: still two
    // cards before it, three after.
    host.Advance(999);
    EXPECT_EQ(view.columns[4].Count(), 2);
    host.Advance(1);
    EXPECT_EQ(view.columns[4].Count(), 3);
    EXPECT_EQ(view.columns[4].Tag(), 25);
    // Piles 0 (the 2), 1 (emptied) and 3 (20) win; the busted pile does not.
    EXPECT_EQ(view.score, before + 3 * 5000);
    EXPECT_EQ(view.highScoreShown, view.score);
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_TRUE(Sounds() == std::vector<std::string>{"sound\\win.wav"});
}

TEST_F(TwentyOneRound, TimeUpDuringTheDealersTurnStopsTheDealerWithoutBonus) {
    Deal(GameTwentyOneEx);
    SetPile(1, {kKing, kQueen});
    StartDealersTurn({Diamond(kKing), Diamond(kSix)});
    // One second left, so the single clock tick below uses up the time while the dealer is still
    // waiting for the first draw.
    view.timeLeft = 1;
    const int before = view.score;
    view.TickRoundClock();
    EXPECT_EQ(view.roundEndReason, TimeUp);
    EXPECT_FALSE(view.dealerTurn);
    EXPECT_FALSE(Armed(TimerDealerDraw));
    // Long enough for three draws. The hidden card is still down, which shows that the timer was
    // really stopped, and the 20 on pile 1 is paid nothing.
    host.Advance(3000);
    EXPECT_TRUE(view.columns[4].IsFaceDown(0));
    EXPECT_EQ(view.score, before);
}

// The last card would normally hand over to the dealer, but it also makes 22 on the only open
// pile. The check for four busted piles has to come first, or the dealer would start to draw
// against nothing.
TEST_F(TwentyOneRound, BustingTheLastOpenPileOnTheLastCardEndsTheRoundBeforeTheDealer) {
    Deal(GameTwentyOneEx);
    for (int i = 1; i < 4; ++i) {
        SetPile(i, {kKing, kQueen, kTwo});
        view.buttons[static_cast<std::size_t>(i)].Deactivate();
    }
    SetPile(0, {Diamond(kKing), Diamond(kQueen)});
    EmptyStock();
    Add(0, Diamond(kTwo));
    EXPECT_EQ(view.roundEndReason, NoMoreMoves);
    EXPECT_EQ(view.screenPhase, RoundOver);
    EXPECT_FALSE(view.dealerTurn);
    EXPECT_FALSE(Armed(TimerDealerDraw));
}

}  // namespace
