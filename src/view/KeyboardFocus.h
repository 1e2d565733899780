// Keyboard play: the current screen's hit objects (the list the click dispatcher tests), a
// focus that moves among those that can act now by direction or in reading order, Enter or
// Space as a click at the focused object, the names a screen reader reads, and the shortcuts
// every host maps to the same commands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "view/HitObjects.h"

class CFdWinView;

enum class FocusKey { Left, Right, Up, Down, Enter, Space, Tab, BackTab };

struct FocusTarget {
    int kind = 0;    // a HitKind of the playfield's objects, or a PageHitKind
    int index = -1;  // into cards, columns or buttons; -1 otherwise
    Rect box;        // in playfield pixels: where the ring goes
    int clickX = 0;  // a playfield point the dispatcher resolves to exactly this target
    int clickY = 0;
    std::string name;         // "Row 2, column 3: Seven of Hearts", "Stock", "Give up"
    std::string description;  // "free", "blocked", "21 cards", "unavailable"
    bool canAct = false;      // a click on it now plays something, by the game's own rules
};

class KeyboardFocus {
public:
    explicit KeyboardFocus(CFdWinView& view) : view_(view) {}

    // The current screen's targets in reading order (top to bottom, then left to right): its
    // hit objects that a click can reach somewhere, whether they can act now or not.
    std::vector<FocusTarget> Targets() const;
    // The texts a screen reader reads besides the targets: the game's own (the hand values of
    // 5x5 Poker), the round's banner and the bonus tally while they show.
    std::vector<ScreenText> Texts() const;

    // A navigation key. While the ring is hidden, the first key only shows it; then arrows
    // move to the nearest target in that direction, Tab and BackTab step in reading order,
    // both passing over targets that cannot act now (when none can, over none), and Enter or
    // Space click the focused target.
    void Press(FocusKey key);
    // A mouse click hides the ring; the focus stays where it was.
    void Hide() { shown_ = false; }
    bool Shown() const { return shown_; }

    // The focused target while the ring shows: the one last focused, or when it has gone the
    // target nearest to where it was. At the start of each round it is the stock when the
    // stock can act, else the first target that can.
    std::optional<FocusTarget> Focused() const;
    // The focused target's box in the window's client pixels.
    std::optional<Rect> RingInClient() const;

    // The score, the best score and the time, as a screen reader reads the status.
    std::string Status() const;

    // Shortcuts: the How To Play command of the game being played (or last chosen), and
    // Undo, which clicks an active Undo button; false when there is none.
    int HelpCommand() const;
    bool Undo();
    // The menu command a shortcut stands for, by the key's name: the keys the menu table
    // shows beside its items, F1 for HelpCommand and the Pause key as P; 0 for any other.
    // Ctrl+Z is Undo, not a command.
    int ShortcutCommand(const std::string& name) const;

private:
    void Remember(const FocusTarget& target);
    void ClickAt(int px, int py);

    CFdWinView& view_;
    bool shown_ = false;
    int kind_ = -1, index_ = -1;
    int round_ = -1;                 // the view's roundsDealt when the focus was last set
    int centreX_ = 0, centreY_ = 0;  // where the focus was, to find the nearest when it goes
};

// The navigation key of a name: "Left", "Right", "Up", "Down", "Enter", "Space", "Tab" or
// "BackTab".
std::optional<FocusKey> FocusKeyNamed(const std::string& name);

// "Seven of Hearts" for card 31; "" for -1.
std::string CardName(int card);
