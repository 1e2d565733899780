// The writer thread and its transactions.
#include "server/WriteGroups.h"

#include "server/EntryStore.h"
#include "server/StoreSchema.h"

WriteGroups::WriteGroups(Connect connect, std::string begin)
    : connect_(std::move(connect)), begin_(std::move(begin)), writer_([this] { Loop(); }) {}

WriteGroups::~WriteGroups() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    waiting_.notify_one();
    writer_.join();
}

void WriteGroups::Run(Work work) {
    std::future<void> done;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{std::move(work), {}});
        done = queue_.back().done.get_future();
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
            connection_->Execute(begin_);
            CountChanges changes;
            for (Job& job : group) job.work(*connection_, changes);
            ApplyCounts(*connection_, changes);
            connection_->Execute("COMMIT");
            for (Job& job : group) job.done.set_value();
            return;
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
    for (Job& job : group) job.done.set_exception(failure);
}

void WriteGroups::ApplyCounts(SqlConnection& connection, const CountChanges& changes) {
    // In key order, so that servers sharing one database take the counts' row locks in the
    // same order and never wait on each other in a circle.
    CountChanges blocks;
    for (const auto& [key, change] : changes) {
        if (change == 0) continue;
        const auto& [board, span, score] = key;
        connection.Run(Query::CountScores,
                       {board, std::int64_t{span}, std::int64_t{score}, change});
        blocks[{board, span, score / kScoreBlock}] += change;
    }
    for (const auto& [key, change] : blocks) {
        if (change == 0) continue;
        const auto& [board, span, block] = key;
        connection.Run(Query::CountBlocks,
                       {board, std::int64_t{span}, std::int64_t{block}, change});
    }
}
