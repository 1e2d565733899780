// The table of boards, named after the games and courses the game itself names.
#include "server/Boards.h"

#include <cctype>
#include <stdexcept>

#include "resources/GameTable.h"
#include "resources/Names.h"

namespace {

// Builds the list of boards from the game table and the course names, and converts between
// periods, ranges of day keys and span numbers. MakeBoards gives each board its id and slug;
// AllBoards builds the list once, and BoardFor and FindBoard search it. RangeOf turns a period
// into its first and last day, SpanOf reduces such a range to one number, and SpansOf gives the
// same numbers for a single day.
std::string Slug(std::string_view name) {
    std::string slug;
    for (char c : name) {
        // The character functions are undefined for negative values, which a plain char can hold.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) {
            slug += static_cast<char>(std::tolower(u));
        } else if (!slug.empty() && slug.back() != '-') {
            // A run of other characters gives one dash, and none at the start.
            slug += '-';
        }
    }
    return slug;
}

}  // namespace

std::vector<BoardInfo> MakeBoards(std::span<const GameRow> games,
                                  std::span<const std::string_view> courses) {
    std::vector<BoardInfo> boards;
    const auto add = [&boards](bool course, int index, std::string_view name) {
        BoardInfo board;
        // The id is the board's position in the list, while index is the place in its own table,
        // counted from 1. If the second of three games is unranked, the third gets id 1 and index
        // 3.
        board.id = static_cast<int>(boards.size());
        board.course = course;
        board.index = index;
        board.name = name;
        board.slug = Slug(name);
        boards.push_back(board);
    };
    // A game the password cannot name has no board; the others keep their ids.
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i].ranked) add(false, static_cast<int>(i) + 1, games[i].name);
    }
    for (std::size_t i = 0; i < courses.size(); ++i) add(true, static_cast<int>(i) + 1, courses[i]);
    return boards;
}

const std::vector<BoardInfo>& AllBoards() {
    // Built on the first call and never changed, so the references and pointers handed out below
    // stay good.
    static const std::vector<BoardInfo> boards = MakeBoards(kGameTable, kCourseNames);
    return boards;
}

const BoardInfo& BoardFor(bool course, int index) {
    for (const BoardInfo& board : AllBoards()) {
        if (board.course == course && board.index == index) return board;
    }
    throw std::out_of_range("no board for this game or course");
}

const BoardInfo* FindBoard(std::string_view slug) {
    for (const BoardInfo& board : AllBoards()) {
        if (board.slug == slug) return &board;
    }
    return nullptr;
}

std::optional<Period> ParsePeriod(std::string_view text) {
    for (Period period : kPeriods) {
        // Compares with PeriodName itself, so reading and writing a period cannot drift apart.
        if (PeriodName(period) == text) return period;
    }
    return std::nullopt;
}

std::string_view PeriodName(Period period) {
    switch (period) {
        case Period::Today:
            return "today";
        case Period::Month:
            return "month";
        case Period::All:
            return "all";
    }
    return "all";
}

std::string_view PeriodTitle(Period period) {
    switch (period) {
        case Period::Today:
            return "Today";
        case Period::Month:
            return "This month";
        case Period::All:
            return "All time";
    }
    return "All time";
}

DayRange RangeOf(Period period, const Day& today) {
    const int key = DayKey(today);
    switch (period) {
        case Period::Today:
            return {key, key};
        case Period::Month: {
            const std::chrono::year_month_day_last last{today.year(),
                                                        std::chrono::month_day_last{today.month()}};
            // For 20240215 the first day is 20240201, and the calendar gives the last as 20240229,
            // leap year included.
            return {key / 100 * 100 + 1, DayKey(Day{last})};
        }
        case Period::All:
            break;
    }
    return {0, 99999999};
}

int SpanOf(DayRange range) {
    // Everything is 0, a single day its own key, and a whole month the key without its day.
    if (range.Everything()) return 0;
    if (range.from == range.to) return range.from;
    const Day first = DayOfKey(range.from);
    // The range must run from the first of a month to that month's own end: 20240201 to 20240229
    // gives 202402, but an end of 20240228 throws.
    if (first.ok() && unsigned(first.day()) == 1 && RangeOf(Period::Month, first).to == range.to) {
        return range.from / 100;
    }
    throw std::invalid_argument("no period shows the days " + std::to_string(range.from) + " to " +
                                std::to_string(range.to));
}

std::array<int, 3> SpansOf(int dayKey) {
    // 20240215 gives 20240215, 202402 and 0, matching SpanOf for the day, its month and all time.
    return {dayKey, dayKey / 100, 0};
}
