// The writer thread, its transactions, and the thread that answers their callers.
#include "server/WriteGroups.h"

#include <pthread.h>
#include <algorithm>

#include "server/Boards.h"
#include "server/StoreSchema.h"

void ChangeCounts(CountChanges& changes, const std::string& board, int day, int score, int change) {
    for (int span : SpansOf(day)) changes[{board, span, score}] += change;
}

SqlStatement StandingStatement(const std::string& board, int span, int score) {
    const int block = score / kScoreBlock;
    return {Query::Standing,
            {board, std::int64_t{span}, std::int64_t{block}, std::int64_t{score},
             std::int64_t{(block + 1) * kScoreBlock}}};
}

EntryStore::Standing StandingAt(const SqlResult& result, const CountChanges& pending,
                                const std::string& board, int span, int score) {
    auto above = result.Int(0, 0) + result.Int(0, 1);
    auto at = result.Int(0, 2);
    // The pending changes of this board's span, from `score`'s own up.
    for (auto change = pending.lower_bound({board, span, score});
         change != pending.end() && std::get<0>(change->first) == board &&
         std::get<1>(change->first) == span;
         ++change) {
        (std::get<2>(change->first) == score ? at : above) += change->second;
    }
    return {static_cast<int>(above) + 1, static_cast<int>(above + at)};
}

namespace {

// The count changes as statements, in key order, so that servers sharing one database take
// the counts' row locks in the same order and never wait on each other in a circle.
std::vector<SqlStatement> CountStatements(const CountChanges& changes) {
    std::vector<SqlStatement> statements;
    CountChanges blocks;
    for (const auto& [key, change] : changes) {
        if (change == 0) continue;
        const auto& [board, span, score] = key;
        statements.push_back(
            {Query::CountScores, {board, std::int64_t{span}, std::int64_t{score}, change}});
        blocks[{board, span, score / kScoreBlock}] += change;
    }
    for (const auto& [key, change] : blocks) {
        if (change == 0) continue;
        const auto& [board, span, block] = key;
        statements.push_back(
            {Query::CountBlocks, {board, std::int64_t{span}, std::int64_t{block}, change}});
    }
    return statements;
}

}  // namespace

WriteGroups::WriteGroups(Connect connect, std::string begin, int writers, Connect connectReader,
                         int readers)
    : connect_(std::move(connect)),
      begin_(std::move(begin)),
      answerer_([this] { AnswerLoop(); }),
      places_(std::move(connectReader), readers) {
    for (int i = 0; i < std::max(1, writers); ++i) writers_.emplace_back([this] { Loop(); });
}

WriteGroups::~WriteGroups() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    waiting_.notify_all();
    for (std::thread& writer : writers_) writer.join();
    {
        std::lock_guard lock(answerMutex_);
        answersStopping_ = true;
    }
    answersWaiting_.notify_one();
    answerer_.join();
}

void WriteGroups::Run(Work work) {
    Wait(Job{std::move(work), nullptr, {}});
}

void WriteGroups::Add(EntryWrite& entry) {
    Wait(Job{nullptr, &entry, {}});
}

void WriteGroups::Wait(Job job) {
    std::future<void> done = job.done.get_future();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    waiting_.notify_one();
    done.get();
}

