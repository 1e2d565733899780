// Copies SQLite's write-ahead log back into the database file on a thread of its own, so
// that no commit waits for it (or for its syncs); the writer says when the log has grown.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class SqliteCheckpointer {
public:
    explicit SqliteCheckpointer(std::string path);
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;
    // Stops after the checkpoint running, if any.
    ~SqliteCheckpointer();

    // Told the pages in the log after each commit.
    void Grown(int pages);

private:
    // SQLite's own default for checkpointing at a commit.
    static constexpr int kPages = 1000;

    void Loop();

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
