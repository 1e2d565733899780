// Finding the cues played in a recording of the sink: where each starts, how long it sounds
// and whether what sounds is the cue's own waveform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/audio/AudioServer.h"

// Loudness above which a sample counts as sound, for the cue files and the recording alike.
inline constexpr int kThreshold = 600;

struct Cue {
    std::string name;
    std::vector<int16_t> samples;
    // The span from the first to the last sample above the threshold.
    size_t loudFrom = 0, loudLength = 0;
};
Cue MakeCue(std::string name, std::vector<int16_t> samples);

// One act (one click or one timer tick): the cues it played one after another at once; the
// last is the one to be heard.
struct Act {
    std::vector<const Cue*> cues;
    Clock::time_point at;  // the moment the last cue was asked for
};

struct Heard {
    bool found = false;
    double latencyMs = 0;       // from the act to the cue's first sample in the recording
    double lengthMs = 0;        // its loud span as heard
    double expectedMs = 0;      // the cue's loud span, cut at the next act's sound
    double match = 0;           // correlation with the cue's waveform, 1 for the same wave
    double loudBeforeMs = 0;    // sound between the act's moment and the cue's start
    bool earlierHeard = false;  // a cue that the act's last one cut off was heard before it
    bool whole = false;         // found, its length within 10 %, and its own waveform
};

std::vector<Heard> Analyse(const Recording& recording, const std::vector<Act>& acts);
std::string Describe(const std::vector<Act>& acts, const std::vector<Heard>& heard);
