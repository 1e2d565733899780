// The entry rules, with the password read back by the game's own code.
#include "server/EntryRules.h"

#include <algorithm>
#include <cctype>

#include "platform/TextCodec.h"
#include "ranking/RankingPassword.h"
#include "server/Ceilings.h"

namespace {

// The result is a view into the caller's text, which must outlive it. Text of nothing but blanks
// gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

CheckedEntry Refused(Refusal refusal, std::string reason) {
    CheckedEntry checked;
    checked.refusal = refusal;
    checked.reason = std::move(reason);
    return checked;
}

// The number of characters of valid UTF-8 without control characters; -1 otherwise.
long CountCharacters(std::string_view text) {
    long count = 0;
    // Each pass reads one whole sequence: i moves on by its length in bytes while count rises by
    // one.
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return -1;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + length > text.size()) return -1;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return -1;
            // Each following byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82 and ends as
            // 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Two-byte forms need no test here, since the lead bytes C0 and C1, which could only begin
        // overlong ones, were turned away above.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        // Covers tabs and line breaks, and also 0x80 to 0x9F, which arrive as two bytes and so
        // pass the lead byte tests.
        const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
        if (overlong || surrogate || control || code > 0x10FFFF) return -1;
        i += length;
    }
    return count;
}

}  // namespace

// There is no default case, so a compiler can warn when a new Refusal has no code; the return
// after the switch serves values outside the list.
std::string_view RefusalCode(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "accepted";
        case Refusal::Initials:
            return "initials";
        case Refusal::Name:
            return "name";
        case Refusal::Shape:
            return "password-shape";
        case Refusal::Decode:
            return "password-initials";
        case Refusal::Future:
            return "date-future";
        case Refusal::TooOld:
            return "date-too-old";
        case Refusal::Ceiling:
            return "score-ceiling";
        case Refusal::Duplicate:
            return "duplicate";
        case Refusal::Barred:
            return "barred";
        case Refusal::TooMany:
            return "too-many";
        case Refusal::TooLarge:
            return "too-large";
        case Refusal::BadRequest:
            return "bad-request";
        case Refusal::Unverified:
            return "replay-differs";
        case Refusal::Unchecked:
            return "replay-unchecked";
    }
    return "bad-request";
}

// 400 is for a form filled in wrongly, 422 for a well-formed password whose content is refused,
// and 503 for a replay that could not be checked.
int RefusalStatus(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return 201;
        case Refusal::Duplicate:
            return 409;
        case Refusal::Barred:
            return 403;
        case Refusal::TooMany:
            return 429;
        case Refusal::TooLarge:
            return 413;
        case Refusal::Decode:
        case Refusal::Ceiling:
        case Refusal::Future:
        case Refusal::TooOld:
        case Refusal::Unverified:
            return 422;
        case Refusal::Unchecked:
            return 503;
        case Refusal::Initials:
        case Refusal::Name:
        case Refusal::Shape:
        case Refusal::BadRequest:
            return 400;
    }
    return 400;
}

