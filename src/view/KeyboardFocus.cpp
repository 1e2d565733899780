// Keyboard play: the targets of each screen, moving the focus, clicking it, and the names and
// status that a screen reader reads.
#include "view/KeyboardFocus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "cards/CardGeometry.h"
#include "resources/GameTable.h"
#include "resources/Menu.h"
#include "view/CFdWinView.h"

namespace {

// Builds a fresh list of clickable targets from the view's live objects on each call to Targets(),
// and keeps only the kind, index and centre of the last focus between calls. Focused() matches
// that memory against a new list, Press() moves it through Remember(), and Enter, Space and Undo()
// end in ClickAt(), which sends the view an ordinary mouse press. PlayingHit() repeats the click
// dispatcher's order of tests, so the two must change together, or a key would click something
// other than what the ring surrounds.
constexpr int kGiveUpWidth = 70;  // the give-up button's hit box, as the dispatcher tests it
constexpr int kGiveUpHeight = 40;
// StartRound paints the button 71 by 41, one pixel more each way than the hit box, so the ring
// takes this size while the click point is searched in the smaller one.
constexpr int kGiveUpBoxWidth = 71;  // ... and its box as drawn
constexpr int kGiveUpBoxHeight = 41;
constexpr int kTitleButtons = 3;
constexpr Rect kNextRoundBox{230, 335, 100, 28};  // the Marathon page's boxes
constexpr Rect kQuitBox{358, 335, 52, 28};
constexpr Rect kWholePlayfield{4, 4, 632, 472};
constexpr int kContinueX = 320, kContinueY = 240;  // on nothing of any screen but the page

// Indexed by card % 13, so Two is 0 and Ace is 12; the order must match the card numbering.
constexpr std::array<const char*, 13> kRanks = {"Two",   "Three", "Four", "Five", "Six",
                                                "Seven", "Eight", "Nine", "Ten",  "Jack",
                                                "Queen", "King",  "Ace"};
constexpr std::array<const char*, 4> kSuits = {"Clubs", "Diamonds", "Hearts", "Spades"};

FocusTarget Target(int kind, int index, Rect box) {
    FocusTarget target;
    target.kind = kind;
    target.index = index;
    target.box = box;
    return target;
}

// The comparisons are strict, so boxes that only touch do not overlap: one ending at x 50 and one
// starting there give false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Changes a lower-case ASCII first letter only. Undo() relies on it, since it looks for the name
// "Undo" whatever the case of the button's first letter.
std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

// What a click at (px, py) in the Playing phase hits, as the dispatcher decides it.
std::pair<int, int> PlayingHit(const CFdWinView& view, int px, int py) {
    // Each later match replaces the earlier one, so the order of the tests is the order of
    // precedence: a button beats the give-up box, then the stock, columns and cards, and within a
    // list the highest index wins.
    int kind = HitNone, index = -1;
    for (int i = 0; i < static_cast<int>(view.cards.size()); ++i) {
        if (view.cards[i].Contains(px, py)) kind = HitCard, index = i;
    }
    // The array holds six columns, but only the first five are tested; Targets() stops at the same
    // five.
    for (int i = 0; i < 5; ++i) {
        if (view.columns[i].Contains(px, py)) kind = HitColumn, index = i;
    }
    // The index goes back to -1 because a card or column under the stock may already have set it.
    if (view.stock.Contains(px, py)) kind = HitStock, index = -1;
    if (HitsRect(view.giveUpX, view.giveUpY, kGiveUpWidth, kGiveUpHeight, px, py)) {
        kind = HitGiveUp, index = -1;
    }
    for (int i = 0; i < static_cast<int>(view.buttons.size()); ++i) {
        if (view.buttons[i].Contains(px, py)) kind = HitButton, index = i;
    }
    return {kind, index};
}

// A point of `hit` (the object's hit box) that the dispatcher resolves to this target: its
// centre when nothing lies over it there, else the nearest such point; false when the
// object is covered everywhere.
template <typename Resolve>
bool FindClickPoint(FocusTarget& target, const Rect& hit, Resolve resolve) {
    // Both kind and index must match, so a point where a neighbouring card lies on top does not
    // count for this one.
    const auto hits = [&](int x, int y) {
        const auto [kind, index] = resolve(x, y);
        return kind == target.kind && index == target.index;
    };
    const int cx = hit.x + hit.w / 2, cy = hit.y + hit.h / 2;
    target.clickX = cx, target.clickY = cy;
    if (hits(cx, cy)) return true;
    int best = std::numeric_limits<int>::max();
    // The grid visits every second pixel each way from the top left corner. The distance is
    // compared before resolve runs, so only points that would improve the result are tested, and a
    // tie keeps the upper, then the left one.
    for (int y = hit.y; y < hit.y + hit.h; y += 2) {
        for (int x = hit.x; x < hit.x + hit.w; x += 2) {
            const int distance = std::abs(x - cx) + std::abs(y - cy);
            if (distance < best && hits(x, y)) {
                best = distance;
                target.clickX = x, target.clickY = y;
            }
        }
    }
    // An unchanged best means that no point matched; clickX and clickY then still hold the centre.
    return best != std::numeric_limits<int>::max();
}

// The caller must have set target.box first, because the overlap test reads it.
void DescribeCard(const CFdWinView& view, int i, FocusTarget& target) {
    const Card& card = view.cards[i];
    if (card.IsEmpty()) {
        target.name = "Empty place";
    } else if (card.IsFaceDown()) {
        target.name = "Face-down card";
    } else {
        target.name = CardName(card.Number());
    }
    // Cards later in the list lie over earlier ones, as they are hit.
    bool covered = false;
    // An X of -1 marks a card that was never placed. Any overlap counts as covered, even where
    // part of the card can still be clicked.
    for (int j = i + 1; j < static_cast<int>(view.cards.size()); ++j) {
        const Card& other = view.cards[j];
        if (other.X() == -1 || other.IsEmpty()) continue;
        if (Overlap(target.box, Rect{other.X(), other.Y(), kCardCellWidth, kCardCellHeight})) {
            covered = true;
        }
    }
    // Being selected is reported ahead of everything else, so a selected card is not also called
    // free or covered.
    if (card.IsSelected()) {
        target.description = "selected";
    } else if (card.IsEmpty()) {
        // An empty place with tag 5 reads "worth 5"; the tag of -1 that StartRound sets adds
        // nothing.
        target.description = card.Tag() >= 0 ? "worth " + std::to_string(card.Tag()) : "";
    } else if (card.IsFaceDown()) {
        target.description = covered ? "covered" : "face down";
    } else {
        target.description = covered ? "covered" : "free";
    }
}

void DescribeColumn(const CFdWinView& view, int i, FocusTarget& target) {
    const CardColumn& column = view.columns[i];
    target.name = "Column " + std::to_string(i + 1);
    target.description = Counted(column.Count(), "card", "cards");
    if (column.Count() > 0) {
        const int last = column.Count() - 1;
        // A face-down last card is not named, so a screen reader tells no more than the table
        // shows.
        target.description += column.IsFaceDown(last) ? ", last face down"
                                                      : ", last " + CardName(column.CardAt(last));
    }
    if (column.Tag() >= 0) target.description += ", shows " + std::to_string(column.Tag());
}

}  // namespace

