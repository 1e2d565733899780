// The rules an entry must pass before it is stored: initials and name as the form may hold
// them, a password of the right shape that deciphers under those initials, and a game date
// within the week before today (a day ahead allowed for clocks that differ), and a score
// its game or course can make.
#pragma once

#include <string>
#include <string_view>

#include "ranking/RankingSettings.h"
#include "server/Calendar.h"
#include "server/EntryStore.h"

// Why an entry was not taken; each has a code for the JSON answer and an HTTP status.
enum class Refusal {
    None,
    Initials,    // not up to three printable characters
    Name,        // too long, or holding control characters or broken UTF-8
    Shape,       // not four groups of four hexadecimal digits with the separator
    Decode,      // deciphers under these initials to no table, date and score
    Future,      // dated more than a day after today
    TooOld,      // dated more than seven days before today
    Ceiling,     // a score above the most its game or course can make
    Duplicate,   // this password was entered for these initials already
    Barred,      // the operator barred these initials from this address for a time
    TooMany,     // too many submissions from one address within a minute
    TooLarge,    // a request body or field beyond its limit
    BadRequest,  // not the fields an entry is made of
    Unverified,  // a replay came with the password and does not play to it
    Unchecked,   // a replay came with the password and could not be checked just now
};

std::string_view RefusalCode(Refusal refusal);
int RefusalStatus(Refusal refusal);

inline constexpr std::size_t kMaxNameCharacters = 24;
inline constexpr std::size_t kMaxFieldBytes = 256;  // any field, before it is read at all
inline constexpr int kDaysBack = 7;
inline constexpr int kDaysAhead = 1;

// What the player typed.
struct EntryForm {
    std::string initials;
    std::string password;
    std::string name;
};

struct CheckedEntry {
    Refusal refusal = Refusal::None;
    std::string reason;  // for the player, when refused
    NewEntry entry;      // when not refused; enteredAt is left to the caller
    bool Accepted() const { return refusal == Refusal::None; }
};

// Applies every rule but the duplicate one, which needs the store. Surrounding blanks of
// the password and name and blanks after the initials are not counted.
CheckedEntry CheckEntry(const RankingSettings& settings, const EntryForm& form, const Day& today);

// The reason given when the store already holds the entry.
std::string DuplicateReason();
// The reason given when a bar holds the initials and address.
std::string BarredReason();

// The password keeps years up to 2039, and writes 2039 for every later year too. The year a
// game of that month and day was played in: the latest from 2039 on that puts the date
// within the days taken around today, or failing that the latest such date not after
// today; 2039 when today is before it. The same as `year` for any other year.
int YearPlayed(int year, int month, int day, const Day& today);

// The first group of a password, for the log: at most four hexadecimal digits, nothing
// else of what was typed.
std::string PasswordFirstGroup(std::string_view password);
