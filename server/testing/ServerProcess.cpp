// Starting, watching and ending a ranking server process.
#include "server/testing/ServerProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

// The pointers lead into the caller's strings, which must stay alive and unchanged until execv.
// The closing null is how execv finds the end.
std::vector<char*> Argv(std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

// An exit with 3 gives 3; a death by SIGKILL gives -1.
int StatusOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& program, std::vector<std::string> arguments,
                             const std::string& logFile)
    : logFile_(logFile) {
    // The program is both argv[0] and the path given to execv, which does not search PATH.
    arguments.insert(arguments.begin(), program);
    arguments.push_back("--listen");
    arguments.push_back("127.0.0.1:0");
    int pipeFds[2] = {-1, -1};
    int outputFd = -1;
    if (logFile_.empty()) {
        // Close-on-exec keeps both pipe ends out of other programs started meanwhile; a stray
        // write end there would keep the reader from ever seeing the end. The dup2 copies below do
        // not carry the flag, so the server keeps its output.
        if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        outputFd = pipeFds[1];
    } else {
        outputFd = open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (outputFd < 0) throw std::runtime_error("cannot write " + logFile_);
    }
    std::vector<char*> argv = Argv(arguments);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(outputFd, STDOUT_FILENO);
        dup2(outputFd, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // While this process held the write end, the reader would never reach the end and joining it
    // would hang. With a log file pipeFds[0] is still -1, so no reader is started.
    close(outputFd);
    outputFd_ = pipeFds[0];

    if (outputFd_ >= 0) {
        reader_ = std::thread([this] {
            char buffer[4096];
            for (;;) {
                const ssize_t got = read(outputFd_, buffer, sizeof buffer);
                if (got <= 0) break;
                // Locked only for the append, not during the blocking read, so Output can be
                // called while the server is silent.
                std::lock_guard lock(mutex_);
                output_.append(buffer, static_cast<std::size_t>(got));
            }
        });
    }

    static const std::regex listening(R"(listening on http://127\.0\.0\.1:(\d+)/)");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch match;
        const std::string seen = Output();
        if (std::regex_search(seen, match, listening)) {
            port_ = std::stoi(match[1].str());
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The process is reaped, so its number must not be signalled or waited for again.
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // No destructor runs when this constructor throws, so process, thread and descriptor are all
    // dealt with here. Destroying reader_ while still joinable would terminate the whole program.
    if (pid_ > 0) Kill();
    // Everything the server wrote before it ended, read to the pipe's end.
    if (reader_.joinable()) reader_.join();
    const std::string seen = Output();
    if (outputFd_ >= 0) close(outputFd_);
    outputFd_ = -1;
    throw std::runtime_error("the ranking server did not start: " + seen);
}

// The order matters: the server's end lets the reader finish, and only then is the descriptor it
// reads from closed.
ServerProcess::~ServerProcess() {
    if (pid_ > 0) Kill();
    if (reader_.joinable()) reader_.join();
    if (outputFd_ >= 0) close(outputFd_);
}

// Waits without a time limit. Also returns -1 when there is no process left to stop.
int ServerProcess::Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    return Wait();
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    Wait();
}

// Reaps the process, then joins the reader, so Output is complete once Stop or Kill returns.
int ServerProcess::Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    if (reader_.joinable()) reader_.join();
    return StatusOf(status);
}

long ServerProcess::ResidentKiB() const {
    if (pid_ <= 0) return 0;
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // "VmRSS:" is six characters; stol skips the blanks after it and stops at the unit, so
        // "VmRSS:    5120 kB" gives 5120.
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return 0;
}

// A log file is read afresh on each call; collected output is copied under the lock, since the
// reader may be appending.
std::string ServerProcess::Output() {
    if (!logFile_.empty()) {
        std::ifstream in(logFile_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::lock_guard lock(mutex_);
    return output_;
}

int RunProgram(const std::vector<std::string>& argvIn, const std::string& user) {
    std::vector<std::string> arguments = argvIn;
    std::vector<char*> argv = Argv(arguments);
    struct passwd* account = nullptr;
    // Looked up before the fork, so an unknown user is reported as an exception. Without root,
    // `user` is ignored.
    if (!user.empty() && geteuid() == 0) {
        account = getpwnam(user.c_str());
        if (!account) throw std::runtime_error("no user " + user);
    }
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only standard output is dropped; the program's errors still reach the terminal.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        if (account) {
            // Groups come first: after setuid the process would no longer have the right to change
            // them. 126 marks a failure here, 127 one of execv.
            if (initgroups(account->pw_name, account->pw_gid) != 0 ||
                setgid(account->pw_gid) != 0 || setuid(account->pw_uid) != 0) {
                _exit(126);
            }
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return StatusOf(status);
}
