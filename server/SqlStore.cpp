// The entry store's reads and writes, the same on both databases.
#include "server/SqlStore.h"

#include "server/StoreSchema.h"

#include <limits>

namespace {

// Above any score a password can tell, and within the databases' integer columns.
constexpr std::int64_t kTopScore = std::numeric_limits<std::int32_t>::max();

// at() throws for a board outside the list, a negative one included, since the cast makes it huge.
// Callers look the slug up before they take a connection.
const std::string& SlugOf(int board) {
    return AllBoards().at(static_cast<std::size_t>(board)).slug;
}

// The cell numbers follow the column order of Query::Listing and Query::Find, so those two and
// this function must change together. A null hidden_at in cell 8 means the entry is shown, and
// `hidden` is left unset.
StoredEntry StoredAt(const SqlResult& result, int row) {
    StoredEntry entry;
    entry.id = result.Int(row, 0);
    entry.board = result.Text(row, 1);
    entry.initials = result.Text(row, 2);
    entry.name = result.Text(row, 3);
    entry.score = static_cast<int>(result.Int(row, 4));
    entry.day = static_cast<int>(result.Int(row, 5));
    entry.enteredAt = result.Int(row, 6);
    entry.address = result.Text(row, 7);
    if (!result.Null(row, 8)) {
        entry.hidden = HiddenMark{result.Int(row, 8), result.Text(row, 9), result.Text(row, 10)};
    }
    return entry;
}

// Both statements give the same columns in the same order, best score first and then by id, so
// RowAt reads either. They number their values differently: the dates push the score from $2 to
// $4.
SqlResult RunPage(SqlConnection& connection, const std::string& board, DayRange range,
                  std::int64_t fromScore, std::int64_t skip, int limit) {
    if (range.Everything()) {
        return connection.Run(Query::Page, {board, fromScore, std::int64_t{limit}, skip});
    }
    return connection.Run(Query::PageRange,
                          {board, std::int64_t{range.from}, std::int64_t{range.to}, fromScore,
                           std::int64_t{limit}, skip});
}

// Reads the columns shared by Page, PageRange and VerifiedPage. The place is not among them: the
// caller works it out from the rows around it.
BoardRow RowAt(const SqlResult& result, int row) {
    BoardRow board;
    board.id = result.Int(row, 0);
    board.initials = result.Text(row, 1);
    board.name = result.Text(row, 2);
    board.score = static_cast<int>(result.Int(row, 3));
    board.day = static_cast<int>(result.Int(row, 4));
    board.verified = result.Int(row, 5) != 0;
    return board;
}

// A read transaction, rolled back when left without a commit.
class ReadTransaction {
public:
    // If the begin fails, the constructor throws and the destructor does not run, so no ROLLBACK
    // is sent for a transaction that never opened.
    ReadTransaction(SqlConnection& connection, const std::string& begin) : connection_(connection) {
        connection_.Execute(begin);
    }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;
    ~ReadTransaction() {
        if (open_) {
            try {
                connection_.Execute("ROLLBACK");
            } catch (const StoreError&) {
                // The link is gone; the connection is dropped with it.
            }
        }
    }
    // open_ is cleared only after the COMMIT has succeeded; when it throws, the destructor still
    // rolls back.
    void Commit() {
        connection_.Execute("COMMIT");
        open_ = false;
    }

private:
    SqlConnection& connection_;
    bool open_ = true;
};

}  // namespace

