// The place readers' threads and how a read is sliced among them.
#include "server/PlaceReaders.h"

#include <pthread.h>

#include <algorithm>

PlaceReaders::PlaceReaders(Connect connect, int readers) : connect_(std::move(connect)) {
    for (int i = 0; i < std::max(1, readers); ++i) threads_.emplace_back([this] { Loop(); });
}

PlaceReaders::~PlaceReaders() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    waiting_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

std::future<std::vector<SqlResult>> PlaceReaders::Read(std::vector<SqlStatement> statements) {
    auto batch = std::make_shared<Batch>();
    auto future = batch->done.get_future();
    const std::size_t count = statements.size();
    batch->statements = std::move(statements);
    batch->results.resize(count);
    if (count == 0) {
        batch->done.set_value({});
        return future;
    }
    const std::size_t slices = std::min(threads_.size(), (count + kLeastSlice - 1) / kLeastSlice);
    batch->slicesLeft = slices;
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < slices; ++i) {
            queue_.push_back(Slice{batch, count * i / slices, count * (i + 1) / slices});
        }
    }
    if (slices == 1) {
        waiting_.notify_one();
    } else {
        waiting_.notify_all();
    }
    return future;
}

void PlaceReaders::Finish(Slice& slice, std::exception_ptr failure) {
    Batch& batch = *slice.batch;
    std::lock_guard lock(batch.mutex);
    if (failure && !batch.failure) batch.failure = failure;
    if (--batch.slicesLeft > 0) return;
    if (batch.failure) {
        batch.done.set_exception(batch.failure);
    } else {
        batch.done.set_value(std::move(batch.results));
    }
}

void PlaceReaders::Loop() {
    pthread_setname_np(pthread_self(), "place-reader");
    std::unique_ptr<SqlConnection> connection;
    std::unique_lock lock(mutex_);
    for (;;) {
        waiting_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Slice slice = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        std::exception_ptr failure;
        const std::vector<SqlStatement> part(
            slice.batch->statements.begin() + static_cast<std::ptrdiff_t>(slice.from),
            slice.batch->statements.begin() + static_cast<std::ptrdiff_t>(slice.to));
        // A link found dead (a database restarted since the last read) is made anew and the
        // slice read again: reads change nothing, so a second try is safe.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (!connection) connection = connect_();
                std::vector<SqlResult> results = connection->RunAll(part);
                std::move(results.begin(), results.end(),
                          slice.batch->results.begin() + static_cast<std::ptrdiff_t>(slice.from));
                failure = nullptr;
                break;
            } catch (...) {
                failure = std::current_exception();
                if (!connection || !connection->Broken()) break;
                connection.reset();
            }
        }
        Finish(slice, failure);
        lock.lock();
    }
}
