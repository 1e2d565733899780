// The site's replay check: ranked games recorded in the driver verify their own passwords in
// the limited child process; a replay changed in one input, entered with other initials, or
// with another game's password is not verified and says which field differs; a checker that
// runs too long, or none at all, leaves the entry unchecked, as does one past the cap of
// checks at once; the child makes no socket.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ranking/RankingPassword.h"
#include "server/ReplayCheck.h"
#include "server/ReplayGate.h"
#include "tests/server/RecordedGames.h"

namespace fs = std::filesystem;

namespace {

// Follows a replay from its text to a verdict. Two games are recorded once and shared through
// static pointers, while each test of the suite gets a new fixture with its own settings and
// checker. ReplayChecker::Play turns replay text into a ReplayReport, and JudgeReplay holds that
// report against a claimed password and initials. ReplayGate::Check is tried with a cap of one
// check. Where a checker must hang or stay silent, a small shell script takes the program's place.
// The last two tests need no recorded game and stand outside the suite.
class ReplayCheckTest : public ::testing::Test {
protected:
    // Record changes the working directory of the whole process while the driver runs, so both
    // games are recorded here, one after the other, before a test starts a thread.
    static void SetUpTestSuite() {
        arcade_ = new Recorded(Record("arcade-ranked.sim"));
        challenge_ = new Recorded(Record("challenge-ranked.sim"));
    }
    static void TearDownTestSuite() {
        delete arcade_;
        delete challenge_;
    }

    // Record copies this same ranking.ini beside the game, so passwords worked out from settings_
    // follow the settings the recorded games were played with.
    ReplayCheckTest() : settings_(LoadRankingSettings(GameFolder() / "ranking.ini").settings) {}

    ReplayVerdict Check(const std::string& replay, const std::string& password,
                        const std::string& initials) {
        return JudgeReplay(settings_, checker_.Play(replay), password, initials);
    }
    // The password of the replay's game with one thing other.
    std::string PasswordFor(const ReplayReport& r, const std::string& initials, int scoreMore = 0,
                            bool challenge = false, int index = 0) {
        // An index of 0 keeps the report's own board and ignores `challenge`; any other index
        // takes both from the arguments. scoreMore is added to the report's score and may be
        // negative.
        return RankingPassword(settings_, index ? challenge : r.challengeGame,
                               index ? index : r.tableIndex, r.date, r.finalScore + scoreMore,
                               initials);
    }
    static std::string Changed(const std::string& replay, const std::string& match,
                               const std::string& by) {
        // The leading newline ties the match to the start of a line, so the replay's first line
        // cannot match. The rest of the line need not be given: a prefix is enough, and the first
        // such line is taken.
        const std::size_t at = replay.find("\n" + match);
        // A replay without the line comes back unchanged. The cases below then see a playable game
        // where they expect Unplayable, so a stale match text fails the test.
        if (at == std::string::npos) return replay;
        // In "a\nclick 262 423\nb\n", `at` is 1 and `end` is 15: "a\n" is kept, the new line goes
        // in, and "b\n" follows. An empty `by` drops the line together with its newline.
        const std::size_t end = replay.find('\n', at + 1);
        return replay.substr(0, at + 1) + (by.empty() ? "" : by + "\n") + replay.substr(end + 1);
    }

    RankingSettings settings_;
    ReplayChecker checker_{GameFolder() / "pipsquare-replay-check", GameFolder() / "ranking.ini"};
    // Static because googletest builds a new fixture object for each test, and the recordings must
    // outlive them.
    static Recorded* arcade_;
    static Recorded* challenge_;
};
Recorded* ReplayCheckTest::arcade_ = nullptr;
Recorded* ReplayCheckTest::challenge_ = nullptr;

TEST_F(ReplayCheckTest, RecordedGamesVerifyTheirOwnPasswords) {
    for (const auto& [recorded, initials] : {std::pair{arcade_, "abc"}, {challenge_, "xyz"}}) {
        const ReplayReport report = checker_.Play(recorded->replay);
        // The reports of a failed run hold no password worth judging, so the test stops here and
        // prints what the checker gave as the cause.
        ASSERT_TRUE(report.ran && report.played && report.shown) << report.failure << report.error;
        EXPECT_EQ(report.initials, initials);
        const ReplayVerdict verdict = JudgeReplay(settings_, report, report.password, initials);
        EXPECT_EQ(verdict.kind, ReplayVerdict::Verified) << verdict.reason;
        // The initials as the player may type them: the case does not matter.
        std::string upper = initials;
        // toupper is undefined for negative values, which a plain char may hold; hence the cast to
        // unsigned char first.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(JudgeReplay(settings_, report, report.password, upper).kind,
                  ReplayVerdict::Verified);
    }
}