// Brings the schema up to date in one transaction, so a failing step leaves the database as it
// was. steps[n] leads from version n to n + 1: at version 2, steps[2] is the first to run, and a
// database already up to date runs none.
void MigrateSchema(SqlConnection& connection, const std::string& begin, const std::string& lock,
                   const std::array<std::string, EntryStore::kSchemaVersion>& steps,
                   const std::function<std::optional<int>()>& recorded) {
    connection.Execute(begin);
    try {
        // Taken before the version is read, so that what `recorded` finds still holds when the
        // steps run.
        if (!lock.empty()) connection.Execute(lock);
        connection.Execute("CREATE TABLE IF NOT EXISTS ranking_schema (version integer NOT NULL)");
        const std::optional<int> found = recorded();
        const int version = found.value_or(0);
        if (version > EntryStore::kSchemaVersion) {
            throw StoreError("the database has schema version " + std::to_string(version) +
                             ", newer than this server's " +
                             std::to_string(EntryStore::kSchemaVersion));
        }
        for (int step = version; step < EntryStore::kSchemaVersion; ++step) {
            connection.Execute(steps[static_cast<std::size_t>(step)]);
        }
        // The UPDATE below needs a row to change, and a new database has none. `found` tells a
        // missing row from a recorded version 0.
        if (!found) connection.Execute("INSERT INTO ranking_schema (version) VALUES (0)");
        connection.Execute("UPDATE ranking_schema SET version = " +
                           std::to_string(EntryStore::kSchemaVersion));
        connection.Execute("COMMIT");
    } catch (...) {
        try {
            connection.Execute("ROLLBACK");
        } catch (const StoreError&) {
            // The link is gone; nothing was kept.
        }
        throw;
    }
}

// `database` has been moved from by the time the pool and the writer are made, so they read
// database_, which must stay declared ahead of them. Without a connectWriter the writer uses the
// ordinary connect.
SqlStore::SqlStore(SqlDatabase database, int connections)
    : database_(std::move(database)),
      pool_(connections, database_.connect),
      writes_(database_.connectWriter ? database_.connectWriter : database_.connect,
              database_.beginWrite, database_.writers, database_.connect, database_.placeReaders) {}

// Runs `read` on a pooled connection, and once more if the link broke under it. An error on a link
// that still works is thrown at once, as a second try would not help. Since `read` may run twice,
// it must build its result afresh inside itself, as the callers' lambdas do.
template <typename Read>
auto SqlStore::Reading(Read read) -> decltype(read(std::declval<SqlConnection&>())) {
    for (int attempt = 0;; ++attempt) {
        auto lease = pool_.Acquire();
        try {
            return read(*lease);
        } catch (const StoreError&) {
            if (!lease->Broken()) throw;
            lease.MarkBroken();
            // Idle connections may have lost the same link, so they go too before the second
            // attempt acquires one.
            pool_.DropIdle();
            if (attempt > 0) throw;
        }
    }
}

// The values stand in the order of Query::Add's $1 to $8. The writer fills in `added` and
// `standings`; an entry it did not add gives a default Placed.
EntryStore::Placed SqlStore::AddPlaced(const NewEntry& entry, const std::vector<DayRange>& ranges) {
    EntryWrite write;
    write.board = SlugOf(entry.board);
    write.day = entry.day;
    write.score = entry.score;
    write.values = {write.board,
                    std::int64_t{entry.day},
                    std::int64_t{entry.score},
                    entry.initials,
                    entry.name,
                    entry.enteredAt,
                    entry.address,
                    std::int64_t{entry.verified ? 1 : 0}};
    for (DayRange range : ranges) write.spans.push_back(SpanOf(range));
    writes_.Add(write);
    if (!write.added) return {};
    return {AddOutcome::Added, std::move(write.standings)};
}

