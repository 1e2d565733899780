// 5x5 Poker: the payout of every hand and of incomplete lines, the cues, and rounds whose
// grid the test arranges: live re-scoring, replacements, skips and the end of the round.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "games/FiveByFivePoker.h"
#include "games/PokerHands.h"
#include "tests/view/ViewFixture.h"

namespace {

// Index of the card to be placed next in view.cards; the grid takes 0 to 24, row by row.
constexpr int kNext = 25;

// "Th" is the ten of hearts; "--" an empty slot.
int N(const std::string& card) {
    // The number is suit * 13 + rank, with the two as rank 0: "Th" is 2 * 13 + 8 = 34. The text
    // must be "--" or a rank and a suit from the two strings below, since nothing checks for a
    // failed find.
    if (card == "--") return -1;
    const std::string ranks = "23456789TJQKA", suits = "cdhs";
    return static_cast<int>(suits.find(card[1]) * 13 + ranks.find(card[0]));
}

// Expects exactly five entries separated by blanks, with "--" for a gap; N reads two characters of
// each one, so a shorter line must not be passed.
std::array<int, 5> Line(const std::string& text) {
    std::istringstream in(text);
    std::array<int, 5> line{};
    for (int& n : line) {
        std::string card;
        in >> card;
        n = N(card);
    }
    return line;
}

struct PayoutCase {
    const char* name;
    const char* line;
    int payout;
};

// GoogleTest calls this to describe a parameter. It is found through the type's namespace, so it
// has to stay in the same one as PayoutCase.
void PrintTo(const PayoutCase& c, std::ostream* os) {
    *os << c.line;
}

class PayoutTable : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(PayoutTable, PaysTheHand) {
    EXPECT_EQ(LinePayout(Line(GetParam().line)), GetParam().payout) << GetParam().line;
}

// Groups of equal cards pay with gaps in the line, while straights and flushes need all five
// cards. A single pair pays from jacks up. The ace counts only as high, so Ad 2d 3d 4d 5d is just
// a flush. The line "-- 2c 3d 4h 5s" guards a special case: an empty slot is -1 and the two has
// rank 0, so the gap must not count as the first step of a run. The names become test names, so
// they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Hands, PayoutTable,
    ::testing::Values(PayoutCase{"RoyalFlush", "Th Jh Qh Kh Ah", 30000},
                      PayoutCase{"RoyalFlushInAnyOrder", "Ks As Ts Qs Js", 30000},
                      PayoutCase{"StraightFlush", "2c 3c 4c 5c 6c", 20000},
                      PayoutCase{"StraightFlushToTheKing", "9d Kd Jd Td Qd", 20000},
                      PayoutCase{"FourOfAKind", "7c 7d 7h 7s 2c", 12000},
                      PayoutCase{"FourOfAKindInFourCards", "Qc -- Qd Qh Qs", 12000},
                      PayoutCase{"FullHouse", "3c 3d 3h 9s 9c", 10000},
                      PayoutCase{"FullHouseOfAcesOverTwos", "Ac 2d Ah 2s As", 10000},
                      PayoutCase{"Straight", "2c 3d 4h 5s 6c", 7000},
                      PayoutCase{"StraightToTheAce", "Ac Kd Qh Js Tc", 7000},
                      PayoutCase{"Flush", "2h 9h 4h Jh 6h", 6000},
                      PayoutCase{"AceLowIsOnlyAFlush", "Ad 2d 3d 4d 5d", 6000},
                      PayoutCase{"ThreeOfAKind", "5c 5d 5h 9s Kc", 4000},
                      PayoutCase{"ThreeJacks", "Jc Jd Jh 9s 2c", 4000},
                      PayoutCase{"ThreeOfAKindInThreeCards", "-- 8c -- 8d 8h", 4000},
                      PayoutCase{"TwoPairOfTwosAndThrees", "2c 2d 3h 3s 9c", 2000},
                      PayoutCase{"TwoPairInFourCards", "Kc Kd 4h -- 4s", 2000},
                      PayoutCase{"PairOfJacks", "Jc Jd 3h 5s 9c", 1000},
                      PayoutCase{"PairOfAces", "Ac 4d 3h 5s Ad", 1000},
                      PayoutCase{"PairOfJacksInTwoCards", "Jc -- -- Jd --", 1000},
                      PayoutCase{"PairOfTens", "Tc Td 3h 5s 9c", 0},
                      PayoutCase{"PairOfFives", "5c 5d 3h Ks 9c", 0},
                      PayoutCase{"AceLowIsNoStraight", "Ac 2d 3h 4s 5c", 0},
                      PayoutCase{"NoStraightAroundTheAce", "Qc Kd Ah 2s 3c", 0},
                      PayoutCase{"NoStraightWithAGap", "Jc Qd Kh As --", 0},
                      PayoutCase{"NoStraightFromAGapBelowTheTwo", "-- 2c 3d 4h 5s", 0},
                      PayoutCase{"NoFlushWithAGap", "2h 9h -- Jh 6h", 0},
                      PayoutCase{"HighCardsOnly", "Ac Kd 9h 5s 3c", 0},
                      PayoutCase{"EmptyLine", "-- -- -- -- --", 0}),
    [](const ::testing::TestParamInfo<PayoutCase>& p) { return std::string(p.param.name); });

