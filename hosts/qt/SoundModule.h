// The entry points of the sound module, which plays the cues on the audio server. The program
// loads it at the first cue, so that the audio libraries cost nothing at start-up.
#pragma once

extern "C" {
// Plays the WAV file at the absolute path, cutting off the cue playing. False when the file
// was rejected or there is no audio output at all; a missing server is found out later.
using StartCueFunction = bool (*)(const char* path);
// Stops and frees every cue.
using ReleaseCuesFunction = void (*)();
}

inline constexpr const char* kSoundModuleName = "pipsquare-sound";
inline constexpr const char* kStartCueSymbol = "PipsquareStartCue";
inline constexpr const char* kReleaseCuesSymbol = "PipsquareReleaseCues";
