// The HTML pages of the ranking server: the entry form, its answer, the boards. Every value
// that comes from a player or the database is escaped.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "server/Boards.h"
#include "server/EntryRules.h"
#include "server/EntryStore.h"

// Text made safe inside HTML elements and quoted attribute values.
std::string EscapeHtml(std::string_view text);

// The places an accepted entry takes, by period; 0 where its date is outside the period.
using Places = std::array<int, 3>;

// A board is shown a page at a time.
inline constexpr int kPageSize = 100;
struct BoardWindow {
    int offset = 0;  // entries before the page
    int limit = kPageSize;
    int total = 0;          // entries on the board for the period
    bool verified = false;  // the verified entries alone
};
// "/boards/three-peaks?period=all", with "&offset=N" past the first page; under /api/ for
// `json`; with "&verified=1" for the verified entries alone.
std::string BoardAddress(const BoardInfo& board, Period period, int offset = 0,
                         int limit = kPageSize, bool json = false, bool verified = false);

std::string EntryFormPage();
// The form again, filled with what was typed, under the reason it was refused.
std::string RefusedPage(const EntryForm& form, std::string_view reason);
// `positions` are the entry's places in the order of the board, which say the page it is on.
std::string AcceptedPage(const NewEntry& entry, const Places& places, const Places& positions);

// One board's leader beside its name on the page of all boards.
struct BoardSummary {
    const BoardInfo* board = nullptr;
    std::vector<BoardRow> leader;  // empty, or the best entry of all time
};
std::string BoardsPage(const std::vector<BoardSummary>& boards);
std::string BoardPage(const BoardInfo& board, Period period, const Day& today,
                      const std::vector<BoardRow>& rows, const BoardWindow& window);
std::string ErrorPage(int status, std::string_view message);

// The stylesheet the pages share.
std::string_view StyleSheet();