TEST(FiveByFivePokerRules, EachPayoutHasItsCue) {
    const struct {
        int payout;
        const char* cue;
    } cases[] = {
        {1000, "sound\\pile2.wav"},  {2000, "sound\\pile3.wav"},  {4000, "sound\\pile4.wav"},
        {6000, "sound\\pile5.wav"},  {7000, "sound\\pile6.wav"},  {10000, "sound\\pile7.wav"},
        {12000, "sound\\pile8.wav"}, {20000, "sound\\pile9.wav"}, {30000, "sound\\pile10.wav"}};
    for (const auto& c : cases) EXPECT_EQ(FiveByFivePoker::PayoutCue(c.payout), c.cue);
}

// Slots lie 57 apart across and 76 apart down, starting at (162, 55). Slot 12 is row 2, column 2:
// 162 + 2 * 57 = 276 and 55 + 2 * 76 = 207.
TEST(FiveByFivePokerRules, GridPlaces) {
    const struct {
        int slot, x, y;
    } cases[] = {{0, 162, 55}, {4, 390, 55}, {5, 162, 131}, {12, 276, 207}, {24, 390, 359}};
    for (const auto& c : cases) {
        EXPECT_EQ(FiveByFivePoker::PlaceOf(c.slot).x, c.x) << c.slot;
        EXPECT_EQ(FiveByFivePoker::PlaceOf(c.slot).y, c.y) << c.slot;
    }
}

// A dealt round; the tests then set the grid cards they need.
class PokerRound : public ViewTest {
protected:
    // The settings must be in place before BeginGame, which deals from them; time difficulty 4
    // with the limit on gives the 180 seconds that later tests count on. The sounds of the deal
    // are thrown away so that each test sees only the cues of its own clicks.
    void Deal() {
        view.gameId = GameFiveByFivePoker;
        view.gameMode = Arcade;
        view.timeDifficulty = 4;
        view.timeLimitOn = true;
        view.soundOn = true;
        view.BeginGame();
        host.TakeSounds();
    }
    // Changes the card and nothing else: no score, cue or end of round follows until the next
    // placing click. Tests use this to prepare a hand and then let one click complete it.
    void Set(int slot, const char* card) { view.cards[slot].SetNumber(N(card)); }
    void SetRow(int row, const char* cards) {
        const auto line = Line(cards);
        for (int c = 0; c < 5; ++c) view.cards[5 * row + c].SetNumber(line[c]);
    }
    // Fills every slot but one with cards that pay nothing in any line.
    void FillAllBut(int open) {
        const char* rows[] = {"2c 4d 6h 8s Tc", "3d 5h 7s 9c Jd", "4h 6s 8c Td Qh",
                              "5s 7c 9d Jh Ks", "6c 8d Th Qs Ac"};
        for (int r = 0; r < 5; ++r) SetRow(r, rows[r]);
        view.cards[open].SetNumber(-1);
    }
    void ClickSlot(int slot) {
        const Card& c = view.cards[slot];
        view.OnLButtonDown(c.X() + 20, c.Y() + 30);
    }
    // The skip button lies at (561, 283) and is 71 by 41, so this hits its middle. The give-up
    // button below it starts at (561, 359).
    void ClickSkip() { view.OnLButtonDown(596, 303); }
    void ClickGiveUp() { view.OnLButtonDown(596, 379); }
    // The card that will become the next card after a placement, a replacement or a skip. Read it
    // before the click, because the click moves drawPos on.
    int Handed() const { return view.deck.order[static_cast<std::size_t>(view.deck.drawPos)]; }
    std::vector<std::string> Sounds() { return host.TakeSounds(); }
    using Cues = std::vector<std::string>;
};

