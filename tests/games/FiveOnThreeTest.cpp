// 5-On-3 and 5-On-3 EX: the rule tables, and moves played on a dealt round whose cards the
// test arranges.
#include <gtest/gtest.h>

#include <algorithm>

#include "games/FiveOnThree.h"
#include "play/Tally.h"
#include "tests/view/ViewFixture.h"

namespace {

// Card numbers: suit * 13 + value, the value 0 being the two and 12 the Ace.
constexpr int Clubs(int face) {
    // The face runs from 2 to 14, with 11 to 14 for jack, queen, king and Ace. A face of 15 would
    // slip into the next suit: Clubs(15) is 13, the same as Diamonds(2).
    return face - 2;
}
constexpr int Diamonds(int face) {
    return 13 + face - 2;
}
constexpr int Hearts(int face) {
    return 26 + face - 2;
}
constexpr int Spades(int face) {
    return 39 + face - 2;
}
// The number of an empty spot or place.
constexpr int kNone = -1;
// Index of the next card in view.cards, after the three spots at 0 to 2 and the five lower places
// at 3 to 7.
constexpr int kNext = 8;

TEST(FiveOnThreeRules, StartingValuesAreTheRaiseSteps) {
    const struct { int spot, plain, ex; } cases[] = {{0, 300, 600}, {1, 200, 400}, {2, 100, 300}};
    for (const auto& c : cases) {
        EXPECT_EQ(FiveOnThree::RaiseStep(false, c.spot), c.plain) << c.spot;
        EXPECT_EQ(FiveOnThree::RaiseStep(true, c.spot), c.ex) << c.spot;
    }
}

// Clubs(14) and Diamonds(2) are the neighbouring numbers 12 and 13, yet differ in both suit and
// value, so comparing the bare numbers would not do. No card at all fits nowhere, not even on an
// empty spot.
TEST(FiveOnThreeRules, ACardFitsAnEmptySpotTheSameSuitOrTheSameValue) {
    const struct {
        int spotCard, card;
        bool fits;
    } cases[] = {
        {kNone, Spades(9), true},        {Clubs(2), Clubs(14), true},
        {Hearts(7), Spades(7), true},    {Hearts(14), Clubs(14), true},
        {Diamonds(5), Clubs(6), false},  {Clubs(2), Diamonds(14), false},
        {Spades(13), Hearts(12), false}, {kNone, kNone, false},
        {Clubs(14), Diamonds(2), false},  // the Ace is not next to anything here
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FiveOnThree::Fits(c.spotCard, c.card), c.fits) << c.spotCard << " " << c.card;
    }
}

// A raise is a card of the same value on a filled spot, and it adds the spot's starting value once
// more. In 5-On-3 the left spot goes from 600 to 600 + 300 = 900 and scores 900. In EX it goes
// from 600 to 1200 and scores 0, so the gain comes only with later cards of the same suit.
TEST(FiveOnThreeRules, ScoringOfBothVariants) {
    const struct {
        bool ex;
        int spot, value, spotCard, card;
        int newValue, points;
        bool raise;
    } cases[] = {
        // 5-On-3: every play scores the spot's value, a raise after raising it.
        {false, 0, 300, kNone, Clubs(5), 300, 300, false},
        {false, 0, 300, Clubs(5), Hearts(5), 600, 600, true},
        {false, 0, 600, Hearts(5), Spades(5), 900, 900, true},
        {false, 0, 900, Spades(5), Spades(9), 900, 900, false},
        {false, 1, 200, Diamonds(3), Diamonds(14), 200, 200, false},
        {false, 2, 100, Clubs(12), Diamonds(12), 200, 200, true},
        // 5-On-3 EX: an empty spot or the same suit scores; a raise scores nothing.
        {true, 2, 300, kNone, Hearts(8), 300, 300, false},
        {true, 2, 300, Hearts(8), Clubs(8), 600, 0, true},
        {true, 2, 600, Clubs(8), Clubs(10), 600, 600, false},
        {true, 0, 600, Spades(2), Diamonds(2), 1200, 0, true},
        {true, 1, 400, Diamonds(4), Diamonds(13), 400, 400, false},
    };
    for (const auto& c : cases) {
        const auto move = FiveOnThree::Score(c.ex, c.spot, c.value, c.spotCard, c.card);
        EXPECT_EQ(move.value, c.newValue) << c.ex << " " << c.spot << " " << c.card;
        EXPECT_EQ(move.points, c.points) << c.ex << " " << c.spot << " " << c.card;
        EXPECT_EQ(move.raise, c.raise) << c.ex << " " << c.spot << " " << c.card;
    }
}