void WriteGroups::Loop() {
    pthread_setname_np(pthread_self(), "entry-writer");
    Writer writer;
    std::unique_lock lock(mutex_);
    for (;;) {
        // A group is taken once the last one has written its rows: until then, writes gather.
        waiting_.wait(lock, [this] {
            return (stopping_ && queue_.empty()) || (!queue_.empty() && written_ == taken_);
        });
        if (queue_.empty()) return;
        writer.group = ++taken_;
        std::vector<Job> group;
        while (!queue_.empty() && group.size() < kMaxGroup) {
            group.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lock.unlock();
        Commit(writer, group);
        lock.lock();
    }
}

void WriteGroups::Reached(long& stage, long group) {
    {
        std::lock_guard lock(mutex_);
        stage = std::max(stage, group);
    }
    waiting_.notify_all();
}

void WriteGroups::Commit(Writer& writer, std::vector<Job>& group) {
    // A failed group is tried once more, on a new connection when the old one is gone: a
    // database that restarted since the last write costs no caller an answer. Writes are
    // idempotent (an entry already there is a duplicate), so a second try is safe. Once its
    // rows were written the next group may have begun, and it is not tried again: it could
    // then wait for that group, which waits for it.
    std::exception_ptr failure;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (!writer.connection) writer.connection = connect_();
            Transact(writer, group);
            failure = nullptr;
            break;
        } catch (...) {
            failure = std::current_exception();
            if (writer.connection) {
                try {
                    writer.connection->Execute("ROLLBACK");
                } catch (const StoreError&) {
                    // Nothing was open, or the link is gone: either way nothing is kept.
                }
                if (writer.connection->Broken()) writer.connection.reset();
            }
            std::lock_guard lock(mutex_);
            if (written_ >= writer.group) break;
        }
    }
    Reached(written_, writer.group);
    {
        std::lock_guard lock(answerMutex_);
        answers_.push_back(Answer{std::move(group), failure});
    }
    answersWaiting_.notify_one();
    Reached(committed_, writer.group);
    if (writer.connection) {
        bool waiting = false;
        {
            std::lock_guard lock(mutex_);
            waiting = !queue_.empty();
        }
        writer.connection->Rest(waiting);
    }
}

void WriteGroups::Transact(Writer& writer, std::vector<Job>& group) {
    SqlConnection& connection = *writer.connection;
    connection.Execute(begin_);
    // The places of every entry, as the counts stand once the groups before are committed;
    // an entry found already there drops its own after.
    std::vector<SqlStatement> places;
    for (const Job& job : group) {
        if (job.work) continue;
        for (int span : job.entry->spans) {
            places.push_back(StandingStatement(job.entry->board, span, job.entry->score));
        }
    }
    // The place readers read them while this writer writes, once every group before this
    // one is committed.
    std::future<std::vector<SqlResult>> read;
    const auto readPlaces = [&](bool wait) {
        if (read.valid()) return;
        std::unique_lock lock(mutex_);
        const auto ready = [&] { return committed_ >= writer.group - 1; };
        if (wait) {
            waiting_.wait(lock, ready);
        } else if (!ready()) {
            return;
        }
        read = places_.Read(std::move(places));
    };
    readPlaces(false);
    CountChanges changes;
    std::vector<EntryWrite*> entries;
    std::vector<SqlStatement> adds;
    for (Job& job : group) {
        if (job.work) {
            job.work(connection, changes);
        } else {
            entries.push_back(job.entry);
            adds.push_back({Query::Add, job.entry->values});
        }
    }
    const std::vector<SqlResult> added = connection.RunAll(adds);
    Reached(written_, writer.group);
    readPlaces(true);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EntryWrite& entry = *entries[i];
        entry.added = added[i].Rows() == 1;
        if (entry.added) ChangeCounts(changes, entry.board, entry.day, entry.score, 1);
    }
    connection.RunAll(CountStatements(changes));
    const std::vector<SqlResult> results = read.get();
    std::size_t at = 0;
    for (EntryWrite* entry : entries) {
        entry->standings.clear();
        for (int span : entry->spans) {
            const SqlResult& result = results.at(at++);
            if (entry->added) {
                entry->standings.push_back(
                    StandingAt(result, changes, entry->board, span, entry->score));
            }
        }
    }
    connection.Execute("COMMIT");
}

void WriteGroups::AnswerLoop() {
    std::unique_lock lock(answerMutex_);
    for (;;) {
        answersWaiting_.wait(lock, [this] { return answersStopping_ || !answers_.empty(); });
        if (answers_.empty()) return;
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        lock.unlock();
        for (Job& job : answer.group) {
            if (answer.failure) {
                job.done.set_exception(answer.failure);
            } else {
                job.done.set_value();
            }
        }
        lock.lock();
    }
}
