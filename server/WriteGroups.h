// Writes that arrive together share one transaction: a writer thread takes every write
// waiting, runs them in one transaction on its own connection, commits, and only then are
// the callers answered (by a thread of their own, so that the next group starts at once).
// While a commit runs, the next group gathers, so a crowd costs few commits and a lone write
// waits for nothing.
//
// An entry's places are the committed counts, read once every group before is committed,
// plus the changes of its own group. The committed counts are read by place readers of
// their own while the writer writes: a group's time is then its writes' alone.
//
// With more than one writer (for a database across a link, whose commit waits for its log
// to reach the disk), the next group starts once the last one has written its rows: its
// rows go in while the last group counts and commits, and it counts and reads its places
// only once the last group has committed. The groups so commit one after another, each
// seeing all before it, and no group ever waits for a later one.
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
#include "server/PlaceReaders.h"
#include "server/SqlConnection.h"

// How the entries counted per board, period span and score change in one transaction.
using CountChanges = std::map<std::tuple<std::string, int, int>, std::int64_t>;

// An entry shown or hidden moves the counts of each period span it falls in.
void ChangeCounts(CountChanges& changes, const std::string& board, int day, int score, int change);

// Where a score stands among the shown entries of a board's span, from the counts; read by
// `StandingAt` from the statement's result, with the changes not yet in those counts.
SqlStatement StandingStatement(const std::string& board, int span, int score);
EntryStore::Standing StandingAt(const SqlResult& result, const CountChanges& pending = {},
                                const std::string& board = {}, int span = 0, int score = 0);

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

    // `begin` opens a write transaction in the database's words; `writers` threads (and
    // connections) overlap one group's commit with the next group's writes; `readers`
    // connections, made by `connectReader`, read the places while the writers write.
    WriteGroups(Connect connect, std::string begin, int writers, Connect connectReader,
                int readers);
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
    // A writer's own connection, and the group it holds.
    struct Writer {
        std::unique_ptr<SqlConnection> connection;
        long group = 0;  // its number, from 1 in the order taken
    };
    void Wait(Job job);
    void Loop();
    void Commit(Writer& writer, std::vector<Job>& group);
    void Transact(Writer& writer, std::vector<Job>& group);
    // The group's stage reached (under `mutex_`); the others are told.
    void Reached(long& stage, long group);
    void AnswerLoop();

    Connect connect_;
    std::string begin_;
    std::mutex mutex_;
    std::condition_variable waiting_;  // for writes, and for the groups' stages
    std::deque<Job> queue_;
    bool stopping_ = false;
    long taken_ = 0;      // the last group taken
    long written_ = 0;    // the last group whose own rows are written (or that failed)
    long committed_ = 0;  // the last group done
    std::mutex answerMutex_;
    std::condition_variable answersWaiting_;
    std::deque<Answer> answers_;
    bool answersStopping_ = false;
    std::thread answerer_;
    std::vector<std::thread> writers_;
    PlaceReaders places_;
};
