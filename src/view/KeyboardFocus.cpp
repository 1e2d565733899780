// Keyboard play: the targets of each screen, moving the focus, clicking it, and the names and
// status that a screen reader reads.
#include "view/KeyboardFocus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "resources/GameTable.h"
#include "resources/Menu.h"
#include "view/CFdWinView.h"
#include "view/GameSection.h"
#include "view/Round.h"

namespace {

// Indexed by card % 13, so the order is the game's own rank order with Two at 0 and Ace at 12;
// kSuits is indexed by card / 13 in the same way. Reordering either table would make the screen
// reader name the wrong card.
constexpr std::array<const char*, 13> kRanks = {"Two",   "Three", "Four", "Five", "Six",
                                                "Seven", "Eight", "Nine", "Ten",  "Jack",
                                                "Queen", "King",  "Ace"};
constexpr std::array<const char*, 4> kSuits = {"Clubs", "Diamonds", "Hearts", "Spades"};

// Only an ASCII small letter changes: subtracting 32 turns 'u' (117) into 'U' (85). Empty text and
// text starting with anything else come back as they were.
std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 32);
    return text;
}

// Only a count of exactly 1 takes the singular, so an empty pile reads "0 cards".
std::string Counted(int count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

std::string Placed(const std::string& place, const std::string& what) {
    return place.empty() ? what : place + ": " + what;
}

// Boxes that do not overlap give a width or height of 0, never a negative one, so a loop over the
// result simply does not run.
Rect Intersection(const Rect& a, const Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A point of the object, where it is both hit and drawn, that the dispatcher resolves to it
// among `objects`: the centre when nothing lies over it there, else the nearest such point;
// false when the object is covered everywhere.
bool FindClickPoint(FocusTarget& target, const HitObject& object,
                    const std::vector<HitObject>& objects) {
    // The index is compared only when the object has one: HitAt leaves the index of an object
    // beneath in place, so a point on the stock may come back with the stock's kind and a card's
    // index.
    const auto hits = [&](int x, int y) {
        const HitResult hit = HitAt(objects, x, y);
        return hit.kind == object.kind && (object.index == -1 || hit.index == object.index);
    };
    // Only the part both hit and drawn counts. The give-up button, for example, is drawn 71 x 41
    // but hit inside 70 x 40, so its last column and row are left out.
    const Rect area = Intersection(object.hit, object.box);
    const int cx = area.x + area.w / 2, cy = area.y + area.h / 2;
    target.clickX = cx, target.clickY = cy;
    if (hits(cx, cy)) return true;
    // The largest int stands for "nothing found yet"; the return value below tests for it again.
    int best = std::numeric_limits<int>::max();
    // Every second pixel each way is tried, which means a quarter of the points. Distance is
    // counted along the axes, and of two points equally near the upper one wins, then the left
    // one.
    for (int y = area.y; y < area.y + area.h; y += 2) {
        for (int x = area.x; x < area.x + area.w; x += 2) {
            const int distance = std::abs(x - cx) + std::abs(y - cy);
            // The distance is compared first, so the walk through all objects in HitAt is spared
            // for points that could not win anyway.
            if (distance < best && hits(x, y)) {
                best = distance;
                target.clickX = x, target.clickY = y;
            }
        }
    }
    return best != std::numeric_limits<int>::max();
}

// What a card reads: its place and face, then its state by the game's own rules.
void DescribeCard(const CFdWinView& view, const GameSection* game, const Round& round,
                  FocusTarget& target) {
    const Card& card = view.cards[static_cast<std::size_t>(target.index)];
    const std::string place = game ? game->PlaceName(HitCard, target.index) : "";
    // A card held by others that a click still plays (Three Peaks EX reveals covered cards)
    // does not read as blocked.
    const bool blocked = game && game->Blocked(round, target.index) && !target.canAct;
    // Emptiness is tested first, then the face: a face-down card reads only as such, and its
    // number is never spoken.
    if (card.IsEmpty()) {
        target.name = Placed(place, "Empty place");
        target.description = card.Tag() >= 0 ? "worth " + std::to_string(card.Tag()) : "";
    } else if (card.IsFaceDown()) {
        target.name = Placed(place, "Face-down card");
        target.description = blocked ? "face down, blocked" : "face down";
    } else {
        target.name = Placed(place, CardName(card.Number()));
        target.description = blocked ? "blocked" : "free";
    }
    // Comes last because it replaces whatever state was set above: a selected card reads
    // "selected" rather than "free" or "blocked".
    if (card.IsSelected()) target.description = "selected";
}

void DescribeColumn(const CFdWinView& view, const GameSection* game, FocusTarget& target) {
    const CardColumn& column = view.columns[static_cast<std::size_t>(target.index)];
    const std::string place = game ? game->PlaceName(HitColumn, target.index) : "";
    // Without a place name from the game the column is counted from 1, so index 0 reads "Column
    // 1".
    target.name = place.empty() ? "Column " + std::to_string(target.index + 1) : place;
    target.description = Counted(column.Count(), "card", "cards");
    // An empty column has no last card to look up; it reads just "0 cards", with the tag after it
    // if there is one. A full description might be "3 cards, last Ace of Spades, shows 14".
    if (column.Count() > 0) {
        const int last = column.Count() - 1;
        target.description += column.IsFaceDown(last) ? ", last face down"
                                                      : ", last " + CardName(column.CardAt(last));
    }
    if (column.Tag() >= 0) target.description += ", shows " + std::to_string(column.Tag());
}

// The names, descriptions and "can act" of one object of a round in play.
void DescribePlaying(CFdWinView& view, FocusTarget& target) {
    // May be null when the game has no section. The objects are then still named, but without
    // place names, and only the give-up button counts as able to act.
    const GameSection* game = FindGameSection(view.gameId);
    const Round round(view);
    target.canAct = game != nullptr && game->CanAct(round, target.kind, target.index);
    switch (target.kind) {
        case HitCard:
            DescribeCard(view, game, round, target);
            break;
        case HitColumn:
            DescribeColumn(view, game, target);
            break;
        case HitStock:
            target.name = "Stock";
            target.description = Counted(view.stock.Count(), "card", "cards");
            break;
        case HitGiveUp:
            // Where only Undo could help, or the poker grid is full, the button reads "end".
            target.name = view.stuckWithUndo || view.endOffered ? "End" : "Give up";
            // Overrides the answer CanAct gave above, so while this button is a target the round
            // has at least one that can act.
            target.canAct = true;
            break;
        default: {
            // All kinds not handled above are taken for buttons, so the index must be a valid one
            // into view.buttons; an object of a new kind without an index needs its own case.
            const Button& b = view.buttons[static_cast<std::size_t>(target.index)];
            target.name =
                Placed(game ? game->PlaceName(HitButton, target.index) : "", Capitalised(b.Text()));
            if (!b.IsActive()) target.description = "unavailable";
        }
    }
}

// The names of the objects of the other screens; each of them acts.
void DescribePage(const CFdWinView& view, FocusTarget& target) {
    target.canAct = true;
    switch (target.kind) {
        case HitNextRound:
            target.name = "Next round";
            break;
        case HitQuit:
            target.name = "Quit";
            break;
        case HitContinue:
            target.name = "Continue";
            if (view.screenPhase == GameOver) {
                target.description = view.tableShown ? "score table" : "game over";
            } else {
                target.description = "round over, score " + std::to_string(view.score);
            }
            break;
        default:
            // The title screen's buttons arrive here, with the index into view.buttons that their
            // hit object carries.
            target.name = Capitalised(view.buttons[static_cast<std::size_t>(target.index)].Text());
    }
}

}  // namespace

// The suit changes every 13 cards: card 0 is "Two of Clubs", 12 "Ace of Clubs", 13 "Two of
// Diamonds" and 51 "Ace of Spades". Any number outside 0 to 51 gives an empty string instead of
// reading past the tables.
std::string CardName(int card) {
    if (card < 0 || card > 51) return "";
    return std::string(kRanks[static_cast<std::size_t>(card % 13)]) + " of " +
           kSuits[static_cast<std::size_t>(card / 13)];
}

// Builds the list afresh from the view on each call and keeps nothing, so indices and click points
// hold only until the view changes.
std::vector<FocusTarget> KeyboardFocus::Targets() const {
    const std::vector<HitObject> objects = ScreenHitObjects(view_);
    std::vector<FocusTarget> targets;
    for (const HitObject& object : objects) {
        FocusTarget target;
        target.kind = object.kind;
        target.index = object.index;
        target.box = object.box;
        // An object covered at every point tried is dropped, since no click could reach it. The
        // whole list is passed in hit order, because what lies on top depends on that order; this
        // is why the targets get sorted afterwards and not the objects.
        if (!FindClickPoint(target, object, objects)) continue;
        if (view_.screenPhase == Playing) {
            DescribePlaying(view_, target);
        } else {
            DescribePage(view_, target);
        }
        targets.push_back(std::move(target));
    }
    // In reading order, targets at one place in the order they were listed: an insertion sort
    // of the short list (std::stable_sort's buffer is deprecated under clang with libstdc++ 12).
    const auto before = [](const FocusTarget& a, const FocusTarget& b) {
        // Compares the top left corners: boxes at (10,50), (200,20) and (10,20) end up as (10,20),
        // (200,20), (10,50). For equal corners it is false both ways, which stops the swapping
        // below and keeps their listed order.
        return a.box.y != b.box.y ? a.box.y < b.box.y : a.box.x < b.box.x;
    };
    for (std::size_t i = 1; i < targets.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(targets[j], targets[j - 1]); --j) {
            std::swap(targets[j], targets[j - 1]);
        }
    }
    return targets;
}