TEST_F(ReplayCheckTest, WhatDoesNotProveThePasswordSaysWhy) {
    const ReplayReport arcade = checker_.Play(arcade_->replay);
    const ReplayReport challenge = checker_.Play(challenge_->replay);
    // The passwords, scores and board numbers in the cases come from these two reports, so both
    // games must have reached their password.
    ASSERT_TRUE(arcade.shown && challenge.shown);
    // `says` is a piece of text the verdict's reason must contain; an empty one is found in any
    // reason, which leaves just the kind to be checked.
    struct Case {
        const char* what;
        std::string replay, password, initials;
        ReplayVerdict::Kind kind;
        const char* says;
    };
    // The altered replays keep the right password, so the failure must come from playing them. For
    // "another game's replay" the score passed on is challenge + (arcade - challenge) = arcade,
    // and the board is the arcade one, while date and initials stay those of the challenge game.
    // That needs an arcade tableIndex other than 0, or PasswordFor would keep the challenge board.
    const Case cases[] = {
        {"one click moved", Changed(arcade_->replay, "click 262 423", "click 1 1"), arcade.password,
         "abc", ReplayVerdict::Unplayable, "line "},
        {"one timer removed", Changed(arcade_->replay, "timer 100", ""), arcade.password, "abc",
         ReplayVerdict::Unplayable, "is not running"},
        {"the initials changed", arcade_->replay, PasswordFor(arcade, "zzz"), "zzz",
         ReplayVerdict::Differs, "initials"},
        {"another game's replay", challenge_->replay,
         PasswordFor(challenge, "xyz", arcade.finalScore - challenge.finalScore, false,
                     arcade.tableIndex),
         "xyz", ReplayVerdict::Differs, "board"},
        {"a higher score", arcade_->replay, PasswordFor(arcade, "abc", 5000), "abc",
         ReplayVerdict::Differs, "score"},
        {"not a replay", "pipsquare-sim 1\nclick 1 1\n", arcade.password, "abc",
         ReplayVerdict::Unplayable, "line 1"},
        {"a replay that stops before the password", Changed(arcade_->replay, "timer 106", "end"),
         arcade.password, "abc", ReplayVerdict::Unplayable, ""},
    };
    for (const Case& c : cases) {
        const ReplayVerdict verdict = Check(c.replay, c.password, c.initials);
        EXPECT_EQ(verdict.kind, c.kind) << c.what << ": " << verdict.reason;
        EXPECT_NE(verdict.reason.find(c.says), std::string::npos)
            << c.what << ": " << verdict.reason;
    }
}

TEST_F(ReplayCheckTest, ACheckThatCannotFinishLeavesTheEntryUnchecked) {
    const fs::path folder =
        fs::temp_directory_path() / ("pipsquare-replay-limits-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto script = [&](const char* name, const char* body) {
        const fs::path file = folder / name;
        // The unnamed stream closes at the end of this statement. The script is then complete on
        // disk and no longer open for writing, which Linux demands before it will execute a file.
        std::ofstream(file) << "#!/bin/sh\n" << body << '\n';
        ::chmod(file.c_str(), 0755);
        return file;
    };
    ReplayCheckLimits quick;
    // Sleeping uses almost no processor time, so it is this 300 ms limit, not the one on CPU
    // seconds, that ends the 30 second sleeper.
    quick.wallMilliseconds = 300;
    quick.cpuSeconds = 1;
    const ReplayChecker sleeper(script("sleeper", "sleep 30"), GameFolder() / "ranking.ini", quick);
    const ReplayChecker missing(folder / "nothing-here", GameFolder() / "ranking.ini", quick);
    // Reads the whole replay and exits without printing, so there is no report to parse though the
    // program started and ended normally.
    const ReplayChecker silent(script("silent", "cat > /dev/null"), GameFolder() / "ranking.ini",
                               quick);
    for (const ReplayChecker* checker : {&sleeper, &missing, &silent}) {
        const ReplayVerdict verdict =
            JudgeReplay(settings_, checker->Play(arcade_->replay), "0000-0000-0000-0000", "abc");
        EXPECT_EQ(verdict.kind, ReplayVerdict::Unavailable) << verdict.reason;
    }
    // One byte more than the limit, given to the real checker, so the size alone is the cause of
    // the refusal.
    std::string large(checker_.Limits().replayBytes + 1, '#');
    EXPECT_FALSE(checker_.Play(large).ran);
    fs::remove_all(folder);
}

