// Copies SQLite's write-ahead log back into the database file on a thread of its own, so
// that no commit waits for it (or for its syncs); the writer says when the log has grown.
// The log starts again from its beginning only once it is copied whole while nothing is
// written: under a steady stream of writes that never happens by itself. So past a bound
// the writer copies what the thread's last checkpoint left, between two of its
// transactions once their callers are answered, when no write waits; past a second bound
// the thread is let rest, and the writer copies the rest whatever waits.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

class SqliteCheckpointer {
public:
    explicit SqliteCheckpointer(std::string path);
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;
    // Stops after the checkpoint running, if any.
    ~SqliteCheckpointer();

    // Told by the writer the pages in the log after each commit.
    void Grown(int pages);
    // Called by the writer between its transactions, `waiting` when writes wait for it:
    // copies the rest on its connection when that is due (and the thread's checkpoint, if
    // one ran, has ended).
    void Rest(sqlite3* writer, bool waiting);

private:
    // SQLite's own default for checkpointing at a commit.
    static constexpr int kPages = 1000;
    // About 128 MiB of log, where the writer copies the rest once nothing waits for it.
    static constexpr int kMostPages = 32000;
    // About 256 MiB, where it copies the rest whatever waits: a busy server fills it in a
    // few seconds, and the rest, which must reach the disk, holds the writer up for 15 to
    // 40 milliseconds.
    static constexpr int kHardPages = 2 * kMostPages;

    void Loop();

    std::string path_;
    std::mutex mutex_;
    std::mutex running_;  // held by whichever checkpoint runs
    std::condition_variable wake_;
    bool due_ = false;
    int pages_ = 0;  // in the log, as the writer last told (the writer's alone)
    bool stopping_ = false;
    std::thread thread_;
};
