// What the schema steps of both databases share: the boards as the first schema numbered
// them, and the tables of counts and bars.
#pragma once

#include <array>
#include <string>
#include <string_view>

// The first schema kept a board as its position in the table of games, then courses. These
// are those positions' boards, fixed for good: the table may grow, the old rows may not move.
inline constexpr std::array<std::string_view, 18> kFirstSchemaBoards = {
    "three-peaks",    "5-on-3",          "21",           "5x5-poker",    "form-11",
    "three-peaks-ex", "5-on-3-ex",       "21-ex",        "memory-deck",  "pipsquare-3",
    "pipsquare-ex",   "for-fun",         "brain-teaser", "casino-night", "luck-tester",
    "for-fun-ii",     "brain-teaser-ii", "random",
};

// An SQL expression giving the slug of the first schema's `board` position; a position no
// board had keeps its number, as "board-N", so that nothing is lost.
inline std::string SlugOfFirstSchemaBoard() {
    std::string sql = "CASE board";
    for (std::size_t i = 0; i < kFirstSchemaBoards.size(); ++i) {
        sql += " WHEN " + std::to_string(i) + " THEN '" + std::string(kFirstSchemaBoards[i]) + "'";
    }
    return sql + " ELSE 'board-' || board END";
}

// Whether an entry's replay played to its password: entries from before it are not verified.
inline constexpr std::string_view kVerifiedColumn =
    "ALTER TABLE entries ADD COLUMN verified integer NOT NULL DEFAULT 0;";

// The verified entries are few and read by themselves, best first.
inline constexpr std::string_view kVerifiedIndex =
    "CREATE INDEX entries_verified_by_score ON entries (board, score DESC, id)"
    " WHERE hidden_at IS NULL AND verified = 1;";

// Scores are also counted by blocks of this many points (a score below 500000 falls in one of
// 100), so that a place sums at most 100 blocks and one block's scores.
inline constexpr int kScoreBlock = 5000;

// The counts by block, filled from the counts by score. `clustered` is how the database keeps
// a table in the order of its key ("" where that is the only way).
inline std::string ScoreBlocks(std::string_view clustered) {
    return "CREATE TABLE score_blocks ("
           " board text NOT NULL, span integer NOT NULL, block integer NOT NULL,"
           " entries bigint NOT NULL, PRIMARY KEY (board, span, block))" +
           std::string(clustered) +
           ";"
           "INSERT INTO score_blocks (board, span, block, entries)"
           " SELECT board, span, score / " +
           std::to_string(kScoreBlock) +
           ", SUM(entries) FROM score_counts GROUP BY board, span, score / " +
           std::to_string(kScoreBlock) + ";";
}

// Once `entries` holds slugs: its indexes, the counts per score (filled from the entries
// there) and the bars. `id` is the databases' own kind of key column.
inline std::string CountsAndBars(std::string_view id) {
    return "CREATE INDEX entries_shown_by_score ON entries (board, score DESC, id)"
           " WHERE hidden_at IS NULL;"
           "CREATE INDEX entries_shown_by_day ON entries (board, game_day, score DESC, id)"
           " WHERE hidden_at IS NULL;"
           "CREATE TABLE score_counts ("
           " board text NOT NULL, span integer NOT NULL, score integer NOT NULL,"
           " entries bigint NOT NULL, PRIMARY KEY (board, span, score));"
           "INSERT INTO score_counts (board, span, score, entries)"
           " SELECT board, 0, score, COUNT(*) FROM entries GROUP BY board, score;"
           "INSERT INTO score_counts (board, span, score, entries)"
           " SELECT board, game_day / 100, score, COUNT(*) FROM entries"
           " GROUP BY board, game_day / 100, score;"
           "INSERT INTO score_counts (board, span, score, entries)"
           " SELECT board, game_day, score, COUNT(*) FROM entries GROUP BY board, game_day, score;"
           "CREATE TABLE bars (id " +
           std::string(id) +
           ", initials text NOT NULL, address text NOT NULL, until_at bigint NOT NULL,"
           " made_at bigint NOT NULL, made_by text NOT NULL, why text NOT NULL);"
           "CREATE INDEX bars_by_pair ON bars (initials, address, until_at);";
}
