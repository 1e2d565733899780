// Statements of one kind that come one after another in a batch are sent to PostgreSQL as one
// statement over arrays of their values: one execution for a group's inserts, one for its
// counts and one for its places, instead of one a row. Only the kinds a write group sends
// many of are merged; the results are split back, one a statement, as if each had run alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "server/SqlConnection.h"

// The statements over arrays, prepared beside the store's own.
struct MergedQuery {
    Query query;       // what it stands for
    const char* text;  // its text over arrays, one a value of `query`
};
extern const std::vector<MergedQuery> kMergedQueries;

// The index in kMergedQueries that stands for `query`, if any.
std::optional<std::size_t> MergedIndexOf(Query query);

// Whether the statements [from, to) (all of one mergeable kind) can go as one: a count
// changes a row once in a statement, so their keys must differ.
bool CanMerge(const std::vector<SqlStatement>& statements, std::size_t from, std::size_t to);

// The values of the statements [from, to) as array texts, one a column.
std::vector<std::string> ArrayValues(const std::vector<SqlStatement>& statements, std::size_t from,
                                     std::size_t to);

// The merged statement's rows shared out as the results each statement would have given.
std::vector<SqlResult> SplitResult(const std::vector<SqlStatement>& statements, std::size_t from,
                                   std::size_t to, const SqlResult& merged);
