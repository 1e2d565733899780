// pipsquare-sound: the sound cues, decoded once and played on one output stream, a new cue
// cutting off the one playing. A module of its own, loaded by the program after its start.
#include "hosts/qt/SoundModule.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "hosts/qt/CuePcm.h"
#include "hosts/qt/CueStream.h"

#define PIPSQUARE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Cues {
    std::map<std::string, CueStream::Pcm> decoded;  // by path; null for a rejected file
    CueStream output;
    bool folderRead = false;
};

Cues* cues = nullptr;

CueStream::Pcm Decode(const std::string& path) {
    CuePcm pcm = LoadCueWav(path);
    if (pcm.samples.empty()) {
        std::fprintf(stderr, "pipsquare-sound: %s: %s, not played\n", path.c_str(),
                     pcm.error.c_str());
        return nullptr;
    }
    return std::make_shared<const std::vector<int16_t>>(std::move(pcm.samples));
}

// Every cue of the folder at once, so that no cue reads a file during a game.
void DecodeFolder(const std::filesystem::path& folder) {
    if (cues->folderRead) return;
    cues->folderRead = true;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string file = entry.path().string();
        if (entry.path().extension() == ".wav" && entry.is_regular_file(error) &&
            !cues->decoded.contains(file))
            cues->decoded.emplace(file, Decode(file));
    }
}

}  // namespace

PIPSQUARE_EXPORT bool PipsquareStartCue(const char* path) {
    if (cues == nullptr) cues = new Cues;
    auto [at, added] = cues->decoded.try_emplace(path);
    if (added) at->second = Decode(path);
    const bool playing = at->second != nullptr && cues->output.Play(at->second);
    // Unprepared, the rest of the folder while the first cue connects to the server.
    DecodeFolder(std::filesystem::path(path).parent_path());
    return playing;
}

PIPSQUARE_EXPORT void PipsquarePrepareCues(const char* folder) {
    if (cues == nullptr) cues = new Cues;
    cues->output.Prepare();
    DecodeFolder(folder);
}

PIPSQUARE_EXPORT void PipsquareReleaseCues() {
    delete cues;
    cues = nullptr;
}
