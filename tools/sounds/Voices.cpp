// Struck and held instrument voices built from sine partials.
#include "sounds/Voices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sounds {

namespace {

// Builds tones by summing sines, in two ways. Struck voices pass a table of partials to
// StruckTone, where each partial has a fixed frequency and its own decay. HeldTone instead stacks
// whole-number harmonics on a pitch that may glide and waver, and so has to track its phase from
// sample to sample. Both keep their sines below kBandLimit, since anything above half the sample
// rate would come back as a false lower tone.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// This is 9481.5 Hz, a margin below the 11025 Hz that the sample rate can carry.
constexpr double kBandLimit = 0.43 * kSampleRate;

// 1 well below `ceiling`, falling smoothly to 0 at it.
double CeilingWeight(double frequency, double ceiling) {
    // With a ceiling of 5000, harmonics keep full weight up to 3500 Hz, half at 4250 and none from
    // 5000.
    const double knee = 0.7 * ceiling;
    if (frequency <= knee) return 1.0;
    if (frequency >= ceiling) return 0.0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (frequency - knee) / (ceiling - knee));
}

}  // namespace

Signal StruckTone(double frequency, double seconds, double attack,
                  std::span<const Partial> partials) {
    Signal out(SampleCount(seconds), 0.0);
    // A quarter of the length caps the fade for short sounds: 0.06 seconds gets 0.015 instead of
    // 0.02.
    const double tail = std::min(0.02, seconds / 4.0);  // what is left of the ring fades out
    for (const Partial& partial : partials) {
        const double f = frequency * partial.ratio;
        // A bell at 2093 Hz keeps its 4.17 partial at about 8728 Hz but loses the 5.43 one at
        // 11365.
        if (f >= kBandLimit) continue;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double t = TimeOf(i);
            const double level = partial.level * Strike(t, attack, partial.decay);
            out[i] += level * Rise(seconds - t, tail) * std::sin(kTwoPi * f * t);
        }
    }
    return out;
}

Signal Marimba(double frequency, double seconds) {
    // A tuned bar: the fundamental rings, the partial near four times it fades quickly.
    static constexpr std::array<Partial, 3> kPartials = {{
        {1.0, 1.0, 0.10},
        {3.93, 0.28, 0.022},
        {9.2, 0.05, 0.008},
    }};
    return StruckTone(frequency, seconds, 0.003, kPartials);
}

Signal Bell(double frequency, double seconds) {
    static constexpr std::array<Partial, 6> kPartials = {{
        {1.0, 1.0, 0.20},
        {1.005, 0.25, 0.22},  // a slow beat against the fundamental
        {2.0, 0.45, 0.13},
        {3.01, 0.25, 0.08},
        {4.17, 0.16, 0.05},
        {5.43, 0.09, 0.03},
    }};
    return StruckTone(frequency, seconds, 0.003, kPartials);
}

Signal Glass(double frequency, double seconds) {
    static constexpr std::array<Partial, 3> kPartials = {{
        {1.0, 1.0, 0.07},
        {2.0, 0.3, 0.04},
        {2.76, 0.15, 0.025},
    }};
    return StruckTone(frequency, seconds, 0.002, kPartials);
}

Signal HeldTone(double from, double to, double seconds, const HeldShape& shape) {
    Signal out(SampleCount(seconds), 0.0);
    const int step = shape.oddOnly ? 2 : 1;
    // The lower end of the glide fits the most harmonics under the ceiling: from 150 to 95 Hz
    // under 3000 gives 31 + 1 = 32. Both pitches must be above zero.
    const int harmonics = static_cast<int>(shape.ceiling / std::min(from, to)) + 1;
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double vibrato = shape.vibratoDepth * Rise(t - shape.vibratoDelay, 0.15) *
                               std::sin(kTwoPi * shape.vibratoRate * t);
        // Equal times change the pitch by equal ratios, so halfway from 300 to 900 Hz it is about
        // 520, not 600.
        const double pitch = from * std::pow(to / from, t / seconds) * (1.0 + vibrato);
        double sample = 0.0;
        double level = 1.0;
        for (int k = 1; k <= harmonics; k += step) {
            const double weight = CeilingWeight(k * pitch, std::min(shape.ceiling, kBandLimit));
            // The weight only falls as k grows, so no later harmonic could be heard.
            if (weight == 0.0) break;
            sample += level * weight * std::sin(k * phase);
            // Skipping a harmonic takes two steps of brightness at once: at 0.5 the third harmonic
            // has level 0.25, as it would with the even ones present.
            level *= shape.oddOnly ? shape.brightness * shape.brightness : shape.brightness;
        }
        out[i] = sample * Gate(t, seconds, shape.attack, shape.release);
        // Adding up the phase keeps the wave unbroken while the pitch moves. Wrapping it is
        // harmless because k is whole, so every harmonic shifts by full turns.
        phase = std::fmod(phase + kTwoPi * pitch / kSampleRate, kTwoPi);
    }
    return out;
}

}  // namespace sounds
