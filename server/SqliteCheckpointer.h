// Copies SQLite's write-ahead log back into the database file on a thread of its own, so
// that no commit waits for it (or for its syncs); the writer says when the log has grown.
// The log starts again from its beginning only once it is copied whole while nothing is
// written: under a steady stream of writes that never happens by itself, so past a bound
// the thread is let rest and the writer copies what is left, between two of its
// transactions.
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

    // Told by the writer, on its connection, the pages in the log after each commit; past the
    // bound, copies the rest on that connection before it returns (once the thread's
    // checkpoint has ended).
    void Grown(sqlite3* writer, const char* name, int pages);

private:
    // SQLite's own default for checkpointing at a commit.
    static constexpr int kPages = 1000;
    // About 64 MiB of log: a busy server fills it in about a second, and copying its rest
    // holds the writer up for a few milliseconds.
    static constexpr int kMostPages = 16000;

    void Loop();

    std::string path_;
    std::mutex mutex_;
    std::mutex running_;  // held by whichever checkpoint runs
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
