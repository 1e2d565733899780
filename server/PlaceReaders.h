// Reads many places at once, split over connections of their own: a group's places are read
// from the committed counts while its writer is still writing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/SqlConnection.h"

class PlaceReaders {
public:
    using Connect = std::function<std::unique_ptr<SqlConnection>()>;

    // A slice smaller than this is not worth another thread's wake-up.
    static constexpr std::size_t kLeastSlice = 8;

    PlaceReaders(Connect connect, int readers);
    PlaceReaders(const PlaceReaders&) = delete;
    PlaceReaders& operator=(const PlaceReaders&) = delete;
    // Finishes the reads under way, then stops.
    ~PlaceReaders();

    // Starts the statements (reads only) and gives their results in their order once all
    // have run, or the first failure. Each slice is one moment of the committed state.
    std::future<std::vector<SqlResult>> Read(std::vector<SqlStatement> statements);

private:
    // One read: its statements and results, shared by the slices that run it.
    struct Batch {
        std::vector<SqlStatement> statements;
        std::vector<SqlResult> results;
        std::promise<std::vector<SqlResult>> done;
        std::mutex mutex;
        std::size_t slicesLeft = 0;
        std::exception_ptr failure;
    };
    struct Slice {
        std::shared_ptr<Batch> batch;
        std::size_t from = 0;
        std::size_t to = 0;
    };
    void Loop();
    static void Finish(Slice& slice, std::exception_ptr failure);

    Connect connect_;
    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<Slice> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
