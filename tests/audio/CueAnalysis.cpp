// Finding the cues played in a recording of the sink: where each starts, how long it sounds
// and whether what sounds is the cue's own waveform.
#include "tests/audio/CueAnalysis.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

using namespace std::chrono_literals;

constexpr double kMs = kRecordRate / 1000.0;

bool Loud(int16_t sample) {
    return std::abs(int(sample)) >= kThreshold;
}

// How closely the recording from `at` matches the cue's samples from `from`, over `length`
// samples: 1 less the energy of the difference relative to the cue's. The sink runs at the
// cues' rate, so a cue heard whole matches sample for sample, and a cue shifted, cut short,
// garbled or mixed with another falls well below 1.
double Match(const std::vector<int16_t>& heard, size_t at, const Cue& cue, size_t from,
             size_t length) {
    if (length == 0 || at + length > heard.size() || from + length > cue.samples.size()) return 0;
    double difference = 0, energy = 0;
    for (size_t i = 0; i < length; ++i) {
        const double x = heard[at + i], y = cue.samples[from + i];
        difference += (x - y) * (x - y), energy += y * y;
    }
    return energy > 0 ? 1 - difference / energy : 0;
}

}  // namespace

Cue MakeCue(std::string name, std::vector<int16_t> samples) {
    Cue cue{std::move(name), std::move(samples)};
    const auto first = std::find_if(cue.samples.begin(), cue.samples.end(), Loud);
    const auto last = std::find_if(cue.samples.rbegin(), cue.samples.rend(), Loud);
    if (first != cue.samples.end()) {
        cue.loudFrom = size_t(first - cue.samples.begin());
        cue.loudLength = size_t(cue.samples.rend() - last) - cue.loudFrom;
    }
    return cue;
}

std::vector<Heard> Analyse(const Recording& recording, const std::vector<Act>& acts) {
    const std::vector<int16_t>& s = recording.samples;
    std::vector<Heard> heard(acts.size());
    std::vector<size_t> onset(acts.size(), 0);
    // Each act's sound starts where the recording, from the act's moment to a quarter second
    // later, best matches the first 20 ms of the cue's loud span; a cue cut off by the next
    // act still sounds there, so loudness alone would not tell.
    for (size_t i = 0; i < acts.size(); ++i) {
        const Cue& cue = *acts[i].cues.back();
        const size_t window = std::min(cue.loudLength, size_t(20 * kMs));
        // Nothing received before the act can hold its sound; a few samples of slack allow for
        // a cue start the monitor lost to a rewind.
        const size_t received = recording.ReceivedBy(acts[i].at);
        const size_t from = received - std::min(received, size_t(3 * kMs));
        size_t until = recording.ReceivedBy(acts[i].at + 250ms);
        if (i + 1 < acts.size()) until = std::min(until, recording.ReceivedBy(acts[i + 1].at));
        // The earliest good match, refined to the best one within 20 ms (a tone matches
        // itself a period early too); a cue that repeats itself, as the warning's two beeps
        // do, matches again later.
        double best = 0;
        size_t stop = until;
        for (size_t j = from; j < stop && window > 0; ++j) {
            const double match = Match(s, j, cue, cue.loudFrom, window);
            if (match > best) best = match, onset[i] = j;
            if (best >= 0.8 && stop == until) stop = std::min(until, j + size_t(20 * kMs));
        }
        heard[i].found = best >= 0.5;
        heard[i].match = best;
        if (!heard[i].found) continue;
        for (size_t j = from; j < onset[i]; ++j)
            if (Loud(s[j])) heard[i].loudBeforeMs += 1 / kMs;
        // A cue the act cut off counts as heard when 5 ms of it sound: shorter fragments are
        // what the sink had mixed ahead and took back, which the monitor keeps.
        for (size_t c = 0; c + 1 < acts[i].cues.size(); ++c) {
            const Cue& earlier = *acts[i].cues[c];
            for (size_t j = from; j < onset[i] && !heard[i].earlierHeard; ++j)
                heard[i].earlierHeard =
                    Match(s, j, earlier, earlier.loudFrom, size_t(5 * kMs)) >= 0.7;
        }
    }
    for (size_t i = 0; i < acts.size(); ++i) {
        Heard& h = heard[i];
        const Cue& cue = *acts[i].cues.back();
        h.expectedMs = double(cue.loudLength) / kMs;
        if (!h.found) continue;
        // The sound of this act ends where the recording does, or a little before the next
        // act's, whose start may come with a fragment the sink took back.
        size_t bound = s.size();
        for (size_t k = i + 1; k < acts.size(); ++k) {
            if (heard[k].found) {
                const size_t start = onset[k] - std::min(onset[k], acts[k].cues.back()->loudFrom);
                bound = std::max(onset[i], start - std::min(start, size_t(3 * kMs)));
                break;
            }
        }
        size_t last = onset[i];
        for (size_t j = onset[i]; j < bound; ++j)
            if (Loud(s[j])) last = j;
        const size_t length = last - onset[i] + 1;
        const size_t expected = std::min(cue.loudLength, bound - onset[i]);
        h.latencyMs =
            std::chrono::duration<double, std::milli>(
                recording.ArrivalOf(onset[i] - std::min(onset[i], cue.loudFrom)) - acts[i].at)
                .count();
        h.lengthMs = double(length) / kMs;
        h.expectedMs = double(expected) / kMs;
        h.match = Match(s, onset[i], cue, cue.loudFrom, expected);
        h.whole =
            std::abs(double(length) - double(expected)) <= 0.1 * double(expected) && h.match >= 0.8;
    }
    return heard;
}

std::string Describe(const std::vector<Act>& acts, const std::vector<Heard>& heard) {
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(1);
    for (size_t i = 0; i < acts.size(); ++i) {
        const Heard& h = heard[i];
        out << "  " << acts[i].cues.back()->name << ": ";
        if (!h.found) {
            out << "not heard (best match " << h.match << ")\n";
            continue;
        }
        out << (h.whole ? "whole" : "NOT WHOLE") << ", " << h.lengthMs << " of " << h.expectedMs
            << " ms, onset " << h.latencyMs << " ms after the act, match " << h.match;
        if (h.loudBeforeMs > 0) out << ", " << h.loudBeforeMs << " ms of sound before it";
        if (h.earlierHeard) out << ", after a cue the act cut off";
        out << '\n';
    }
    return out.str();
}
