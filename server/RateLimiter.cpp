// The per-address submission allowance.
#include "server/RateLimiter.h"

#include "server/EntryLimits.h"

#include <algorithm>
#include <cmath>

// Keeps one token bucket for each client key and refills it when it is next asked for, from the
// time passed, so no timer runs. Old buckets are pruned when a new key finds the map large. The
// mutex is held across lookup, pruning and spending, and Prune relies on that lock.
bool RateLimiter::Allow(std::string_view address, Clock::time_point now, int& retryAfterSeconds) {
    const std::string key = ClientKey(address);
    const double capacity = perMinute_;
    const double perSecond = perMinute_ / 60.0;
    std::lock_guard lock(mutex_);
    auto found = buckets_.find(key);
    if (found == buckets_.end()) {
        if (buckets_.size() >= kPruneAt) Prune(now);
        if (buckets_.size() >= kMaxTracked) {
            retryAfterSeconds = 60;
            return false;
        }
        found = buckets_.emplace(key, Bucket{capacity, now}).first;
    }
    Bucket& bucket = found->second;
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // A caller may have read its time before another that got the lock first; a negative step then
    // counts as zero.
    bucket.tokens = std::min(capacity, bucket.tokens + std::max(0.0, elapsed) * perSecond);
    bucket.updated = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    // At 6 a minute the rate is 0.1 a second, so a bucket at 0.25 needs 0.75 / 0.1 = 7.5, given as
    // 8 seconds.
    retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1.0 - bucket.tokens) / perSecond)));
    return false;
}

void RateLimiter::Prune(Clock::time_point now) {
    // A bucket untouched for a minute is full again: forgetting it changes nothing.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (now - it->second.updated >= std::chrono::minutes(1)) {
            it = buckets_.erase(it);
        } else {
            ++it;
        }
    }
}

std::string RateLimiter::ClientKey(std::string_view address) {
    return EntryLimits::ClientKey(address);
}
