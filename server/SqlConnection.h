// One connection to the ranking database as the store uses it: the store's statements by
// name, values bound (never pasted into the text), rows read back as text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using SqlValue = std::variant<std::int64_t, std::string>;

// The rows a statement gave, each cell as text or null.
class SqlResult {
public:
    explicit SqlResult(int columns = 0) : columns_(columns) {}

    int Rows() const { return columns_ > 0 ? static_cast<int>(cells_.size()) / columns_ : 0; }
    bool Null(int row, int column) const { return !Cell(row, column).has_value(); }
    std::int64_t Int(int row, int column) const {
        const auto& cell = Cell(row, column);
        return cell ? std::stoll(*cell) : 0;
    }
    std::string Text(int row, int column) const { return Cell(row, column).value_or(""); }

    void Add(std::optional<std::string> cell) { cells_.push_back(std::move(cell)); }

private:
    const std::optional<std::string>& Cell(int row, int column) const {
        return cells_.at(static_cast<std::size_t>(row * columns_ + column));
    }

    int columns_;
    std::vector<std::optional<std::string>> cells_;
};

// The store's statements. Both databases read the same text, with the values as $1, $2...
enum class Query {
    Add,
    CountScores,
    CountBlocks,
    Standing,
    Count,
    Counts,
    Page,
    PageRange,
    Listing,
    Find,
    Hide,
    Restore,
    Bar,
    Barred,
    Bars,
    Ping,
    VerifiedPage,
    VerifiedCount,
};

inline constexpr std::array<const char*, 18> kQueries = {
    // Add: a row back when the entry was new.
    "INSERT INTO entries (board, game_day, score, initials, name, entered_at, address, verified)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT DO NOTHING RETURNING id",
    // CountScores
    "INSERT INTO score_counts (board, span, score, entries) VALUES ($1, $2, $3, $4)"
    " ON CONFLICT (board, span, score) DO UPDATE SET entries = score_counts.entries + $4",
    // CountBlocks
    "INSERT INTO score_blocks (board, span, block, entries) VALUES ($1, $2, $3, $4)"
    " ON CONFLICT (board, span, block) DO UPDATE SET entries = score_blocks.entries + $4",
    // Standing: the entries in the blocks above a score's ($3), those above it in its own
    // block (scores $4 to $5), and those of that score; at most a block's scores are read.
    "SELECT (SELECT COALESCE(SUM(entries), 0) FROM score_blocks"
    "  WHERE board = $1 AND span = $2 AND block > $3),"
    " (SELECT COALESCE(SUM(entries), 0) FROM score_counts"
    "  WHERE board = $1 AND span = $2 AND score > $4 AND score < $5),"
    " (SELECT COALESCE(SUM(entries), 0) FROM score_counts"
    "  WHERE board = $1 AND span = $2 AND score = $4)",
    // Count
    "SELECT COALESCE(SUM(entries), 0) FROM score_blocks WHERE board = $1 AND span = $2",
    // Counts: best first.
    "SELECT score, entries FROM score_counts WHERE board = $1 AND span = $2 AND entries > 0"
    " ORDER BY score DESC",
    // Page: all time, from a score down.
    "SELECT id, initials, name, score, game_day, verified FROM entries"
    " WHERE board = $1 AND score <= $2 AND hidden_at IS NULL"
    " ORDER BY score DESC, id LIMIT $3 OFFSET $4",
    // PageRange: games dated in a range.
    "SELECT id, initials, name, score, game_day, verified FROM entries"
    " WHERE board = $1 AND game_day BETWEEN $2 AND $3 AND score <= $4 AND hidden_at IS NULL"
    " ORDER BY score DESC, id LIMIT $5 OFFSET $6",
    // Listing: every entry of a board, hidden ones too.
    "SELECT id, board, initials, name, score, game_day, entered_at, address, hidden_at,"
    " hidden_by, hidden_why FROM entries WHERE board = $1 ORDER BY score DESC, id"
    " LIMIT $2 OFFSET $3",
    // Find
    "SELECT id, board, initials, name, score, game_day, entered_at, address, hidden_at,"
    " hidden_by, hidden_why FROM entries WHERE id = $1",
    // Hide: a row back when it was shown until now.
    "UPDATE entries SET hidden_at = $2, hidden_by = $3, hidden_why = $4"
    " WHERE id = $1 AND hidden_at IS NULL RETURNING board, game_day, score",
    // Restore
    "UPDATE entries SET hidden_at = NULL, hidden_by = NULL, hidden_why = NULL"
    " WHERE id = $1 AND hidden_at IS NOT NULL RETURNING board, game_day, score",
    // Bar
    "INSERT INTO bars (initials, address, until_at, made_at, made_by, why)"
    " VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
    // Barred
    "SELECT COUNT(*) FROM bars WHERE initials = $1 AND address = $2 AND until_at > $3",
    // Bars: those still in force.
    "SELECT id, initials, address, until_at, made_at, made_by, why FROM bars"
    " WHERE until_at > $1 ORDER BY id",
    // Ping
    "SELECT 1",
    // VerifiedPage: the verified entries of games dated in a range.
    "SELECT id, initials, name, score, game_day, verified FROM entries"
    " WHERE board = $1 AND game_day BETWEEN $2 AND $3 AND verified = 1 AND hidden_at IS NULL"
    " ORDER BY score DESC, id LIMIT $4 OFFSET $5",
    // VerifiedCount: those scoring above $4 (-1 for all of them).
    "SELECT COUNT(*) FROM entries"
    " WHERE board = $1 AND game_day BETWEEN $2 AND $3 AND verified = 1 AND hidden_at IS NULL"
    " AND score > $4",
};

// One of the store's statements with its values.
struct SqlStatement {
    Query query;
    std::vector<SqlValue> values;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;

    // Runs one of the store's statements with these values. Throws StoreError.
    virtual SqlResult Run(Query query, const std::vector<SqlValue>& values) = 0;
    // Runs the statements in order and gives their results in order: a database across a
    // link is sent them together, not one answer at a time. Throws StoreError at the first
    // that fails.
    virtual std::vector<SqlResult> RunAll(const std::vector<SqlStatement>& statements) {
        std::vector<SqlResult> results;
        results.reserve(statements.size());
        for (const SqlStatement& statement : statements) {
            results.push_back(Run(statement.query, statement.values));
        }
        return results;
    }
    // Runs statements without values: transactions, the schema. Throws StoreError.
    virtual void Execute(const std::string& sql) = 0;
    // True once the link to the database is gone: the connection is dropped, not reused.
    virtual bool Broken() const = 0;
    // Called by a writer between its transactions, once the last one's callers are being
    // answered, `waiting` when writes wait for it: upkeep that would otherwise hold them up.
    virtual void Rest(bool /*waiting*/) {}
};
