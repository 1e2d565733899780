// A private PulseAudio daemon for the tests that hear the program: a null sink kept awake by
// a silent stream, and recordings of its monitor, each sample block stamped on arrival.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;

inline constexpr int kRecordRate = 22050;  // mono 16-bit, the cues' own format

// What the monitor heard, and when each block of it reached the test. The sink renders a
// little ahead, and the monitor keeps what a rewind takes back, so the arrival of a sample is
// the one sure bound: nothing a cue played after a moment arrived before it.
struct Recording {
    std::vector<int16_t> samples;
    std::vector<std::pair<Clock::time_point, size_t>> arrivals;  // the count received by then

    size_t ReceivedBy(Clock::time_point time) const;
    Clock::time_point ArrivalOf(size_t sample) const;
};

class Recorder {
public:
    explicit Recorder(const std::string& server);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Waits for the first samples (parec takes a moment to start); false when none came.
    bool Started();
    Recording Stop();

private:
    void Read(int fd);

    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    Recording recording_;
};

class AudioServer {
public:
    AudioServer();  // a temporary folder; the daemon is not yet started
    ~AudioServer();
    AudioServer(const AudioServer&) = delete;
    AudioServer& operator=(const AudioServer&) = delete;

    // Starts the daemon and the silent stream; false (with the daemon's log on stderr) when
    // it does not answer within a few seconds.
    bool Start();
    void Kill();  // as a crash would: no goodbye to the clients
    const std::string& Address() const { return address_; }
    std::string Folder() const { return folder_; }
    // `pactl ARGS` against this server, its output.
    std::string Control(const std::string& arguments) const;

private:
    std::string folder_;
    std::string address_;
    pid_t daemon_ = -1;
    pid_t keepAwake_ = -1;
};

// Spawns the program with the arguments, its standard output to the descriptor when not -1.
pid_t Spawn(const std::vector<std::string>& argv, int out = -1, const std::string& log = {});
void Reap(pid_t& pid, int signal);