std::vector<BoardRow> SqlStore::Page(int board, DayRange range, int offset, int limit) {
    const std::string& slug = SlugOf(board);
    if (limit <= 0 || offset < 0) return {};
    return Reading([&](SqlConnection& connection) {
        std::vector<BoardRow> rows;
        if (offset == 0) {
            const SqlResult result = RunPage(connection, slug, range, kTopScore, 0, limit);
            for (int i = 0; i < result.Rows(); ++i) {
                BoardRow row = RowAt(result, i);
                // Equal scores share the place of the first of them: 900, 800, 800, 700 get places
                // 1, 2, 2, 4.
                row.place =
                    !rows.empty() && rows.back().score == row.score ? rows.back().place : i + 1;
                rows.push_back(std::move(row));
            }
            return rows;
        }
        // Deep in the board, the counts say which score holds the first place wanted and
        // how many entries stand above each score: the rows are read from that score on,
        // never counted past.
        ReadTransaction transaction(connection, database_.beginRead);
        // Counts and rows are read in one transaction, so that a write between them cannot shift
        // the places.
        const SqlResult counts = connection.Run(Query::Counts, {slug, std::int64_t{SpanOf(range)}});
        std::int64_t above = 0;
        int at = 0;
        // With counts 900 x 1, 800 x 3, 700 x 5 and offset 2, this stops at 800 with one entry
        // above. The read then starts at 800 and skips 2 - 1 = 1 row. An offset past the end runs
        // out of counts and gives no rows.
        while (at < counts.Rows() && above + counts.Int(at, 1) <= offset) {
            above += counts.Int(at, 1);
            ++at;
        }
        if (at < counts.Rows()) {
            const SqlResult result =
                RunPage(connection, slug, range, counts.Int(at, 0), offset - above, limit);
            for (int i = 0; i < result.Rows(); ++i) {
                BoardRow row = RowAt(result, i);
                // Rows and counts both run from the best score down, so `at` only moves forward.
                // In the example the 800s get place 2; the first 700 adds the three 800s to
                // `above`, making 4, and gets place 5.
                while (at + 1 < counts.Rows() && counts.Int(at, 0) > row.score) {
                    above += counts.Int(at, 1);
                    ++at;
                }
                row.place = static_cast<int>(above) + 1;
                rows.push_back(std::move(row));
            }
        }
        transaction.Commit();
        return rows;
    });
}

// The statement is built before a connection is taken, so a second attempt reuses it.
EntryStore::Standing SqlStore::StandingOf(int board, DayRange range, int score) {
    const SqlStatement statement = StandingStatement(SlugOf(board), SpanOf(range), score);
    return Reading([&](SqlConnection& connection) {
        return StandingAt(connection.Run(statement.query, statement.values));
    });
}

// Sums the score blocks instead of counting entries. Hide and Restore must therefore report their
// changes to the counts, or this total drifts from the rows shown.
int SqlStore::Count(int board, DayRange range) {
    const std::string& slug = SlugOf(board);
    return Reading([&](SqlConnection& connection) {
        return static_cast<int>(
            connection.Run(Query::Count, {slug, std::int64_t{SpanOf(range)}}).Int(0, 0));
    });
}

// Places come from the rows themselves, except for the first row of a later page, whose equals may
// stand on the page before. With 900, 800, 800, 700 and offset 2, that row is an 800 with one
// score above it, so place 2; the 700 then gets 2 + 1 + 1 = 4.
std::vector<BoardRow> SqlStore::VerifiedPage(int board, DayRange range, int offset, int limit) {
    const std::string& slug = SlugOf(board);
    if (limit <= 0 || offset < 0) return {};
    return Reading([&](SqlConnection& connection) {
        ReadTransaction transaction(connection, database_.beginRead);
        const SqlResult result = connection.Run(
            Query::VerifiedPage, {slug, std::int64_t{range.from}, std::int64_t{range.to},
                                  std::int64_t{limit}, std::int64_t{offset}});
        std::vector<BoardRow> rows;
        for (int i = 0; i < result.Rows(); ++i) {
            BoardRow row = RowAt(result, i);
            if (!rows.empty() && rows.back().score == row.score) {
                row.place = rows.back().place;
            } else if (rows.empty() && offset > 0) {
                row.place =
                    1 + static_cast<int>(connection
                                             .Run(Query::VerifiedCount,
                                                  {slug, std::int64_t{range.from},
                                                   std::int64_t{range.to}, std::int64_t{row.score}})
                                             .Int(0, 0));
            } else {
                row.place = offset + i + 1;
            }
            rows.push_back(std::move(row));
        }
        transaction.Commit();
        return rows;
    });
}

int SqlStore::VerifiedCount(int board, DayRange range) {
    const std::string& slug = SlugOf(board);
    return Reading([&](SqlConnection& connection) {
        return static_cast<int>(
            connection
                .Run(Query::VerifiedCount,
                     {slug, std::int64_t{range.from}, std::int64_t{range.to}, std::int64_t{-1}})
                .Int(0, 0));
    });
}

