// Resolving the cues' files, and the sound module loaded in the background or at the first
// cue.
#include "hosts/qt/SoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Cue names become absolute paths and go to functions resolved from a library that is loaded at
// most once. Prepare may do that loading on a second thread, which writes the same members that
// Play and the destructor read, so both join it through Prepared first. A failed load is
// remembered: later cues return false without another attempt.
SoundPlayer::SoundPlayer(QString modulePath) : modulePath_(std::move(modulePath)) {}

SoundPlayer::~SoundPlayer() {
    // The join comes first: the thread may still be setting release_, and destroying a std::thread
    // that is still joinable ends the program.
    Prepared();
    if (release_ != nullptr) release_();
}

bool SoundPlayer::ServerLikely() {
    if (qEnvironmentVariableIsSet("PULSE_SERVER")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native"))) ||
           QFileInfo::exists(QStringLiteral("/run/pulse/native"));
}

void SoundPlayer::Prepare(const QString& cueFolder) {
    if (tried_ || preparing_.joinable() || !ServerLikely()) return;
    preparing_ = std::thread([this, folder = cueFolder.toUtf8()] {
        if (LoadModule() && prepare_ != nullptr) prepare_(folder.constData());
    });
}

void SoundPlayer::Prepared() {
    if (preparing_.joinable()) preparing_.join();
}

QString SoundPlayer::ResolveCue(const std::string& file, const QString& directory) {
    QString relative = QString::fromStdString(file);
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(directory).absoluteFilePath(relative));
}

bool SoundPlayer::Play(const std::string& file) {
    Prepared();
    const QString path = ResolveCue(file, QDir::currentPath());
    if (!QFileInfo(path).isFile() || !LoadModule()) return false;
    return start_(path.toUtf8().constData());
}

bool SoundPlayer::LoadModule() {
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
    prepare_ = reinterpret_cast<PrepareCuesFunction>(module_.resolve(kPrepareCuesSymbol));
    // Both or neither: a module that could start cues but not release them counts as not loaded. A
    // missing prepare_ is allowed, and Prepare then only loads the module.
    if (start_ == nullptr || release_ == nullptr) start_ = nullptr, release_ = nullptr;
    return start_ != nullptr;
}
