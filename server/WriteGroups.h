// Writes that arrive together share one transaction: one thread takes every write waiting,
// runs them in one transaction on its own connection, commits, and only then answers each
// caller. While a commit runs, the next group gathers, so a crowd costs few commits and a
// lone write waits for nothing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "server/SqlConnection.h"

// How the entries counted per board, period span and score change in one transaction.
using CountChanges = std::map<std::tuple<std::string, int, int>, std::int64_t>;

class WriteGroups {
public:
    using Connect = std::function<std::unique_ptr<SqlConnection>()>;
    // One write, run inside the group's transaction. It may run twice (when the first try
    // of its group failed), so it sets its results rather than adding to them.
    using Work = std::function<void(SqlConnection&, CountChanges&)>;

    static constexpr std::size_t kMaxGroup = 512;

    // `begin` opens a write transaction in the database's words.
    WriteGroups(Connect connect, std::string begin);
    WriteGroups(const WriteGroups&) = delete;
    WriteGroups& operator=(const WriteGroups&) = delete;
    // Finishes the writes already waiting, then stops.
    ~WriteGroups();

    // Runs the write and returns once its transaction is committed; throws what failed it.
    void Run(Work work);

private:
    struct Job {
        Work work;
        std::promise<void> done;
    };
    void Loop();
    void Commit(std::vector<Job>& group);
    static void ApplyCounts(SqlConnection& connection, const CountChanges& changes);

    Connect connect_;
    std::string begin_;
    std::unique_ptr<SqlConnection> connection_;  // the writer thread's alone
    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread writer_;
};
