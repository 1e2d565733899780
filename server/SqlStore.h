// The entry store over either database: reads on a pool of connections, writes grouped into
// shared transactions, places read from the counts kept per score.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/ConnectionPool.h"
#include "server/EntryStore.h"
#include "server/SqlConnection.h"
#include "server/WriteGroups.h"

// What differs between the databases once the schema is there.
struct SqlDatabase {
    std::function<std::unique_ptr<SqlConnection>()> connect;
    // The writer's own connection, where it differs from a reader's.
    std::function<std::unique_ptr<SqlConnection>()> connectWriter;
    std::string beginWrite;  // opens a write transaction
    int writers = 1;         // writer connections (see WriteGroups)
    int placeReaders = 4;    // connections that read a group's places beside the writer
    std::string beginRead;   // opens a read transaction that sees one moment throughout
    std::string describe;
};

// Creates the schema or brings it up to date, in one transaction opened by `begin` (with
// `lock` run first where the database needs one), so that servers starting together do it
// once: `recorded` reads the version the database holds, nothing when none; step i brings
// version i to i + 1. Throws StoreError, also for a database newer than this server.
void MigrateSchema(SqlConnection& connection, const std::string& begin, const std::string& lock,
                   const std::array<std::string, EntryStore::kSchemaVersion>& steps,
                   const std::function<std::optional<int>()>& recorded);

class SqlStore final : public EntryStore {
public:
    SqlStore(SqlDatabase database, int connections);

    Placed AddPlaced(const NewEntry& entry, const std::vector<DayRange>& ranges) override;
    std::vector<BoardRow> Page(int board, DayRange range, int offset, int limit) override;
    Standing StandingOf(int board, DayRange range, int score) override;
    int Count(int board, DayRange range) override;
    std::vector<BoardRow> VerifiedPage(int board, DayRange range, int offset, int limit) override;
    int VerifiedCount(int board, DayRange range) override;
    bool Barred(const std::string& initials, const std::string& address, std::int64_t now) override;
    void Ping() override;
    std::vector<StoredEntry> Listing(const std::string& board, int offset, int limit) override;
    std::optional<StoredEntry> Find(std::int64_t id) override;
    bool Hide(std::int64_t id, const HiddenMark& mark) override;
    bool Restore(std::int64_t id) override;
    std::int64_t AddBar(const Bar& bar) override;
    std::vector<Bar> Bars(std::int64_t now) override;
    std::string Describe() const override;

private:
    // Runs a read on a pooled connection. A connection found dead is dropped with every
    // idle one (a restarted database leaves them all dead) and the read tried once more.
    template <typename Read>
    auto Reading(Read read) -> decltype(read(std::declval<SqlConnection&>()));

    SqlDatabase database_;
    ConnectionPool<SqlConnection> pool_;
    WriteGroups writes_;
};
