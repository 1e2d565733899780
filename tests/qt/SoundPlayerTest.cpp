// Sound cues: the program's file names to files, and silence where there is no file.
#include <gtest/gtest.h>

#include "hosts/qt/SoundPlayer.h"

namespace {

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

TEST(SoundPlayerTest, AMissingFileIsSilent) {
    SoundPlayer player;
    EXPECT_FALSE(player.Play("sound\\no-such-cue.wav"));
}

}  // namespace
