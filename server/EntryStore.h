// Where the ranking entries live: one small interface, with an SQLite and a PostgreSQL
// implementation chosen by the database address.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/Boards.h"

// An entry that passed the rules, about to be stored.
struct NewEntry {
    int board = 0;               // BoardInfo::id
    int day = 0;                 // the game's date as a day key
    int score = 0;               // as the password tells it
    std::string initials;        // the three the game keeps, in upper case
    std::string name;            // the display name, may be empty
    std::int64_t enteredAt = 0;  // Unix seconds
};

struct BoardRow {
    int place = 0;  // equal scores share a place
    std::string initials;
    std::string name;
    int score = 0;
    int day = 0;
};

enum class AddOutcome { Added, Duplicate };

// A failure of the database itself (unreachable, full, damaged): the request cannot be
// answered, but nothing that was accepted is lost.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EntryStore {
public:
    static constexpr int kSchemaVersion = 1;

    virtual ~EntryStore() = default;

    // Stores the entry, unless the same initials hold the same board, date and score
    // already: with the same initials, those decide the password, so this is the same
    // password entered twice. Returns once the entry is committed.
    virtual AddOutcome Add(const NewEntry& entry) = 0;
    // The best `limit` entries of a board with game dates in the range, best first, equal
    // scores in the order they were entered.
    virtual std::vector<BoardRow> Board(int board, DayRange range, int limit) = 0;
    // The place a score takes on a board: one more than the entries scoring higher.
    virtual int Place(int board, DayRange range, int score) = 0;
    // "sqlite:ranking.db", or a PostgreSQL address without its password.
    virtual std::string Describe() const = 0;
};

// Opens (and creates or brings up to date) the store at `url`: "sqlite:PATH" or
// "postgresql://..." (also "postgres://..."), with up to `connections` connections for
// requests served at once. Throws StoreError with the reason.
std::unique_ptr<EntryStore> OpenEntryStore(std::string_view url, int connections);
