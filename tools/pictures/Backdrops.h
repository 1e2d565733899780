// The 640 x 480 background pictures, one recipe per screen.
#pragma once

#include <vector>

#include "platform/Surface.h"

constexpr int kBackdropWidth = 640;
constexpr int kBackdropHeight = 480;

Surface TitleBackdrop();        // the title screen: a night-blue glow with rays
Surface PeaksBackdrop();        // Three Peaks: green felt over three faint mountains
Surface FiveOnThreeBackdrop();  // 5-On-3: deep teal water with slow ripples
Surface TwentyOneBackdrop();    // 21: blue casino cloth with gilt arcs
Surface PokerBackdrop();        // 5x5 Poker: plum cloth with an argyle lattice
Surface FormElevenBackdrop();   // Form-11: slate with a fine hexagon grid
Surface MemoryBackdrop();       // Memory Deck: dusky indigo with soft out-of-focus lights

struct BackdropRecipe {
    int pictureId;
    Surface (*make)();
};
// The title screen's and one per game's background (the EX variants share theirs).
extern const std::vector<BackdropRecipe> kBackdropRecipes;
