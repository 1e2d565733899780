// The synthesis of each sound cue and the rendering of a cue into 16-bit samples.
#include "sounds/Cues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "sounds/Voices.h"

namespace sounds {

namespace {

constexpr int kCardKeyNote = 72;  // C5
constexpr int kPileKeyNote = 79;  // G5

// Card n (1..10) climbs a major scale of marimba notes.
Signal Card(int n) {
    return Marimba(NoteFrequency(kCardKeyNote + MajorScaleStep(n - 1)), 0.26);
}

// Pile n (1..10) climbs a major scale of bell notes a fifth higher.
Signal Pile(int n) {
    return Bell(NoteFrequency(kPileKeyNote + MajorScaleStep(n - 1)), 0.38);
}

// Filtered noise under a struck envelope, its band gliding from `fromHz` to `toHz`.
Signal NoiseBurst(std::uint32_t seed, double seconds, double fromHz, double toHz, double q,
                  double attack, double decay) {
    Noise noise(seed);
    BandPass filter;
    Signal out(SampleCount(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double centre = fromHz * std::pow(toHz / fromHz, t / seconds);
        const double level = Strike(t, attack, decay) * Rise(seconds - t, 0.25 * seconds);
        out[i] = filter.Process(noise.Next(), centre, q) * level;
    }
    return out;
}

// A card flicked off the stock: a hiss sweeping down, then the soft slap of it landing.
Signal Stock() {
    Signal out;
    MixAt(out, NoiseBurst(0x51u, 0.07, 6000.0, 1500.0, 1.5, 0.002, 0.018), 0.0);
    MixAt(out, NoiseBurst(0x52u, 0.05, 2500.0, 2000.0, 2.0, 0.002, 0.010), 0.045, 0.6);
    static constexpr std::array<Partial, 1> kThump = {{{1.0, 1.0, 0.015}}};
    MixAt(out, StruckTone(190.0, 0.06, 0.002, kThump), 0.045, 0.15);
    return out;
}

// A swoosh played backwards: noise swelling while its band climbs, under a faint rising tone.
Signal Undo() {
    constexpr double kLength = 0.28;
    Noise noise(0x53u);
    BandPass filter;
    Signal out(SampleCount(kLength));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = TimeOf(i);
        const double centre = 500.0 * std::pow(10.0, t / kLength);
        const double swell = std::exp(-(kLength - t) / 0.07) * Gate(t, kLength, 0.02, 0.03);
        out[i] = filter.Process(noise.Next(), centre, 2.0) * swell;
    }
    HeldShape sine;
    sine.brightness = 0.0;
    sine.attack = 0.2;
    sine.release = 0.03;
    MixAt(out, HeldTone(300.0, 900.0, kLength, sine), 0.0, 0.08);
    return out;
}

// A peak cleared: a quick glassy arpeggio climbing two octaves of a major chord.
Signal Tower() {
    static constexpr std::array<int, 6> kNotes = {84, 88, 91, 96, 100, 103};
    Signal out;
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        const double step = static_cast<double>(i);
        MixAt(out, Glass(NoteFrequency(kNotes[i]), 0.22), 0.035 * step, 0.7 + 0.06 * step);
    }
    return out;
}

// Exactly 21: a bell chord struck from the bottom up and left to ring.
Signal TwentyOne() {
    static constexpr std::array<int, 4> kNotes = {84, 88, 91, 96};
    Signal out;
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        MixAt(out, Bell(NoteFrequency(kNotes[i]), 0.42), 0.05 * static_cast<double>(i));
    }
    return out;
}

// Over 21: two slightly detuned buzzing tones sagging in pitch, with a fast flutter.
Signal Bust() {
    constexpr double kLength = 0.36;
    HeldShape buzz;
    buzz.brightness = 0.82;
    buzz.ceiling = 3000.0;
    buzz.attack = 0.008;
    buzz.release = 0.06;
    Signal out = HeldTone(150.0, 95.0, kLength, buzz);
    MixAt(out, HeldTone(157.0, 99.0, kLength, buzz), 0.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] *= 0.75 + 0.25 * std::sin(2.0 * std::numbers::pi * 22.0 * TimeOf(i));
    }
    return out;
}

