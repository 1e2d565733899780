// Building blocks of the sound cues: signals, pitches, envelopes, mixing, noise and filters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sounds {

inline constexpr int kSampleRate = 22050;

// Mono samples at kSampleRate, nominally within [-1, 1].
using Signal = std::vector<double>;

std::size_t SampleCount(double seconds);
double TimeOf(std::size_t index);
double DurationOf(const Signal& signal);

// Equal-tempered pitch of a MIDI note number: 69 is A4 at 440 Hz.
double NoteFrequency(int midiNote);
// Semitones above the key note of a major-scale degree (0 = key note), octaves continuing.
int MajorScaleStep(int degree);

// Raised-cosine rise from 0 to 1 over `length` seconds; 1 afterwards.
double Rise(double t, double length);
// A struck sound: a rise over `attack`, then an exponential decay with time constant `decay`.
double Strike(double t, double attack, double decay);
// A held sound of `length` seconds: a rise over `attack`, level 1, a fall to 0 over `release`.
double Gate(double t, double length, double attack, double release);

// Adds `part`, scaled by `gain`, into `into` from `start` seconds on; `into` grows as needed.
void MixAt(Signal& into, const Signal& part, double start, double gain = 1.0);
// Raised-cosine fades so the signal starts and ends in silence.
void FadeEdges(Signal& signal, double fadeIn, double fadeOut);
// Scales the signal so its largest magnitude is `peak`; a silent signal stays silent.
void NormalizePeak(Signal& signal, double peak);

// White noise in [-1, 1) from a fixed seed, the same sequence on every platform.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed == 0 ? 1u : seed) {}
    double Next();

private:
    std::uint32_t state;
};

// State-variable filter with a bandState-pass output; the centre may move from sample to sample.
class BandPass {
public:
    double Process(double in, double centre, double q);

private:
    double lowState = 0.0;
    double bandState = 0.0;
};

}  // namespace sounds
