// Signals, pitches, envelopes, mixing, noise and filters for the sound cues.
#include "sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sounds {

// Supplies the arithmetic under the sound cues, with times in seconds and signals as plain vectors
// of samples. SampleCount and TimeOf convert between the two; the envelopes are functions of time
// that callers multiply into their samples, and Strike, Gate and FadeEdges are all shaped by Rise.
// Noise and BandPass carry state from one sample to the next, so each sound needs its own object,
// called once per sample in order.
std::size_t SampleCount(double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(seconds, 0.0) * kSampleRate));
}

double TimeOf(std::size_t index) {
    return static_cast<double>(index) / kSampleRate;
}

double DurationOf(const Signal& signal) {
    return TimeOf(signal.size());
}

double NoteFrequency(int midiNote) {
    // Twelve semitones double the frequency: note 72 is three above 69, giving 440 * 2^(3/12),
    // about 523.25 Hz.
    return 440.0 * std::exp2((midiNote - 69) / 12.0);
}

int MajorScaleStep(int degree) {
    static constexpr int kSteps[7] = {0, 2, 4, 5, 7, 9, 11};
    // Degree 9 is one octave plus step 2: 12 + 4 = 16 semitones. Degrees must not be negative, as
    // the remainder indexes the table.
    return 12 * (degree / 7) + kSteps[degree % 7];
}

double Rise(double t, double length) {
    // These two tests also cover a length of zero, which therefore never reaches the division.
    if (t <= 0.0) return 0.0;
    if (t >= length) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

double Strike(double t, double attack, double decay) {
    if (t <= 0.0) return 0.0;
    // The max holds the decay at 1 until the attack is over; one decay time later the level is
    // about 0.37.
    return Rise(t, attack) * std::exp(-std::max(t - attack, 0.0) / decay);
}

double Gate(double t, double length, double attack, double release) {
    if (t <= 0.0 || t >= length) return 0.0;
    return Rise(t, attack) * Rise(length - t, release);
}

void MixAt(Signal& into, const Signal& part, double start, double gain) {
    const std::size_t offset = SampleCount(start);
    if (into.size() < offset + part.size()) into.resize(offset + part.size(), 0.0);
    for (std::size_t i = 0; i < part.size(); ++i) into[offset + i] += gain * part[i];
}

void FadeEdges(Signal& signal, double fadeIn, double fadeOut) {
    const std::size_t count = signal.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The second time is counted back from the last sample, so the first and last samples both
        // become exactly 0.
        signal[i] *= Rise(TimeOf(i), fadeIn) * Rise(TimeOf(count - 1 - i), fadeOut);
    }
}

void NormalizePeak(Signal& signal, double peak) {
    double largest = 0.0;
    for (double sample : signal) largest = std::max(largest, std::abs(sample));
    // A silent or empty signal has no peak to divide by.
    if (largest == 0.0) return;
    for (double& sample : signal) sample *= peak / largest;
}

double Noise::Next() {
    // xorshift32: a full-period generator that needs no library distribution.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // A non-zero state never turns into zero under these shifts, so the result stays strictly
    // above -1.
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

double BandPass::Process(double in, double centre, double q) {
    // Trapezoidal-integrator form: stays stable wherever the centre moves below the band edge.
    const double g =
        std::tan(std::numbers::pi * std::min(centre, 0.45 * kSampleRate) / kSampleRate);
    // A higher q means less damping and a narrower band; it must not be zero.
    const double k = 1.0 / q;
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - lowState;
    const double v1 = a1 * bandState + a2 * v3;
    const double v2 = lowState + a2 * bandState + a3 * v3;
    // Both states change only now, because v1 and v2 need the old values of each.
    bandState = 2.0 * v1 - bandState;
    lowState = 2.0 * v2 - lowState;
    return v1;
}

}  // namespace sounds
