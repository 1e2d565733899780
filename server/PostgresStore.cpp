// PostgreSQL implementation of the entry store: schema, prepared statements, bound values
// only.
#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <array>
#include <memory>
#include <string_view>

namespace {

// The schema, one step per version: step i brings version i to version i + 1.
constexpr std::array<const char*, EntryStore::kSchemaVersion> kMigrations = {
    "CREATE TABLE entries ("
    " id bigserial PRIMARY KEY,"
    " board smallint NOT NULL,"
    " game_day integer NOT NULL,"
    " score integer NOT NULL,"
    " initials text NOT NULL,"
    " name text NOT NULL,"
    " entered_at bigint NOT NULL,"
    " UNIQUE (initials, board, game_day, score));"
    "CREATE INDEX entries_by_score ON entries (board, score DESC, id);"
    "CREATE INDEX entries_by_day ON entries (board, game_day, score DESC);",
};

// Taken while the schema is checked, so that servers starting together migrate once.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(5926140114)";

struct Prepared {
    const char* name;
    const char* sql;
    int parameters;
};

constexpr Prepared kAdd = {
    "add",
    "INSERT INTO entries (board, game_day, score, initials, name, entered_at)"
    " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING",
    6};
constexpr Prepared kBoard = {
    "board",
    "SELECT initials, name, score, game_day FROM entries"
    " WHERE board = $1 AND game_day BETWEEN $2 AND $3 ORDER BY score DESC, id LIMIT $4",
    4};
// The same for all time, where an index in score order answers without the dates.
constexpr Prepared kBoardAll = {"board_all",
                                "SELECT initials, name, score, game_day FROM entries"
                                " WHERE board = $1 ORDER BY score DESC, id LIMIT $2",
                                2};
constexpr Prepared kPlaceAll = {"place_all",
                                "SELECT COUNT(*) FROM entries WHERE board = $1 AND score > $2", 2};
constexpr Prepared kPlace = {
    "place",
    "SELECT COUNT(*) FROM entries WHERE board = $1 AND game_day BETWEEN $2 AND $3 AND score > $4",
    4};

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string ErrorOf(PGconn* connection) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return "postgresql: " + message;
}

Result Check(PGconn* connection, PGresult* raw) {
    Result result(raw);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw StoreError(ErrorOf(connection));
    }
    return result;
}

Result Execute(PGconn* connection, const char* sql) {
    return Check(connection, PQexec(connection, sql));
}

void Migrate(PGconn* connection) {
    Execute(connection, "BEGIN");
    try {
        Execute(connection, kSchemaLock);
        Execute(connection, "CREATE TABLE IF NOT EXISTS ranking_schema (version integer NOT NULL)");
        const Result read = Execute(connection, "SELECT version FROM ranking_schema");
        const int version = PQntuples(read.get()) > 0 ? std::atoi(PQgetvalue(read.get(), 0, 0)) : 0;
        if (version > EntryStore::kSchemaVersion) {
            throw StoreError("the database has schema version " + std::to_string(version) +
                             ", newer than this server's " +
                             std::to_string(EntryStore::kSchemaVersion));
        }
        for (int step = version; step < EntryStore::kSchemaVersion; ++step) {
            Execute(connection, kMigrations[static_cast<std::size_t>(step)]);
        }
        if (version == 0) Execute(connection, "INSERT INTO ranking_schema (version) VALUES (0)");
        const std::string target = std::to_string(EntryStore::kSchemaVersion);
        const char* values[] = {target.c_str()};
        Check(connection, PQexecParams(connection, "UPDATE ranking_schema SET version = $1", 1,
                                       nullptr, values, nullptr, nullptr, 0));
        Execute(connection, "COMMIT");
    } catch (...) {
        PQclear(PQexec(connection, "ROLLBACK"));
        throw;
    }
}

}  // namespace

