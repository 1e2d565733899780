// The hit objects of each screen, read by the click dispatcher and the keyboard focus.
#include "view/HitObjects.h"

#include <algorithm>

#include "cards/CardGeometry.h"
#include "view/CFdWinView.h"

namespace {

constexpr int kTitleButtons = 3;
constexpr int kHitColumns = 5;  // the sixth column is never hit
constexpr Rect kWholePlayfield{4, 4, 632, 472};
// Where any click goes on, every point is on it.
constexpr Rect kAnywhere{-(1 << 20), -(1 << 20), 1 << 21, 1 << 21};

// The first rectangle is the one clicks are tested against, the second the full card cell as it is
// painted; the two have their own size constants, so changing one leaves the other alone.
HitObject CardLike(int kind, int index, int x, int y) {
    return {kind,
            index,
            {x, y, kCardHitWidth, kCardHitHeight},
            {x, y, kCardCellWidth, kCardCellHeight}};
}

HitObject ButtonObject(const Button& b, int index) {
    const Rect box{b.X(), b.Y(), b.Width(), b.Height()};
    return {HitButton, index, box, box};
}

}  // namespace

// The order of the list is a rule: HitAt lets the last match win, so where objects overlap a
// button beats the give-up box, which beats the stock, then columns, then cards. An X of -1 marks
// an object that is not on the playfield.
std::vector<HitObject> PlayingHitObjects(const CFdWinView& view) {
    std::vector<HitObject> objects;
    for (int i = 0; i < static_cast<int>(view.cards.size()); ++i) {
        const Card& card = view.cards[static_cast<std::size_t>(i)];
        if (card.X() != -1) objects.push_back(CardLike(HitCard, i, card.X(), card.Y()));
    }
    for (int i = 0; i < kHitColumns; ++i) {
        const CardColumn& column = view.columns[static_cast<std::size_t>(i)];
        if (column.X() != -1) objects.push_back(CardLike(HitColumn, i, column.X(), column.Y()));
    }
    if (view.stock.X() != -1) {
        objects.push_back(CardLike(HitStock, -1, view.stock.X(), view.stock.Y()));
    }
    if (view.giveUpX != -1) {
        objects.push_back({HitGiveUp,
                           -1,
                           {view.giveUpX, view.giveUpY, kGiveUpHitWidth, kGiveUpHitHeight},
                           {view.giveUpX, view.giveUpY, kGiveUpBoxWidth, kGiveUpBoxHeight}});
    }
    for (int i = 0; i < static_cast<int>(view.buttons.size()); ++i) {
        const Button& b = view.buttons[static_cast<std::size_t>(i)];
        if (b.X() != -1) objects.push_back(ButtonObject(b, i));  // inactive ones are hit too
    }
    return objects;
}

std::vector<HitObject> TitleHitObjects(const CFdWinView& view) {
    std::vector<HitObject> objects;
    for (int i = 0; i < kTitleButtons; ++i) {
        const Button& b = view.buttons[static_cast<std::size_t>(i)];
        // Unlike in play, an inactive button is left out here, so a click on it starts nothing.
        // The index kept is the position in buttons, which OnLButtonDown maps to its command.
        if (b.IsActive() && b.X() != -1) objects.push_back(ButtonObject(b, i));
    }
    return objects;
}

std::vector<HitObject> MarathonPageHitObjects() {
    return {{HitNextRound, -1, kNextRoundBox, kNextRoundBox}, {HitQuit, -1, kQuitBox, kQuitBox}};
}

// The cases must agree with the conditions in OnLButtonDown, which tests the phases itself.
std::vector<HitObject> ScreenHitObjects(const CFdWinView& view) {
    switch (view.screenPhase) {
        case Playing:
            return PlayingHitObjects(view);
        case Title:
            return TitleHitObjects(view);
        case RoundOver:
            if (view.gameMode == Marathon && view.statsPageShown) return MarathonPageHitObjects();
            if (view.roundUnrecorded) return {};  // clicks do nothing until the round is counted
            return {{HitContinue, -1, kAnywhere, kWholePlayfield}};
        case GameOver:
            return {{HitContinue, -1, kAnywhere, kWholePlayfield}};
        // Dealing ends up here: a click in that phase has no effect either.
        default:
            return {};
    }
}

std::vector<ScreenText> TextLines(std::vector<ScreenText> pieces) {
    std::sort(pieces.begin(), pieces.end(), [](const ScreenText& a, const ScreenText& b) {
        // Ordering by y, then x, brings the pieces of one line together, so the loop below need
        // only compare with the last line.
        return a.box.y != b.box.y ? a.box.y < b.box.y : a.box.x < b.box.x;
    });
    std::vector<ScreenText> lines;
    for (const ScreenText& piece : pieces) {
        std::string words;
        for (const char ch : piece.text) {
            // Drops leading spaces and shortens runs to one: "  A  B " becomes "A B " here, and
            // the loop below trims the end.
            if (ch != ' ' || (!words.empty() && words.back() != ' ')) words += ch;
        }
        while (!words.empty() && words.back() == ' ') words.pop_back();
        if (words.empty()) continue;
        if (lines.empty() || lines.back().box.y != piece.box.y) {
            lines.push_back({words, piece.box});
            continue;
        }
        ScreenText& line = lines.back();
        line.text += ' ' + words;
        // A later piece may end inside an earlier one: with a line from 17 to 65 and a piece from
        // 25 to 33, the right edge stays 65.
        const int right = std::max(line.box.x + line.box.w, piece.box.x + piece.box.w);
        line.box.w = right - line.box.x;
    }
    return lines;
}

HitResult HitAt(const std::vector<HitObject>& objects, int px, int py) {
    HitResult result{HitNone, -1};
    for (const HitObject& object : objects) {
        if (!object.Contains(px, py)) continue;
        result.kind = object.kind;
        // An object without an index keeps the one found before it: the stock lying over card 12
        // gives HitStock with index 12.
        if (object.index != -1) result.index = object.index;
    }
    return result;
}
