// SQLite connections for the entry store, and its schema steps.
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <array>
#include <functional>

#include "server/SqlStore.h"
#include "server/SqliteCheckpointer.h"
#include "server/StoreSchema.h"

namespace {

// The schema, one step per version: step i brings version i to version i + 1.
std::array<std::string, EntryStore::kSchemaVersion> Migrations() {
    return {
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
        // Boards by slug, the client's address, hidden entries, counts and bars. SQLite
        // cannot change a column's type: the table is made anew and filled from the old.
        "DROP INDEX entries_by_score;"
        "DROP INDEX entries_by_day;"
        "ALTER TABLE entries RENAME TO entries_by_position;"
        "CREATE TABLE entries ("
        " id INTEGER PRIMARY KEY,"
        " board TEXT NOT NULL,"
        " game_day INTEGER NOT NULL,"
        " score INTEGER NOT NULL,"
        " initials TEXT NOT NULL,"
        " name TEXT NOT NULL,"
        " entered_at INTEGER NOT NULL,"
        " address TEXT NOT NULL DEFAULT '',"
        " hidden_at INTEGER, hidden_by TEXT, hidden_why TEXT,"
        " UNIQUE (initials, board, game_day, score));"
        "INSERT INTO entries (id, board, game_day, score, initials, name, entered_at)"
        " SELECT id, " +
            SlugOfFirstSchemaBoard() +
            ", game_day, score, initials, name, entered_at FROM entries_by_position;"
            "DROP TABLE entries_by_position;" +
            CountsAndBars("INTEGER PRIMARY KEY"),
        // Counts by block; the counts by score kept in the order of their key, so that a
        // range of scores is read without a lookup per row.
        "ALTER TABLE score_counts RENAME TO score_counts_by_row;"
        "CREATE TABLE score_counts ("
        " board text NOT NULL, span integer NOT NULL, score integer NOT NULL,"
        " entries bigint NOT NULL, PRIMARY KEY (board, span, score)) WITHOUT ROWID;"
        "INSERT INTO score_counts SELECT board, span, score, entries FROM score_counts_by_row;"
        "DROP TABLE score_counts_by_row;" +
            ScoreBlocks(" WITHOUT ROWID"),
        std::string(kVerifiedColumn),
        std::string(kVerifiedIndex),
    };
}

std::string ErrorOf(sqlite3* db) {
    return std::string("sqlite: ") + sqlite3_errmsg(db);
}

class SqliteConnection final : public SqlConnection {
public:
    // The writer's connection hands the log's growth to `checkpointer`; the others read.
    SqliteConnection(const std::string& path, bool migrate,
                     SqliteCheckpointer* checkpointer = nullptr) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("sqlite: " + path + ": " + message);
        }
        try {
            sqlite3_busy_timeout(db_, 5000);
            // With the write-ahead log an answered commit survives the server's crash; a
            // sync at every commit would also survive a power cut, at a tenth of the rate.
            Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL");
            if (migrate) Migrate();
            if (checkpointer) Write(checkpointer);
            for (std::size_t i = 0; i < kQueries.size(); ++i) {
                if (sqlite3_prepare_v3(db_, kQueries[i], -1, SQLITE_PREPARE_PERSISTENT,
                                       &statements_[i], nullptr) != SQLITE_OK) {
                    throw StoreError(ErrorOf(db_));
                }
                // SQLite numbers "$N" in the order they first appear: where each goes is
                // looked up once, here.
                auto& places = parameters_[i];
                for (int n = 1;; ++n) {
                    const int at = sqlite3_bind_parameter_index(statements_[i],
                                                                ("$" + std::to_string(n)).c_str());
                    if (at == 0) break;
                    places.push_back(at);
                }
            }
        } catch (...) {
            Close();
            throw;
        }
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    ~SqliteConnection() override { Close(); }

