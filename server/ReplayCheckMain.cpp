// pipsquare-replay-check: plays the replay on standard input with the core and prints one
// line of what it found. It first limits itself: CPU time and memory as asked, no file
// larger than its report, no new process, no socket made, nothing of the current folder read.
// Usage: pipsquare-replay-check SETTINGS CPU-SECONDS MEMORY-BYTES
//        pipsquare-replay-check --self-test   (prints what the limits refuse)
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "app/ReplayPlayer.h"
#include "replay/ReplayFormat.h"
#include "server/ReplayCheck.h"

namespace {

// The one line written (to a file too, when standard output is one); nothing else is written.
constexpr rlim_t kMaxFileBytes = 65536;

bool Limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    return ::setrlimit(resource, &limit) == 0;
}

// Sockets of any kind and new processes or programs are refused with EACCES from here on.
// The player runs on this one thread, so no clone is ever needed.
bool NoSocketsNorProcesses() {
    constexpr long kRefused[] = {
        SYS_socket, SYS_socketpair, SYS_execve, SYS_execveat, SYS_clone,
#ifdef SYS_clone3
        SYS_clone3,
#endif
#ifdef SYS_fork
        SYS_fork,   SYS_vfork,
#endif
    };
    constexpr std::size_t kCount = std::size(kRefused);
    sock_filter filter[kCount + 3];
    filter[0] = BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
    for (std::size_t i = 0; i < kCount; ++i) {
        // A match jumps over the rest of the tests and the allowing return, to the refusal.
        filter[i + 1] = BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(kRefused[i]),
                                 static_cast<__u8>(kCount - i), 0);
    }
    filter[kCount + 1] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    filter[kCount + 2] = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA));
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

bool LockDown(rlim_t cpuSeconds, rlim_t memoryBytes) {
    ::unshare(CLONE_NEWNET);  // where allowed, no network device at all
    return Limit(RLIMIT_CPU, cpuSeconds) && Limit(RLIMIT_AS, memoryBytes) &&
           Limit(RLIMIT_FSIZE, kMaxFileBytes) && Limit(RLIMIT_CORE, 0) && Limit(RLIMIT_NPROC, 0) &&
           NoSocketsNorProcesses() && ::chdir("/") == 0;
}

int SelfTest() {
    if (!LockDown(2, std::size_t{512} << 20)) return std::puts("lockdown failed"), 1;
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    std::printf("socket %s\n", sock < 0 ? "refused" : "made");
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    std::printf("fork %s\n", child < 0 ? "refused" : "made");
    return sock < 0 && child < 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--self-test") return SelfTest();
    if (argc != 4) {
        std::cerr << "usage: pipsquare-replay-check SETTINGS CPU-SECONDS MEMORY-BYTES\n";
        return 2;
    }
    const std::filesystem::path settings = std::filesystem::absolute(argv[1]);
    if (!LockDown(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10))) {
        return 3;
    }
    std::string text;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;) {
        text.append(buffer, n);
        if (text.size() > kMaxReplayBytes) break;  // the reader refuses it for its size
    }
    ReplayPlayer player(settings);
    const ReplayOutcome outcome = player.Play(text);
    ReplayReport report;
    report.ran = true;
    report.played = outcome.ok;
    report.errorLine = outcome.errorLine;
    report.error = outcome.error;
    report.shown = outcome.ranking.shown;
    report.password = outcome.ranking.password;
    report.initials = outcome.ranking.initials;
    report.challengeGame = outcome.ranking.challengeGame;
    report.tableIndex = outcome.ranking.tableIndex;
    report.finalScore = outcome.ranking.finalScore;
    report.date = outcome.ranking.date;
    std::fputs(ReplayReportLine(report).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 4;
}
