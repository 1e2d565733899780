// The ceilings, worked out from the games' own scoring functions. Each bound is what the
// rules allow at best, not what a player is likely to reach: an entry above it is made up.
#include "server/Ceilings.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "games/FiveOnThree.h"
#include "games/FormEleven.h"
#include "games/MemoryDeck.h"
#include "games/PokerHands.h"
#include "games/ThreePeaks.h"
#include "games/TwentyOne.h"
#include "resources/Courses.h"
#include "resources/GameTable.h"

namespace {

// Ranked games are played with the time limit on at this difficulty.
constexpr int kRankedTimeDifficulty = 4;
// The time bonus pays this much for each second left on the clock.
constexpr int kPerSecondLeft = 50;
// The tally's fixed amounts.
constexpr int kPerStockCard = 1000;
constexpr int kPerSkipLeft = 2500;
constexpr int kSkips = 3;

// The clock at its fullest: a round completed before its first tick.
int TimeBonus(int gameId) {
    const GameRow& row = kGameTable.at(static_cast<std::size_t>(gameId - 1));
    return kPerSecondLeft * 15 * (row.timeBase - kRankedTimeDifficulty);
}

// Three Peaks and EX: all 30 playfield cards in one run (no stock card drawn, so the 21
// stock cards stay for the stock bonus), the three peak tops adding 5000, 10000 and 15000.
// Undo takes back exactly what its move scored, so it adds nothing.
int ThreePeaksRound() {
    int points = 0;
    for (int run = 1; run <= 30; ++run) points += ThreePeaks::RunPoints(run);
    return points + 5000 + 10000 + 15000 + 21 * kPerStockCard;
}

// 5-On-3 and EX: 30 plays onto the spots. A same-value play (a raise) adds the spot's step
// to its value; each card value has four cards, so a spot is raised at most three times
// after each play of another kind onto it, and over the spots the raises so far are at most
// three times the other plays so far. A play is worth at most the highest step times one
// more than all raises so far: 5-On-3 scores the value after each play, raises too; EX
// scores the value before a same-suit or empty-spot play and nothing for a raise. The best
// order of plays and raises under those limits is found by trying them all (30 x 30 x 30).
int FiveOnThreeRound(bool ex) {
    const int step = std::max({FiveOnThree::RaiseStep(ex, 0), FiveOnThree::RaiseStep(ex, 1),
                               FiveOnThree::RaiseStep(ex, 2)});
    constexpr int kPlays = 30;
    // best[raises][plains]: the most the plays still to come can score.
    std::vector<std::vector<int>> best(kPlays + 1, std::vector<int>(kPlays + 1, 0));
    for (int left = 1; left <= kPlays; ++left) {
        std::vector<std::vector<int>> next(kPlays + 1, std::vector<int>(kPlays + 1, 0));
        for (int raises = 0; raises + left <= kPlays; ++raises) {
            for (int plains = 0; raises + plains + left <= kPlays; ++plains) {
                int value = step * (1 + raises) + best[raises][plains + 1];
                if (raises + 1 <= 3 * plains) {
                    const int raisePoints = ex ? 0 : step * (2 + raises);
                    value = std::max(value, raisePoints + best[raises + 1][plains]);
                }
                next[raises][plains] = value;
            }
        }
        best = std::move(next);
    }
    return best[0][0] + 20000;  // and "complete"
}

// 21 and EX: every card added scores 100, and the n-th 21 of the round 1000 n. A 21 takes
// two cards only with an Ace counted 11 beside a ten-valued card, and a round's cards are
// all different (one shuffled deck), so at most four 21s take two cards and every other
// takes three or more. EX: 35 cards, up to three skipped (each skip left pays 2500 when
// completed), and each of the four piles may beat the dealer for 5000.
int TwentyOneRound(bool ex) {
    const int cards = ex ? 35 : 30;
    int best = 0;
    for (int skipped = 0; skipped <= (ex ? kSkips : 0); ++skipped) {
        const int added = cards - skipped;
        const int twoCard = std::min(4, added / 2);
        const int twentyOnes = twoCard + (added - 2 * twoCard) / 3;
        int points = 100 * added;
        for (int n = 1; n <= twentyOnes; ++n) points += TwentyOne::TwentyOnePoints(n);
        points += ex ? kPerSkipLeft * (kSkips - skipped) + 4 * 5000 : 10000;
        best = std::max(best, points);
    }
    return best;
}

// 5x5 Poker: ten lines. Only a straight flush (royal or not) pays more than four of a kind,
// and it needs five cards of one suit. A row and a column cross in a slot, so a straight
// flush row and a straight flush column share their suit; with 13 cards to a suit that allows
// at most three such lines, one of them royal, when both kinds are there. Else they all run
// one way: at most five disjoint lines, one royal per suit, so four royal and one plain.
// Every other line pays at most four of a kind. Then the skip bonus for three skips left.
int PokerRound() {
    const int royal = LinePayout({8, 9, 10, 11, 12});
    const int straightFlush = LinePayout({0, 1, 2, 3, 4});
    const int four = LinePayout({12, 25, 38, 51, 0});
    const int oneWay = 4 * royal + straightFlush + 5 * four;
    const int crossing = royal + 2 * straightFlush + 7 * four;
    return std::max(oneWay, crossing) + kPerSkipLeft * kSkips;
}

// Form-11: an 11 of n cards scores FormEleven::ElevenPoints(n). Its deck holds ten Aces
// (1 point), seven 2s, seven 3s and four of each of 4 to 10; the 22 playfield cards, the
// first current card and the cards popped from the 29 of the stock can be taken, and each
// card popped costs a stock card at 1000. The best split of the deck into 11s is found over
// the small cards (Aces, 2s, 3s: at most two larger cards fit in an 11), for each number of
// cards taken; a completed round then adds its stock bonus and "complete".
int FormElevenRound() {
    constexpr int kAces = 10, kTwos = 7, kThrees = 7, kDeck = 52, kFirst = 23, kStock = 29;
    struct Eleven {
        int aces, twos, threes, cards;
    };
    std::vector<Eleven> elevens;
    for (int a = 0; a <= kAces; ++a) {
        for (int b = 0; b <= kTwos; ++b) {
            for (int c = 0; c <= kThrees; ++c) {
                const int rest = 11 - a - 2 * b - 3 * c;
                if (rest < 0 || a + b + c == 0) continue;
                for (int large = 0; large <= 2; ++large) {
                    const bool fits =
                        large == 0 ? rest == 0 : rest >= 4 * large && rest <= 10 * large;
                    if (fits && a + b + c + large >= 2)
                        elevens.push_back({a, b, c, a + b + c + large});
                }
            }
        }
    }
    // best[a][b][c][n]: the most 11s of n cards score using at most a Aces, b 2s, c 3s.
    using ByCards = std::array<int, kDeck + 1>;
    std::vector<ByCards> best((kAces + 1) * (kTwos + 1) * (kThrees + 1));
    const auto at = [](int a, int b, int c) {
        return static_cast<std::size_t>((a * (kTwos + 1) + b) * (kThrees + 1) + c);
    };
    for (int a = 0; a <= kAces; ++a) {
        for (int b = 0; b <= kTwos; ++b) {
            for (int c = 0; c <= kThrees; ++c) {
                ByCards& here = best[at(a, b, c)];
                here.fill(-1);
                here[0] = 0;
                for (const Eleven& e : elevens) {
                    if (e.aces > a || e.twos > b || e.threes > c) continue;
                    const ByCards& rest = best[at(a - e.aces, b - e.twos, c - e.threes)];
                    for (int n = 0; n + e.cards <= kDeck; ++n) {
                        if (rest[n] < 0) continue;
                        here[n + e.cards] = std::max(here[n + e.cards],
                                                     rest[n] + FormEleven::ElevenPoints(e.cards));
                    }
                }
            }
        }
    }
    // 11s of two larger cards alone (4 and 7, 5 and 6) need no small card at all.
    ByCards taken = best[at(kAces, kTwos, kThrees)];
    for (int n = 0; n + 2 <= kDeck; ++n) {
        if (taken[n] >= 0)
            taken[n + 2] = std::max(taken[n + 2], taken[n] + FormEleven::ElevenPoints(2));
    }
    int most = 0;
    for (int n = 0; n <= kDeck; ++n) {
        if (taken[n] < 0) continue;
        const int popped = std::max(0, n - kFirst);
        most = std::max(most, taken[n] + kPerStockCard * std::max(0, kStock - popped));
    }
    return most + 20000;  // and "complete"
}

// Memory Deck: 26 pairs at most. The multiplier rises by one for the first pair and by at
// most two for each after, so the k-th pair has at most 2k - 1; every pair may be doubled
// (the values can follow one another round the 13 values twice).
int MemoryDeckRound() {
    int points = 0;
    for (int pair = 1, multiplier = 0; pair <= 26; ++pair) {
        multiplier += MemoryDeck::MultiplierRise(pair > 1);
        points += MemoryDeck::PairPoints(multiplier, true);
    }
    return points + 10000;  // and "complete"
}

int GameRound(int gameId) {
    switch (gameId) {
        case GameThreePeaks:
        case GameThreePeaksEx:
            return ThreePeaksRound();
        case GameFiveOnThree:
            return FiveOnThreeRound(false);
        case GameFiveOnThreeEx:
            return FiveOnThreeRound(true);
        case GameTwentyOne:
            return TwentyOneRound(false);
        case GameTwentyOneEx:
            return TwentyOneRound(true);
        case GameFiveByFivePoker:
            return PokerRound();
        case GameFormEleven:
            return FormElevenRound();
        case GameMemoryDeck:
            return MemoryDeckRound();
    }
    throw std::invalid_argument("no game " + std::to_string(gameId));
}

const std::array<int, kGameCount>& RoundCeilings() {
    static const std::array<int, kGameCount> ceilings = [] {
        std::array<int, kGameCount> each{};
        for (int id = 1; id <= kGameCount; ++id) {
            each[static_cast<std::size_t>(id - 1)] = GameRound(id) + TimeBonus(id);
        }
        return each;
    }();
    return ceilings;
}

}  // namespace

int RoundCeiling(int gameId) {
    return RoundCeilings().at(static_cast<std::size_t>(gameId - 1));
}

int ArcadeCeiling(int gameId) {
    return 3 * RoundCeiling(gameId);
}

int CourseCeiling(int courseId) {
    int ceiling = 0;
    for (int stage : kCourseStages.at(static_cast<std::size_t>(courseId - 1))) {
        if (stage == kDrawnStage) {
            ceiling += *std::max_element(RoundCeilings().begin(), RoundCeilings().end());
        } else {
            ceiling += RoundCeiling(stage);
        }
    }
    return ceiling;
}

int BoardCeiling(const BoardInfo& board) {
    return board.course ? CourseCeiling(board.index) : ArcadeCeiling(board.index);
}