std::vector<ScreenText> KeyboardFocus::Texts() const {
    const CFdWinView& view = view_;
    std::vector<ScreenText> texts;
    if (view.screenPhase == Playing) {
        if (const GameSection* game = FindGameSection(view.gameId)) texts = game->Texts(view_);
        if (view.bannerShown) {
            texts.push_back({std::string(view.isChallenge ? "Stage " : "Round ") +
                                 std::to_string(view.roundNumber),
                             kRoundBanner});
        }
    }
    const bool ended = view.screenPhase == RoundOver || view.screenPhase == GameOver;
    // The tally's texts are read only while neither the statistics page nor the score table has
    // taken its place.
    if (ended && !view.statsPageShown && !view.tableShown) {
        texts.insert(texts.end(), view.tallyTexts.begin(), view.tallyTexts.end());
        if (view.screenPhase == GameOver) texts.push_back({"Game over", kGameOverBanner});
    }
    return texts;
}

// Works out the focus without storing it: Press is what settles the result through Remember. Until
// then each call may answer differently as the screen changes.
std::optional<FocusTarget> KeyboardFocus::Focused() const {
    if (!shown_) return std::nullopt;
    std::vector<FocusTarget> targets = Targets();
    if (targets.empty()) return std::nullopt;
    const auto acts = [](const FocusTarget& t) { return t.canAct; };
    // A round begins with the stock when it can act, else the first target that can.
    if (kind_ == -1 || (view_.screenPhase == Playing && round_ != view_.roundsDealt)) {
        for (FocusTarget& t : targets) {
            if (t.kind == HitStock && t.canAct) return std::move(t);
        }
        const auto first = std::find_if(targets.begin(), targets.end(), acts);
        return std::move(first != targets.end() ? *first : targets.front());
    }
    for (FocusTarget& t : targets) {
        // Objects without an index carry -1 on both sides, so the same comparison finds the stock
        // or the give-up button.
        if (t.kind == kind_ && t.index == index_) return std::move(t);
    }
    // The focused object has gone: the nearest one takes its place.
    const auto distance = [this](const FocusTarget& t) {
        // Measured from the centre that Remember stored, as the object itself can no longer be
        // asked. The squared distance is enough for comparing.
        const long dx = t.box.x + t.box.w / 2 - centreX_, dy = t.box.y + t.box.h / 2 - centreY_;
        return dx * dx + dy * dy;
    };
    // The list is known not to be empty here, so there is a minimum to dereference; of targets
    // equally near, the first in reading order is taken.
    return *std::min_element(
        targets.begin(), targets.end(),
        [&](const FocusTarget& a, const FocusTarget& b) { return distance(a) < distance(b); });
}