// Round completed: three quick brass notes up a major chord, then the held octave over it.
Signal Win() {
    HeldShape brass;
    brass.brightness = 0.72;
    brass.ceiling = 5000.0;
    brass.attack = 0.015;
    brass.release = 0.04;
    Signal out;
    const std::array<int, 3> pickup = {72, 76, 79};
    for (std::size_t i = 0; i < pickup.size(); ++i) {
        const double f = NoteFrequency(pickup[i]);
        MixAt(out, HeldTone(f, f, 0.11, brass), 0.12 * static_cast<double>(i));
    }
    HeldShape held = brass;
    held.attack = 0.02;
    held.release = 0.3;
    held.vibratoDepth = 0.006;
    held.vibratoDelay = 0.2;
    const double top = NoteFrequency(84);
    MixAt(out, HeldTone(top, top, 0.85, held), 0.36);
    for (int note : {76, 79}) {
        const double f = NoteFrequency(note);
        MixAt(out, HeldTone(f, f, 0.85, held), 0.36, 0.35);
    }
    return out;
}

// Round lost: a hollow tone stepping down by semitones, the last note sagging and wavering.
Signal Lose() {
    HeldShape hollow;
    hollow.brightness = 0.5;
    hollow.oddOnly = true;
    hollow.ceiling = 3000.0;
    hollow.attack = 0.03;
    hollow.release = 0.08;
    Signal out;
    for (int step = 0; step < 3; ++step) {
        const double f = NoteFrequency(67 - step);
        MixAt(out, HeldTone(f, f, 0.26, hollow), 0.3 * step);
    }
    HeldShape last = hollow;
    last.release = 0.3;
    last.vibratoDepth = 0.012;
    last.vibratoRate = 5.0;
    last.vibratoDelay = 0.1;
    const double f = NoteFrequency(64);
    MixAt(out, HeldTone(f, f * std::exp2(-1.5 / 12.0), 0.55, last), 0.9);
    return out;
}

// The clock running low: two short, soft beeps.
Signal Warning() {
    HeldShape beep;
    beep.brightness = 0.2;
    beep.attack = 0.005;
    beep.release = 0.02;
    const double f = NoteFrequency(88);
    Signal out;
    MixAt(out, HeldTone(f, f, 0.09, beep), 0.0);
    MixAt(out, HeldTone(f, f, 0.09, beep), 0.14);
    return out;
}

// Each of the clock's last seconds: a dry wood-block tick.
Signal Tick() {
    static constexpr std::array<Partial, 2> kBlock = {{{1.0, 1.0, 0.012}, {2.7, 0.5, 0.006}}};
    Signal out = StruckTone(1600.0, 0.06, 0.002, kBlock);
    MixAt(out, NoiseBurst(0x55u, 0.03, 4000.0, 4000.0, 1.0, 0.002, 0.004), 0.0, 0.3);
    return out;
}

std::vector<Cue> MakeCues() {
    std::vector<Cue> cues = {
        {"stock.wav", Stock},  {"undo.wav", Undo},       {"tower.wav", Tower},
        {"21.wav", TwentyOne}, {"bust.wav", Bust},       {"win.wav", Win},
        {"lose.wav", Lose},    {"warning.wav", Warning}, {"5.wav", Tick},
    };
    for (int n = 1; n <= 10; ++n) {
        cues.push_back({"card" + std::to_string(n) + ".wav", [n] { return Card(n); }});
        cues.push_back({"pile" + std::to_string(n) + ".wav", [n] { return Pile(n); }});
    }
    return cues;
}

}  // namespace

const std::vector<Cue>& AllCues() {
    static const std::vector<Cue> cues = MakeCues();
    return cues;
}

std::vector<std::int16_t> RenderCue(const Cue& cue) {
    Signal signal = cue.synthesise();
    FadeEdges(signal, 0.002, 0.01);
    NormalizePeak(signal, kPeakLevel);
    std::vector<std::int16_t> samples(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double scaled = std::clamp(std::round(signal[i] * 32767.0), -32767.0, 32767.0);
        samples[i] = static_cast<std::int16_t>(scaled);
    }
    return samples;
}

}  // namespace sounds
