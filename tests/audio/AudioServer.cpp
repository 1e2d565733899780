// A private PulseAudio daemon for the tests that hear the program: a null sink kept awake by
// a silent stream, and recordings of its monitor, each sample block stamped on arrival.
#include "tests/audio/AudioServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

// Runs the PulseAudio command-line programs as child processes and collects what they put out.
// AudioServer::Start brings up the daemon and then the silent stream; a Recorder runs parec on the
// sink's monitor, and its reader thread moves the bytes from a pipe into a Recording under a
// mutex. ReceivedBy and ArrivalOf then translate between moments and sample positions. The lasting
// children are started through Spawn, and a pid of -1 means that none is running, which lets Stop
// and Kill be called again without effect.
extern char** environ;

// Looks the program up on PATH and returns its pid, or -1 when it could not be started. Its error
// output is appended to the log, or dropped when no log is named.
pid_t Spawn(const std::vector<std::string>& argv, int out, const std::string& log) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    const std::string sink = log.empty() ? "/dev/null" : log;
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, sink.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out < 0)
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The guard matters: kill with 0 or -1 would signal a whole group of processes instead of one
// child. The wait ensures that the child is gone on return.
void Reap(pid_t& pid, int signal) {
    if (pid <= 0) return;
    kill(pid, signal);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// Relies on arrivals being in time order with running totals. With 441 samples by 10 ms and 882 by
// 20 ms, a time of 15 ms gives 441, and one before the first block gives 0.
size_t Recording::ReceivedBy(Clock::time_point time) const {
    size_t count = 0;
    for (const auto& [when, received] : arrivals) {
        if (when > time) break;
        count = received;
    }
    return count;
}

// Sample is an index from zero, so with totals of 441 and 882, sample 440 came with the first
// block and 441 with the second. A sample that never came yields the latest possible time.
Clock::time_point Recording::ArrivalOf(size_t sample) const {
    for (const auto& [when, received] : arrivals)
        if (received > sample) return when;
    return Clock::time_point::max();
}

Recorder::Recorder(const std::string& server) {
    int pipe[2];
    // Close-on-exec keeps the pipe out of other children; a stray copy of the write end would keep
    // Read from seeing the end of the stream.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return;
    pid_ = Spawn({"parec", "--server=" + server, "--device=cues.monitor", "--raw", "--format=s16le",
                  "--channels=1", "--rate=" + std::to_string(kRecordRate), "--latency-msec=2"},
                 pipe[1]);
    // The parent's write end must go too, or the reader would wait on after parec has exited.
    close(pipe[1]);
    if (pid_ <= 0) {
        close(pipe[0]);
        return;
    }
    reader_ = std::thread([this, fd = pipe[0]] { Read(fd); });
}

Recorder::~Recorder() {
    Stop();
}

bool Recorder::Started() {
    // Up to 500 waits of 10 ms, about five seconds; the lock is released before each sleep so that
    // Read can store samples.
    for (int i = 0; i < 500 && pid_ > 0; ++i) {
        {
            std::lock_guard lock(mutex_);
            if (!recording_.samples.empty()) return true;
        }
        usleep(10 * 1000);
    }
    return false;
}

void Recorder::Read(int fd) {
    char buffer[4096];
    std::vector<char> odd;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        // Stamped before the lock is taken, so waiting for the mutex does not make a block look
        // later than it was.
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(mutex_);
        odd.insert(odd.end(), buffer, buffer + got);
        // A read may end in the middle of a sample: of 4095 bytes, 4094 are decoded and the last
        // is kept for the next round.
        const size_t whole = odd.size() / 2 * 2;
        for (size_t i = 0; i < whole; i += 2)
            recording_.samples.push_back(int16_t(uint8_t(odd[i]) | uint8_t(odd[i + 1]) << 8));
        odd.erase(odd.begin(), odd.begin() + long(whole));
        recording_.arrivals.emplace_back(now, recording_.samples.size());
    }
    close(fd);
}

Recording Recorder::Stop() {
    if (pid_ > 0) {
        // Ending parec closes its end of the pipe, so Read takes in what is left, meets the end
        // and can be joined.
        kill(pid_, SIGTERM);
        if (reader_.joinable()) reader_.join();
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    std::lock_guard lock(mutex_);
    return recording_;
}

AudioServer::AudioServer() {
    char pattern[] = "/tmp/pipsquare-audio-XXXXXX";
    folder_ = mkdtemp(pattern);
    address_ = "unix:" + folder_ + "/native";
}

AudioServer::~AudioServer() {
    Kill();
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

bool AudioServer::Start() {
    // The daemon refuses to run as root unless its home and runtime folder are its own.
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    const std::string log = folder_ + "/daemon.log";
    // The sink runs at the cues' own rate, so that what it hears is sample for sample what the
    // program sent, with no resampler between.
    daemon_ =
        Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
               "--disallow-exit", "--log-target=stderr",
               "--load=module-null-sink sink_name=cues rate=22050 channels=1",
               "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder_ + "/native"},
              -1, log);
    for (int i = 0; i < 100 && daemon_ > 0; ++i) {
        if (Control("info").find("Default Sink: cues") != std::string::npos) {
            // Without a stream the sink suspends, and the recording loses its silences.
            keepAwake_ = Spawn({"pacat", "--server=" + address_, "--device=cues", "--raw",
                                "--format=s16le", "--channels=1", "--latency-msec=2", "/dev/zero"});
            return keepAwake_ > 0;
        }
        usleep(50 * 1000);
    }
    std::ifstream file(log);
    std::cerr << "the private PulseAudio daemon did not start:\n" << file.rdbuf() << '\n';
    return false;
}

void AudioServer::Kill() {
    // The stream's process goes first, while its server still runs.
    Reap(keepAwake_, SIGTERM);
    Reap(daemon_, SIGKILL);
    std::error_code error;
    // A killed daemon cannot remove its own socket, so it is removed here; the error code keeps a
    // missing file from throwing.
    std::filesystem::remove(folder_ + "/native", error);
}

std::string AudioServer::Control(const std::string& arguments) const {
    // The shell splits the arguments into words. Errors are dropped, so a daemon not yet answering
    // gives no match in Start's loop, which then tries again.
    const std::string command = "pactl --server=" + address_ + " " + arguments + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}