std::optional<Rect> KeyboardFocus::RingInClient() const {
    const std::optional<FocusTarget> focused = Focused();
    if (!focused) return std::nullopt;
    const Rect& b = focused->box;
    const auto at = [](int v, double scale) { return static_cast<int>(std::floor(v * scale)); };
    // Both edges are scaled and the size is their difference, so boxes that touch in the playfield
    // still touch in the window. At scale 1.5 a box at 3 of width 5 runs from 4 to 12, 8 wide;
    // scaling the width alone would give 7.
    const int x0 = at(b.x, view_.scaleX), y0 = at(b.y, view_.scaleY);
    const int x1 = at(b.x + b.w, view_.scaleX), y1 = at(b.y + b.h, view_.scaleY);
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void KeyboardFocus::Remember(const FocusTarget& target) {
    round_ = view_.roundsDealt;
    kind_ = target.kind;
    index_ = target.index;
    centreX_ = target.box.x + target.box.w / 2;
    centreY_ = target.box.y + target.box.h / 2;
}

void KeyboardFocus::Press(FocusKey key) {
    // Read before the ring is switched on, and the ring is switched on before Focused is called,
    // because Focused gives nothing while it is hidden.
    const bool wasShown = shown_;
    shown_ = true;
    const std::optional<FocusTarget> focused = Focused();
    if (!focused) return;
    Remember(*focused);
    if (!wasShown) return;  // the first key shows where the focus is

    if (key == FocusKey::Enter || key == FocusKey::Space) {
        // A target that cannot act is clicked as well. The click may change the whole screen, so
        // nothing worked out before it is used afterwards.
        ClickAt(focused->clickX, focused->clickY);
        return;
    }
    const std::vector<FocusTarget> targets = Targets();
    // The stops: the targets that can act now, or all of them when none can.
    const bool anyActs =
        std::any_of(targets.begin(), targets.end(), [](const FocusTarget& t) { return t.canAct; });
    const auto stop = [anyActs](const FocusTarget& t) { return t.canAct || !anyActs; };
    if (key == FocusKey::Tab || key == FocusKey::BackTab) {
        const auto at = std::find_if(targets.begin(), targets.end(), [this](const FocusTarget& t) {
            return t.kind == kind_ && t.index == index_;
        });
        const auto n = static_cast<long>(targets.size());
        // Going back one is written as n - 1 forward, which keeps the remainder from turning
        // negative: with 5 targets, BackTab from 0 gives (0 + 4) % 5 = 4.
        const long step = key == FocusKey::Tab ? 1 : n - 1;
        // From a target no longer listed, Tab starts at the first stop and BackTab at the last.
        long i = at == targets.end() ? (key == FocusKey::Tab ? n - 1 : 0) : at - targets.begin();
        // At most one full turn, ending on the starting target when that is the only stop. There
        // is always a stop, since all targets count when none can act.
        for (long k = 0; k < n; ++k) {
            i = (i + step) % n;
            if (stop(targets[static_cast<std::size_t>(i)])) break;
        }
        Remember(targets[static_cast<std::size_t>(i)]);
        return;
    }
    // Arrows: the nearest stop whose centre lies that way, straight lines first.
    const int cx = focused->box.x + focused->box.w / 2, cy = focused->box.y + focused->box.h / 2;
    const FocusTarget* best = nullptr;
    long bestCost = std::numeric_limits<long>::max();
    for (const FocusTarget& t : targets) {
        if (!stop(t)) continue;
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
            // Only Down is left here: Enter, Space and both Tabs have returned above.
            default:
                along = dy, across = std::abs(dx);
                break;
        }
        // Leaves out targets behind or level with the focus, the focused one among them.
        if (along <= 0) continue;
        // A step sideways costs double. On Right, a target 60 pixels along in a straight line
        // costs 60 and beats one 30 along and 20 across, which costs 70.
        const long cost = along + 2L * across;
        if (cost < bestCost) bestCost = cost, best = &t;
    }
    // With no stop that way the focus stays where it is; arrows do not wrap round as Tab does.
    if (best != nullptr) Remember(*best);
}