// The number passed is the count of raises before this play, and the cue is one higher, up to 10:
// a raise after 8 plays pile9, and one after 14 stays at pile10. Plays that do not raise use the
// card cues with the same count.
TEST(FiveOnThreeRules, CuesFollowTheSpotsRaisesUpToTen) {
    const struct {
        bool raise;
        int raises;
        const char* cue;
    } cases[] = {{true, 0, "sound\\pile1.wav"},   {true, 1, "sound\\pile2.wav"},
                 {true, 8, "sound\\pile9.wav"},   {true, 9, "sound\\pile10.wav"},
                 {true, 14, "sound\\pile10.wav"}, {false, 0, "sound\\card1.wav"},
                 {false, 3, "sound\\card4.wav"},  {false, 10, "sound\\card10.wav"}};
    for (const auto& c : cases) EXPECT_EQ(FiveOnThree::Cue(c.raise, c.raises), c.cue) << c.raises;
}

// An undo helps if the moved card could go to another spot, if the spot was empty before, or if
// another lower card fits the card that would come back. In the last case the ten of clubs would
// fit the two of clubs by suit, but it sits in place 0, where the moved card returns, so it must
// not be counted.
TEST(FiveOnThreeRules, WhenTheUndoWouldHelp) {
    // The last move put the card now on spot 0 there from lower place 0.
    const struct {
        const char* name;
        std::array<int, 3> spots;
        std::array<int, 5> lower;
        int undoPrevCard;
        bool helps;
    } cases[] = {
        {"the card fits another spot",
         {Clubs(5), Diamonds(5), Hearts(9)},
         {kNone, Spades(7), kNone, kNone, kNone},
         Clubs(2),
         true},
        {"the spot was empty",
         {Hearts(3), Clubs(2), Diamonds(5)},
         {kNone, Spades(7), kNone, kNone, kNone},
         kNone,
         true},
        {"another lower card fits the card before",
         {Diamonds(2), Spades(5), Hearts(9)},
         {kNone, Clubs(7), kNone, kNone, kNone},
         Clubs(2),
         true},
        {"another lower card has the value of the card before",
         {Diamonds(2), Spades(5), Hearts(9)},
         {kNone, kNone, kNone, Hearts(2), kNone},
         Clubs(2),
         true},
        {"nothing helps",
         {Clubs(3), Diamonds(5), Hearts(9)},
         {kNone, Spades(7), kNone, kNone, kNone},
         Clubs(2),
         false},
        {"the refill fitting the card before goes back to the stock",
         {Clubs(3), Diamonds(5), Hearts(9)},
         {Clubs(10), Spades(7), kNone, kNone, kNone},
         Clubs(2),
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FiveOnThree::UndoWouldHelp(c.spots, c.lower, 0, 0, c.undoPrevCard), c.helps)
            << c.name;
    }
}

