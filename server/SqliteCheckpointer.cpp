// The checkpointing thread and its own connection.
#include "server/SqliteCheckpointer.h"

#include <sqlite3.h>

SqliteCheckpointer::SqliteCheckpointer(std::string path)
    : path_(std::move(path)), thread_([this] { Loop(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void SqliteCheckpointer::Grown(int pages) {
    pages_ = pages;
    // Past the second bound the thread is let rest, so that the writer finds it idle.
    if (pages < kPages || pages >= kHardPages) return;
    {
        std::lock_guard lock(mutex_);
        due_ = true;
    }
    wake_.notify_one();
}

void SqliteCheckpointer::Rest(sqlite3* writer, bool waiting) {
    if (pages_ < kMostPages || (waiting && pages_ < kHardPages)) return;
    // While the thread's checkpoint runs, the writer goes on (a second checkpoint would be
    // refused); at a rest that finds none running, it copies what the last one left,
    // waiting (as the busy time-out allows) for the readers of older moments, and has the
    // next write start the log from its beginning.
    const std::unique_lock running(running_, std::try_to_lock);
    if (!running.owns_lock()) return;
    sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    pages_ = 0;
}

namespace {

// A connection that has read the file, and so knows that it keeps a log: a checkpoint on
// one that has read nothing does nothing.
sqlite3* Open(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

void SqliteCheckpointer::Loop() {
    sqlite3* db = nullptr;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || due_; });
        if (stopping_) break;
        due_ = false;
        lock.unlock();
        if (!db) db = Open(path_);
        // Passive: it copies what no reader still needs and never holds up the writer. A
        // failure leaves the log to the next try; nothing is lost by it.
        if (db) {
            std::lock_guard running(running_);
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        lock.lock();
    }
    sqlite3_close(db);
}
