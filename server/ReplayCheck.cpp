// Running pipsquare-replay-check on a replay (spawned with the replay as its input and its
// one line read back within the wall-clock limit), and judging what it reports.
#include "server/ReplayCheck.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <vector>

#include "ranking/RankingPassword.h"
#include "replay/ReplayFormat.h"

// Hands a replay to a child process, reads back one line of text and turns it into a report, which
// is then weighed against the submitted password. Play ends in ParseReplayReport, and JudgeReplay
// takes the result as a separate step. ReplayReportLine is the writing half of the same format, so
// the two must change together. A failure to run the child travels as a report whose `ran` is
// false, which JudgeReplay answers with Unavailable.
extern char** environ;

namespace {

// Owns one descriptor, with -1 for none. Copying is barred because two owners would close the same
// number twice, and by then it could belong to another thread's file.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }
    int get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// Leaves `ran` at its default of false, which is what marks the report as a failure of the check
// and not of the replay.
ReplayReport Failed(std::string why) {
    ReplayReport report;
    report.failure = std::move(why);
    return report;
}

std::string BoardText(bool challenge, int index) {
    return (challenge ? "course " : "game ") + std::to_string(index);
}

}  // namespace

// Fields are parted by spaces and read back by position, so the three free texts are escaped to
// stay single words.
std::string ReplayReportLine(const ReplayReport& r) {
    std::ostringstream line;
    line << "report " << (r.played ? 1 : 0) << ' ' << r.errorLine << ' '
         << EscapeReplayWord(r.error) << ' ' << (r.shown ? 1 : 0) << ' '
         << EscapeReplayWord(r.password) << ' ' << EscapeReplayWord(r.initials) << ' '
         << (r.challengeGame ? 1 : 0) << ' ' << r.tableIndex << ' ' << r.finalScore << ' '
         << r.date.year << ' ' << r.date.month << ' ' << r.date.day << ' ' << r.date.hour << ' '
         << r.date.minute << ' ' << r.date.second << '\n';
    return line.str();
}

ReplayReport ParseReplayReport(const std::string& line) {
    std::istringstream in(line);
    std::string verb, error, password, initials;
    ReplayReport r;
    int played = 0, shown = 0, challenge = 0;
    in >> verb >> played >> r.errorLine >> error >> shown >> password >> initials >> challenge >>
        r.tableIndex >> r.finalScore >> r.date.year >> r.date.month >> r.date.day >> r.date.hour >>
        r.date.minute >> r.date.second;
    // A missing field or a word where a number belongs puts the stream in its failed state, so one
    // test after all the reads covers them.
    if (!in || verb != "report" || !UnescapeReplayWord(error, r.error) ||
        !UnescapeReplayWord(password, r.password) || !UnescapeReplayWord(initials, r.initials)) {
        return Failed("the checker's report could not be read");
    }
    r.ran = true;
    r.played = played != 0;
    r.shown = shown != 0;
    r.challengeGame = challenge != 0;
    return r;
}

// The checks run from the general to the particular and the first mismatch gives the reason. The
// report's own password text is not used: the password is rebuilt from the board, date and score.
ReplayVerdict JudgeReplay(const RankingSettings& settings, const ReplayReport& report,
                          const std::string& password, const std::string& initials) {
    using V = ReplayVerdict;
    if (!report.ran) return {V::Unavailable, "the replay could not be checked: " + report.failure};
    if (!report.played) {
        return {V::Unplayable, "the replay does not play: line " +
                                   std::to_string(report.errorLine) + ": " + report.error};
    }
    if (!report.shown) return {V::Unplayable, "the replay ends before a ranking password shows"};
    const std::string held = HeldRankingInitials(initials);
    const std::string played = HeldRankingInitials(report.initials);
    // Initials match when they give the same key under these settings, even if their texts differ.
    if (RankingKey(settings, held) != RankingKey(settings, played)) {
        return {V::Differs, "initials: the replay's game was played as \"" + played +
                                "\", the entry is for \"" + held + "\""};
    }
    const RankingDecodeResult submitted = DecodeRankingPassword(settings, password, held);
    if (!submitted.ok) return {V::Differs, "password: " + submitted.error};
    // What the replay's game would have shown, read back as the submitted one is.
    const RankingDecodeResult replayed =
        DecodeRankingPassword(settings,
                              RankingPassword(settings, report.challengeGame, report.tableIndex,
                                              report.date, report.finalScore, played),
                              played);
    if (!replayed.ok) return {V::Unplayable, "the replay's game shows no valid password"};
    const RankingRecord& a = replayed.record;
    const RankingRecord& b = submitted.record;
    if (a.challengeGame != b.challengeGame || a.tableIndex != b.tableIndex) {
        return {V::Differs, "board: the replay is of " + BoardText(a.challengeGame, a.tableIndex) +
                                ", the password of " + BoardText(b.challengeGame, b.tableIndex)};
    }
    if (a.year != b.year || a.month != b.month || a.day != b.day) {
        const auto date = [](const RankingRecord& r) {
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", r.year, r.month, r.day);
            return std::string(text);
        };
        return {V::Differs, "date: the replay's game ended on " + date(a) +
                                ", the password is dated " + date(b)};
    }
    // Records hold the score in units of 50: a stored 240 is reported as 12000 points. Both sides
    // have been through the password form, so they compare in the same units, while the message
    // gives the replay's exact final score.
    if (a.score != b.score) {
        return {V::Differs, "score: the replay's game ends with " +
                                std::to_string(report.finalScore) + " points, the password holds " +
                                std::to_string(b.score * 50)};
    }
    return {V::Verified, {}};
}

