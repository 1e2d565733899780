// The boards last read from the store, kept for a moment so that a crowd of readers costs
// one query a board: an entry taken for a board makes its copies stale at once, and any copy
// is read again after a second, for entries that other servers on the same database took.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Boards.h"
#include "server/EntryStore.h"

struct CachedBoard {
    std::uint64_t version = 0;
    int day = 0;  // the day its periods were counted from
    std::chrono::steady_clock::time_point read;
    std::vector<BoardRow> rows;
    int total = 0;     // entries on the board for the period
    std::string json;  // the API's answer, made once
};

class BoardCache {
public:
    static constexpr std::chrono::milliseconds kMaxAge{1000};

    // The board's version now: take it before reading the store, and store the copy with it.
    std::uint64_t Version(int board) const;
    // A copy still good for the day, or nothing.
    std::shared_ptr<const CachedBoard> Find(int board, Period period, int day,
                                            std::chrono::steady_clock::time_point now) const;
    void Keep(int board, Period period, std::shared_ptr<const CachedBoard> copy);
    // An entry was added to the board.
    void Changed(int board);

private:
    static constexpr std::size_t kBoards = 18;
    static constexpr std::size_t kPeriodCount = 3;

    std::array<std::atomic<std::uint64_t>, kBoards> versions_{};
    mutable std::mutex mutex_;
    std::array<std::array<std::shared_ptr<const CachedBoard>, kPeriodCount>, kBoards> copies_;
};