// The next card has already been drawn, so it is order[0] and drawPos stands at 1. Grid slots are
// empty but not face down, and the used pile starts empty with the skip button active.
TEST_F(PokerRound, TheDealLaysAnEmptyGridTheNextCardAndTheSkipButton) {
    Deal();
    EXPECT_EQ(view.screenPhase, Playing);
    for (int i = 0; i < 25; ++i) {
        const Card& slot = view.cards[i];
        EXPECT_TRUE(slot.IsEmpty()) << i;
        EXPECT_EQ(slot.X(), 162 + 57 * (i % 5)) << i;
        EXPECT_EQ(slot.Y(), 55 + 76 * (i / 5)) << i;
        EXPECT_EQ(slot.SlotStyle(), 2) << i;
        EXPECT_FALSE(slot.IsFaceDown()) << i;
        EXPECT_EQ(slot.Tag(), i < 5 ? 0 : -1) << i;  // the column payouts above row 0
    }
    const Card& next = view.cards[kNext];
    EXPECT_EQ(next.Number(), view.deck.order[0]);
    EXPECT_EQ(view.deck.drawPos, 1);
    EXPECT_EQ(next.X(), 504);
    EXPECT_EQ(next.Y(), 55);
    EXPECT_FALSE(next.IsFaceDown());
    EXPECT_EQ(view.columns[0].X(), 504);
    EXPECT_EQ(view.columns[0].Y(), 283);
    EXPECT_TRUE(view.columns[0].IsEmpty());
    const Button& skip = view.buttons[0];
    EXPECT_TRUE(skip.IsActive());
    EXPECT_EQ(skip.Text(), "Skip");
    EXPECT_EQ(skip.X(), 561);
    EXPECT_EQ(skip.Y(), 283);
    EXPECT_EQ(skip.Width(), 71);
    EXPECT_EQ(skip.Height(), 41);
    EXPECT_EQ(view.giveUpX, 561);
    EXPECT_EQ(view.giveUpY, 359);
    EXPECT_EQ(view.timeLeft, 180);
    EXPECT_FALSE(view.endOffered);
    // The payout panel's dark fill and its magenta points.
    const Surface& shown = view.playfield.composeBuffer;
    EXPECT_EQ(shown.Pixel(8, 60), kDark);
    bool magenta = false;
    // The points are text, so the test looks for a single pixel of their colour along one row and
    // does not depend on the shape of the digits.
    for (int x = 13; x < 150; ++x) magenta = magenta || shown.Pixel(x, 83) == RGB(200, 0, 200);
    EXPECT_TRUE(magenta);
}

// Placing a card moves two cards at once: the next card goes to the slot and the deck's card takes
// its place. The used pile stays empty because a placement on an empty slot costs no use. A card
// alone in its row and column pays nothing, so only the stock cue sounds.
TEST_F(PokerRound, AnEmptySlotTakesTheNextCard) {
    Deal();
    const int placed = view.cards[kNext].Number();
    const int handed = Handed();
    ClickSlot(7);
    EXPECT_EQ(view.cards[7].Number(), placed);
    EXPECT_EQ(view.cards[kNext].Number(), handed);
    EXPECT_TRUE(view.columns[0].IsEmpty());
    EXPECT_EQ(Sounds(), Cues{"sound\\stock.wav"});
}

// The jack of clubs makes Jc Jd in row 0 for 1000 and Jc Jh Js in column 0 for 4000. The row's cue
// comes first and the column's after it. The column payout is stored as the tag of the column's
// card in row 0, here card 0.
TEST_F(PokerRound, RowsAndColumnsPayLiveAndTheColumnsCueComesLast) {
    Deal();
    view.score = 50000;  // from earlier rounds
    Set(1, "Jd");
    Set(5, "Jh");
    Set(10, "Js");
    Set(24, "9c");
    view.cards[kNext].SetNumber(N("Jc"));
    ClickSlot(0);
    // Row 0 holds a pair of jacks, column 0 three jacks.
    EXPECT_EQ(Sounds(), (Cues{"sound\\stock.wav", "sound\\pile2.wav", "sound\\pile4.wav"}));
    EXPECT_EQ(view.score, 50000 + 1000 + 4000);
    EXPECT_EQ(view.cards[0].Tag(), 4000);
    EXPECT_EQ(view.cards[1].Tag(), 0);
    view.cards[kNext].SetNumber(N("9d"));
    ClickSlot(23);  // row 4 gets a pair of nines: nothing, and no cue
    EXPECT_EQ(Sounds(), Cues{"sound\\stock.wav"});
    // The second click scores the whole grid again, yet the total stays at 55000: the hands
    // replace their earlier total on top of the 50000 and are not added a second time. Lines that
    // paid before and have not changed stay silent as well.
    EXPECT_EQ(view.score, 55000);
    const auto fields = FiveByFivePoker().WorkingFields();
    EXPECT_EQ(fields[0].name, "rowPayouts");
    EXPECT_EQ(fields[1].name, "handsTotal");
}

