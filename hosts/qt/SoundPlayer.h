// The sound cues: WAV files named relative to the current directory with Windows
// separators, played asynchronously, one at a time, silently skipped where there is no file
// or no audio output.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <string>

class QSoundEffect;

class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the cue, cutting off the one playing. False when nothing could be started.
    bool Play(const std::string& file);

    // "sound\\stock.wav" to the file's absolute path under the directory.
    static QString ResolveCue(const std::string& file, const QString& directory);

private:
    std::map<QString, std::unique_ptr<QSoundEffect>> effects_;  // one per file, made on first use
    QSoundEffect* playing_ = nullptr;
};
