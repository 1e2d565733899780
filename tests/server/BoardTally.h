// What the server tests that stream many entries share: the entries' initials and dates, and
// a count of each entry over every board's all-time page as a server shows it.
#pragma once

#include <httplib.h>

#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "server/Boards.h"

// "YYYY-MM-DD" of a Unix time, in UTC.
inline std::string UtcDay(std::int64_t seconds) {
    const std::time_t when = seconds;
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// The initials of candidate number i: three characters of 36.
inline std::string CandidateInitials(int i) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    return {kChars[i % 36], kChars[i / 36 % 36], kChars[i / 1296 % 36]};
}

using EntryKey = std::tuple<std::string, int, std::string>;  // initials, score, date

// How often each entry appears on the boards' all-time pages; false when a board is not
// answered.
inline bool TallyBoards(httplib::Client& client, std::map<EntryKey, int>& seen) {
    for (const BoardInfo& board : AllBoards()) {
        const auto result = client.Get("/api/boards/" + std::string(board.slug) + "?period=all");
        if (!result || result->status != 200) return false;
        const nlohmann::json all = nlohmann::json::parse(result->body, nullptr, false);
        for (const nlohmann::json& row : all["entries"]) {
            ++seen[{row["initials"], row["score"], row["date"]}];
        }
    }
    return true;
}
