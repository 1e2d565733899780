// The ranking settings file: what it holds, and the short reasons for a missing or malformed
// one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "ranking/RankingSettings.h"
#include "tests/ranking/RankingTestSettings.h"

namespace {

// Builds small settings texts in memory, parses them, and checks either the values that come out
// or the exact reason given for refusing them. WithLine makes almost all of these texts by
// changing or adding one line of a good file, so a refused text has a single known fault. The
// reasons carry line numbers, which ties the expected strings to the layout WithLine produces.
// Three tests read from disk instead: the test folder's file, the game folder's file, and a path
// that does not exist.
const char* const kGoodLines[] = {
    "key=Test key text: 29 characters.",  "separator=.", "fill=_", "letters=KLMNPRST",
    "address=https://ranking.test/entry",
};

// The good file with line `replaced` (0..4) swapped for `line`; -1 replaces none and adds it.
std::string WithLine(int replaced, const std::string& line) {
    std::string text = "# ranking settings\n\n";
    for (int i = 0; i < 5; ++i) text += (i == replaced ? line : std::string(kGoodLines[i])) + "\n";
    if (replaced < 0) text += line + "\n";
    return text;
}

TEST(RankingSettings, TheTestFileHoldsEveryValue) {
    const RankingSettingsLoad& load = TestSettingsLoad();
    ASSERT_TRUE(load.available) << load.reason;
    EXPECT_EQ(load.settings.keyText, "Test key text: 29 characters.");
    EXPECT_EQ(load.settings.separator, '.');
    EXPECT_EQ(load.settings.fill, '_');
    EXPECT_EQ(std::string(load.settings.letters.begin(), load.settings.letters.end()), "KLMNPRST");
    // Eight letters cover the values 10 to 17, so these two checks pin both ends of the range.
    EXPECT_EQ(load.settings.Letter(10), 'K');
    EXPECT_EQ(load.settings.Letter(17), 'T');
    EXPECT_EQ(load.settings.pageAddress, "https://ranking.test/entry");
}

TEST(RankingSettings, TheGameFolderHasAFileOfItsOwn) {
    const char* gameDir = std::getenv("PIPSQUARE_GAME_DIR");
    // A fatal check, because building a path from a null pointer below would be undefined.
    ASSERT_NE(gameDir, nullptr);
    const RankingSettingsLoad load =
        LoadRankingSettings(std::filesystem::path(gameDir) / kRankingSettingsFile);
    ASSERT_TRUE(load.available) << load.reason;
    // The two files must not share a key text, so a copy of the test file in the game folder fails
    // here.
    EXPECT_NE(load.settings.keyText, TestSettings().keyText);
}

TEST(RankingSettings, AKeyTextKeepsItsBlanksAndMarks) {
    // The value is 29 characters counting its first and last blank. Trimming either would make it
    // too short, and cutting at the second '=', the '#' or the ';' would lose the rest.
    const RankingSettingsLoad load =
        ParseRankingSettings(WithLine(0, "key= =#; Key text, 29 characters ") + "\r\n", "t.ini");
    ASSERT_TRUE(load.available) << load.reason;
    EXPECT_EQ(load.settings.keyText, " =#; Key text, 29 characters ");
}

TEST(RankingSettings, WindowsLineEndsAreRead) {
    std::string text = WithLine(-1, "# end");
    std::string crlf;
    // A carriage return left on the end of a value would change it: the address would no longer
    // match, and the key would have 30 characters.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const RankingSettingsLoad load = ParseRankingSettings(crlf, "t.ini");
    ASSERT_TRUE(load.available) << load.reason;
    EXPECT_EQ(load.settings.pageAddress, "https://ranking.test/entry");
}

TEST(RankingSettings, AMissingFileIsNotAvailable) {
    const RankingSettingsLoad load = LoadRankingSettings("no/such/folder/ranking.ini");
    EXPECT_FALSE(load.available);
    // The reason gives the file's name without the folders before it.
    EXPECT_EQ(load.reason, "ranking.ini not found");
}

struct MalformedCase {
    std::string text;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and shows the reason as the parameter, in
// place of a dump of the struct's bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.reason;
}

class Malformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, IsNotAvailableAndSaysWhy) {
    const RankingSettingsLoad load = ParseRankingSettings(GetParam().text, "ranking.ini");
    EXPECT_FALSE(load.available);
    EXPECT_EQ(load.reason, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Malformed,
    testing::Values(
        MalformedCase{"", "ranking.ini: no key"},
        MalformedCase{WithLine(4, "# no address"), "ranking.ini: no address"},
        MalformedCase{WithLine(0, "key=Test key text: 28 chars.."),
                      "ranking.ini line 3: key not 29 printable characters"},
        MalformedCase{WithLine(0, "key=Test key text: 30 characters.."),
                      "ranking.ini line 3: key not 29 printable characters"},
        MalformedCase{WithLine(0, "key=Test key text:\t29 characters."),
                      "ranking.ini line 3: key not 29 printable characters"},
        MalformedCase{WithLine(1, "separator=--"),
                      "ranking.ini line 4: separator must be one mark other than a blank or hex "
                      "digit"},
        MalformedCase{WithLine(1, "separator=a"),
                      "ranking.ini line 4: separator must be one mark other than a blank or hex "
                      "digit"},
        MalformedCase{WithLine(2, "fill=7"),
                      "ranking.ini line 5: fill must be one character other than a digit"},
        MalformedCase{WithLine(3, "letters=KLMNPRS"),
                      "ranking.ini line 6: letters must be 8 different letters"},
        MalformedCase{WithLine(3, "letters=KLMNPRSK"),
                      "ranking.ini line 6: letters must be 8 different letters"},
        MalformedCase{WithLine(3, "letters=KLMNPRS1"),
                      "ranking.ini line 6: letters must be 8 different letters"},
        MalformedCase{WithLine(4, "address="),
                      "ranking.ini line 7: address must be printable without blanks"},
        MalformedCase{WithLine(4, "address=http://a b"),
                      "ranking.ini line 7: address must be printable without blanks"},
        MalformedCase{WithLine(-1, "colour=red"), "ranking.ini line 8: unknown name colour"},
        MalformedCase{WithLine(-1, "fill=*"), "ranking.ini line 8: fill twice"},
        MalformedCase{WithLine(-1, "letters"), "ranking.ini line 8: no '='"}));

}  // namespace
