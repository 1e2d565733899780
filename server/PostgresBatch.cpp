// The merged statements and the array texts they read.
#include "server/PostgresBatch.h"

#include <map>
#include <set>
#include <variant>

#include "server/EntryStore.h"

const std::vector<MergedQuery> kMergedQueries = {
    // Add: the new rows come back with their keys, to be matched to the statements.
    {Query::Add,
     "INSERT INTO entries (board, game_day, score, initials, name, entered_at, address, verified)"
     " SELECT * FROM unnest($1::text[], $2::integer[], $3::integer[], $4::text[], $5::text[],"
     " $6::bigint[], $7::text[], $8::integer[])"
     " ON CONFLICT DO NOTHING RETURNING board, game_day, score, initials, id"},
    // CountScores: the rows in the order given, so that locks are taken in key order.
    {Query::CountScores,
     "INSERT INTO score_counts (board, span, score, entries)"
     " SELECT * FROM unnest($1::text[], $2::integer[], $3::integer[], $4::bigint[])"
     " ON CONFLICT (board, span, score) DO UPDATE"
     " SET entries = score_counts.entries + EXCLUDED.entries"},
    {Query::CountBlocks,
     "INSERT INTO score_blocks (board, span, block, entries)"
     " SELECT * FROM unnest($1::text[], $2::integer[], $3::integer[], $4::bigint[])"
     " ON CONFLICT (board, span, block) DO UPDATE"
     " SET entries = score_blocks.entries + EXCLUDED.entries"},
    // Standing, for each score given: the same three sums, in the order given.
    {Query::Standing,
     "SELECT (SELECT COALESCE(SUM(entries), 0) FROM score_blocks b"
     "  WHERE b.board = q.board AND b.span = q.span AND b.block > q.block),"
     " (SELECT COALESCE(SUM(entries), 0) FROM score_counts c"
     "  WHERE c.board = q.board AND c.span = q.span AND c.score > q.score AND c.score < q.top),"
     " (SELECT COALESCE(SUM(entries), 0) FROM score_counts c"
     "  WHERE c.board = q.board AND c.span = q.span AND c.score = q.score)"
     " FROM unnest($1::text[], $2::integer[], $3::integer[], $4::integer[], $5::integer[])"
     " WITH ORDINALITY AS q(board, span, block, score, top, n) ORDER BY q.n"},
};

namespace {

std::string Text(const SqlValue& value) {
    return std::holds_alternative<std::int64_t>(value)
               ? std::to_string(std::get<std::int64_t>(value))
               : std::get<std::string>(value);
}

// A row's key as the statement's unique columns: board, span and score (or block).
std::string CountKey(const SqlStatement& statement) {
    return Text(statement.values.at(0)) + '\n' + Text(statement.values.at(1)) + '\n' +
           Text(statement.values.at(2));
}

// An entry's key as the unique index has it: board, date, score, initials.
std::string EntryKey(const std::vector<std::string>& cells) {
    return cells.at(0) + '\n' + cells.at(1) + '\n' + cells.at(2) + '\n' + cells.at(3);
}

}  // namespace

std::optional<std::size_t> MergedIndexOf(Query query) {
    for (std::size_t i = 0; i < kMergedQueries.size(); ++i) {
        if (kMergedQueries[i].query == query) return i;
    }
    return std::nullopt;
}

bool CanMerge(const std::vector<SqlStatement>& statements, std::size_t from, std::size_t to) {
    const Query query = statements.at(from).query;
    if (query != Query::CountScores && query != Query::CountBlocks) return true;
    std::set<std::string> keys;
    for (std::size_t i = from; i < to; ++i) {
        if (!keys.insert(CountKey(statements[i])).second) return false;
    }
    return true;
}

std::vector<std::string> ArrayValues(const std::vector<SqlStatement>& statements, std::size_t from,
                                     std::size_t to) {
    const std::size_t columns = statements.at(from).values.size();
    std::vector<std::string> arrays(columns, "{");
    for (std::size_t i = from; i < to; ++i) {
        for (std::size_t column = 0; column < columns; ++column) {
            std::string& array = arrays[column];
            if (i > from) array += ',';
            const SqlValue& value = statements[i].values.at(column);
            if (std::holds_alternative<std::int64_t>(value)) {
                array += std::to_string(std::get<std::int64_t>(value));
                continue;
            }
            // Quoted, so that any text (empty, with commas, braces or quotes) is one element.
            array += '"';
            for (char c : std::get<std::string>(value)) {
                if (c == '"' || c == '\\') array += '\\';
                array += c;
            }
            array += '"';
        }
    }
    for (std::string& array : arrays) array += '}';
    return arrays;
}

std::vector<SqlResult> SplitResult(const std::vector<SqlStatement>& statements, std::size_t from,
                                   std::size_t to, const SqlResult& merged) {
    const Query query = statements.at(from).query;
    std::vector<SqlResult> results;
    if (query == Query::CountScores || query == Query::CountBlocks) {
        results.resize(to - from);
        return results;
    }
    if (query == Query::Standing) {
        for (int row = 0; row < merged.Rows(); ++row) {
            SqlResult result(3);
            for (int column = 0; column < 3; ++column) result.Add(merged.Text(row, column));
            results.push_back(std::move(result));
        }
        if (results.size() != to - from)
            throw StoreError("postgresql: places missing from a batch");
        return results;
    }
    // Add: a statement whose entry came back was added (the first of equal ones only).
    std::map<std::string, std::string> ids;
    for (int row = 0; row < merged.Rows(); ++row) {
        ids[EntryKey({merged.Text(row, 0), merged.Text(row, 1), merged.Text(row, 2),
                      merged.Text(row, 3)})] = merged.Text(row, 4);
    }
    for (std::size_t i = from; i < to; ++i) {
        const auto& values = statements[i].values;
        SqlResult result(1);
        const auto found = ids.find(EntryKey(
            {Text(values.at(0)), Text(values.at(1)), Text(values.at(2)), Text(values.at(3))}));
        if (found != ids.end()) {
            result.Add(found->second);
            ids.erase(found);
        }
        results.push_back(std::move(result));
    }
    return results;
}
