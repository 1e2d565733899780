// The writer thread, its transactions, and the thread that answers their callers.
#include "server/WriteGroups.h"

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

EntryStore::Standing StandingAt(const SqlResult& result) {
    const auto above = result.Int(0, 0) + result.Int(0, 1);
    return {static_cast<int>(above) + 1, static_cast<int>(above + result.Int(0, 2))};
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

WriteGroups::WriteGroups(Connect connect, std::string begin)
    : connect_(std::move(connect)),
      begin_(std::move(begin)),
      answerer_([this] { AnswerLoop(); }),
      writer_([this] { Loop(); }) {}

WriteGroups::~WriteGroups() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    waiting_.notify_one();
    writer_.join();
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
    std::unique_lock lock(mutex_);
    for (;;) {
        waiting_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::vector<Job> group;
        while (!queue_.empty() && group.size() < kMaxGroup) {
            group.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lock.unlock();
        Commit(group);
        lock.lock();
    }
}

void WriteGroups::Commit(std::vector<Job>& group) {
    // A failed group is tried once more, on a new connection when the old one is gone: a
    // database that restarted since the last write costs no caller an answer. Writes are
    // idempotent (an entry already there is a duplicate), so a second try is safe.
    std::exception_ptr failure;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (!connection_) connection_ = connect_();
            Transact(group);
            failure = nullptr;
            break;
        } catch (...) {
            failure = std::current_exception();
            if (connection_) {
                try {
                    connection_->Execute("ROLLBACK");
                } catch (const StoreError&) {
                    // Nothing was open, or the link is gone: either way nothing is kept.
                }
                if (connection_->Broken()) connection_.reset();
            }
        }
    }
    {
        std::lock_guard lock(answerMutex_);
        answers_.push_back(Answer{std::move(group), failure});
    }
    answersWaiting_.notify_one();
}

void WriteGroups::Transact(std::vector<Job>& group) {
    connection_->Execute(begin_);
    CountChanges changes;
    std::vector<EntryWrite*> entries;
    std::vector<SqlStatement> adds;
    for (Job& job : group) {
        if (job.work) {
            job.work(*connection_, changes);
        } else {
            entries.push_back(job.entry);
            adds.push_back({Query::Add, job.entry->values});
        }
    }
    const std::vector<SqlResult> added = connection_->RunAll(adds);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EntryWrite& entry = *entries[i];
        entry.added = added[i].Rows() == 1;
        if (entry.added) ChangeCounts(changes, entry.board, entry.day, entry.score, 1);
    }
    // The counts, then the places of the new entries, which read them.
    std::vector<SqlStatement> statements = CountStatements(changes);
    const std::size_t counted = statements.size();
    for (EntryWrite* entry : entries) {
        if (!entry->added) continue;
        for (int span : entry->spans) {
            statements.push_back(StandingStatement(entry->board, span, entry->score));
        }
    }
    const std::vector<SqlResult> results = connection_->RunAll(statements);
    std::size_t at = counted;
    for (EntryWrite* entry : entries) {
        entry->standings.clear();
        if (!entry->added) continue;
        for (std::size_t span = 0; span < entry->spans.size(); ++span) {
            entry->standings.push_back(StandingAt(results.at(at++)));
        }
    }
    connection_->Execute("COMMIT");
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
