// Sound cues: the program's file names to files, the module loaded ahead where a server runs or
// at the first cue, and silence where there is no file, a malformed one or no module.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

#include "hosts/qt/SoundPlayer.h"

namespace {

// Checks how SoundPlayer turns cue names into paths, when it loads its sound module, and that a
// cue it cannot sound makes Play return false. The path cases are a table run through ResolveCue,
// with no player built. The other tests share a fixture that makes a temporary folder the current
// directory and writes sound/stock.wav into it, so relative cue names are looked up there. Each of
// them builds its own player, so the module's loaded state starts afresh.
struct CueCase {
    const char* file;
    const char* directory;
    const char* resolved;
};

class ResolveCueTest : public ::testing::TestWithParam<CueCase> {};

TEST_P(ResolveCueTest, MapsTheSeparatorAndResolvesAgainstTheDirectory) {
    const CueCase& c = GetParam();
    EXPECT_EQ(SoundPlayer::ResolveCue(c.file, QString::fromLatin1(c.directory)),
              QString::fromLatin1(c.resolved));
}

INSTANTIATE_TEST_SUITE_P(
    Cues, ResolveCueTest,
    ::testing::Values(CueCase{"sound\\stock.wav", "/games/pipsquare",
                              "/games/pipsquare/sound/stock.wav"},
                      CueCase{"sound/21.wav", "/games/pipsquare", "/games/pipsquare/sound/21.wav"},
                      CueCase{"..\\win.wav", "/games/pipsquare", "/games/win.wav"},
                      CueCase{"/tmp/lose.wav", "/games/pipsquare", "/tmp/lose.wav"}));

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QDir().mkdir(QStringLiteral("sound"));
        WriteSilence("sound/stock.wav");
    }
    // Runs before the folder member is destroyed and its directory deleted, so the process does
    // not stay in a directory that is gone.
    void TearDown() override { QDir::setCurrent(previous); }

    // A short mono 8-bit WAV file of silence.
    static void WriteSilence(const char* name) {
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        // QDataStream writes big-endian unless told otherwise, and RIFF numbers are little-endian.
        out.setByteOrder(QDataStream::LittleEndian);
        const quint32 samples = 800;
        out.writeRawData("RIFF", 4);
        // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk and 8 of
        // the data header make 36, so 836 with the samples.
        out << quint32(36 + samples);
        out.writeRawData("WAVEfmt ", 8);
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000)
            << quint16(1) << quint16(8);
        out.writeRawData("data", 4);
        out << samples;
        // 8-bit WAV samples are unsigned, so the middle value 128 is silence, not 0.
        for (quint32 i = 0; i < samples; ++i) out << quint8(128);
    }

    QTemporaryDir folder;
    QString previous;
};

TEST_F(SoundPlayerTest, AMissingFileIsSilentAndLoadsNothing) {
    SoundPlayer player(QStringLiteral(PIPSQUARE_SOUND_MODULE));
    EXPECT_FALSE(player.Play("sound\\no-such-cue.wav"));
    EXPECT_FALSE(player.ModuleLoaded());
}

TEST_F(SoundPlayerTest, TheModuleIsLoadedAtTheFirstCue) {
    SoundPlayer player(QStringLiteral(PIPSQUARE_SOUND_MODULE));
    player.Play("sound\\stock.wav");  // plays where the machine has an audio output
    EXPECT_TRUE(player.ModuleLoaded());
    player.Play("sound\\stock.wav");
}

// Preparing loads the module (and connects) only where an audio server seems to run: an
// address named, or a server's socket in the runtime folder. Elsewhere it costs nothing.
TEST_F(SoundPlayerTest, PreparingLoadsTheModuleOnlyWhereAServerSeemsToRun) {
    struct Case {
        const char* name;
        bool address, socket, loads;
    };
    const Case cases[] = {
        {"an address", true, false, true},
        {"a socket in the runtime folder", false, true, true},
        {"neither", false, false, false},
    };
    // A system-wide socket would count as a server whatever the variables say, and the last row
    // could not hold.
    if (QFileInfo::exists(QStringLiteral("/run/pulse/native"))) GTEST_SKIP() << "a system server";
    // An unset variable and an empty one both read as an empty array, so whether each was set is
    // kept separately.
    const QByteArray server = qgetenv("PULSE_SERVER"), runtime = qgetenv("XDG_RUNTIME_DIR");
    const bool hadServer = qEnvironmentVariableIsSet("PULSE_SERVER");
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir run;
        ASSERT_TRUE(run.isValid());
        if (c.socket) {
            ASSERT_TRUE(QDir(run.path()).mkdir(QStringLiteral("pulse")));
            QFile socket(run.filePath(QStringLiteral("pulse/native")));  // stands for one
            ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
        }
        // Points at the row's own folder, so a socket of the user's session is not found.
        qputenv("XDG_RUNTIME_DIR", run.path().toLocal8Bit());
        if (c.address) {
            qputenv("PULSE_SERVER", run.filePath(QStringLiteral("none")).toLocal8Bit());
        } else {
            qunsetenv("PULSE_SERVER");
        }
        SoundPlayer player(QStringLiteral(PIPSQUARE_SOUND_MODULE));
        player.Prepare(SoundPlayer::ResolveCue("sound", QDir::currentPath()));
        // A missing cue loads nothing by itself, so a module found loaded afterwards was loaded by
        // Prepare.
        EXPECT_FALSE(player.Play("sound\\no-such-cue.wav"));  // waits for the preparation
        EXPECT_EQ(player.ModuleLoaded(), c.loads);
    }
    hadServer ? qputenv("PULSE_SERVER", server) : qunsetenv("PULSE_SERVER");
    hadRuntime ? qputenv("XDG_RUNTIME_DIR", runtime) : qunsetenv("XDG_RUNTIME_DIR");
}

TEST_F(SoundPlayerTest, AMalformedFileIsRejectedOnceWithALineAndNeverPlayed) {
    QFile bad(QStringLiteral("sound/bad.wav"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("RIFF\x10\0\0\0WAVEjunk");
    bad.close();
    SoundPlayer player(QStringLiteral(PIPSQUARE_SOUND_MODULE));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(player.Play("sound\\bad.wav"));
    // The second attempt fails as well but adds no line, so the count below covers both calls.
    EXPECT_FALSE(player.Play("sound\\bad.wav"));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("bad.wav"), std::string::npos) << said;
}

TEST_F(SoundPlayerTest, WithoutTheModuleTheGameIsSilent) {
    // The cue's file exists, so only the missing module can make Play fail.
    SoundPlayer player(folder.filePath(QStringLiteral("no-such-module")));
    EXPECT_FALSE(player.Play("sound\\stock.wav"));
    EXPECT_FALSE(player.ModuleLoaded());
}

}  // namespace
