// Where the ranking entries live: one small interface over the SQL store, on SQLite or on
// PostgreSQL as the database address says.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/Boards.h"

// An entry that passed the rules, about to be stored.
struct NewEntry {
    int board = 0;               // BoardInfo::id; the store keeps the board's slug
    int day = 0;                 // the game's date as a day key
    int score = 0;               // as the password tells it
    std::string initials;        // the three the game keeps, in upper case
    std::string name;            // the display name, may be empty
    std::int64_t enteredAt = 0;  // Unix seconds
    std::string address;         // the client's, for the operator to bar a cheat by
    bool verified = false;       // its replay played to its password
};

struct BoardRow {
    std::int64_t id = 0;
    int place = 0;  // equal scores share a place
    std::string initials;
    std::string name;
    int score = 0;
    int day = 0;
    bool verified = false;
};

// Why an operator took an entry off the boards.
struct HiddenMark {
    std::int64_t at = 0;  // Unix seconds
    std::string by;
    std::string why;
};

// An entry as the operator sees it, shown or hidden.
struct StoredEntry {
    std::int64_t id = 0;
    std::string board;  // slug
    std::string initials;
    std::string name;
    int score = 0;
    int day = 0;
    std::int64_t enteredAt = 0;
    std::string address;
    std::optional<HiddenMark> hidden;
};

// An initials-and-address pair that may enter nothing until a time.
struct Bar {
    std::int64_t id = 0;  // given by the store
    std::string initials;
    std::string address;
    std::int64_t until = 0;  // Unix seconds
    HiddenMark made;         // when, by whom and why it was made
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
    static constexpr int kSchemaVersion = 5;

    virtual ~EntryStore() = default;

    // Where a score stands on a board: its place, one more than the shown entries scoring
    // higher, and its position in the board's order as the newest entry of that score.
    struct Standing {
        int place = 1;
        int position = 0;  // the shown entries scoring as much or more
    };
    // What an entry added came to, and where it stands in each range asked for.
    struct Placed {
        AddOutcome outcome = AddOutcome::Duplicate;
        std::vector<Standing> standings;  // one a range, for an entry added
    };
    // Stores the entry, unless the same initials hold the same board, date and score
    // already: with the same initials, those decide the password, so this is the same
    // password entered twice. Returns once the entry is committed, with its standing on the
    // board in each of `ranges`, read in the transaction that stored it.
    virtual Placed AddPlaced(const NewEntry& entry, const std::vector<DayRange>& ranges) = 0;
    AddOutcome Add(const NewEntry& entry) { return AddPlaced(entry, {}).outcome; }
    // `limit` shown entries of a board with game dates in the range, from `offset` (0 is
    // the best), best first, equal scores in the order they were entered.
    virtual std::vector<BoardRow> Page(int board, DayRange range, int offset, int limit) = 0;
    std::vector<BoardRow> Board(int board, DayRange range, int limit) {
        return Page(board, range, 0, limit);
    }
    virtual Standing StandingOf(int board, DayRange range, int score) = 0;
    int Place(int board, DayRange range, int score) {
        return StandingOf(board, range, score).place;
    }
    // The shown entries of a board in the range.
    virtual int Count(int board, DayRange range) = 0;
    // Page and Count for the verified entries alone, places counted among them.
    virtual std::vector<BoardRow> VerifiedPage(int board, DayRange range, int offset,
                                               int limit) = 0;
    virtual int VerifiedCount(int board, DayRange range) = 0;
    // Whether a bar holds the pair at `now` (Unix seconds).
    virtual bool Barred(const std::string& initials, const std::string& address,
                        std::int64_t now) = 0;
    // The database answers.
    virtual void Ping() = 0;

    // For the operator: every entry of a board by its slug, hidden ones too, best first.
    virtual std::vector<StoredEntry> Listing(const std::string& board, int offset, int limit) = 0;
    virtual std::optional<StoredEntry> Find(std::int64_t id) = 0;
    // Takes an entry off the boards, kept with the mark; false when it is not there or
    // hidden already.
    virtual bool Hide(std::int64_t id, const HiddenMark& mark) = 0;
    // Puts a hidden entry back; false when it is not there or not hidden.
    virtual bool Restore(std::int64_t id) = 0;
    // Stores the bar and returns its id.
    virtual std::int64_t AddBar(const Bar& bar) = 0;
    virtual std::vector<Bar> Bars(std::int64_t now) = 0;

    // "sqlite:ranking.db", or a PostgreSQL address without its password.
    virtual std::string Describe() const = 0;
};

// Opens (and creates or brings up to date) the store at `url`: "sqlite:PATH" or
// "postgresql://..." (also "postgres://..."), with up to `connections` connections for
// requests served at once. Throws StoreError with the reason.
std::unique_ptr<EntryStore> OpenEntryStore(std::string_view url, int connections);
