// The objects a click can hit on each screen, with their named boxes: one list that the click
// dispatcher tests and the keyboard focus offers, so a box is written once for both.
#pragma once

#include <string>
#include <vector>

#include "platform/Types.h"

class CFdWinView;

// Objects of the screens other than a round in play: the Marathon page's two boxes, and the
// screens on which any click goes on (the tally, the end of a game, the score table).
enum PageHitKind : int {
    HitNextRound = 10,
    HitQuit = 11,
    HitContinue = 12,
};

// The Marathon page's "next round" and "quit" boxes, hit and framed alike.
inline constexpr Rect kNextRoundBox{230, 335, 100, 28};
inline constexpr Rect kQuitBox{358, 335, 52, 28};
// The give-up button is hit inside 70 x 40 pixels at its corner and drawn 71 x 41.
inline constexpr int kGiveUpHitWidth = 70, kGiveUpHitHeight = 40;
inline constexpr int kGiveUpBoxWidth = 71, kGiveUpBoxHeight = 41;

// The banners over the playfield: the round's for its first second, the game's at its end.
inline constexpr Rect kRoundBanner{275, 217, 89, 41};
inline constexpr Rect kGameOverBanner{257, 225, 128, 24};

// A text shown on the screen that a screen reader reads too, with its box in playfield pixels.
struct ScreenText {
    std::string text;
    Rect box;
};

// Texts drawn piece by piece joined into one a line, top to bottom: the pieces of a line (one
// y) left to right, their runs of spaces read as one, the box round them all.
std::vector<ScreenText> TextLines(std::vector<ScreenText> pieces);

struct HitObject {
    int kind = 0;    // a HitKind of the playfield's objects, or a PageHitKind
    int index = -1;  // into cards, columns or buttons; -1 otherwise
    Rect hit;        // in playfield pixels: where a click hits it
    Rect box;        // ... and where it is drawn, the keyboard focus's ring round it

    bool Contains(int px, int py) const {
        return hit.x <= px && px < hit.x + hit.w && hit.y <= py && py < hit.y + hit.h;
    }
};

// A round in play: the placed cards, the first five columns (the sixth is never hit), the
// stock, the give-up button and the buttons, in the order the dispatcher tests them; where
// several contain a point, the last of them is hit.
std::vector<HitObject> PlayingHitObjects(const CFdWinView& view);
// The title screen: its three buttons while active.
std::vector<HitObject> TitleHitObjects(const CFdWinView& view);
// The Marathon page: "next round" and "quit".
std::vector<HitObject> MarathonPageHitObjects();
// The objects of the screen as it stands, by its phase: one of the lists above, the whole
// playfield as one object where any click goes on, or none.
std::vector<HitObject> ScreenHitObjects(const CFdWinView& view);

// What a click at (px, py) hits among `objects`: the kind of the last object containing it
// (HitNone when none does), and the index of the last such object that has one; an object
// without an index leaves the index of one beneath it, as the dispatcher always has.
struct HitResult {
    int kind;
    int index;
};
HitResult HitAt(const std::vector<HitObject>& objects, int px, int py);
