// Synthesises every sound cue into the given folder as a 16-bit mono WAV file.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "sounds/Cues.h"
#include "sounds/Wav.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-sounds OUTPUT-FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        for (const sounds::Cue& cue : sounds::AllCues()) {
            sounds::WriteWav(folder / cue.file, sounds::RenderCue(cue), sounds::kSampleRate);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-sounds: %s\n", error.what());
        return 1;
    }
    return 0;
}