void KeyboardFocus::ClickAt(int px, int py) {
    // The client point whose truncated playfield point is (px, py).
    const auto client = [](int p, double scale) {
        // Rounding up gives the first guess, and the two loops then correct it by the same
        // division and truncation. At scale 1.5, playfield 5 gives 7.5, so 8, and 8 / 1.5
        // truncates back to 5.
        int c = static_cast<int>(std::ceil(p * scale));
        while (c > 0 && static_cast<int>(c / scale) > p) --c;
        while (static_cast<int>(c / scale) < p) ++c;
        return c;
    };
    // Uses the view's own mouse handler, so a key press plays by the same rules as a click.
    view_.OnLButtonDown(client(px, view_.scaleX), client(py, view_.scaleY));
}

std::string KeyboardFocus::Status() const {
    const CFdWinView& view = view_;
    if (view.screenPhase == Title) return "Title screen";
    std::string status =
        "Score " + std::to_string(view.score) + ", best " + std::to_string(view.highScoreShown);
    // The clock is read out only for a round in play or just over.
    if (view.screenPhase == Playing || view.screenPhase == RoundOver) {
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
    // The result of FindGame is used without a check, so the number is first brought into the
    // table's range; 0, for instance, stands for game 1.
    return FindGame(std::clamp(game, 1, games))->helpCommand;
}

bool KeyboardFocus::Undo() {
    if (view_.screenPhase != Playing) return false;
    for (const FocusTarget& t : Targets()) {
        // The name is the one DescribePlaying built: its first letter is already a capital, and a
        // button with a place name in front would not match.
        if (t.kind != HitButton || t.name != "Undo") continue;
        if (!view_.buttons[static_cast<std::size_t>(t.index)].IsActive()) return false;
        ClickAt(t.clickX, t.clickY);
        return true;
    }
    return false;
}

int KeyboardFocus::ShortcutCommand(const std::string& name) const {
    // F1 is answered before the menu table is searched because its command depends on the current
    // game.
    if (name == "F1") return HelpCommand();
    if (name == "Pause") return CmdPause;
    for (const MenuPopup& popup : MainMenu()) {
        for (const MenuItem& item : popup.items) {
            // Items without a shortcut are skipped, so an empty name finds nothing; the first item
            // with the name wins.
            if (!item.shortcut.empty() && item.shortcut == name) return item.id;
        }
    }
    return 0;
}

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
    // Names must match exactly, capitals included; anything else gives no key rather than a
    // default one.
    for (const auto& [text, key] : kNames) {
        if (name == text) return key;
    }
    return std::nullopt;
}