// The two of clubs fills the gap without improving the row: four queens are worth 12000 before and
// after it. Only the click brings the payout into the score, the cue and the box.
TEST_F(PokerRound, TheRowBoxShowsTheRowsPayout) {
    Deal();
    SetRow(2, "Qc Qd -- Qh Qs");
    view.cards[kNext].SetNumber(N("2c"));
    ClickSlot(12);
    EXPECT_EQ(view.score, 12000);
    EXPECT_EQ(Sounds(), (Cues{"sound\\stock.wav", "sound\\pile8.wav"}));
    // "12000" in white, centred at x = 467 in the box at (447, 237).
    const Surface& shown = view.playfield.composeBuffer;
    bool white = false;
    for (int y = 237; y < 245; ++y) {
        for (int x = 447; x < 487; ++x) white = white || shown.Pixel(x, y) == kWhite;
    }
    EXPECT_TRUE(white);
}

// The first click gives 3 3 3 9 9 in row 0 for 10000 and three nines in column 4 for 4000. The
// king then leaves three threes for 4000 and only a pair of nines, which pays 0, so the score
// falls from 14000 to 4000 and the column's tag goes to 0.
TEST_F(PokerRound, ReplacingACardOfAFullHouseTakesItsPointsBack) {
    Deal();
    SetRow(0, "3c 3d 3h 9s --");
    Set(9, "9d");  // column 4 holds a nine already
    Set(14, "9h");
    view.cards[kNext].SetNumber(N("9c"));
    ClickSlot(4);  // full house in row 0, three nines in column 4
    EXPECT_EQ(view.score, 10000 + 4000);
    Sounds();

    view.cards[kNext].SetNumber(N("Kc"));
    const int handed = Handed();
    ClickSlot(4);  // the nine goes to the used pile: three of a kind, two nines
    EXPECT_EQ(view.score, 4000 + 0);
    EXPECT_EQ(view.cards[4].Number(), N("Kc"));
    EXPECT_EQ(view.cards[4].Tag(), 0);
    // An ASSERT, because the card at index 0 is read next and the pile must hold one.
    ASSERT_EQ(view.columns[0].Count(), 1);
    EXPECT_EQ(view.columns[0].CardAt(0), N("9c"));
    EXPECT_FALSE(view.columns[0].IsFaceDown(0));
    EXPECT_EQ(view.cards[kNext].Number(), handed);
    // A replacement starts with the undo cue where a placement has the stock cue. The row has
    // dropped to a lower hand and still sounds the cue of its new payout; the column, now paying
    // nothing, is silent.
    EXPECT_EQ(Sounds(), (Cues{"sound\\undo.wav", "sound\\pile4.wav"}));
    EXPECT_TRUE(view.buttons[0].IsActive());
}

// A skip moves the next card to the used pile and draws another, but leaves the scoring alone. The
// pair of aces set here would pay 1000, so a score of 0 shows that no new scoring took place.
TEST_F(PokerRound, ASkipSetsTheNextCardAsideWithoutRescoring) {
    Deal();
    const int skipped = view.cards[kNext].Number();
    const int handed = Handed();
    SetRow(1, "Ac Ad -- -- --");  // pays only once a click re-scores
    ClickSkip();
    EXPECT_EQ(view.columns[0].CardAt(0), skipped);
    EXPECT_EQ(view.cards[kNext].Number(), handed);
    EXPECT_EQ(view.score, 0);
    EXPECT_EQ(Sounds(), Cues{"sound\\undo.wav"});
}

