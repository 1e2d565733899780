// PostgreSQL connections for the entry store, and its schema steps.
#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <array>
#include <memory>

#include "server/SqlStore.h"
#include "server/StoreSchema.h"

namespace {

// The schema, one step per version: step i brings version i to version i + 1.
std::array<std::string, EntryStore::kSchemaVersion> Migrations() {
    return {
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
        // Boards by slug, the client's address, hidden entries, counts and bars.
        "ALTER TABLE entries ALTER COLUMN board TYPE text USING (" + SlugOfFirstSchemaBoard() +
            ");"
            "ALTER TABLE entries ADD COLUMN address text NOT NULL DEFAULT '',"
            " ADD COLUMN hidden_at bigint, ADD COLUMN hidden_by text, ADD COLUMN hidden_why text;"
            "DROP INDEX entries_by_score;"
            "DROP INDEX entries_by_day;" +
            CountsAndBars("bigserial PRIMARY KEY"),
        // Counts by block.
        ScoreBlocks(""),
        std::string(kVerifiedColumn),
        std::string(kVerifiedIndex),
    };
}

// Taken while the schema is checked, so that servers starting together migrate once.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(5926140114)";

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

std::string StatementName(std::size_t index) {
    return "q" + std::to_string(index);
}

class PostgresConnection final : public SqlConnection {
public:
    PostgresConnection(const std::string& url, bool migrate) : pg_(PQconnectdb(url.c_str())) {
        if (!pg_) throw StoreError("postgresql: out of memory");
        try {
            if (PQstatus(pg_) != CONNECTION_OK) throw StoreError(ErrorOf(pg_));
            // Notices (such as "relation already exists, skipping") are not for the log.
            PQsetNoticeProcessor(
                pg_, [](void*, const char*) {}, nullptr);
            if (migrate) Migrate();
            for (std::size_t i = 0; i < kQueries.size(); ++i) {
                Check(pg_, PQprepare(pg_, StatementName(i).c_str(), kQueries[i], 0, nullptr));
            }
        } catch (...) {
            PQfinish(pg_);
            throw;
        }
    }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;
    ~PostgresConnection() override { PQfinish(pg_); }

    SqlResult Run(Query query, const std::vector<SqlValue>& values) override {
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const SqlValue& value : values) {
            texts.push_back(std::holds_alternative<std::int64_t>(value)
                                ? std::to_string(std::get<std::int64_t>(value))
                                : std::get<std::string>(value));
        }
        std::vector<const char*> pointers;
        for (const std::string& text : texts) pointers.push_back(text.c_str());
        const std::string name = StatementName(static_cast<std::size_t>(query));
        const Result result =
            Checked(PQexecPrepared(pg_, name.c_str(), static_cast<int>(pointers.size()),
                                   pointers.data(), nullptr, nullptr, 0));
        const int columns = PQnfields(result.get());
        SqlResult rows(columns);
        for (int row = 0; row < PQntuples(result.get()); ++row) {
            for (int column = 0; column < columns; ++column) {
                if (PQgetisnull(result.get(), row, column)) {
                    rows.Add(std::nullopt);
                } else {
                    rows.Add(std::string(
                        PQgetvalue(result.get(), row, column),
                        static_cast<std::size_t>(PQgetlength(result.get(), row, column))));
                }
            }
        }
        return rows;
    }

    void Execute(const std::string& sql) override { Checked(PQexec(pg_, sql.c_str())); }

    bool Broken() const override { return PQstatus(pg_) != CONNECTION_OK; }

private:
    Result Checked(PGresult* raw) { return Check(pg_, raw); }

    void Migrate() {
        MigrateSchema(*this, "BEGIN", kSchemaLock, Migrations(), [this]() -> std::optional<int> {
            const Result read = Checked(PQexec(pg_, "SELECT version FROM ranking_schema"));
            if (PQntuples(read.get()) == 0) return std::nullopt;
            return std::atoi(PQgetvalue(read.get(), 0, 0));
        });
    }

    PGconn* pg_;
};

}  // namespace

std::unique_ptr<EntryStore> OpenPostgresStore(const std::string& url, int connections) {
    PostgresConnection first(url, true);
    SqlDatabase database;
    database.connect = [url] { return std::make_unique<PostgresConnection>(url, false); };
    database.beginWrite = "BEGIN";
    database.beginRead = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
    database.describe = WithoutPassword(url);
    return std::make_unique<SqlStore>(std::move(database), connections);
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
