// Writes that arrive together share one transaction: one thread takes every write waiting,
// runs them in one transaction on its own connection, commits, and only then are the
// callers answered (by a second thread, so that the next group starts at once). While a
// commit runs, the next group gathers, so a crowd costs few commits and a lone write waits
// for nothing. An entry's places are read in the transaction that adds it, after the
// group's counts: in the same trip to the database as the counts themselves.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "server/EntryStore.h"
#include "server/SqlConnection.h"

// How the entries counted per board, period span and score change in one transaction.
using CountChanges = std::map<std::tuple<std::string, int, int>, std::int64_t>;

// An entry shown or hidden moves the counts of each period span it falls in.
void ChangeCounts(CountChanges& changes, const std::string& board, int day, int score, int change);

// Where a score stands among the shown entries of a board's span, from the counts; read by
// `StandingAt` from the statement's result.
SqlStatement StandingStatement(const std::string& board, int span, int score);
EntryStore::Standing StandingAt(const SqlResult& result);

// An entry to add in a group, and what the group found.
struct EntryWrite {
    std::string board;  // slug
    int day = 0;
    int score = 0;
    std::vector<SqlValue> values;  // Query::Add's
    std::vector<int> spans;        // where its places are wanted
    // Set by the group (anew when it is tried again):
    bool added = false;
    std::vector<EntryStore::Standing> standings;  // one a span, when added
};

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
    // Adds the entry (unless it is there already) and reads its places, likewise.
    void Add(EntryWrite& entry);

private:
    struct Job {
        Work work;                    // a write of its own, or
        EntryWrite* entry = nullptr;  // an entry
        std::promise<void> done;
    };
    struct Answer {
        std::vector<Job> group;
        std::exception_ptr failure;
    };
    void Wait(Job job);
    void Loop();
    void Commit(std::vector<Job>& group);
    void Transact(std::vector<Job>& group);
    void AnswerLoop();

    Connect connect_;
    std::string begin_;
    std::unique_ptr<SqlConnection> connection_;  // the writer thread's alone
    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::mutex answerMutex_;
    std::condition_variable answersWaiting_;
    std::deque<Answer> answers_;
    bool answersStopping_ = false;
    std::thread answerer_;
    std::thread writer_;
};
