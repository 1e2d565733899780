// The game's sound cues: the file each is played from and the synthesis that makes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sounds/Synth.h"

namespace sounds {

// Largest sample magnitude of every finished cue, as a fraction of full scale: -6 dBFS.
inline constexpr double kPeakLevel = 0.5;

struct Cue {
    std::string file;  // name in the sound folder, such as "stock.wav"
    std::function<Signal()> synthesise;
};

// Every cue the games play, each once.
const std::vector<Cue>& AllCues();

// The finished 16-bit samples of a cue: edges faded to silence, peak at kPeakLevel.
std::vector<std::int16_t> RenderCue(const Cue& cue);

}  // namespace sounds