// Each test relies on those before it: the key needs the cleaned initials, the date needs a
// decoded record, and the ceiling needs its board. The first failure is the answer. Nothing is
// stored here; EntryDesk adds the time and address, and then asks the store about bars and
// duplicates.
CheckedEntry CheckEntry(const RankingSettings& settings, const EntryForm& form, const Day& today) {
    for (const std::string* field : {&form.initials, &form.password, &form.name}) {
        // Sizes are bounded before any text is converted or decoded.
        if (field->size() > kMaxFieldBytes) {
            return Refused(Refusal::TooLarge, "A field of the form is far too long.");
        }
    }

    // The game keeps initials as Latin-1 bytes, one a character, and makes the key from
    // them with the letters a to z in upper case; the form sends UTF-8.
    std::string_view typed = form.initials;
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
    const Latin1Text latin1 = Latin1FromUtf8(typed);
    const bool printable = std::all_of(latin1.bytes.begin(), latin1.bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 0x20 && u < 0x7F) || u >= 0xA0;
    });
    // In Latin-1 a byte is a character, so the size counts characters. Empty initials pass here
    // and are settled by HeldRankingInitials.
    if (!latin1.unstorable.empty() || latin1.bytes.size() > 3 || !printable) {
        return Refused(Refusal::Initials,
                       "Initials are the one to three letters, digits or marks typed in the "
                       "game (none typed there means 1UP).");
    }
    std::string initials = HeldRankingInitials(latin1.bytes);
    for (char& c : initials) {
        // Only a to z change, whatever the locale; an accented letter keeps its byte, or the key
        // would differ from the game's.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }

    const std::string_view name = Trimmed(form.name);
    const long characters = CountCharacters(name);
    // An empty name counts 0 characters and is accepted.
    if (characters < 0 || static_cast<std::size_t>(characters) > kMaxNameCharacters) {
        return Refused(Refusal::Name, "A display name is at most " +
                                          std::to_string(kMaxNameCharacters) +
                                          " characters, without control characters.");
    }

    const std::string_view password = Trimmed(form.password);
    const RankingDecodeResult decoded = DecodeRankingPassword(settings, password, initials);
    // A wrong shape is told apart from a failed decode because EntryDesk counts only the latter
    // towards a lock.
    if (!decoded.ok && decoded.wrongShape) {
        const std::string s(1, settings.separator);
        return Refused(Refusal::Shape,
                       "A password is four groups of four hexadecimal digits "
                       "joined by \"" +
                           s + "\", such as 1A2B" + s + "3C4D" + s + "5E6F" + s + "7A8B (" +
                           decoded.error + ").");
    }
    // Runs even when decoding failed. A Day may hold an impossible date, which only ok() shows.
    const Day day{std::chrono::year{YearPlayed(decoded.record.year, decoded.record.month,
                                               decoded.record.day, today)},
                  std::chrono::month{unsigned(decoded.record.month)},
                  std::chrono::day{unsigned(decoded.record.day)}};
    // A decoded date such as February 30 is answered like a failed decode. This has to come before
    // the conversions to sys_days below, which would turn an impossible date into another day.
    if (!decoded.ok || !day.ok()) {
        return Refused(Refusal::Decode,
                       "This password does not belong to the initials " + Utf8FromLatin1(initials) +
                           ": type both as the game's Internet Ranking Password window shows "
                           "them.");
    }
    if (std::chrono::sys_days{day} > std::chrono::sys_days{AddDays(today, kDaysAhead)}) {
        return Refused(Refusal::Future, "This password is dated " + DayText(day) +
                                            ", after today (" + DayText(today) +
                                            "): check the clock of the computer it came from.");
    }
    // A game exactly kDaysBack days old is still taken. The message gives the limit in words, so
    // it must be kept in step with that constant.
    if (std::chrono::sys_days{day} < std::chrono::sys_days{AddDays(today, -kDaysBack)}) {
        return Refused(Refusal::TooOld, "This password is dated " + DayText(day) +
                                            ", more than seven days ago: games are taken for "
                                            "a week.");
    }

    const BoardInfo& board = BoardFor(decoded.record.challengeGame, decoded.record.tableIndex);
    const int ceiling = BoardCeiling(board);
    // A score equal to the ceiling is accepted. EntryDesk counts this refusal as a wrong password,
    // like a failed decode.
    if (decoded.record.score > ceiling) {
        return Refused(Refusal::Ceiling,
                       "This password tells a score of " + std::to_string(decoded.record.score) +
                           " on " + std::string(board.name) + ", more than its rules can make (" +
                           std::to_string(ceiling) + " at most): it was not made by a game.");
    }

    CheckedEntry checked;
    checked.entry.board = board.id;
    checked.entry.day = DayKey(day);
    checked.entry.score = decoded.record.score;
    // Stored in upper case and as UTF-8, so "abc" and "ABC" are entered as the same initials.
    checked.entry.initials = Utf8FromLatin1(initials);
    checked.entry.name = std::string(name);
    return checked;
}

std::string DuplicateReason() {
    return "This password has been entered for these initials already: each game counts once.";
}

std::string BarredReason() {
    return "Entries with these initials are not taken from this address for a while.";
}

// A record's year is taken as it stands unless it is 2039, which may also mean a later year; the
// month and day then pick the year that falls in the accepted window. With today 5 March 2041, a
// record of 5 March 2039 is tried as 2042, too far ahead, and then as 2041, which fits.
int YearPlayed(int year, int month, int day, const Day& today) {
    constexpr int kLastYear = 2039;
    if (year != kLastYear) return year;
    const auto dated = [&](int y) {
        return Day{std::chrono::year{y}, std::chrono::month{unsigned(month)},
                   std::chrono::day{unsigned(day)}};
    };
    const auto first = std::chrono::sys_days{AddDays(today, -kDaysBack)};
    const auto last = std::chrono::sys_days{AddDays(today, kDaysAhead)};
    // Starts a year ahead because the window can reach over New Year: on 31 December a game dated
    // 1 January belongs to the next year.
    const int newest = static_cast<int>(today.year()) + 1;
    for (int y = newest; y >= kLastYear; --y) {
        const Day candidate = dated(y);
        // ok() comes first, since converting 29 February of a common year would give 1 March.
        if (candidate.ok() && std::chrono::sys_days{candidate} >= first &&
            std::chrono::sys_days{candidate} <= last) {
            return y;
        }
    }
    // Outside the window in every year: the latest date not after today, so that the
    // answer says how old it is rather than that it names no day.
    for (int y = newest; y >= kLastYear; --y) {
        const Day candidate = dated(y);
        // A date that passes here but failed the first loop lies before the window, so CheckEntry
        // answers TooOld.
        if (candidate.ok() && std::chrono::sys_days{candidate} <= last) return y;
    }
    // Reached when today is before 2038, as both loops are then empty, or when no year tried gives
    // a real date early enough. CheckEntry's own date tests then refuse the entry.
    return kLastYear;
}

// Stops at the first character that is no hexadecimal digit, so the result can be shorter than
// four or empty: "1a2b-3c4d" gives "1A2B", and "1g" gives "1".
std::string PasswordFirstGroup(std::string_view password) {
    password = Trimmed(password);
    std::string group;
    for (std::size_t i = 0; i < password.size() && i < 4; ++i) {
        // The cast matters: a negative char passed to isxdigit or toupper is undefined behaviour.
        if (!std::isxdigit(static_cast<unsigned char>(password[i]))) break;
        group += static_cast<char>(std::toupper(static_cast<unsigned char>(password[i])));
    }
    return group;
}