ReplayChecker::ReplayChecker(std::filesystem::path program, std::filesystem::path settings,
                             ReplayCheckLimits limits)
    : program_(std::move(program)),
      settings_(std::filesystem::absolute(settings)),
      limits_(limits) {}

ReplayReport ReplayChecker::Play(const std::string& replay) const {
    if (replay.size() > limits_.replayBytes) return Failed("the replay is larger than allowed");
    // The replay as the child's standard input, a file in memory.
    Descriptor input(::memfd_create("replay", MFD_CLOEXEC));
    if (input.get() < 0) return Failed("no memory file for the replay");
    // A write may take fewer bytes than asked, so the loop goes on from what is done. A memory
    // file takes the whole replay before the child exists, where a full pipe would block.
    for (std::size_t done = 0; done < replay.size();) {
        const ssize_t n = ::write(input.get(), replay.data() + done, replay.size() - done);
        if (n <= 0) return Failed("the replay could not be handed over");
        done += static_cast<std::size_t>(n);
    }
    ::lseek(input.get(), 0, SEEK_SET);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return Failed("no pipe for the report");
    Descriptor output(ends[0]), outputEnd(ends[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicates at 0 and 1 lose the close-on-exec flag, so they survive into the program
    // while the originals do not. Descriptor 0 shares its file offset with `input`, hence the
    // rewind above: without it the child would start at the end of the file.
    posix_spawn_file_actions_adddup2(&actions, input.get(), 0);
    posix_spawn_file_actions_adddup2(&actions, outputEnd.get(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string program = program_.string(), settings = settings_.string();
    const std::string cpu = std::to_string(limits_.cpuSeconds);
    const std::string memory = std::to_string(limits_.memoryBytes);
    // The pointers refer to the strings above, which must stay alive and unchanged until the spawn
    // returns.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(settings.c_str()), const_cast<char*>(cpu.c_str()),
                               const_cast<char*>(memory.c_str()), nullptr};
    pid_t child = 0;
    const int spawned =
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end, the read below would not see the end of the output when
    // the child exits.
    outputEnd.Close();
    if (spawned != 0) return Failed("the checker program could not be started");

    // The report, within the wall-clock limit.
    std::string line;
    // A fixed deadline keeps a child that trickles output from renewing its time: with 5000 ms
    // allowed and 1200 gone, the next poll waits at most 3800.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(limits_.wallMilliseconds);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{output.get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(output.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
        if (line.size() > 8192) break;  // no report is this long
    }
    // Killing comes before the wait, which would otherwise block on a child still running. The
    // process number cannot be reused until the child is reaped.
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before the signal, since the kill above also shows up as SIGKILL.
    if (timedOut) return Failed("the replay took longer than allowed");
    if (WIFSIGNALED(status)) {
        return Failed(WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL
                          ? "the replay took more time than allowed"
                          : "the checker stopped on signal " + std::to_string(WTERMSIG(status)));
    }
    // Output is parsed only after a clean exit, so what a failed child had already written is
    // dropped.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Failed("the checker failed (it may have run out of memory)");
    }
    return ParseReplayReport(line);
}