// A dealt round; the tests then set the cards they need.
class FiveOnThreeRound : public ViewTest {
protected:
    // Some tests deal several times on the same view, so anything a round leaves behind has to be
    // cleared here or by BeginGame. The sounds of the deal are dropped, so the first cue a test
    // reads belongs to its own click.
    void Deal(int game) {
        host.KillTimer(TimerButtonBlink);  // of a round an earlier case left stuck
        view.gameId = game;
        view.gameMode = Arcade;
        view.BeginGame();
        host.TakeSounds();
    }
    void ClickCard(int index) {
        const Card& c = view.cards[static_cast<std::size_t>(index)];
        view.OnLButtonDown(c.X() + 10, c.Y() + 10);
    }
    // Selects lower place p (0..4) and plays it onto spot s.
    void PlayOnto(int p, int s) {
        ClickCard(3 + p);
        ClickCard(s);
    }
    // Lies inside the Undo button of the EX game, which starts at (130, 395) and is 71 by 41. The
    // plain game has no such button.
    void ClickUndo() { view.OnLButtonDown(140, 400); }
    // Follows the view's own give-up position because the two variants place that button
    // differently.
    void ClickEnd() { view.OnLButtonDown(view.giveUpX + 5, view.giveUpY + 5); }
    void SetLower(std::array<int, 5> lower) {
        for (int p = 0; p < 5; ++p) view.cards[3 + p].SetNumber(lower[p]);
    }
    void SetSpots(std::array<int, 3> spots) {
        for (int s = 0; s < 3; ++s) view.cards[s].SetNumber(spots[s]);
    }
    // The last number in the list becomes the top of the stock and so the first refill.
    void SetStock(std::initializer_list<int> bottomToTop) {
        while (!view.stock.IsEmpty()) view.stock.Pop();
        for (const int n : bottomToTop) view.stock.Push(n);
    }
    // Needs a stock with at least one card, as the index is the count less one. Read it before a
    // play, which takes this card as the refill.
    int StockTop() const { return view.stock.cards[view.stock.Count() - 1]; }
    std::vector<std::string> Sounds() { return host.TakeSounds(); }
    // Empties the recorded sounds as well, so a second call without a click in between returns an
    // empty text.
    std::string LastSound() {
        const auto sounds = host.TakeSounds();
        return sounds.empty() ? "" : sounds.back();
    }
    // The game's own field as the driver dumps it.
    std::vector<int> Field(const std::string& name) {
        // Looks the field up by name in the section of the game now set in the view. An unknown
        // name is reported as a failure and gives an empty list, so a renamed field cannot pass
        // unnoticed.
        for (const GameField& f : FindGameSection(view.gameId)->WorkingFields()) {
            if (f.name == name) return f.values;
        }
        ADD_FAILURE() << name;
        return {};
    }
};

TEST_F(FiveOnThreeRound, TheDealLaysFiveCardsUnderThreeEmptySpots) {
    Deal(GameFiveOnThree);
    EXPECT_EQ(view.screenPhase, Playing);
    EXPECT_EQ(view.stock.Count(), 25);
    EXPECT_EQ(view.stock.X(), 50);
    EXPECT_EQ(view.stock.Y(), 300);
    EXPECT_EQ(view.giveUpX, 90);
    EXPECT_EQ(view.giveUpY, 403);
    EXPECT_EQ(view.timeLeft, 180);
    const int tags[] = {300, 200, 100};
    for (int s = 0; s < 3; ++s) {
        const Card& spot = view.cards[s];
        EXPECT_TRUE(spot.IsEmpty());
        EXPECT_EQ(spot.X(), 200 + 100 * s);
        EXPECT_EQ(spot.Y(), 140);
        EXPECT_EQ(spot.SlotStyle(), 0);
        EXPECT_EQ(spot.Tag(), tags[s]);
    }
    std::vector<int> seen;
    for (int p = 0; p < 5; ++p) {
        const Card& place = view.cards[3 + p];
        EXPECT_EQ(place.X(), 150 + 75 * p);
        EXPECT_EQ(place.Y(), 300);
        EXPECT_EQ(place.SlotStyle(), 1);
        EXPECT_EQ(place.Tag(), -1);
        EXPECT_FALSE(place.IsFaceDown());
        seen.push_back(place.Number());
    }
    // The lower cards were the stock's top five: thirty different cards in all.
    for (int k = 0; k < view.stock.Count(); ++k) seen.push_back(view.stock.cards[k]);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(view.cards[kNext].X(), -1);  // no next card
    EXPECT_EQ(view.buttons[0].X(), -1);    // no Undo
    EXPECT_TRUE(view.undoUnavailable);
    EXPECT_FALSE(view.stuckWithUndo);
    // The values before any move: -1 for no selected place and -2 for no move to take back. The
    // latter is a number that neither a spot nor an empty card uses.
    EXPECT_EQ(Field("selectedLower"), std::vector<int>{-1});
    EXPECT_EQ(Field("spotRaises"), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Field("undoSpot"), std::vector<int>{-2});
}