TEST_F(ReplayCheckTest, PastTheCapAReplayIsRefusedAtOnceNotQueued) {
    const fs::path folder =
        fs::temp_directory_path() / ("pipsquare-replay-gate-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path started = folder / "started";
    const fs::path slow = folder / "slow";
    // Streaming a path writes it in double quotes, so the shell takes it as one word. The marker
    // file appears before the sleep and tells the test that the check has begun.
    std::ofstream(slow) << "#!/bin/sh\ntouch " << started << "\nsleep 30\n";
    ::chmod(slow.c_str(), 0755);
    ReplayCheckLimits limits;
    // Long enough for the second check to arrive while the first still runs, yet far below the
    // script's 30 seconds, so the limit ends it.
    limits.wallMilliseconds = 3000;
    ReplayGate gate(
        settings_,
        std::make_shared<const ReplayChecker>(slow, GameFolder() / "ranking.ini", limits), 1);
    const EntryForm form{"abc", "0000-0000-0000-0000", ""};
    CheckedEntry first, second;
    int firstWait = 0, secondWait = 0;
    std::atomic<bool> done{false};
    std::thread running([&] {
        // `first` and `firstWait` belong to this thread until it is joined; the test reads `first`
        // after that.
        gate.Check(form, arcade_->replay, first, firstWait);
        done = true;
    });
    // Until the one check is under way (or has ended, when the checker could not start).
    while (!fs::exists(started) && !done) std::this_thread::yield();
    if (done) {
        // FAIL returns from the test, and destroying a thread that was not joined would end the
        // whole program.
        running.join();
        FAIL() << "the slow checker did not start";
    }
    // The one place is taken by the sleeping script, so this call should come back with a refusal
    // and a wait above zero.
    gate.Check(form, arcade_->replay, second, secondWait);
    EXPECT_EQ(second.refusal, Refusal::Unchecked);
    EXPECT_NE(second.reason.find("Too many"), std::string::npos) << second.reason;
    EXPECT_GT(secondWait, 0);
    running.join();
    // Both entries end as Unchecked; the reason is what tells a check stopped at its limit from
    // one turned away by the cap.
    EXPECT_EQ(first.refusal, Refusal::Unchecked) << "a checker stopped at its limit checks nothing";
    EXPECT_EQ(first.reason.find("Too many"), std::string::npos) << first.reason;

    // With its place free again, the real checker verifies the recorded game.
    ReplayGate real(settings_,
                    std::make_shared<const ReplayChecker>(GameFolder() / "pipsquare-replay-check",
                                                          GameFolder() / "ranking.ini"),
                    1);
    // Played directly, outside the gate, to learn the password that the entry below must carry.
    const ReplayReport report = checker_.Play(arcade_->replay);
    CheckedEntry verified;
    int wait = 0;
    real.Check({"abc", report.password, ""}, arcade_->replay, verified, wait);
    EXPECT_TRUE(verified.Accepted()) << verified.reason;
    EXPECT_TRUE(verified.entry.verified);
    fs::remove_all(folder);
}

TEST(ReplayCheckChild, MakesNoSocketAndStartsNoProcess) {
    const std::string command = (GameFolder() / "pipsquare-replay-check").string() + " --self-test";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    // Zero filled and read one byte short, so the text stays terminated whatever the child prints.
    char text[256] = {};
    const std::size_t n = std::fread(text, 1, sizeof text - 1, child);
    // pclose waits for the child and returns its wait status; 0 means that it exited normally with
    // code 0. The output read so far is shown if not.
    EXPECT_EQ(::pclose(child), 0) << std::string(text, n);
    EXPECT_NE(std::string(text, n).find("socket refused\nfork refused\n"), std::string::npos);
}

TEST(ReplayReportLine, ComesBackWhole) {
    ReplayReport report;
    report.ran = report.played = report.shown = true;
    // Spaces inside the reason and the initials are the hard part, since the fields share one line
    // of text.
    report.error = "a reason with spaces";
    report.password = "1234-5678-9ABC-DEF0";
    report.initials = "a b";
    report.challengeGame = true;
    report.tableIndex = 4;
    report.finalScore = 57300;
    // The parts of the date all differ, so two of them swapped in parsing would change the line.
    report.date = {2027, 1, 2, 3, 4, 5};
    const ReplayReport back = ParseReplayReport(ReplayReportLine(report));
    EXPECT_EQ(ReplayReportLine(back), ReplayReportLine(report));
    // A line cut short must not pass for a finished run.
    EXPECT_FALSE(ParseReplayReport("report 1 2").ran);
}

}  // namespace
