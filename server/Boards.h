// The ranking boards, one per game and one per course, their names in addresses, and the
// periods a board is shown for.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/GameTable.h"
#include "server/Calendar.h"

struct BoardInfo {
    // The board's position in AllBoards(): the ranked games' boards by game id, then the
    // courses' by course id.
    int id = 0;
    bool course = false;
    int index = 1;  // the game id or course id, from 1
    std::string_view name;
    std::string slug;  // the name in addresses: "three-peaks", "pipsquare-ex"
};

// A board for each ranked row of `games` and for each of `courses`, games first.
std::vector<BoardInfo> MakeBoards(std::span<const GameRow> games,
                                  std::span<const std::string_view> courses);
// The boards of the game's own tables, games first, in id order.
const std::vector<BoardInfo>& AllBoards();
// The board of a game (course false) or a course, by its 1-based row in its table.
const BoardInfo& BoardFor(bool course, int index);
const BoardInfo* FindBoard(std::string_view slug);

enum class Period { Today, Month, All };

inline constexpr Period kPeriods[] = {Period::Today, Period::Month, Period::All};

// "today", "month", "all"; nothing for any other text.
std::optional<Period> ParsePeriod(std::string_view text);
std::string_view PeriodName(Period period);
// "Today", "This month", "All time".
std::string_view PeriodTitle(Period period);

// The game dates a board shows, as day keys, both ends included.
struct DayRange {
    int from = 0;
    int to = 0;
    bool Holds(int key) const { return key >= from && key <= to; }
    bool Everything() const { return from <= 0 && to >= 99999999; }
};

DayRange RangeOf(Period period, const Day& today);

// Entries are counted per score for each span of days a period can show: 0 for all time,
// YYYYMM for a month, YYYYMMDD for a day. The span of a period's range; throws
// std::invalid_argument for a range that is no period's.
int SpanOf(DayRange range);
// The spans a game of that day counts in.
std::array<int, 3> SpansOf(int dayKey);
