// The entry store in one SQLite file: write-ahead log, one connection per serving thread,
// writes one at a time.
#pragma once

#include <mutex>
#include <string>

#include "server/ConnectionPool.h"
#include "server/EntryStore.h"

class SqliteStore : public EntryStore {
public:
    // Opens or creates the file and brings its schema up to date. Throws StoreError.
    SqliteStore(std::string path, int connections);
    ~SqliteStore() override;

    AddOutcome Add(const NewEntry& entry) override;
    std::vector<BoardRow> Board(int board, DayRange range, int limit) override;
    int Place(int board, DayRange range, int score) override;
    std::string Describe() const override;

    struct Connection;

private:
    std::unique_ptr<Connection> Connect() const;

    std::string path_;
    ConnectionPool<Connection> pool_;
    // SQLite takes one writer at a time; waiting here rather than in its busy handler keeps
    // submissions in arrival order without its sleeps.
    std::mutex writing_;
};
