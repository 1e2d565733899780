// A limit on submissions a minute for each client address: a bucket that holds a minute's
// allowance and refills evenly.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

    // Takes one submission from the address's allowance. When none is left, returns false
    // and says in how many whole seconds one will be.
    bool Allow(std::string_view address, Clock::time_point now, int& retryAfterSeconds);

    // IPv6 clients are counted by their /64 network, the block one subscriber holds;
    // IPv4 ones by their address.
    static std::string ClientKey(std::string_view address);

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    void Prune(Clock::time_point now);

    static constexpr std::size_t kPruneAt = 10000;      // addresses tracked before pruning
    static constexpr std::size_t kMaxTracked = 100000;  // beyond this, new addresses wait

    const int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};