TEST_F(FiveOnThreeRound, TheExDealShowsTheNextCardAndAnInactiveUndo) {
    Deal(GameFiveOnThreeEx);
    EXPECT_EQ(view.stock.Count(), 25);
    EXPECT_EQ(view.stock.Y(), 210);
    EXPECT_EQ(view.giveUpX, 45);
    EXPECT_EQ(view.giveUpY, 395);
    EXPECT_EQ(view.cards[0].Tag(), 600);
    EXPECT_EQ(view.cards[1].Tag(), 400);
    EXPECT_EQ(view.cards[2].Tag(), 300);
    const Card& next = view.cards[kNext];
    EXPECT_EQ(next.X(), 50);
    EXPECT_EQ(next.Y(), 300);
    EXPECT_FALSE(next.IsFaceDown());
    // The next card only shows the top of the stock and is not taken from it, so the stock still
    // counts 25.
    EXPECT_EQ(next.Number(), StockTop());
    const Button& undo = view.buttons[0];
    // The button is inactive because there is no move to take back, while undoUnavailable is false
    // because the round's one Undo has not been spent. The plain game has that flag set from the
    // start.
    EXPECT_FALSE(undo.IsActive());
    EXPECT_EQ(undo.Text(), "Undo");
    EXPECT_EQ(undo.X(), 130);
    EXPECT_EQ(undo.Y(), 395);
    EXPECT_EQ(undo.Width(), 71);
    EXPECT_EQ(undo.Height(), 41);
    EXPECT_FALSE(view.undoUnavailable);
}

// A spot reacts only while a lower card is selected, and an empty place cannot be selected.
// Selecting another card moves the selection and does not add to it. The field holds the place and
// not the card index, so card 4 gives 1.
TEST_F(FiveOnThreeRound, SelectingMovesWithTheClickAndAMisfitKeepsIt) {
    Deal(GameFiveOnThree);
    SetSpots({Clubs(9), kNone, kNone});
    SetLower({Hearts(4), Spades(6), kNone, Diamonds(8), Clubs(3)});
    ClickCard(0);  // no selection: nothing
    EXPECT_TRUE(Sounds().empty());
    ClickCard(5);  // an empty place: nothing
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Field("selectedLower"), std::vector<int>{-1});

    ClickCard(3);
    EXPECT_EQ(LastSound(), "sound\\stock.wav");
    EXPECT_TRUE(view.cards[3].IsSelected());
    ClickCard(4);
    EXPECT_EQ(LastSound(), "sound\\stock.wav");
    EXPECT_FALSE(view.cards[3].IsSelected());
    EXPECT_TRUE(view.cards[4].IsSelected());
    EXPECT_EQ(Field("selectedLower"), std::vector<int>{1});

    // The six of spades shares neither suit nor value with the nine of clubs. The refused play
    // makes no sound and costs nothing, and the selection stays, so the player can try another
    // spot at once.
    ClickCard(0);  // the six of spades on the nine of clubs: no fit
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(view.cards[0].Number(), Clubs(9));
    EXPECT_TRUE(view.cards[4].IsSelected());
    EXPECT_EQ(view.score, 0);
}

