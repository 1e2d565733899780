// Sound cues on Qt Multimedia, one cached effect per file. Nothing of the multimedia
// machinery is touched before the first cue.
#include "hosts/qt/SoundPlayer.h"

#include <QAudioDevice>
#include <QDir>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer() = default;

SoundPlayer::~SoundPlayer() {
    if (playing_ != nullptr) playing_->stop();
}

QString SoundPlayer::ResolveCue(const std::string& file, const QString& directory) {
    QString relative = QString::fromStdString(file);
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(directory).absoluteFilePath(relative));
}

bool SoundPlayer::Play(const std::string& file) {
    const QString path = ResolveCue(file, QDir::currentPath());
    if (!QFileInfo(path).isFile()) return false;
    if (QMediaDevices::audioOutputs().isEmpty()) return false;

    std::unique_ptr<QSoundEffect>& effect = effects_[path];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
    }
    if (playing_ != nullptr) playing_->stop();
    playing_ = effect.get();
    // An effect still loading plays as soon as it is ready.
    effect->play();
    return true;
}