// Initials and address must both match. A bar ends at its until_at: one until 1000 holds at 999
// and no longer at 1000.
bool SqlStore::Barred(const std::string& initials, const std::string& address, std::int64_t now) {
    return Reading([&](SqlConnection& connection) {
        return connection.Run(Query::Barred, {initials, address, now}).Int(0, 0) > 0;
    });
}

// Goes through Reading, so one broken link is retried before the failure reaches the caller. It
// tries the reading pool, not the writer.
void SqlStore::Ping() {
    Reading([](SqlConnection& connection) { connection.Run(Query::Ping, {}); });
}

// Takes the slug itself, so an unknown board gives an empty list where the methods taking an index
// throw. A negative offset counts as 0.
std::vector<StoredEntry> SqlStore::Listing(const std::string& board, int offset, int limit) {
    return Reading([&](SqlConnection& connection) {
        const SqlResult result = connection.Run(
            Query::Listing, {board, std::int64_t{limit}, std::int64_t{std::max(offset, 0)}});
        std::vector<StoredEntry> entries;
        for (int i = 0; i < result.Rows(); ++i) entries.push_back(StoredAt(result, i));
        return entries;
    });
}

std::optional<StoredEntry> SqlStore::Find(std::int64_t id) {
    return Reading([&](SqlConnection& connection) -> std::optional<StoredEntry> {
        const SqlResult result = connection.Run(Query::Find, {id});
        if (result.Rows() == 0) return std::nullopt;
        return StoredAt(result, 0);
    });
}

// The statement matches only an entry still shown, so hiding one twice returns false and lowers
// the counts once. The board, day and score it gives back say which counts to change.
bool SqlStore::Hide(std::int64_t id, const HiddenMark& mark) {
    bool hidden = false;
    writes_.Run([&](SqlConnection& connection, CountChanges& changes) {
        const SqlResult result = connection.Run(Query::Hide, {id, mark.at, mark.by, mark.why});
        hidden = result.Rows() == 1;
        if (hidden) {
            ChangeCounts(changes, result.Text(0, 0), static_cast<int>(result.Int(0, 1)),
                         static_cast<int>(result.Int(0, 2)), -1);
        }
    });
    return hidden;
}

// Undoes Hide with +1 for its -1. Only a hidden entry matches, so the two stay in balance however
// often either is called.
bool SqlStore::Restore(std::int64_t id) {
    bool restored = false;
    writes_.Run([&](SqlConnection& connection, CountChanges& changes) {
        const SqlResult result = connection.Run(Query::Restore, {id});
        restored = result.Rows() == 1;
        if (restored) {
            ChangeCounts(changes, result.Text(0, 0), static_cast<int>(result.Int(0, 1)),
                         static_cast<int>(result.Int(0, 2)), 1);
        }
    });
    return restored;
}

// The id comes from the database; bar.id is not used. Bars do not touch the score counts, so the
// changes are left alone.
std::int64_t SqlStore::AddBar(const Bar& bar) {
    std::int64_t id = 0;
    writes_.Run([&](SqlConnection& connection, CountChanges&) {
        id = connection
                 .Run(Query::Bar, {bar.initials, bar.address, bar.until, bar.made.at, bar.made.by,
                                   bar.made.why})
                 .Int(0, 0);
    });
    return id;
}

std::vector<Bar> SqlStore::Bars(std::int64_t now) {
    return Reading([&](SqlConnection& connection) {
        const SqlResult result = connection.Run(Query::Bars, {now});
        std::vector<Bar> bars;
        for (int i = 0; i < result.Rows(); ++i) {
            // Cells follow the columns of Query::Bars, with made_at, made_by and why forming the
            // mark.
            bars.push_back(Bar{result.Int(i, 0), result.Text(i, 1), result.Text(i, 2),
                               result.Int(i, 3),
                               HiddenMark{result.Int(i, 4), result.Text(i, 5), result.Text(i, 6)}});
        }
        return bars;
    });
}

std::string SqlStore::Describe() const {
    return database_.describe;
}