// Each suit takes 13 numbers: for card 31, 31 % 13 = 5 gives Seven and 31 / 13 = 2 gives Hearts.
// The range check comes first so that -1 never indexes the tables.
std::string CardName(int card) {
    if (card < 0 || card > 51) return "";
    return std::string(kRanks[card % 13]) + " of " + kSuits[card / 13];
}

// Only one branch applies per screen. A phase that none of them covers gives an empty list, which
// makes Focused() empty and Press() do nothing more than set shown_.
std::vector<FocusTarget> KeyboardFocus::Targets() const {
    const CFdWinView& view = view_;
    std::vector<FocusTarget> targets;
    if (view.screenPhase == Playing) {
        const auto resolve = [&view](int x, int y) { return PlayingHit(view, x, y); };
        const auto add = [&](FocusTarget target, const Rect& hit) {
            // An object for which no click point is found is left out, so the focus cannot land on
            // a card buried under others.
            if (FindClickPoint(target, hit, resolve)) targets.push_back(std::move(target));
        };
        for (int i = 0; i < static_cast<int>(view.cards.size()); ++i) {
            const Card& card = view.cards[i];
            if (card.X() == -1) continue;
            FocusTarget t =
                Target(HitCard, i, {card.X(), card.Y(), kCardCellWidth, kCardCellHeight});
            DescribeCard(view, i, t);
            // The ring follows the cell size in t.box, while the click point is searched within
            // the hit size.
            add(t, {card.X(), card.Y(), kCardHitWidth, kCardHitHeight});
        }
        for (int i = 0; i < 5; ++i) {
            const CardColumn& column = view.columns[i];
            if (column.X() == -1) continue;
            FocusTarget t =
                Target(HitColumn, i, {column.X(), column.Y(), kCardCellWidth, kCardCellHeight});
            DescribeColumn(view, i, t);
            add(t, {column.X(), column.Y(), kCardHitWidth, kCardHitHeight});
        }
        if (view.stock.X() != -1) {
            // The index of -1 must equal what PlayingHit returns for the stock, or no point would
            // ever resolve to it.
            FocusTarget t = Target(
                HitStock, -1, {view.stock.X(), view.stock.Y(), kCardCellWidth, kCardCellHeight});
            t.name = "Stock";
            t.description = Counted(view.stock.Count(), "card", "cards");
            add(t, {view.stock.X(), view.stock.Y(), kCardHitWidth, kCardHitHeight});
        }
        // StartRound resets giveUpX to -1, so the button is a target only once the deal has placed
        // it.
        if (view.giveUpX != -1) {
            FocusTarget t = Target(HitGiveUp, -1,
                                   {view.giveUpX, view.giveUpY, kGiveUpBoxWidth, kGiveUpBoxHeight});
            t.name = "Give up";
            add(t, {view.giveUpX, view.giveUpY, kGiveUpWidth, kGiveUpHeight});
        }
        for (int i = 0; i < static_cast<int>(view.buttons.size()); ++i) {
            const Button& b = view.buttons[i];
            if (b.X() == -1) continue;
            const Rect box{b.X(), b.Y(), b.Width(), b.Height()};
            FocusTarget t = Target(HitButton, i, box);
            t.name = Capitalised(b.Text());
            // An inactive button stays in the list during play, because PlayingHit does not look
            // at its state; on the title screen inactive ones are skipped.
            if (!b.IsActive()) t.description = "unavailable";
            add(t, box);
        }
    } else if (view.screenPhase == Title) {
        for (int i = 0; i < kTitleButtons; ++i) {
            const Button& b = view.buttons[i];
            if (!b.IsActive() || b.X() == -1) continue;
            const Rect box{b.X(), b.Y(), b.Width(), b.Height()};
            FocusTarget t = Target(HitButton, i, box);
            t.name = Capitalised(b.Text());
            // The result is ignored here: a title button stays listed with its centre as click
            // point even if the search finds nothing.
            FindClickPoint(t, box, [&view](int x, int y) {
                int index = -1;
                for (int j = 0; j < kTitleButtons; ++j) {
                    if (view.buttons[j].IsActive() && view.buttons[j].Contains(x, y)) index = j;
                }
                return std::pair<int, int>(index == -1 ? HitNone : HitButton, index);
            });
            targets.push_back(std::move(t));
        }
    } else if (view.screenPhase == RoundOver && view.gameMode == Marathon && view.statsPageShown) {
        // This page offers a choice, so it is tested before the branch where any click goes on.
        // The click points are the box centres: 230 + 100 / 2 = 280 and 335 + 28 / 2 = 349 for the
        // next round.
        for (const auto& [kind, box, name] :
             {std::tuple{FocusNextRound, kNextRoundBox, "Next round"},
              std::tuple{FocusQuit, kQuitBox, "Quit"}}) {
            FocusTarget t{kind, -1, box, box.x + box.w / 2, box.y + box.h / 2, name, ""};
            targets.push_back(std::move(t));
        }
    } else if ((view.screenPhase == RoundOver && !view.roundUnrecorded) ||
               view.screenPhase == GameOver) {
        // Any click goes on; while the round's end is not yet counted, clicks do nothing.
        FocusTarget t{FocusContinue, -1, kWholePlayfield, kContinueX, kContinueY, "Continue", ""};
        if (view.screenPhase == GameOver) {
            t.description = view.tableShown ? "score table" : "game over";
        } else {
            t.description = "round over, score " + std::to_string(view.score);
        }
        targets.push_back(std::move(t));
    }
    // In reading order, targets at one place in the order they were listed: an insertion sort
    // of the short list (std::stable_sort's buffer is deprecated under clang with libstdc++ 12).
    const auto before = [](const FocusTarget& a, const FocusTarget& b) {
        return a.box.y != b.box.y ? a.box.y < b.box.y : a.box.x < b.box.x;
    };
    for (std::size_t i = 1; i < targets.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(targets[j], targets[j - 1]); --j) {
            std::swap(targets[j], targets[j - 1]);
        }
    }
    return targets;
}

