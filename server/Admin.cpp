// The operator's commands: the words read, the store opened, one JSON line for each act.
#include "server/Admin.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>

#include "server/Ceilings.h"
#include "server/EntryLimits.h"

// Turns an operator's command line into one listing or one act on the entry store, and into an
// exit status. Read sorts the words into positional ones and options, and RunAdmin checks them in
// full before it opens the store, so a mistyped command answers 2 without touching the database.
// Number and Duration refuse bad text with an empty optional, which RunAdmin turns into a usage
// message. An act is logged only after the store has accepted it.
const char* const kAdminUsage =
    "usage: pipsquare-ranking admin [--database URL] COMMAND\n"
    "  list BOARD [--offset N] [--limit N]   a board's entries with their ids, hidden ones too\n"
    "  remove ID --why TEXT [--by NAME]      take an entry off the boards (it is kept)\n"
    "  restore ID [--why TEXT] [--by NAME]   put a removed entry back\n"
    "  bar INITIALS ADDRESS --for TIME --why TEXT [--by NAME]\n"
    "                                        take no entry with these initials from this\n"
    "                                        address for TIME (such as 90m, 12h, 30d)\n"
    "  bars                                  the bars in force\n"
    "  ceilings                              the highest score each board can hold, and one\n"
    "                                        round of each game\n"
    "  BOARD is a board's name in addresses, such as three-peaks; NAME defaults to $USER.\n";

namespace {

using Json = nlohmann::json;

// When error is not empty, the other two hold only what was read before the mistake. An option
// given twice keeps its last value.
struct Words {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string error;
};

// Options take one value each; the rest are the command and its arguments, in order.
Words Read(const std::vector<std::string>& words) {
    static const char* const kOptions[] = {"--database", "--offset", "--limit",
                                           "--why",      "--by",     "--for"};
    Words read;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Only two dashes mark an option, so a word such as -5 counts as positional.
        if (!word.starts_with("--")) {
            read.positional.push_back(word);
            continue;
        }
        bool known = false;
        for (const char* option : kOptions) known = known || word == option;
        if (!known) {
            read.error = "unknown option " + word;
        } else if (i + 1 == words.size()) {
            read.error = word + " needs a value";
        } else {
            // The next word is taken as the value whatever it looks like, even when it begins with
            // two dashes, and the increment keeps the loop from reading it again.
            read.options[word] = words[++i];
            continue;
        }
        return read;
    }
    return read;
}

