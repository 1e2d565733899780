// Whole runs of the program through the driver: start-up with good, missing, old, damaged
// and too new data files, the screen check, and the save at the end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "hosts/headless/Driver.h"
#include "savedata/FDSerial.h"

namespace fs = std::filesystem;

namespace {

// Runs the whole program through RunDriver with a script as its input, then checks the printed
// text, the exit code and the data file left behind. SetUp makes a fresh folder the current
// directory, and InstallDataFile copies the installed file there; some tests then alter it with
// WriteAll, or with FDSerial's Load and Save, before calling Run. The current directory belongs to
// the process, so the plain name "FDWin.dat" means the same file to the test and to the program.
// TearDown goes back to the previous directory and deletes the folder.
std::vector<char> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::vector<char>& bytes) {
    // An existing file is truncated, and the temporary stream closes at the end of the statement,
    // so the bytes are in the file before the program opens it.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

// Each test runs the program in a fresh folder of its own, as the game folder would be.
class Scenario : public ::testing::Test {
protected:
    void SetUp() override {
        const char* game = std::getenv("PIPSQUARE_GAME_DIR");
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without an installed file to copy.
        ASSERT_NE(game, nullptr);
        installed = fs::path(game) / "FDWin.dat";
        ASSERT_TRUE(fs::exists(installed));
        // The process id and the test's name keep folders apart when several tests run at once in
        // separate processes.
        folder = fs::temp_directory_path() /
                 ("pipsquare-scenario-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Remembered before the change, so that TearDown can restore it.
        previous = fs::current_path();
        fs::current_path(folder);
    }
    void TearDown() override {
        // The folder has to stop being the current directory before it is removed, or the next
        // test would start from a directory that is gone.
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    // A relative PIPSQUARE_GAME_DIR would pass the check in SetUp but not be found here, because
    // the current directory has changed since. The copy throws if the target already exists.
    void InstallDataFile() { fs::copy_file(installed, "FDWin.dat"); }

    std::string Run(const std::string& script, HeadlessOptions options = {}) {
        std::istringstream in(script);
        std::ostringstream out;
        // The driver reads the script until it quits or the text ends; the caller gets everything
        // printed, and exitCode holds the result of the latest run.
        exitCode = RunDriver(options, in, out);
        return out.str();
    }

    fs::path installed, folder, previous;
    // Stays -1 until a run has returned.
    int exitCode = -1;
};

TEST_F(Scenario, StartsOnTheTitleAndSavesAValidFileOnQuit) {
    InstallDataFile();
    const std::string out = Run("dump\nquit\n");
    // Searching backwards from position 0 can match only at the start, so this tests how the
    // output begins.
    EXPECT_EQ(out.rfind("{\"screenPhase\":0,", 0), 0u) << out;
    EXPECT_NE(out.find("\"initials\":\"1UP\""), std::string::npos);
    EXPECT_TRUE(out.ends_with("}\nexit 0\n")) << out;
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(fs::file_size("FDWin.dat"), fs::file_size(installed));  // the same record
    // The saved file starts the program again just as well.
    EXPECT_EQ(Run("quit\n"), "exit 0\n");
}

TEST_F(Scenario, EndOfInputAndExitBothCloseTheWindowAndSave) {
    // The empty script ends the input at once. In the other, the menu command closes the window,
    // so the dump after it must print nothing.
    for (const char* script : {"", "menu 57665\ndump\n"}) {
        // The second pass finds the file of the first, and copy_file refuses to overwrite it.
        fs::remove("FDWin.dat");
        InstallDataFile();
        // Set back an hour, so that the save gives a clearly later time even where file times are
        // coarse.
        fs::last_write_time("FDWin.dat", fs::file_time_type::clock::now() - std::chrono::hours(1));
        const auto before = fs::last_write_time("FDWin.dat");
        EXPECT_EQ(Run(script), "exit 0\n") << script;
        EXPECT_GT(fs::last_write_time("FDWin.dat"), before) << script;
    }
}

TEST_F(Scenario, WithoutADataFileItSaysSoAndEndsWithoutCreatingOne) {
    // The dump prints nothing, which shows that the program ended before taking any command.
    EXPECT_EQ(Run("dump\nquit\n"),
              "msgbox \"D'oh!\" \"Unable to open FDWin.dat.  This file is required, and should "
              "be in the same directory as FDWIN.EXE!  Pipsquare will now quit.\" -> ok "
              "(unanswered)\nexit 0\n");
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(fs::exists("FDWin.dat"));
}

TEST_F(Scenario, AScreenOf530IsRefusedAnd531Accepted) {
    InstallDataFile();
    const auto original = ReadAll("FDWin.dat");
    HeadlessOptions low;
    // 530 is the greatest height refused and 531 the least accepted, so the two runs pin the limit
    // from both sides.
    low.screenHeight = 530;
    EXPECT_EQ(Run("dump\n", low),
              "msgbox \"Low resolution not supported\" \"Please set your resolution to at least "
              "800x600 and run Pipsquare again.\" -> ok (unanswered)\nexit 0\n");
    EXPECT_EQ(ReadAll("FDWin.dat"), original);  // read, not written

    low.screenHeight = 531;
    const std::string out = Run("dump\nquit\n", low);
    EXPECT_EQ(out.rfind("{\"screenPhase\":0", 0), 0u) << out;
}

TEST_F(Scenario, TooNewAndDamagedFilesEndTheProgramAndStayUntouched) {
    InstallDataFile();
    const auto good = ReadAll("FDWin.dat");
    // Replaces the leading version number, lowest byte first: 1004 becomes EC 03 00 00, and -1
    // becomes four FF bytes. The rest of the file stays good.
    auto withFirst = [&](std::int32_t first) {
        auto bytes = good;
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((first >> (8 * i)) & 0xFF);
        return bytes;
    };
    const std::string tooNew =
        "msgbox \"Data file too new\" \"The FDWIN.DAT file you're using is from a newer version "
        "of Pipsquare and cannot be used.  Please upgrade or re-install and run Pipsquare "
        "again.\" -> ok (unanswered)\nexit 0\n";
    const std::string corrupt =
        "msgbox \"Bad data file\" \"The FDWIN.DAT file is corrupt.  Please re-install Pipsquare "
        "and try again.\" -> ok (unanswered)\nexit 0\n";
    // The first three cases change only the version number. The cut ones keep a good number, so
    // the damage shows only while the rest is read; dropping two bytes leaves the last four-byte
    // value incomplete.
    const struct {
        const char* name;
        std::vector<char> bytes;
        const std::string& expected;
    } cases[] = {
        {"1004", withFirst(1004), tooNew},
        {"5", withFirst(5), corrupt},
        {"-1", withFirst(-1), corrupt},
        {"cut in the tables", std::vector<char>(good.begin(), good.begin() + 15000), corrupt},
        {"cut before the card back", std::vector<char>(good.begin(), good.end() - 2), corrupt},
    };
    for (const auto& c : cases) {
        WriteAll("FDWin.dat", c.bytes);
        EXPECT_EQ(Run("dump\nquit\n"), c.expected) << c.name;
        // The program saves at a normal end, so this proves that a refused file is not written
        // over.
        EXPECT_EQ(ReadAll("FDWin.dat"), c.bytes) << c.name;
    }
}

// Values no play can make, as a damaged or edited file may hold them: the options come in at
// their nearest valid values, and the statistics pages neither divide by zero nor overflow.
TEST_F(Scenario, ValuesNoPlayMakesAreSafeToUse) {
    InstallDataFile();
    FDSerial record;
    // The other fields have to come from a good file, so that only the values set below are out of
    // the ordinary.
    ASSERT_EQ(record.Load("FDWin.dat"), StatusCurrent);
    record.roundsPlayed[0] = -1;
    // With -1 rounds played, an average would divide INT_MIN by -1, and the result, 2147483648, is
    // one more than an int holds.
    record.roundScoreTotal[0] = INT_MIN;
    record.roundsCompleted[0] = INT_MAX;
    // Already at the top of the range, so adding even one to either value of this game would
    // overflow.
    record.roundsPlayed[1] = INT_MAX;
    record.roundScoreTotal[1] = INT_MAX;
    // The options come back as the dump below shows: 100 becomes 8, -7 becomes 0, card back 1000
    // becomes 4, red 7 becomes 10, green 300 becomes 200 and blue -20 becomes 0.
    record.timeDifficulty = 100;
    record.bonusLevel = -7;
    record.cardBack = 1000;
    record.bgRed = 7;
    record.bgGreen = 300;
    record.bgBlue = -20;
    fs::remove("FDWin.dat");
    record.Save("FDWin.dat");

    // Records on both damaged pages, then a Marathon round of Three Peaks to its statistics
    // page, given up at once.
    const std::string out =
        Run("on dialog 138 click 1024; click 1\nmenu 32780\n"
            "on dialog 131 click 1003; click 1\nmenu 32778\ndump\n"
            "click 95 410\nwait 6000\ndump\nquit\n");
    EXPECT_EQ(exitCode, 0);
    EXPECT_NE(out.find("\"timeDifficulty\":8,\"bonusLevel\":0,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"cardBack\":4,\"bgRed\":10,\"bgGreen\":200,\"bgBlue\":0"),
              std::string::npos);
    EXPECT_NE(out.find("\"roundNumber\":1,\"timeLeft\":60,"), std::string::npos);
    EXPECT_NE(out.find("\"statsPageShown\":true"), std::string::npos);
    // The negative count has become 0, while INT_MAX is a valid count and stays.
    EXPECT_NE(out.find("\"roundsPlayed\":[0,2147483647,"), std::string::npos);
    EXPECT_TRUE(out.ends_with("exit 0\n"));
}

// The data file holds initials as Latin-1 bytes; every line the driver prints is UTF-8.
TEST_F(Scenario, InitialsBeyondAsciiPrintAsTheirCharacters) {
    InstallDataFile();
    FDSerial record;
    ASSERT_EQ(record.Load("FDWin.dat"), StatusCurrent);
    record.initials = "Zo\xeb";
    // The letter t is no hexadecimal digit, so it ends the first escape: three bytes, one for each
    // character.
    record.arcadeInitials[0][0] = "\xe9t\xe9";
    fs::remove("FDWin.dat");
    record.Save("FDWin.dat");

    const std::string out = Run("on dialog 131 wait 0\nmenu 32778\ndump\nquit\n");
    EXPECT_NE(out.find("  1009 \"Zo\u00eb\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"initials\":\"Zo\u00eb\""), std::string::npos);
    EXPECT_NE(out.find("\"arcadeInitials\":[[\"\u00e9t\u00e9\",\"KTR\""), std::string::npos);
    // In UTF-8 this letter is the two bytes C3 AB, so a lone EB would be a Latin-1 byte printed
    // unconverted.
    EXPECT_EQ(out.find('\xeb'), std::string::npos);
    // Saved as they were read.
    ASSERT_EQ(record.Load("FDWin.dat"), StatusCurrent);
    EXPECT_EQ(record.initials, "Zo\xeb");
}

TEST_F(Scenario, SizeScalesTheViewAndTheFrameLimitsTheClient) {
    InstallDataFile();
    // The view is 640 by 480 at scale 1, so 1280 by 960 gives 2. Asking for 3000 by 3000 still
    // gives 2 and 100 by 100 still gives 1, as the frame holds the client area within its limits.
    const std::string out = Run("size 1280 960\ndump\nsize 3000 3000\ndump\nsize 100 100\ndump\n");
    std::istringstream lines(out);
    std::string first, second, third;
    // Each dump prints a single line, so the lines match the three sizes in order.
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, third);
    EXPECT_NE(first.find("\"scaleX\":2,\"scaleY\":2"), std::string::npos) << first;
    EXPECT_NE(second.find("\"scaleX\":2,\"scaleY\":2"), std::string::npos) << second;
    EXPECT_NE(third.find("\"scaleX\":1,\"scaleY\":1"), std::string::npos) << third;
}

// Outside the NT family the frame has no sizing border: neither the first size asked for nor
// a later one changes the client area or the scale.
TEST_F(Scenario, AFixedFrameKeepsItsSize) {
    InstallDataFile();
    HeadlessOptions nine;
    nine.ntFamily = false;
    // Twice the basic size, which would give scale 2 if the frame could be sized.
    nine.width = 1280;
    nine.height = 960;
    const std::string out = Run("dump\nsize 1000 750\ndump\nshot screen.bmp\nquit\n", nine);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Only dump lines start with a brace; the closing exit line is passed over.
        if (line.starts_with("{")) {
            EXPECT_NE(line.find("\"scaleX\":1,\"scaleY\":1"), std::string::npos) << line;
        }
    }
    // A bitmap has 54 bytes of headers, then three bytes a pixel. Rows are padded to a multiple of
    // four bytes, but 640 * 3 = 1920 needs no padding.
    EXPECT_EQ(ReadAll("screen.bmp").size(), 54u + 640u * 480u * 3u);
}

TEST_F(Scenario, RefusedCommandsAndMistakesAreReported) {
    InstallDataFile();
    // The comment and the empty line print nothing, and "click 1" lacks its second coordinate.
    // After each refusal the driver goes on to the next command.
    EXPECT_EQ(Run("# a comment\n\nmenu 32779\nmenu 32781\nfly away\nclick 1\nquit\n"),
              "disabled 32779\ndisabled 32781\nbad command fly away\nbad command click 1\n"
              "exit 0\n");
}

TEST_F(Scenario, ShotWritesTheWindowAsABitmap) {
    InstallDataFile();
    EXPECT_EQ(Run("size 800 600\nshot screen.bmp\n"), "exit 0\n");
    const auto bytes = ReadAll("screen.bmp");
    // Fatal, because the lines below index into the bytes.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // 800 * 3 = 2400 is a multiple of four as well, so the rows carry no padding.
    EXPECT_EQ(bytes.size(), 54u + 800u * 600u * 3u);
}

}  // namespace