// Skips and replacements draw on the same three uses, and the used pile's count is the number
// spent. Slot 3 is filled first, since a click on an empty slot would be a placement and cost
// nothing. With three cards in the pile the button is inactive and a click on a filled slot has no
// effect.
TEST_F(PokerRound, ThreeUsesEndTheSkipsAndReplacements) {
    Deal();
    Set(3, "5c");
    ClickSkip();
    ClickSlot(3);  // a replacement
    ClickSkip();
    EXPECT_EQ(view.columns[0].Count(), 3);
    EXPECT_FALSE(view.buttons[0].IsActive());
    Sounds();

    const int card = view.cards[3].Number(), next = view.cards[kNext].Number();
    ClickSlot(3);  // nothing left to use
    ClickSkip();   // inactive
    EXPECT_EQ(view.cards[3].Number(), card);
    EXPECT_EQ(view.cards[kNext].Number(), next);
    EXPECT_EQ(view.columns[0].Count(), 3);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(PokerRound, TheNextCardAndTheUsedPileIgnoreClicks) {
    Deal();
    // One skip first, so that the click on the used pile meets a real card and not an empty place.
    ClickSkip();
    const int next = view.cards[kNext].Number();
    Sounds();
    view.OnLButtonDown(524, 85);   // the next card
    view.OnLButtonDown(524, 313);  // the used pile
    EXPECT_EQ(view.cards[kNext].Number(), next);
    EXPECT_EQ(view.columns[0].Count(), 1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(view.screenPhase, Playing);
}

// One use is spent, so two are left when the grid fills up. The round therefore goes on, as the
// player may still replace cards, and the give-up button turns into an offer to end. Taking it
// counts as Completed and not as GaveUp.
TEST_F(PokerRound, AFullGridWithSkipsLeftOffersTheEndButton) {
    Deal();
    ClickSkip();
    FillAllBut(12);
    view.cards[kNext].SetNumber(N("2d"));
    ClickSlot(12);
    EXPECT_TRUE(view.endOffered);
    EXPECT_EQ(view.screenPhase, Playing);
    EXPECT_EQ(view.roundEndReason, 0);
    // The give-up button now reads "end" in red.
    const Surface& shown = view.playfield.composeBuffer;
    bool red = false;
    for (int x = 585; x < 609; ++x) red = red || shown.Pixel(x, 378) == kRed;
    EXPECT_TRUE(red);

    // The hands already have a score of their own, as column 0 runs 2c 3d 4h 5s 6c, so it is read
    // here and the later check covers only the bonuses: 50 * 180 = 9000 for the time and 2 * 2500
    // = 5000 for the unused skips. No time has passed before this point, so all 180 seconds count.
    const int hands = view.score;
    ClickGiveUp();
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_EQ(view.screenPhase, RoundOver);
    host.Advance(1000);  // the tally: time bonus and two skips left
    EXPECT_EQ(view.score, hands + 50 * 180 + 2 * 2500);
}

TEST_F(PokerRound, GivingUpBeforeTheGridIsFullIsGivingUp) {
    Deal();
    FillAllBut(12);
    // A second gap beside slot 12. After the click the grid still has one empty slot, so the end
    // is not offered and the same button means giving up.
    Set(11, "--");
    view.cards[kNext].SetNumber(N("2d"));
    ClickSlot(12);
    EXPECT_FALSE(view.endOffered);
    ClickGiveUp();
    EXPECT_EQ(view.roundEndReason, GaveUp);
}

// All three uses go on skips, so filling the last slot leaves nothing to do and the round ends by
// itself without the offer. The card placed comes from the shuffled deck, so the score of the
// hands can differ from run to run and is read back before the tally.
TEST_F(PokerRound, AFullGridWithNothingLeftToUseCompletesTheRound) {
    Deal();
    for (int k = 0; k < 3; ++k) ClickSkip();
    FillAllBut(20);
    ClickSlot(20);
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_EQ(view.screenPhase, RoundOver);
    EXPECT_FALSE(view.endOffered);
    const int hands = view.score;
    host.Advance(1000);  // no skip left: the skip bonus pays 0
    EXPECT_EQ(view.score, hands + 50 * 180);
}

// With two skips spent, filling the grid leaves one use and only offers the end. Replacing slot 6
// spends it, so this path ends the round from a replacement, where the test above ends it from a
// placement.
TEST_F(PokerRound, TheLastReplacementOnAFullGridCompletesTheRound) {
    Deal();
    ClickSkip();
    ClickSkip();
    FillAllBut(0);
    ClickSlot(0);
    EXPECT_TRUE(view.endOffered);
    EXPECT_EQ(view.screenPhase, Playing);
    ClickSlot(6);  // replaces a card with the last use
    EXPECT_FALSE(view.buttons[0].IsActive());
    EXPECT_EQ(view.roundEndReason, Completed);
    EXPECT_EQ(view.screenPhase, RoundOver);
}

}  // namespace