std::optional<std::int64_t> Number(const std::string& text, std::int64_t low, std::int64_t high) {
    // Eighteen digits stay below 10^18, which fits in 64 bits, so the loop needs no overflow
    // check. Longer text is refused even when it is only leading zeros.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        // Signs, spaces and points are refused too, so a negative number cannot get through.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// "90m", "12h", "30d", "45s": seconds.
std::optional<std::int64_t> Duration(const std::string& text) {
    // The shortest duration is one digit and its unit.
    if (text.size() < 2) return std::nullopt;
    static const std::map<char, std::int64_t> kUnits = {
        {'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
    const auto unit = kUnits.find(text.back());
    if (unit == kUnits.end()) return std::nullopt;
    const auto count = Number(text.substr(0, text.size() - 1), 1, 100000);
    if (!count) return std::nullopt;
    // "90m" gives 90 * 60 = 5400. The largest product, 100000 days, is 8640000000 seconds: too
    // much for 32 bits but far inside 64.
    return *count * unit->second;
}

std::string Stamp(std::int64_t seconds) {
    const auto day = DayOf(std::chrono::system_clock::time_point(std::chrono::seconds(seconds)));
    // The remainder of a negative number is negative in C++, so a day is added and the remainder
    // taken again: -1 becomes 86399, which is 23:59:59 of the day before.
    const std::int64_t inDay = ((seconds % 86400) + 86400) % 86400;
    char time[16];
    std::snprintf(time, sizeof time, "T%02d:%02d:%02dZ", static_cast<int>(inDay / 3600),
                  static_cast<int>(inDay / 60 % 60), static_cast<int>(inDay % 60));
    return DayText(day) + time;
}

std::string Operator(const Words& read) {
    const auto by = read.options.find("--by");
    if (by != read.options.end()) return by->second;
    const char* user = std::getenv("USER");
    // An empty USER counts as unset, so the name falls to "unknown" instead of a blank.
    return user && *user ? user : "unknown";
}

Json EntryJson(const StoredEntry& entry) {
    return {{"entry", entry.id},    {"board", entry.board},          {"initials", entry.initials},
            {"score", entry.score}, {"date", DayKeyText(entry.day)}, {"address", entry.address}};
}

void LogAct(std::ostream& log, std::int64_t now, const std::string& act, Json details) {
    Json line = {{"time", Stamp(now)}, {"act", act}};
    // On equal keys update would replace the value, so details must not carry "time" or "act" of
    // their own.
    line.update(details);
    // Names and reasons come from the shell and may not be valid UTF-8, on which a strict dump
    // throws, after the store has already changed. The replace mode writes a substitute character
    // instead. Line breaks inside a string are escaped, so each act stays on one line.
    log << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
}

void PrintListing(std::ostream& out, const std::vector<StoredEntry>& entries) {
    out << "id\tscore\tdate\tinitials\tname\taddress\tentered\tstate\n";
    for (const StoredEntry& entry : entries) {
        // The columns are separated by tabs and must keep the order of the heading above.
        out << entry.id << '\t' << entry.score << '\t' << DayKeyText(entry.day) << '\t'
            << entry.initials << '\t' << entry.name << '\t' << entry.address << '\t'
            << Stamp(entry.enteredAt) << '\t';
        if (entry.hidden) {
            out << "removed " << Stamp(entry.hidden->at) << " by " << entry.hidden->by << ": "
                << entry.hidden->why;
        } else {
            out << "shown";
        }
        out << '\n';
    }
}

}  // namespace

int RunAdmin(const std::vector<std::string>& words, std::ostream& out, std::ostream& log,
             std::ostream& err, AdminClock clock) {
    // Handled ahead of Read, which would refuse --help as an unknown option.
    if (words.size() == 1 && (words[0] == "help" || words[0] == "--help")) {
        out << kAdminUsage;
        return 0;
    }
    const Words read = Read(words);
    // Returns the status as well as printing, so each check can report and leave in one statement.
    const auto usage = [&](const std::string& message) {
        err << "pipsquare-ranking admin: " << message << '\n' << kAdminUsage;
        return 2;
    };
    if (!read.error.empty()) return usage(read.error);
    if (read.positional.empty()) return usage("which command?");
    const std::string& command = read.positional[0];
    const std::size_t arguments = read.positional.size() - 1;
    // Null means the option was not given. Otherwise the pointer leads into read, which outlives
    // every use here.
    const auto option = [&](const char* name) -> const std::string* {
        const auto found = read.options.find(name);
        return found == read.options.end() ? nullptr : &found->second;
    };

    // Needs no database, so it is answered before any store is opened.
    if (command == "ceilings") {
        if (arguments != 0) return usage("ceilings takes nothing more");
        // A game's board holds whole games; the ceiling of one round is shown beside it.
        out << "board\tceiling\tround\n";
        for (const BoardInfo& board : AllBoards()) {
            out << board.slug << '\t' << BoardCeiling(board) << '\t'
                << (board.course ? "" : std::to_string(RoundCeiling(board.index))) << '\n';
        }
        return 0;
    }

    // Every other command works on the database: its words are checked before it is opened.
    std::optional<std::int64_t> id, offset = 0, limit = 50, duration;
    if (command == "list") {
        if (arguments != 1) return usage("list takes one board");
        // A bad number replaces the default with an empty optional, and that is how the test below
        // tells a wrong value from an absent option.
        if (const auto* text = option("--offset")) offset = Number(*text, 0, 1000000000);
        if (const auto* text = option("--limit")) limit = Number(*text, 1, 1000);
        if (!offset || !limit) return usage("--offset is 0 or more, --limit 1 to 1000");
    } else if (command == "remove" || command == "restore") {
        if (arguments != 1) return usage(command + " takes one entry id");
        id = Number(read.positional[1], 1, std::numeric_limits<std::int64_t>::max());
        if (!id) return usage("an entry id is a number, as list shows it");
        if (command == "remove" && !option("--why")) return usage("remove needs --why");
    } else if (command == "bar") {
        if (arguments != 2) return usage("bar takes initials and an address");
        if (!option("--why") || !option("--for")) return usage("bar needs --for and --why");
        duration = Duration(*option("--for"));
        if (!duration) return usage("--for is a count and a unit: 45s, 90m, 12h or 30d");
    } else if (command != "bars") {
        // Tested ahead of the count for bars, so an unknown command is named as such whatever
        // words follow it.
        return usage("no command " + command);
    } else if (arguments != 0) {
        return usage("bars takes nothing more");
    }

    const std::string* database = option("--database");
    // The clock is read once, so the mark, the end of a bar and the log line all carry the same
    // second.
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(clock().time_since_epoch()).count();
    try {
        // Opened inside the try, so a StoreError raised here also ends in a message and status 1.
        const auto store = OpenEntryStore(database ? *database : "sqlite:ranking.db", 1);
        if (command == "list") {
            // The casts lose nothing, as the checks above hold the offset to 1000000000 and the
            // limit to 1000.
            PrintListing(out, store->Listing(read.positional[1], static_cast<int>(*offset),
                                             static_cast<int>(*limit)));
            return 0;
        }
        if (command == "bars") {
            out << "id\tinitials\taddress\tuntil\tmade\tby\twhy\n";
            for (const Bar& bar : store->Bars(now)) {
                out << bar.id << '\t' << bar.initials << '\t' << bar.address << '\t'
                    << Stamp(bar.until) << '\t' << Stamp(bar.made.at) << '\t' << bar.made.by << '\t'
                    << bar.made.why << '\n';
            }
            return 0;
        }
        // Only restore can arrive here without --why, and its reason is then empty; remove and bar
        // were turned away earlier.
        const HiddenMark mark{now, Operator(read), option("--why") ? *option("--why") : ""};
        if (command == "bar") {
            // Initials as the store keeps them (three, in upper case); the address as the
            // limits count it (IPv6 by its /64).
            std::string initials = read.positional[1];
            // Only ASCII letters are raised and the end is filled with spaces, so "ab" becomes "AB
            // ".
            for (char& c : initials) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            }
            while (initials.size() < 3) initials += ' ';
            // The id is 0 because the bar has none yet; AddBar returns the one that goes into the
            // log.
            const Bar bar{0, initials, EntryLimits::ClientKey(read.positional[2]), now + *duration,
                          mark};
            const std::int64_t barId = store->AddBar(bar);
            LogAct(log, now, "bar",
                   {{"bar", barId},
                    {"initials", bar.initials},
                    {"address", bar.address},
                    {"until", Stamp(bar.until)},
                    {"by", mark.by},
                    {"why", mark.why}});
            return 0;
        }
        // Read before the change, so that this copy still holds the mark of the removal which a
        // restore is about to lift.
        const std::optional<StoredEntry> entry = store->Find(*id);
        if (!entry) {
            err << "pipsquare-ranking admin: there is no entry " << *id << '\n';
            return 1;
        }
        const bool removing = command == "remove";
        // False means the entry was already in the state asked for. That ends with status 1 and no
        // log line, so the log holds only real changes.
        const bool changed = removing ? store->Hide(*id, mark) : store->Restore(*id);
        if (!changed) {
            err << "pipsquare-ranking admin: entry " << *id
                << (removing ? " is removed already\n" : " is not removed\n");
            return 1;
        }
        Json details = EntryJson(*entry);
        details["by"] = mark.by;
        details["why"] = mark.why;
        // Taken from the earlier copy, these fields keep in the log who removed the entry, when
        // and why, beside who restored it.
        if (!removing && entry->hidden) {
            details["removedAt"] = Stamp(entry->hidden->at);
            details["removedBy"] = entry->hidden->by;
            details["removedWhy"] = entry->hidden->why;
        }
        LogAct(log, now, command, details);
        return 0;
    } catch (const StoreError& error) {
        err << "pipsquare-ranking admin: " << error.what() << '\n';
        return 1;
    }
}
