// The replay reader: what it takes, and every kind of malformed text refused at its line.
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include <filesystem>

#include "replay/ReplayFiles.h"
#include "replay/ReplayFormat.h"

namespace {

const std::string kHead = "pipsquare-replay 1\nplatform 1 1000\nwindow 640 480\n";

struct Refusal {
    std::string text;
    int line;
    // Matched as a substring, so a text refused on the right line but for another reason still
    // fails the test.
    std::string says;  // part of the error
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, WithItsLine) {
    const ReplayReadResult read = ReadReplay(GetParam().text);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.errorLine, GetParam().line) << read.error;
    EXPECT_NE(read.error.find(GetParam().says), std::string::npos) << read.error;
}

INSTANTIATE_TEST_SUITE_P(
    Reader, Refused,
    ::testing::Values(Refusal{"", 1, "empty"}, Refusal{"pipsquare-sim 1\nend\n", 1, "not a replay"},
                      Refusal{"pipsquare-replay x\nend\n", 1, "not a replay"},
                      Refusal{"pipsquare-replay 2\nend\n", 1, "format 2"},
                      Refusal{kHead + "click 1 2\n", 5, "cut short"},
                      Refusal{kHead + "jump 1\nend\n", 4, "\"jump\" is not a replay line"},
                      Refusal{kHead + "click 1\nend\n", 4, "takes 2 arguments, not 1"},
                      Refusal{kHead + "click 1 2 3\nend\n", 4, "takes 2 arguments"},
                      Refusal{kHead + "click a 2\nend\n", 4, "not a number"},
                      Refusal{kHead + "timer 70000\nend\n", 4, "outside 0..65535"},
                      Refusal{kHead + "date 2026 13 1 0 0 0\nend\n", 4, "outside 1..12"},
                      Refusal{kHead + "answer maybe\nend\n", 4, "not one of the words"},
                      Refusal{kHead + "act wave 3\nend\n", 4, "not an act"},
                      Refusal{kHead + "act select 1006\nend\n", 4, "takes 2 arguments"},
                      Refusal{kHead + "act type 1009 a%4\nend\n", 4, "bad % escape"},
                      Refusal{kHead + "act type 1009 a%zz\nend\n", 4, "bad % escape"},
                      Refusal{kHead + "click 1 2\nset score 5\nend\n", 5, "start state after"},
                      Refusal{"pipsquare-replay 1\nplatform 1 1000\nclick 1 2\nend\n", 3, "lacks"},
                      Refusal{kHead + "window 800 600\nend\n", 4, "given twice"},
                      Refusal{kHead + "end\nclick 1 2\n", 5, "after the end"},
                      Refusal{kHead + "click 1\t2\nend\n", 4, "printable ASCII"},
                      Refusal{
                          kHead + "password " + std::string(kMaxReplayLineLength, 'A') + "\nend\n",
                          4, "longer than"}));

TEST(Reader, TakesCommentsBlankLinesAndCarriageReturns) {
    const ReplayReadResult read =
        ReadReplay(kHead + "# a note\n\r\nclick 3 4\r\nact type 1009\nend\n");
    ASSERT_TRUE(read.ok) << read.error;
    // Two header entries, the click and the act. The comment, the blank line and the end leave no
    // entry.
    ASSERT_EQ(read.lines.size(), 4u);
    EXPECT_EQ(read.lines[2].verb, ReplayVerb::Click);
    // Skipped lines still count: three of header, the comment on 4, the blank on 5, the click on
    // 6.
    EXPECT_EQ(read.lines[2].line, 6);
    EXPECT_EQ(read.lines[2].numbers, (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(read.lines[3].words.size(), 2u);  // an emptied edit: no text word
}

TEST(Reader, RefusesTextOverTheLimits) {
    std::string big = kHead;
    while (big.size() <= kMaxReplayBytes) big += "timer 100\n";
    const ReplayReadResult bySize = ReadReplay(big + "end\n");
    EXPECT_FALSE(bySize.ok);
    EXPECT_EQ(bySize.errorLine, 0);

    std::string many = kHead;
    // Blank lines leave no entry but use up the line limit, and the refusal falls on the first
    // line beyond it.
    for (std::size_t i = 0; i < kMaxReplayLines; ++i) many += "\n";
    const ReplayReadResult byLines = ReadReplay(many + "end\n");
    EXPECT_FALSE(byLines.ok);
    EXPECT_EQ(byLines.errorLine, static_cast<int>(kMaxReplayLines) + 1);
}

TEST(Words, EscapeAndComeBackWhole) {
    // A raw newline would end the replay line and a space would split the word. The empty word
    // must still be written as something that counts as one argument, because words[0] is read
    // back below.
    for (const std::string word : {"", "abc", "a b", "100%", "\xC3\xA9t\xC3\xA9", "\n\t#"}) {
        const std::string escaped = EscapeReplayWord(word);
        EXPECT_EQ(escaped.find(' '), std::string::npos);
        std::string back;
        ASSERT_TRUE(UnescapeReplayWord(escaped, back)) << escaped;
        EXPECT_EQ(back, word);
        // Written as a line and read again.
        const ReplayReadResult read =
            ReadReplay(kHead + ReplayLineText(ReplayVerb::Password, {word}) + "end\n");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.lines.back().words[0], word);
    }
}

TEST(Files, ANewFileEachGameNeverThroughALink) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path root =
        fs::temp_directory_path() / ("pipsquare-replay-files-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // Not created here: the first KeepReplayFile has to make it.
    const fs::path folder = root / "replays";
    const auto first = KeepReplayFile(folder, "a-game-100.pipreplay", "one");
    // A name already taken gets a number before its extension, and the first file keeps its
    // content.
    const auto second = KeepReplayFile(folder, "a-game-100.pipreplay", "two");
    // Both results are dereferenced below, so the test must stop here if either is empty.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "a-game-100.pipreplay");
    EXPECT_EQ(second->filename(), "a-game-100-2.pipreplay");
    EXPECT_EQ(ReadReplayFile(*first), "one");
    EXPECT_EQ(ReadReplayFile(*second), "two");
    // Only the two files: no temporary file is left beside them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

    for (const char* bad : {"", "../out.pipreplay", ".hidden"}) {
        EXPECT_FALSE(KeepReplayFile(folder, bad, "x")) << bad;
    }
    fs::create_directories(root / "elsewhere");
    // The target comes first, then the link: "linked" points at "elsewhere", which must still be
    // empty after the refused write.
    fs::create_directory_symlink(root / "elsewhere", root / "linked");
    EXPECT_FALSE(KeepReplayFile(root / "linked", "a.pipreplay", "x"));
    EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
    EXPECT_FALSE(ReadReplayFile(root / "elsewhere"));  // not a regular file
    fs::remove_all(root);
}

}  // namespace