struct PostgresStore::Connection {
    Connection(const std::string& url, bool migrate) : pg(PQconnectdb(url.c_str())) {
        if (!pg) throw StoreError("postgresql: out of memory");
        try {
            if (PQstatus(pg) != CONNECTION_OK) throw StoreError(ErrorOf(pg));
            // Notices (such as "relation already exists, skipping") are not for the log.
            PQsetNoticeProcessor(
                pg, [](void*, const char*) {}, nullptr);
            if (migrate) Migrate(pg);
            for (const Prepared& statement : {kAdd, kBoard, kPlace, kBoardAll, kPlaceAll}) {
                Check(pg,
                      PQprepare(pg, statement.name, statement.sql, statement.parameters, nullptr));
            }
        } catch (...) {
            PQfinish(pg);
            throw;
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { PQfinish(pg); }

    // Runs a prepared statement with text values; a failure marks the connection for
    // replacement when the link itself is gone.
    Result Run(const Prepared& statement, const std::array<std::string, 6>& values) {
        std::array<const char*, 6> pointers{};
        for (std::size_t i = 0; i < pointers.size(); ++i) pointers[i] = values[i].c_str();
        PGresult* raw = PQexecPrepared(pg, statement.name, statement.parameters, pointers.data(),
                                       nullptr, nullptr, 0);
        if (PQstatus(pg) != CONNECTION_OK) broken = true;
        return Check(pg, raw);
    }

    PGconn* pg;
    bool broken = false;
};

PostgresStore::PostgresStore(std::string url, int connections)
    : url_(std::move(url)),
      pool_(connections, [this] { return std::make_unique<Connection>(url_, false); }) {
    Connection first(url_, true);
}

PostgresStore::~PostgresStore() = default;

namespace {

template <typename Lease>
Result RunOn(Lease& connection, const Prepared& statement,
             const std::array<std::string, 6>& values) {
    try {
        return connection->Run(statement, values);
    } catch (...) {
        if (connection->broken) connection.MarkBroken();
        throw;
    }
}

}  // namespace

AddOutcome PostgresStore::Add(const NewEntry& entry) {
    auto connection = pool_.Acquire();
    const Result result =
        RunOn(connection, kAdd,
              {std::to_string(entry.board), std::to_string(entry.day), std::to_string(entry.score),
               entry.initials, entry.name, std::to_string(entry.enteredAt)});
    return std::string_view(PQcmdTuples(result.get())) == "1" ? AddOutcome::Added
                                                              : AddOutcome::Duplicate;
}

std::vector<BoardRow> PostgresStore::Board(int board, DayRange range, int limit) {
    auto connection = pool_.Acquire();
    const std::string a = std::to_string(board), from = std::to_string(range.from),
                      to = std::to_string(range.to), count = std::to_string(limit);
    const Result result = range.Everything()
                              ? RunOn(connection, kBoardAll, {a, count, {}, {}, {}, {}})
                              : RunOn(connection, kBoard, {a, from, to, count, {}, {}});
    std::vector<BoardRow> rows;
    const int found = PQntuples(result.get());
    rows.reserve(static_cast<std::size_t>(found));
    for (int i = 0; i < found; ++i) {
        BoardRow row;
        row.initials = PQgetvalue(result.get(), i, 0);
        row.name = PQgetvalue(result.get(), i, 1);
        row.score = std::atoi(PQgetvalue(result.get(), i, 2));
        row.day = std::atoi(PQgetvalue(result.get(), i, 3));
        row.place = !rows.empty() && rows.back().score == row.score ? rows.back().place : i + 1;
        rows.push_back(std::move(row));
    }
    return rows;
}

int PostgresStore::Place(int board, DayRange range, int score) {
    auto connection = pool_.Acquire();
    const std::string a = std::to_string(board), from = std::to_string(range.from),
                      to = std::to_string(range.to), value = std::to_string(score);
    const Result result = range.Everything()
                              ? RunOn(connection, kPlaceAll, {a, value, {}, {}, {}, {}})
                              : RunOn(connection, kPlace, {a, from, to, value, {}, {}});
    return std::atoi(PQgetvalue(result.get(), 0, 0)) + 1;
}

std::string PostgresStore::Describe() const {
    return WithoutPassword(url_);
}

std::string WithoutPassword(const std::string& url) {
    std::string shown = url;
    // postgresql://user:secret@host/...
    const auto scheme = shown.find("://");
    if (scheme != std::string::npos) {
        const auto authorityEnd = shown.find_first_of("/?", scheme + 3);
        const auto at = shown.rfind('@', authorityEnd);
        if (at != std::string::npos && at > scheme) {
            const auto colon = shown.find(':', scheme + 3);
            if (colon != std::string::npos && colon < at) {
                shown.replace(colon + 1, at - colon - 1, "***");
            }
        }
    }
    // ...?password=secret&...
    for (std::size_t from = 0;;) {
        const auto key = shown.find("password=", from);
        if (key == std::string::npos) break;
        const auto start = key + 9;
        const auto end = shown.find('&', start);
        shown.replace(start, (end == std::string::npos ? shown.size() : end) - start, "***");
        from = start + 3;
    }
    return shown;
}
