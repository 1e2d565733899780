// SQLite implementation of the entry store: schema, prepared statements, bound values only.
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <array>
#include <optional>

namespace {

// The schema, one step per version: step i brings version i to version i + 1.
constexpr std::array<const char*, EntryStore::kSchemaVersion> kMigrations = {
    "CREATE TABLE entries ("
    " id INTEGER PRIMARY KEY,"
    " board INTEGER NOT NULL,"
    " game_day INTEGER NOT NULL,"
    " score INTEGER NOT NULL,"
    " initials TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " entered_at INTEGER NOT NULL,"
    " UNIQUE (initials, board, game_day, score));"
    "CREATE INDEX entries_by_score ON entries (board, score DESC, id);"
    "CREATE INDEX entries_by_day ON entries (board, game_day, score DESC);",
};

// A repeat is skipped without an error, and Add tells it by the change count. The unique key
// leaves out name and entered_at, so the same result under another name is still a duplicate.
constexpr const char* kAdd =
    "INSERT INTO entries (board, game_day, score, initials, name, entered_at)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT DO NOTHING";
// Equal scores come in id order, which keeps the listing stable from one query to the next. Both
// ends of the day range are included.
constexpr const char* kBoard =
    "SELECT initials, name, score, game_day FROM entries"
    " WHERE board = ?1 AND game_day BETWEEN ?2 AND ?3 ORDER BY score DESC, id LIMIT ?4";
constexpr const char* kBoardAll =
    "SELECT initials, name, score, game_day FROM entries"
    " WHERE board = ?1 ORDER BY score DESC, id LIMIT ?2";
// Strictly higher scores are counted, so equal ones share a place.
constexpr const char* kPlaceAll = "SELECT COUNT(*) FROM entries WHERE board = ?1 AND score > ?2";
constexpr const char* kPlace =
    "SELECT COUNT(*) FROM entries WHERE board = ?1 AND game_day BETWEEN ?2 AND ?3 AND score > ?4";

// Owns one prepared statement for reuse. A run is Reset, then Bind for each parameter in order,
// then Step until it returns false. It has to be destroyed before its database handle is closed.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
            SQLITE_OK) {
            throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }

    // Starts a run: the values bound afresh, numbered from 1.
    Statement& Reset() {
        sqlite3_reset(statement_);
        // sqlite3_reset keeps the old bindings, so they are cleared separately; a parameter left
        // out is then NULL and not the last run's value.
        sqlite3_clear_bindings(statement_);
        next_ = 1;
        return *this;
    }
    Statement& Bind(std::int64_t value) {
        Check(sqlite3_bind_int64(statement_, next_++, value));
        return *this;
    }
    Statement& Bind(const std::string& value) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string need not outlive
        // this call.
        Check(sqlite3_bind_text(statement_, next_++, value.data(), static_cast<int>(value.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is there to read.
    bool Step() {
        const int status = sqlite3_step(statement_);
        if (status == SQLITE_ROW) return true;
        if (status == SQLITE_DONE) return false;
        // Copied before the reset, because later SQLite calls can overwrite the message.
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_reset(statement_);
        throw StoreError("sqlite: " + message);
    }
    int Int(int column) const { return sqlite3_column_int(statement_, column); }
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(statement_, column);
        // A NULL column gives a null pointer, read here as an empty string. The text is fetched
        // before its byte count so that the count is for the UTF-8 form.
        return text
                   ? std::string(reinterpret_cast<const char*>(text),
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                   : std::string();
    }

private:
    void Check(int status) const {
        if (status != SQLITE_OK) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    int next_ = 1;
};

void Execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw StoreError("sqlite: " + message);
    }
}

// Creates the schema or brings it up to date, inside one write transaction so that two
// servers starting on the same file do it once.
void Migrate(sqlite3* db) {
    // IMMEDIATE takes the write lock before the version is read. A second server waits here and
    // then sees the version the first one committed.
    Execute(db, "BEGIN IMMEDIATE");
    try {
        Execute(db, "CREATE TABLE IF NOT EXISTS ranking_schema (version INTEGER NOT NULL)");
        int version = 0;
        {
            // The inner block finalises this SELECT, still standing on its row, before the schema
            // changes. No row means a new database, version 0.
            Statement read(db, "SELECT version FROM ranking_schema");
            if (read.Reset().Step()) version = read.Int(0);
        }
        if (version > EntryStore::kSchemaVersion) {
            throw StoreError("the database has schema version " + std::to_string(version) +
                             ", newer than this server's " +
                             std::to_string(EntryStore::kSchemaVersion));
        }
        // A database at version 1 starts with kMigrations[1], a new one with kMigrations[0].
        for (int step = version; step < EntryStore::kSchemaVersion; ++step) {
            Execute(db, kMigrations[static_cast<std::size_t>(step)]);
        }
        // A new version table is empty, and the UPDATE below needs a row to change.
        if (version == 0) {
            Execute(db, "INSERT INTO ranking_schema (version) VALUES (0)");
        }
        Statement write(db, "UPDATE ranking_schema SET version = ?1");
        write.Reset().Bind(EntryStore::kSchemaVersion).Step();
        Execute(db, "COMMIT");
    } catch (...) {
        // Called directly and not through Execute, so a failing rollback can't replace the error
        // being rethrown.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

struct SqliteStore::Connection {
    Connection(const std::string& path, bool migrate) {
        // NOMUTEX turns off SQLite's own locking of the handle, so a connection may serve only one
        // thread at a time; the methods below each acquire one from the pool.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            // A failed open usually still leaves a handle to close; closing a null one does
            // nothing.
            sqlite3_close(db);
            throw StoreError("sqlite: " + path + ": " + message);
        }
        try {
            sqlite3_busy_timeout(db, 5000);
            // With the write-ahead log an answered commit survives the server's crash; a
            // sync at every commit would also survive a power cut, at a tenth of the rate.
            Execute(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
            // Has to come before the statements, which can't be prepared until their tables exist.
            if (migrate) Migrate(db);
            add.emplace(db, kAdd);
            board.emplace(db, kBoard);
            place.emplace(db, kPlace);
            boardAll.emplace(db, kBoardAll);
            placeAll.emplace(db, kPlaceAll);
        } catch (...) {
            // The destructor doesn't run when a constructor throws, so the handle is released
            // here.
            Finalise();
            throw;
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Finalise(); }

    // Statements go first: sqlite3_close refuses to close a handle that still has any.
    void Finalise() {
        add.reset();
        board.reset();
        place.reset();
        boardAll.reset();
        placeAll.reset();
        sqlite3_close(db);
    }

    sqlite3* db = nullptr;
    std::optional<Statement> add;
    std::optional<Statement> board;
    std::optional<Statement> place;
    // The same for all time, where an index in score order answers without the dates.
    std::optional<Statement> boardAll;
    std::optional<Statement> placeAll;
};

SqliteStore::SqliteStore(std::string path, int connections)
    : path_(std::move(path)), pool_(connections, [this] { return Connect(); }) {
    Connection first(path_, true);  // the schema is there before the first request
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore::Connection> SqliteStore::Connect() const {
    return std::make_unique<Connection>(path_, false);
}

AddOutcome SqliteStore::Add(const NewEntry& entry) {
    auto connection = pool_.Acquire();
    // Writes from this store queue here, as SQLite admits one writer at a time, instead of using
    // up the busy timeout against each other.
    std::lock_guard lock(writing_);
    connection->add->Reset()
        .Bind(entry.board)
        .Bind(entry.day)
        .Bind(entry.score)
        .Bind(entry.initials)
        .Bind(entry.name)
        .Bind(entry.enteredAt)
        .Step();
    // The count belongs to this connection's latest insert: 1 for a new row, 0 when the conflict
    // clause skipped it.
    return sqlite3_changes(connection->db) == 1 ? AddOutcome::Added : AddOutcome::Duplicate;
}

std::vector<BoardRow> SqliteStore::Board(int board, DayRange range, int limit) {
    auto connection = pool_.Acquire();
    Statement& query = range.Everything() ? *connection->boardAll : *connection->board;
    query.Reset().Bind(board);
    // Must follow the same test as the choice of statement: the limit is ?4 after two dates but ?2
    // without them.
    if (!range.Everything()) query.Bind(range.from).Bind(range.to);
    query.Bind(limit);
    std::vector<BoardRow> rows;
    while (query.Step()) {
        BoardRow row;
        row.initials = query.Text(0);
        row.name = query.Text(1);
        row.score = query.Int(2);
        row.day = query.Int(3);
        // Ties share a place and the next score skips ahead: 900, 900, 800 gets 1, 1, 3, which
        // agrees with Place.
        row.place = !rows.empty() && rows.back().score == row.score
                        ? rows.back().place
                        : static_cast<int>(rows.size()) + 1;
        rows.push_back(std::move(row));
    }
    query.Reset();
    return rows;
}

int SqliteStore::Place(int board, DayRange range, int score) {
    auto connection = pool_.Acquire();
    Statement& query = range.Everything() ? *connection->placeAll : *connection->place;
    query.Reset().Bind(board);
    if (!range.Everything()) query.Bind(range.from).Bind(range.to);
    query.Bind(score);
    const int higher = query.Step() ? query.Int(0) : 0;
    // The count is read while the statement still stands on its row; the reset ends that read, so
    // the connection doesn't go back to the pool holding an old snapshot.
    query.Reset();
    return higher + 1;
}

std::string SqliteStore::Describe() const {
    return "sqlite:" + path_;
}
