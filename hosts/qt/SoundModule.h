// The entry points of the sound module, which plays the cues on the audio server. The program
// loads it in the background once it has started (or at the first cue), so that the audio
// libraries cost the start-up nothing.
#pragma once

extern "C" {
// Plays the WAV file at the absolute path, cutting off the cue playing. False when the file
// was rejected or there is no audio output at all; a missing server is found out later.
using StartCueFunction = bool (*)(const char* path);
// Stops and frees every cue.
using ReleaseCuesFunction = void (*)();
// Connects to the audio server and decodes the cues of the folder, so that the first cue plays
// at once. Returns at once; the connection is made on the module's own thread.
using PrepareCuesFunction = void (*)(const char* folder);
}

inline constexpr const char* kSoundModuleName = "pipsquare-sound";
inline constexpr const char* kStartCueSymbol = "PipsquareStartCue";
inline constexpr const char* kReleaseCuesSymbol = "PipsquareReleaseCues";
inline constexpr const char* kPrepareCuesSymbol = "PipsquarePrepareCues";
