// The sound cues: WAV files named relative to the current directory with Windows
// separators, played asynchronously, one at a time, silently skipped where there is no file,
// no sound module or no audio output; the audio server connected to ahead of the first cue.
#pragma once

#include <QLibrary>
#include <QString>
#include <string>
#include <thread>

#include "hosts/qt/SoundModule.h"

class SoundPlayer {
public:
    // The sound module at that path; by default the one beside the program.
    explicit SoundPlayer(QString modulePath = {});
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Where an audio server seems to run, loads the module and connects to the server on a
    // thread of its own, decoding the cues of the folder, so that the first cue plays as soon
    // as the later ones. Costs nothing where no server runs.
    void Prepare(const QString& cueFolder);
    // Starts the cue, cutting off the one playing. False when nothing could be started.
    bool Play(const std::string& file);
    bool ModuleLoaded() const { return start_ != nullptr; }

    // "sound\\stock.wav" to the file's absolute path under the directory.
    static QString ResolveCue(const std::string& file, const QString& directory);

private:
    bool LoadModule();
    // Waits for the preparation, if one runs.
    void Prepared();
    // Whether an audio server's socket (or an address for one) is there to connect to.
    static bool ServerLikely();

    QString modulePath_;
    QLibrary module_;
    bool tried_ = false;
    StartCueFunction start_ = nullptr;
    ReleaseCuesFunction release_ = nullptr;
    PrepareCuesFunction prepare_ = nullptr;
    std::thread preparing_;  // touches the members above until joined
};
