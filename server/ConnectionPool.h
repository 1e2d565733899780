// A pool of database connections shared by the threads that serve requests: made when first
// needed, up to a limit, handed out one thread at a time, and dropped when found broken.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

template <typename Connection>
class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;

    ConnectionPool(int limit, Factory factory) : limit_(limit), factory_(std::move(factory)) {}

    // One connection for the holder alone, back to the pool when the lease ends, unless it
    // was marked broken.
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        Lease(Lease&& other) noexcept
            : pool_(std::exchange(other.pool_, nullptr)),
              connection_(std::move(other.connection_)),
              broken_(other.broken_) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (pool_) pool_->Return(std::move(connection_), broken_);
        }
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }
        void MarkBroken() { broken_ = true; }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> connection_;
        bool broken_ = false;
    };

    // Waits for a free connection, or makes one while fewer than the limit exist. A factory
    // that throws leaves the pool as it was.
    Lease Acquire() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [this] { return !idle_.empty() || made_ < limit_; });
        if (!idle_.empty()) {
            std::unique_ptr<Connection> connection = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(connection));
        }
        ++made_;
        lock.unlock();
        try {
            return Lease(*this, factory_());
        } catch (...) {
            lock.lock();
            --made_;
            available_.notify_one();
            throw;
        }
    }

    // Closes every idle connection: after one was found dead (the database restarted), the
    // others are dead too, and the next holders get new ones.
    void DropIdle() {
        std::vector<std::unique_ptr<Connection>> dropped;
        {
            std::lock_guard lock(mutex_);
            made_ -= static_cast<int>(idle_.size());
            dropped.swap(idle_);
        }
        available_.notify_all();
    }

private:
    void Return(std::unique_ptr<Connection> connection, bool broken) {
        {
            std::lock_guard lock(mutex_);
            if (broken) {
                --made_;
            } else {
                idle_.push_back(std::move(connection));
            }
        }
        available_.notify_one();
    }

    const int limit_;
    Factory factory_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int made_ = 0;
};
