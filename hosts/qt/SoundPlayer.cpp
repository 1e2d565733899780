// Resolving the cues' files, and the sound module loaded at the first cue.
#include "hosts/qt/SoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Turns a cue's name into an absolute path and hands it to a module loaded on demand. Play
// resolves the name and checks the file before LoadModule runs, so a missing file never loads
// anything. The first load attempt settles the matter: later cues use the entry points it found or
// fail at once.
SoundPlayer::SoundPlayer(QString modulePath) : modulePath_(std::move(modulePath)) {}

SoundPlayer::~SoundPlayer() {
    if (release_ != nullptr) release_();
}

QString SoundPlayer::ResolveCue(const std::string& file, const QString& directory) {
    QString relative = QString::fromStdString(file);
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(directory).absoluteFilePath(relative));
}

bool SoundPlayer::Play(const std::string& file) {
    const QString path = ResolveCue(file, QDir::currentPath());
    if (!QFileInfo(path).isFile() || !LoadModule()) return false;
    return start_(path.toUtf8().constData());
}

bool SoundPlayer::LoadModule() {
    // A failed load is not tried again.
    if (tried_) return start_ != nullptr;
    tried_ = true;
    if (modulePath_.isEmpty()) {
        modulePath_ = QDir(QCoreApplication::applicationDirPath())
                          .filePath(QString::fromLatin1(kSoundModuleName));
    }
    module_.setFileName(modulePath_);
    if (!module_.load()) return false;
    start_ = reinterpret_cast<StartCueFunction>(module_.resolve(kStartCueSymbol));
    release_ = reinterpret_cast<ReleaseCuesFunction>(module_.resolve(kReleaseCuesSymbol));
    // Both entry points or neither: cues that could be started but not released would be left over
    // in the destructor.
    if (start_ == nullptr || release_ == nullptr) start_ = nullptr, release_ = nullptr;
    return start_ != nullptr;
}
