// What the synthesised cues sound like, measured: level, edges, length and pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "sounds/Cues.h"

namespace {

using Samples = std::vector<std::int16_t>;

// The tests render cues to 16-bit samples and measure the result, with no reference recordings to
// compare against. Most go through AllCues, so a new cue is held to the same limits without a
// change here; the pitch test instead picks its cues by file name through CueNamed and measures
// them with EstimatePitch. Levels are taken relative to this constant, the magnitude of the lowest
// 16-bit sample.
constexpr double kFullScale = 32768.0;

const sounds::Cue& CueNamed(const std::string& file) {
    const auto& cues = sounds::AllCues();
    const auto found = std::find_if(cues.begin(), cues.end(),
                                    [&](const sounds::Cue& cue) { return cue.file == file; });
    // Throwing makes a missing or renamed cue fail the test with its name in the message.
    if (found == cues.end()) throw std::runtime_error("no cue " + file);
    return *found;
}

// The number of samples in a stretch of time, rounded down.
std::size_t CountAt(double seconds) {
    return static_cast<std::size_t>(seconds * sounds::kSampleRate);
}

// The peak in [from, to), cut at the end of the samples; an empty range gives 0. Widening to int
// matters because -32768 has no positive counterpart in 16 bits.
int LargestMagnitude(const Samples& samples, std::size_t from, std::size_t to) {
    int largest = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) {
        largest = std::max(largest, std::abs(static_cast<int>(samples[i])));
    }
    return largest;
}

// The fundamental in Hz from the first strong peak of the normalised autocorrelation of a
// window taken once the attack is over, refined between lags by a parabola.
double EstimatePitch(const Samples& samples) {
    const std::size_t start = CountAt(0.02);
    const std::size_t length = 1024;
    const std::size_t minLag = 5;
    const std::size_t maxLag = 300;
    if (samples.size() < start + length + maxLag) return 0.0;
    // One place more than the longest lag tested, since each candidate is compared with its right
    // neighbour.
    std::vector<double> correlation(maxLag + 2, 0.0);
    for (std::size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double product = 0.0, early = 0.0, late = 0.0;
        for (std::size_t i = start; i < start + length; ++i) {
            const double a = samples[i], b = samples[i + lag];
            product += a * b;
            early += a * a;
            late += b * b;
        }
        // Dividing by the energy of both windows makes 1 a perfect match even when the sound is
        // fading, so longer lags are not marked down for being quieter.
        correlation[lag] = product / std::sqrt(early * late);
    }
    // Leaves out the extra last value, which serves only as a neighbour.
    const double best = *std::max_element(correlation.begin() + minLag, correlation.end() - 1);
    for (std::size_t lag = minLag + 1; lag <= maxLag; ++lag) {
        const double here = correlation[lag];
        // Multiples of the period match about as well as the period itself. With a period of 50
        // samples, lags 100 and 150 also peak, and picking the highest could report half the pitch
        // or less. The first peak within a tenth of the best is taken instead.
        if (here < 0.9 * best || here < correlation[lag - 1] || here < correlation[lag + 1]) {
            continue;
        }
        const double left = correlation[lag - 1], right = correlation[lag + 1];
        const double bend = left - 2.0 * here + right;
        // The top of the parabola through the three points. Values 0.90, 0.98 and 0.94 give a bend
        // of -0.12 and a shift of 0.17, towards the higher neighbour. Three equal values have no
        // bend, so the lag stays as it is.
        const double shift = bend == 0.0 ? 0.0 : 0.5 * (left - right) / bend;
        return sounds::kSampleRate / (static_cast<double>(lag) + shift);
    }
    return 0.0;
}

TEST(SoundCues, SynthesiseTheSameSamplesEveryTime) {
    for (const sounds::Cue& cue : sounds::AllCues()) {
        SCOPED_TRACE(cue.file);
        const Samples first = sounds::RenderCue(cue);
        // A second rendering must not depend on anything the first left behind.
        EXPECT_EQ(first, sounds::RenderCue(cue));
    }
}

TEST(SoundCues, PeakNearMinusSixDbfsWithoutClipping) {
    for (const sounds::Cue& cue : sounds::AllCues()) {
        SCOPED_TRACE(cue.file);
        const Samples samples = sounds::RenderCue(cue);
        const int peak = LargestMagnitude(samples, 0, samples.size());
        // The logarithm of 0 is not finite, so a silent cue stops here.
        ASSERT_GT(peak, 0);
        const double dbfs = 20.0 * std::log10(peak / kFullScale);
        // Allows peaks from about 14640 to 18420.
        EXPECT_NEAR(dbfs, -6.0, 1.0);
        EXPECT_LT(peak, 32767);
    }
}

TEST(SoundCues, StartAndEndInSilence) {
    const int nearSilence = static_cast<int>(0.01 * kFullScale);
    const int quiet = static_cast<int>(0.1 * kFullScale);
    for (const sounds::Cue& cue : sounds::AllCues()) {
        SCOPED_TRACE(cue.file);
        const Samples samples = sounds::RenderCue(cue);
        // Ensures that front and back exist and that the unsigned subtraction below cannot wrap
        // round.
        ASSERT_GT(samples.size(), CountAt(0.01));
        EXPECT_LE(std::abs(samples.front()), nearSilence);
        EXPECT_LE(std::abs(samples.back()), nearSilence);
        // A jump at either edge would be heard as a click, so the first half millisecond and the
        // last five are held under a tenth of full scale.
        EXPECT_LE(LargestMagnitude(samples, 0, CountAt(0.0005)), quiet);
        EXPECT_LE(LargestMagnitude(samples, samples.size() - CountAt(0.005), samples.size()),
                  quiet);
    }
}

TEST(SoundCues, StayShort) {
    // Longest length in seconds; every cue not listed is a quick one.
    const std::map<std::string, double> longer = {
        {"21.wav", 0.6}, {"win.wav", 1.5}, {"lose.wav", 1.5}};
    for (const sounds::Cue& cue : sounds::AllCues()) {
        SCOPED_TRACE(cue.file);
        const auto limit = longer.find(cue.file);
        const double seconds =
            static_cast<double>(sounds::RenderCue(cue).size()) / sounds::kSampleRate;
        EXPECT_GE(seconds, 0.03);
        EXPECT_LE(seconds, limit == longer.end() ? 0.4 : limit->second);
    }
}

// The parameter is the start of the file name: "card" stands for card1.wav to card10.wav.
class RisingSeries : public testing::TestWithParam<const char*> {};

TEST_P(RisingSeries, EachStepSoundsHigherThanTheOneBefore) {
    double previous = 0.0;
    for (int n = 1; n <= 10; ++n) {
        const std::string file = GetParam() + std::to_string(n) + ".wav";
        SCOPED_TRACE(file);
        const double pitch = EstimatePitch(sounds::RenderCue(CueNamed(file)));
        // Also catches the 0.0 that EstimatePitch returns when it finds no pitch.
        EXPECT_GT(pitch, 200.0);
        // A semitone is a factor of about 1.06, so each step must rise by most of one: after 440
        // Hz, more than 457.6. The first step is compared with 0 and passes here freely.
        EXPECT_GT(pitch, 1.04 * previous) << "after " << previous << " Hz";
        previous = pitch;
    }
}

INSTANTIATE_TEST_SUITE_P(CardAndPile, RisingSeries, testing::Values("card", "pile"));

}  // namespace
