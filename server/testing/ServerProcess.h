// A pipsquare-ranking process for tests and benchmarks: started on a free loopback port,
// its log collected, stopped politely or killed outright.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ServerProcess {
public:
    // Starts `program` with `arguments` and "--listen 127.0.0.1:0", and waits for the line
    // that names the port. Its output is kept in memory, or written to `logFile` when one is
    // named (a benchmark's log must never hold the server up). Throws std::runtime_error
    // when the line does not come.
    ServerProcess(const std::string& program, std::vector<std::string> arguments,
                  const std::string& logFile = {});
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess();

    int Port() const { return port_; }
    // SIGTERM, then the exit status; -1 when it died of a signal.
    int Stop();
    // SIGKILL, as a crash would end it.
    void Kill();
    bool Running() const { return pid_ > 0; }
    // Its resident memory now, in KiB, from /proc; 0 when it is not running.
    long ResidentKiB() const;
    // Everything written to its standard output and error so far.
    std::string Output();

private:
    int Wait();

    pid_t pid_ = -1;
    int port_ = 0;
    int outputFd_ = -1;
    std::string logFile_;
    std::thread reader_;
    std::mutex mutex_;
    std::string output_;
};

// Runs a program to its end and returns its exit status (-1 on a signal); as `user` when
// given and this process is root.
int RunProgram(const std::vector<std::string>& argv, const std::string& user = {});