    SqlResult Run(Query query, const std::vector<SqlValue>& values) override {
        sqlite3_stmt* statement = statements_.at(static_cast<std::size_t>(query));
        const auto& places = parameters_[static_cast<std::size_t>(query)];
        if (values.size() != places.size()) throw StoreError("sqlite: wrong number of values");
        sqlite3_reset(statement);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const int at = places[i];
            const int status =
                std::holds_alternative<std::int64_t>(values[i])
                    ? sqlite3_bind_int64(statement, at, std::get<std::int64_t>(values[i]))
                    : sqlite3_bind_text(statement, at, std::get<std::string>(values[i]).data(),
                                        static_cast<int>(std::get<std::string>(values[i]).size()),
                                        SQLITE_TRANSIENT);
            if (status != SQLITE_OK) throw StoreError(ErrorOf(db_));
        }
        const int columns = sqlite3_column_count(statement);
        SqlResult result(columns);
        for (;;) {
            const int status = sqlite3_step(statement);
            if (status == SQLITE_DONE) break;
            if (status != SQLITE_ROW) {
                const std::string message = ErrorOf(db_);
                sqlite3_reset(statement);
                throw StoreError(message);
            }
            for (int column = 0; column < columns; ++column) {
                const auto* text = sqlite3_column_text(statement, column);
                if (!text) {
                    result.Add(std::nullopt);
                } else {
                    result.Add(std::string(
                        reinterpret_cast<const char*>(text),
                        static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
                }
            }
        }
        sqlite3_reset(statement);
        return result;
    }

    void Execute(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError("sqlite: " + message);
        }
    }

    // A file does not go away as a server does.
    bool Broken() const override { return false; }

    void Rest(bool waiting) override {
        if (checkpointer_) checkpointer_->Rest(db_, waiting);
    }

private:
    void Migrate() {
        MigrateSchema(*this, "BEGIN IMMEDIATE", "", Migrations(), [this]() -> std::optional<int> {
            std::optional<int> version;
            Select("SELECT version FROM ranking_schema",
                   [&](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); });
            return version;
        });
    }

    void Select(const char* sql, const std::function<void(sqlite3_stmt*)>& each) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw StoreError(ErrorOf(db_));
        }
        int status;
        while ((status = sqlite3_step(statement)) == SQLITE_ROW) each(statement);
        sqlite3_finalize(statement);
        if (status != SQLITE_DONE) throw StoreError(ErrorOf(db_));
    }

    void Close() {
        for (sqlite3_stmt*& statement : statements_) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
        sqlite3_close(db_);
        db_ = nullptr;
    }

    void Write(SqliteCheckpointer* checkpointer);

    sqlite3* db_ = nullptr;
    SqliteCheckpointer* checkpointer_ = nullptr;  // the writer's
    std::array<sqlite3_stmt*, kQueries.size()> statements_{};
    std::array<std::vector<int>, kQueries.size()> parameters_{};  // "$N" at [N - 1]
};

void SqliteConnection::Write(SqliteCheckpointer* checkpointer) {
    // The writer keeps the pages it changes (the indexes' upper levels, the counts) between
    // its transactions: no other connection writes.
    Execute("PRAGMA cache_size = -32768");
    checkpointer_ = checkpointer;
    sqlite3_wal_hook(
        db_,
        [](void* to, sqlite3*, const char*, int pages) {
            static_cast<SqliteCheckpointer*>(to)->Grown(pages);
            return SQLITE_OK;
        },
        checkpointer);
}

}  // namespace

std::unique_ptr<EntryStore> OpenSqliteStore(const std::string& path, int connections) {
    // SQLite counts the memory it holds under one lock that every connection takes at each
    // allocation: the writer and the readers would wait on each other for nothing.
    static const bool unlocked = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)unlocked;
    SqliteConnection first(path, true);  // the schema is there before the first request
    SqlDatabase database;
    database.connect = [path] { return std::make_unique<SqliteConnection>(path, false); };
    auto checkpointer = std::make_shared<SqliteCheckpointer>(path);
    database.connectWriter = [path, checkpointer] {
        return std::make_unique<SqliteConnection>(path, false, checkpointer.get());
    };
    database.beginWrite = "BEGIN IMMEDIATE";
    database.beginRead = "BEGIN";
    database.describe = "sqlite:" + path;
    return std::make_unique<SqlStore>(std::move(database), connections);
}
