// The entry store on a PostgreSQL server, through libpq: a pool of connections, each with
// the statements prepared once.
#pragma once

#include <string>

#include "server/ConnectionPool.h"
#include "server/EntryStore.h"

class PostgresStore : public EntryStore {
public:
    // Connects with a libpq address ("postgresql://user@host/db?..."), creates the schema or
    // brings it up to date. Throws StoreError.
    PostgresStore(std::string url, int connections);
    ~PostgresStore() override;

    AddOutcome Add(const NewEntry& entry) override;
    std::vector<BoardRow> Board(int board, DayRange range, int limit) override;
    int Place(int board, DayRange range, int score) override;
    std::string Describe() const override;

    struct Connection;

private:
    std::string url_;
    ConnectionPool<Connection> pool_;
};

// The address with any password in it replaced by "***", for logs and messages.
std::string WithoutPassword(const std::string& url);
