// pipsquare-sound: the sound cues on Qt Multimedia, one cached effect per file, one cue at a
// time. A module of its own, loaded by the program at its first cue.
#include "hosts/qt/SoundModule.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>
#include <map>
#include <memory>

namespace {

struct Cues {
    std::map<QString, std::unique_ptr<QSoundEffect>> effects;
    QSoundEffect* playing = nullptr;
};

Cues* cues = nullptr;

}  // namespace

extern "C" Q_DECL_EXPORT bool PipsquareStartCue(const char* path) {
    if (QMediaDevices::audioOutputs().isEmpty()) return false;
    if (cues == nullptr) cues = new Cues;
    const QString file = QString::fromUtf8(path);
    std::unique_ptr<QSoundEffect>& effect = cues->effects[file];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(file));
    }
    if (cues->playing != nullptr) cues->playing->stop();
    cues->playing = effect.get();
    effect->play();  // an effect still loading plays as soon as it is ready
    return true;
}

extern "C" Q_DECL_EXPORT void PipsquareReleaseCues() {
    if (cues != nullptr && cues->playing != nullptr) cues->playing->stop();
    delete cues;
    cues = nullptr;
}
