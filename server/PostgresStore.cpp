// PostgreSQL connections for the entry store, and its schema steps.
#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "server/PostgresBatch.h"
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

std::string MergedName(std::size_t index) {
    return "m" + std::to_string(index);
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
            for (std::size_t i = 0; i < kMergedQueries.size(); ++i) {
                Check(pg_,
                      PQprepare(pg_, MergedName(i).c_str(), kMergedQueries[i].text, 0, nullptr));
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
        const Texts texts(values);
        const std::string name = StatementName(static_cast<std::size_t>(query));
        return Rows(Checked(PQexecPrepared(pg_, name.c_str(), texts.Count(), texts.Pointers(),
                                           nullptr, nullptr, 0)));
    }

    // In pipeline mode: the statements go out together, runs of one kind merged into one
    // statement over arrays, then one sync, then the answers are read; one round trip
    // instead of one a statement.
    std::vector<SqlResult> RunAll(const std::vector<SqlStatement>& statements) override {
        if (statements.size() <= 1) return SqlConnection::RunAll(statements);
        // Each part sent: statements [from, to), merged when `merged`.
        struct Part {
            std::size_t from, to;
            std::optional<std::size_t> merged;
        };
        std::vector<Part> parts;
        for (std::size_t from = 0; from < statements.size();) {
            std::size_t to = from + 1;
            while (to < statements.size() && statements[to].query == statements[from].query) ++to;
            const std::optional<std::size_t> merged = MergedIndexOf(statements[from].query);
            if (merged && to - from > 1 && CanMerge(statements, from, to)) {
                parts.push_back({from, to, merged});
            } else {
                for (std::size_t i = from; i < to; ++i) parts.push_back({i, i + 1, std::nullopt});
            }
            from = to;
        }
        if (PQenterPipelineMode(pg_) != 1) throw StoreError(ErrorOf(pg_));
        std::optional<std::string> failure;
        for (const Part& part : parts) {
            std::vector<SqlValue> arrays;
            if (part.merged) {
                for (std::string& array : ArrayValues(statements, part.from, part.to)) {
                    arrays.emplace_back(std::move(array));
                }
            }
            const Texts texts(part.merged ? arrays : statements[part.from].values);
            const std::string name =
                part.merged ? MergedName(*part.merged)
                            : StatementName(static_cast<std::size_t>(statements[part.from].query));
            if (PQsendQueryPrepared(pg_, name.c_str(), texts.Count(), texts.Pointers(), nullptr,
                                    nullptr, 0) != 1) {
                failure = ErrorOf(pg_);
                break;
            }
        }
        if (PQpipelineSync(pg_) != 1 && !failure) failure = ErrorOf(pg_);
        // Every answer up to the sync is read, even after a failure, so that the connection
        // is left ready for the next statement (or found broken).
        std::vector<SqlResult> answers;
        for (int empty = 0; PQstatus(pg_) == CONNECTION_OK && empty < 2;) {
            const Result result(PQgetResult(pg_));
            if (!result) {
                ++empty;
                continue;
            }
            empty = 0;
            const ExecStatusType status = PQresultStatus(result.get());
            if (status == PGRES_PIPELINE_SYNC) break;
            if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
                if (!failure) answers.push_back(Rows(result));
            } else if (!failure) {
                failure = ErrorOf(pg_);
            }
        }
        if (PQexitPipelineMode(pg_) != 1 && !failure) failure = ErrorOf(pg_);
        if (failure) throw StoreError(*failure);
        if (answers.size() != parts.size()) {
            throw StoreError("postgresql: answers missing from a batch");
        }
        std::vector<SqlResult> results;
        results.reserve(statements.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (!parts[i].merged) {
                results.push_back(std::move(answers[i]));
                continue;
            }
            for (SqlResult& result :
                 SplitResult(statements, parts[i].from, parts[i].to, answers[i])) {
                results.push_back(std::move(result));
            }
        }
        return results;
    }

    void Execute(const std::string& sql) override { Checked(PQexec(pg_, sql.c_str())); }

    bool Broken() const override { return PQstatus(pg_) != CONNECTION_OK; }

private:
    // The values as the text the statements are sent.
    class Texts {
    public:
        explicit Texts(const std::vector<SqlValue>& values) {
            texts_.reserve(values.size());
            for (const SqlValue& value : values) {
                texts_.push_back(std::holds_alternative<std::int64_t>(value)
                                     ? std::to_string(std::get<std::int64_t>(value))
                                     : std::get<std::string>(value));
            }
            for (const std::string& text : texts_) pointers_.push_back(text.c_str());
        }
        int Count() const { return static_cast<int>(pointers_.size()); }
        const char* const* Pointers() const { return pointers_.data(); }

    private:
        std::vector<std::string> texts_;
        std::vector<const char*> pointers_;
    };

    static SqlResult Rows(const Result& result) {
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
    // A commit waits for the log to reach the disk: the next group's writes go on meanwhile.
    database.writers = 2;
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
