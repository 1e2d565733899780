// The sound cues: WAV files named relative to the current directory with Windows
// separators, played asynchronously, one at a time, silently skipped where there is no file,
// no sound module or no audio output.
#pragma once

#include <QLibrary>
#include <QString>
#include <string>

#include "hosts/qt/SoundModule.h"

class SoundPlayer {
public:
    // The sound module at that path; by default the one beside the program.
    explicit SoundPlayer(QString modulePath = {});
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the cue, cutting off the one playing. False when nothing could be started.
    bool Play(const std::string& file);
    bool ModuleLoaded() const { return start_ != nullptr; }

    // "sound\\stock.wav" to the file's absolute path under the directory.
    static QString ResolveCue(const std::string& file, const QString& directory);

private:
    bool LoadModule();

    QString modulePath_;
    QLibrary module_;
    bool tried_ = false;
    StartCueFunction start_ = nullptr;
    ReleaseCuesFunction release_ = nullptr;
};
