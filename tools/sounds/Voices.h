// The instrument voices of the sound cues: struck tones of sine partials and held harmonic tones.
#pragma once

#include <span>

#include "sounds/Synth.h"

namespace sounds {

// One sine partial of a struck tone: frequency ratio to the fundamental, level, decay time.
struct Partial {
    double ratio;
    double level;
    double decay;
};

// Sine partials sharing one attack, each decaying on its own; partials that would reach the
// top of the band are left out so nothing folds back.
Signal StruckTone(double frequency, double seconds, double attack,
                  std::span<const Partial> partials);

Signal Marimba(double frequency, double seconds);  // soft wooden mallet tone
Signal Bell(double frequency, double seconds);     // bright, ringing, slightly inharmonic
Signal Glass(double frequency, double seconds);    // short glassy ping for sparkles

// How a held harmonic tone sounds.
struct HeldShape {
    double brightness = 0.6;    // level of each harmonic relative to the one below it
    bool oddOnly = false;       // odd harmonics only: hollow, clarinet-like
    double ceiling = 6000.0;    // harmonics fade out as they approach this frequency
    double attack = 0.01;       // seconds
    double release = 0.05;      // seconds
    double vibratoDepth = 0.0;  // fraction of the pitch
    double vibratoRate = 5.5;   // Hz
    double vibratoDelay = 0.0;  // seconds before the vibrato fades in
};

// A held tone whose pitch glides exponentially from `from` to `to` Hz over its length.
Signal HeldTone(double from, double to, double seconds, const HeldShape& shape);

}  // namespace sounds