std::optional<FocusTarget> KeyboardFocus::Focused() const {
    if (!shown_) return std::nullopt;
    std::vector<FocusTarget> targets = Targets();
    if (targets.empty()) return std::nullopt;
    for (FocusTarget& t : targets) {
        // Moving the element out is fine because the local list is dropped on return.
        if (t.kind == kind_ && t.index == index_) return std::move(t);
    }
    // A kind of -1 means that nothing has been focused yet, so the first target in reading order
    // is taken.
    if (kind_ == -1) return std::move(targets.front());
    // The focused object has gone: the nearest one takes its place.
    const auto distance = [this](const FocusTarget& t) {
        // Squared distances order the targets as true distances would, so no root is needed.
        const long dx = t.box.x + t.box.w / 2 - centreX_, dy = t.box.y + t.box.h / 2 - centreY_;
        return dx * dx + dy * dy;
    };
    return *std::min_element(
        targets.begin(), targets.end(),
        [&](const FocusTarget& a, const FocusTarget& b) { return distance(a) < distance(b); });
}

// Scales both edges and subtracts, instead of scaling the width, so that boxes sharing an edge
// still share it on screen. At scale 1.5, x 5 and width 71 give edges 7 and 114, a width of 107,
// where scaling the width alone would give 106.
std::optional<Rect> KeyboardFocus::RingInClient() const {
    const std::optional<FocusTarget> focused = Focused();
    if (!focused) return std::nullopt;
    const Rect& b = focused->box;
    const auto at = [](int v, double scale) { return static_cast<int>(std::floor(v * scale)); };
    const int x0 = at(b.x, view_.scaleX), y0 = at(b.y, view_.scaleY);
    const int x1 = at(b.x + b.w, view_.scaleX), y1 = at(b.y + b.h, view_.scaleY);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Copies plain values, so the focus survives the list it came from; the centre serves Focused()
// once the object has gone.
void KeyboardFocus::Remember(const FocusTarget& target) {
    kind_ = target.kind;
    index_ = target.index;
    centreX_ = target.box.x + target.box.w / 2;
    centreY_ = target.box.y + target.box.h / 2;
}

void KeyboardFocus::Press(FocusKey key) {
    const bool wasShown = shown_;
    // Must be set before Focused() is called, which returns nothing while the ring is hidden.
    shown_ = true;
    const std::optional<FocusTarget> focused = Focused();
    if (!focused) return;
    // Makes a substitute that Focused() chose the real focus, so the move below starts from what
    // the ring shows.
    Remember(*focused);
    if (!wasShown) return;  // the first key shows where the focus is

    if (key == FocusKey::Enter || key == FocusKey::Space) {
        ClickAt(focused->clickX, focused->clickY);
        return;
    }
    const std::vector<FocusTarget> targets = Targets();
    if (key == FocusKey::Tab || key == FocusKey::BackTab) {
        const auto at = std::find_if(targets.begin(), targets.end(), [this](const FocusTarget& t) {
            return t.kind == kind_ && t.index == index_;
        });
        const auto n = static_cast<long>(targets.size());
        long i = at == targets.end() ? 0 : at - targets.begin();
        // Adding n - 1 steps back without a negative remainder: with five targets, BackTab from 0
        // gives (0 + 4) % 5 = 4. n is not zero, as Focused() has just found a target.
        i = (i + (key == FocusKey::Tab ? 1 : n - 1)) % n;
        Remember(targets[static_cast<std::size_t>(i)]);
        return;
    }
    // Arrows: the nearest target whose centre lies that way, straight lines first.
    const int cx = focused->box.x + focused->box.w / 2, cy = focused->box.y + focused->box.h / 2;
    const FocusTarget* best = nullptr;
    long bestCost = std::numeric_limits<long>::max();
    for (const FocusTarget& t : targets) {
        const int dx = t.box.x + t.box.w / 2 - cx, dy = t.box.y + t.box.h / 2 - cy;
        int along = 0, across = 0;
        switch (key) {
            case FocusKey::Left:
                along = -dx, across = std::abs(dy);
                break;
            case FocusKey::Right:
                along = dx, across = std::abs(dy);
                break;
            case FocusKey::Up:
                along = -dy, across = std::abs(dx);
                break;
            default:
                along = dy, across = std::abs(dx);
                break;
        }
        // Drops targets behind or level with the focus, and the focused one itself, whose distance
        // along is 0.
        if (along <= 0) continue;
        // Sideways distance counts double: for Right, a target 100 across and 10 down costs 120
        // and beats one 60 across and 40 down, which costs 140.
        const long cost = along + 2L * across;
        if (cost < bestCost) bestCost = cost, best = &t;
    }
    // With nothing in that direction the focus stays where it is.
    if (best != nullptr) Remember(*best);
}

void KeyboardFocus::ClickAt(int px, int py) {
    // The client point whose truncated playfield point is (px, py).
    const auto client = [](int p, double scale) {
        // Rounding up gives the first client pixel at or past the point; the loops then correct
        // rounding errors of the division. At scale 1.5, p 5 gives 8, and 8 / 1.5 truncates back
        // to 5.
        int c = static_cast<int>(std::ceil(p * scale));
        while (c > 0 && static_cast<int>(c / scale) > p) --c;
        while (static_cast<int>(c / scale) < p) ++c;
        return c;
    };
    view_.OnLButtonDown(client(px, view_.scaleX), client(py, view_.scaleY));
}

std::string KeyboardFocus::Status() const {
    const CFdWinView& view = view_;
    if (view.screenPhase == Title) return "Title screen";
    std::string status =
        "Score " + std::to_string(view.score) + ", best " + std::to_string(view.highScoreShown);
    if (view.screenPhase == Playing || view.screenPhase == RoundOver) {
        // The time is read out only while a round is being played or has just ended.
        status += ", time " + std::to_string(view.timeLeft);
    }
    return status;
}

int KeyboardFocus::HelpCommand() const {
    // Between the rounds of a Challenge game gameId holds the course; its first stage's
    // game stands for it.
    const bool inRound = view_.screenPhase == Playing || view_.screenPhase == RoundOver;
    const int game = view_.isChallenge && !inRound ? view_.courseGames[0] : view_.gameId;
    const int games = static_cast<int>(kGameTable.size());
    // The clamp keeps the id within the table, since the result is dereferenced unchecked; a
    // gameId of 0 becomes game 1.
    return FindGame(std::clamp(game, 1, games))->helpCommand;
}

// Finds the button by its spoken name and clicks it as the player would, so the game's own Click
// handling does the work. A button with no reachable click point is not in the list and gives
// false.
bool KeyboardFocus::Undo() {
    if (view_.screenPhase != Playing) return false;
    for (const FocusTarget& t : Targets()) {
        if (t.kind != HitButton || t.name != "Undo") continue;
        if (!view_.buttons[static_cast<std::size_t>(t.index)].IsActive()) return false;
        ClickAt(t.clickX, t.clickY);
        return true;
    }
    return false;
}

int KeyboardFocus::ShortcutCommand(const std::string& name) const {
    // F1 depends on the current game, so it cannot come from the fixed menu table.
    if (name == "F1") return HelpCommand();
    if (name == "Pause") return CmdPause;
    for (const MenuPopup& popup : MainMenu()) {
        for (const MenuItem& item : popup.items) {
            if (!item.shortcut.empty() && item.shortcut == name) return item.id;
        }
    }
    return 0;
}

// The comparison is exact and case-sensitive; any other name gives nullopt.
std::optional<FocusKey> FocusKeyNamed(const std::string& name) {
    static constexpr std::array<std::pair<const char*, FocusKey>, 8> kNames = {{
        {"Left", FocusKey::Left},
        {"Right", FocusKey::Right},
        {"Up", FocusKey::Up},
        {"Down", FocusKey::Down},
        {"Enter", FocusKey::Enter},
        {"Space", FocusKey::Space},
        {"Tab", FocusKey::Tab},
        {"BackTab", FocusKey::BackTab},
    }};
    for (const auto& [text, key] : kNames) {
        if (name == text) return key;
    }
    return std::nullopt;
}