// The spot's value goes 300, 600, 900, 900 and each play scores the value after the raise: 300,
// then 900, 1800 and 2700 in all. The last card matches by suit, so the value stays, but its cue
// is card3 because the spot has been raised twice.
TEST_F(FiveOnThreeRound, RaisesOnTheLeftSpotScoreTheRaisedValue) {
    Deal(GameFiveOnThree);
    SetLower({Clubs(5), Hearts(5), Spades(5), Spades(9), Diamonds(2)});
    SetStock({Hearts(11), Hearts(12), Hearts(13), Hearts(14)});
    PlayOnto(0, 0);  // the first card: an empty spot
    EXPECT_EQ(view.score, 300);
    EXPECT_EQ(LastSound(), "sound\\card1.wav");
    EXPECT_EQ(view.cards[3].Number(), Hearts(14));  // the refill from the stock's top
    EXPECT_FALSE(view.cards[3].IsSelected());
    EXPECT_EQ(view.stock.Count(), 3);
    PlayOnto(1, 0);
    EXPECT_EQ(view.cards[0].Tag(), 600);
    EXPECT_EQ(view.score, 900);
    EXPECT_EQ(LastSound(), "sound\\pile1.wav");
    PlayOnto(2, 0);
    EXPECT_EQ(view.cards[0].Tag(), 900);
    EXPECT_EQ(view.score, 1800);
    EXPECT_EQ(LastSound(), "sound\\pile2.wav");
    PlayOnto(3, 0);  // same suit
    EXPECT_EQ(view.cards[0].Tag(), 900);
    EXPECT_EQ(view.score, 2700);
    EXPECT_EQ(LastSound(), "sound\\card3.wav");
    EXPECT_EQ(Field("spotRaises"), (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(Field("selectedLower"), std::vector<int>{-1});
}

// The eight of hearts scores 300 on the empty spot, the eight of clubs raises the spot to 600 for
// nothing, and the ten of clubs then scores those 600. undoPoints keeps what the last move scored,
// so it becomes 0 after the raise.
TEST_F(FiveOnThreeRound, ExScoresSuitsAndEmptySpotsButNotRaises) {
    Deal(GameFiveOnThreeEx);
    SetLower({Hearts(8), Clubs(8), Clubs(10), Spades(2), Spades(3)});
    PlayOnto(0, 2);
    EXPECT_EQ(view.score, 300);
    EXPECT_EQ(Field("undoPoints"), std::vector<int>{300});
    PlayOnto(1, 2);  // same value: raised, not scored
    EXPECT_EQ(view.cards[2].Tag(), 600);
    EXPECT_EQ(view.score, 300);
    EXPECT_EQ(Field("undoPoints"), std::vector<int>{0});
    EXPECT_EQ(LastSound(), "sound\\pile1.wav");
    PlayOnto(2, 2);  // same suit: the raised value
    EXPECT_EQ(view.score, 900);
    EXPECT_EQ(LastSound(), "sound\\card2.wav");
}

TEST_F(FiveOnThreeRound, TheCueCounterStopsAtTen) {
    Deal(GameFiveOnThree);
    for (int raise = 1; raise <= 12; ++raise) {
        // The spot's card is reset for each pass but its value and raise count are not, so twelve
        // sevens in a row raise the same spot. Only the cue stops at ten; the value keeps growing,
        // up to 300 * 13 = 3900 after the twelfth raise. The two empty spots keep the round from
        // ending.
        SetSpots({Clubs(7), kNone, kNone});
        SetLower({Hearts(7), kNone, kNone, kNone, Spades(3)});
        PlayOnto(0, 0);
        const int n = std::min(raise, 10);
        EXPECT_EQ(LastSound(), "sound\\pile" + std::to_string(n) + ".wav") << raise;
        EXPECT_EQ(view.cards[0].Tag(), 300 * (raise + 1));
    }
    SetLower({Hearts(3), kNone, kNone, kNone, Spades(3)});
    PlayOnto(0, 0);  // same suit on the raised spot
    EXPECT_EQ(LastSound(), "sound\\card10.wav");
    // The other spots keep their own counters.
    PlayOnto(4, 1);
    EXPECT_EQ(LastSound(), "sound\\card1.wav");
}

TEST_F(FiveOnThreeRound, ThirtyPlaysCompleteTheRound) {
    Deal(GameFiveOnThree);
    // Thirteen clubs, thirteen diamonds and four hearts, each suit on its own spot.
    std::vector<int> thirty;
    for (int n = 0; n < 30; ++n) thirty.push_back(n);
    SetLower({thirty[0], thirty[1], thirty[2], thirty[3], thirty[4]});
    SetStock({});
    // Pushed from 29 down to 5, so card 5 lies on top and the refills come in rising order.
    for (int k = 29; k >= 5; --k) view.stock.Push(thirty[static_cast<std::size_t>(k)]);
    int plays = 0;
    // The limit of 40 stops the loop if the round fails to end. While the round is in play at
    // least one lower place is filled, so the search for p finds one.
    while (view.screenPhase == Playing && plays < 40) {
        int p = 0;
        while (view.cards[3 + p].IsEmpty()) ++p;
        // The number divided by 13 is the suit, 0 for clubs, 1 for diamonds and 2 for hearts, and
        // it picks the spot. Each spot therefore sees a single suit, no raise happens, and the
        // values stay at 300, 200 and 100.
        PlayOnto(p, view.cards[3 + p].Number() / 13);
        ++plays;
        if (plays < 30) {
            EXPECT_EQ(view.roundEndReason, 0) << plays;
        }
        // The 25 refills are used up by the first 25 plays, all made from place 0. Play 26 leaves
        // that place empty and play 27 empties the next one, so the last plays run without a
        // stock.
        if (plays == 25) {
            EXPECT_TRUE(view.stock.IsEmpty());
        }
        if (plays == 27) {
            EXPECT_TRUE(view.cards[3].IsEmpty() && view.cards[4].IsEmpty());
        }
    }
    EXPECT_EQ(plays, 30);
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_EQ(view.score, 13 * 300 + 13 * 200 + 4 * 100);
    Tally tally;
    FindGameSection(GameFiveOnThree)->BonusLines(view, tally);
    EXPECT_EQ(tally.bonus, 20000);
}

// The reason is set directly, without ending a round, because the bonus line depends on it alone.
// The completed round in the test above earns 20000 from the same call.
TEST_F(FiveOnThreeRound, TheCompleteLinePaysOnlyACompletedRound) {
    Deal(GameFiveOnThreeEx);
    for (const int reason : {NoMoreMoves, TimeUp, GaveUp}) {
        view.roundEndReason = reason;
        Tally tally;
        FindGameSection(GameFiveOnThreeEx)->BonusLines(view, tally);
        EXPECT_EQ(tally.bonus, 0) << reason;
    }
}

// With one card in the stock, the first play moves it to the free place, and the next card
// disappears together with the stock. The second play gets no refill and leaves its place empty.
// The round goes on, since the five of clubs still fits the four of clubs and the empty spot.
TEST_F(FiveOnThreeRound, TheNextCardFollowsTheStockAndLeavesWithIt) {
    Deal(GameFiveOnThreeEx);
    SetLower({Clubs(4), Clubs(5), kNone, kNone, kNone});
    SetStock({Diamonds(9)});
    ClickCard(kNext);  // the next card is not played
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(view.cards[kNext].Number(), Diamonds(9));
    PlayOnto(0, 1);
    EXPECT_EQ(view.cards[3].Number(), Diamonds(9));
    EXPECT_TRUE(view.stock.IsEmpty());
    EXPECT_TRUE(view.cards[kNext].IsEmpty());
    PlayOnto(0, 0);  // an empty stock: the place stays empty
    EXPECT_TRUE(view.cards[3].IsEmpty());
    EXPECT_EQ(view.roundEndReason, 0);
}

TEST_F(FiveOnThreeRound, UndoOfAPlayTakesItsPointsAndPutsTheRefillBack) {
    Deal(GameFiveOnThreeEx);
    SetSpots({kNone, Diamonds(3), kNone});
    SetLower({Spades(4), Diamonds(6), Clubs(9), Hearts(5), Spades(12)});
    ClickUndo();  // no move yet: inactive
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(view.buttons[0].IsActive());
    // Noted before the play, so the test can follow this one card from the stock to place 1 and,
    // after the Undo, back to the top of the stock.
    const int refill = StockTop();
    PlayOnto(1, 1);
    EXPECT_EQ(view.score, 400);
    EXPECT_TRUE(view.buttons[0].IsActive());
    EXPECT_EQ(view.cards[4].Number(), refill);
    ClickUndo();
    EXPECT_EQ(LastSound(), "sound\\undo.wav");
    EXPECT_EQ(view.score, 0);
    EXPECT_EQ(view.cards[4].Number(), Diamonds(6));
    EXPECT_EQ(view.cards[1].Number(), Diamonds(3));
    EXPECT_EQ(view.cards[1].Tag(), 400);
    // Back to 25 from 24: the refill returns to the stock before the moved card takes its place
    // again. Otherwise that card would be lost.
    EXPECT_EQ(view.stock.Count(), 25);
    EXPECT_EQ(StockTop(), refill);
    EXPECT_EQ(view.cards[kNext].Number(), refill);
    EXPECT_FALSE(view.buttons[0].IsActive());
    EXPECT_EQ(view.buttons[0].Colour(), kDark);
    EXPECT_TRUE(view.undoUnavailable);
    // One Undo a round.
    PlayOnto(1, 1);
    ClickUndo();
    // The play just made has left its own cues, so the list is not empty and back may be called.
    // The last cue being another one shows that the second click on Undo did nothing.
    EXPECT_TRUE(Sounds().back() != "sound\\undo.wav");
    EXPECT_EQ(view.cards[1].Number(), Diamonds(6));
    EXPECT_FALSE(view.buttons[0].IsActive());
}

// A raise in EX scores 0, so taking it back must leave the 1000 alone while the spot's value falls
// from 600 to 300. The raise count stays at 1, so the spot's later cues still sound one step
// higher than its value suggests.
TEST_F(FiveOnThreeRound, UndoOfARaiseLowersTheSpotAndScoresNothingBack) {
    Deal(GameFiveOnThreeEx);
    SetSpots({kNone, kNone, Hearts(8)});
    SetLower({Clubs(8), Spades(4), Clubs(9), Hearts(5), Spades(12)});
    view.score = 1000;
    const int refill = StockTop();
    PlayOnto(0, 2);
    EXPECT_EQ(view.cards[2].Tag(), 600);
    EXPECT_EQ(view.score, 1000);
    ClickUndo();
    EXPECT_EQ(view.cards[2].Tag(), 300);
    EXPECT_EQ(view.score, 1000);
    EXPECT_EQ(view.cards[2].Number(), Hearts(8));
    EXPECT_EQ(view.cards[3].Number(), Clubs(8));
    EXPECT_EQ(StockTop(), refill);
    EXPECT_EQ(Field("spotRaises"), (std::vector<int>{0, 0, 1}));  // not lowered
}

// Two empty cases in one move: no refill was drawn, so nothing may be pushed onto the stock, and
// the spot held no card before, so it has to become empty again and still give back its 400
// points.
TEST_F(FiveOnThreeRound, UndoOntoAnEmptySpotWithAnEmptyStockEmptiesTheSpot) {
    Deal(GameFiveOnThreeEx);
    SetLower({Clubs(8), Spades(4), kNone, kNone, kNone});
    SetStock({});
    PlayOnto(0, 1);
    EXPECT_TRUE(view.cards[3].IsEmpty());
    EXPECT_EQ(view.score, 400);
    ClickUndo();
    EXPECT_TRUE(view.cards[1].IsEmpty());
    EXPECT_EQ(view.cards[3].Number(), Clubs(8));
    EXPECT_TRUE(view.stock.IsEmpty());  // no refill went back
    EXPECT_EQ(view.score, 0);
}

// The five of clubs goes onto the two of clubs. The seven of spades then faces Clubs(5),
// Diamonds(5) and Hearts(9) and matches none by suit or value. The plain game has no Undo to
// offer, so it ends within the same click.
TEST_F(FiveOnThreeRound, NoMoveLeftEndsThePlainRoundAtOnce) {
    Deal(GameFiveOnThree);
    SetSpots({Clubs(2), Diamonds(5), Hearts(9)});
    SetLower({Clubs(5), Spades(7), kNone, kNone, kNone});
    SetStock({});
    PlayOnto(0, 0);  // the seven of spades fits nowhere
    EXPECT_EQ(view.roundEndReason, NoMoreMoves);
    EXPECT_EQ(view.screenPhase, RoundOver);
    EXPECT_FALSE(view.stuckWithUndo);
}

// The last card leaves the seven of spades alone below three spots it does not fit.
TEST_F(FiveOnThreeRound, StuckInExTheUndoOfferAndItsThreeConditions) {
    const struct {
        const char* name;
        std::array<int, 3> spots;
        int moved, spot;
        int other;  // the card left below
        bool undoUsed;
        bool offered;
    } cases[] = {
        {"the card fits another spot",
         {Clubs(2), Diamonds(5), Hearts(9)},
         Clubs(5),
         0,
         Spades(7),
         false,
         true},
        {"the spot was empty",
         {Clubs(2), Diamonds(5), kNone},
         Hearts(3),
         2,
         Spades(7),
         false,
         true},
        {"the card below fits the card before",
         {Clubs(2), Spades(5), Hearts(9)},
         Diamonds(2),
         0,
         Clubs(7),
         false,
         true},
        {"nothing helps", {Clubs(2), Diamonds(5), Hearts(9)}, Clubs(3), 0, Spades(7), false, false},
        {"the Undo is used",
         {Clubs(2), Diamonds(5), Hearts(9)},
         Clubs(5),
         0,
         Spades(7),
         true,
         false},
    };
    for (const auto& c : cases) {
        Deal(GameFiveOnThreeEx);
        SetSpots(c.spots);
        SetLower({c.moved, c.other, kNone, kNone, kNone});
        SetStock({});
        // Marks the round's one Undo as spent without playing it. The cards are those of the first
        // case, where the Undo is offered, so this flag alone makes the difference.
        if (c.undoUsed) view.undoUnavailable = true;
        PlayOnto(0, c.spot);
        // While the Undo can still help, the round stays in play with no end reason and the blink
        // timer is armed. Otherwise it ends at once with NoMoreMoves, and the timer must not be
        // left running.
        EXPECT_EQ(view.roundEndReason, c.offered ? 0 : NoMoreMoves) << c.name;
        EXPECT_EQ(view.stuckWithUndo, c.offered) << c.name;
        EXPECT_EQ(Armed(TimerButtonBlink), c.offered) << c.name;
        EXPECT_EQ(view.screenPhase, c.offered ? Playing : RoundOver) << c.name;
    }
}

TEST_F(FiveOnThreeRound, TheUndoBlinksUntilTheEndButtonEndsTheRound) {
    Deal(GameFiveOnThreeEx);
    SetSpots({Clubs(2), Diamonds(5), Hearts(9)});
    SetLower({Clubs(5), Spades(7), kNone, kNone, kNone});
    SetStock({});
    PlayOnto(0, 0);
    ASSERT_TRUE(view.stuckWithUndo);
    EXPECT_EQ(view.blinkTick, 0);
    // Each 500 ms switches the button between light and dark, with blinkTick going 0, 1, 0.
    host.Advance(500);
    EXPECT_EQ(view.buttons[0].Colour(), RGB(200, 200, 200));
    EXPECT_EQ(view.blinkTick, 1);
    host.Advance(500);
    EXPECT_EQ(view.buttons[0].Colour(), kDark);
    EXPECT_EQ(view.blinkTick, 0);
    // A third half-period leaves the button light when the round ends, so the dark colour checked
    // last shows that ending the round also resets the button and does not only stop the timer.
    host.Advance(500);
    ClickEnd();  // "end": no more moves, not a give-up
    EXPECT_EQ(view.roundEndReason, NoMoreMoves);
    EXPECT_FALSE(Armed(TimerButtonBlink));
    EXPECT_EQ(view.buttons[0].Colour(), kDark);
}

TEST_F(FiveOnThreeRound, TheUndoWhileStuckStopsTheBlinkAndTheEndButtonStays) {
    for (const bool playOn : {false, true}) {
        Deal(GameFiveOnThreeEx);
        SetSpots({Clubs(2), Diamonds(5), Hearts(9)});
        SetLower({Clubs(5), Spades(7), kNone, kNone, kNone});
        SetStock({});
        PlayOnto(0, 0);
        ASSERT_TRUE(view.stuckWithUndo);
        host.Advance(500);
        ClickUndo();
        EXPECT_FALSE(Armed(TimerButtonBlink));
        // Taking the move back stops the blink but leaves this flag set, and with it the give-up
        // button keeps its meaning "end". That is why a click on it gives NoMoreMoves even though
        // a move is available again.
        EXPECT_TRUE(view.stuckWithUndo);
        EXPECT_EQ(view.buttons[0].Colour(), kDark);
        EXPECT_EQ(view.cards[0].Number(), Clubs(2));
        EXPECT_EQ(view.cards[3].Number(), Clubs(5));
        EXPECT_EQ(view.roundEndReason, 0);
        if (playOn) {
            // The five of clubs on the five of diamonds this time: stuck again, and with the
            // Undo used the round ends at once.
            PlayOnto(0, 1);
            // A five on a five is a raise, from 400 to 800. The seven of spades fits none of
            // Clubs(2), Clubs(5) and Hearts(9), so the round is stuck a second time with no Undo
            // left to offer.
            EXPECT_EQ(view.cards[1].Tag(), 800);
            EXPECT_EQ(view.roundEndReason, NoMoreMoves);
            EXPECT_FALSE(Armed(TimerButtonBlink));
        } else {
            ClickEnd();  // still "end" with moves left: no more moves, not a give-up
            EXPECT_EQ(view.roundEndReason, NoMoreMoves);
        }
        EXPECT_EQ(view.screenPhase, RoundOver);
    }
}

}  // namespace
