// The per-address submission allowance.
#include "server/RateLimiter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Each address is reduced to a key by ClientKey, and one token is spent from that key's bucket.
// Buckets refill only when visited, from the time since the last visit, so no timer runs. The map
// is shared, so lookup, pruning and spending happen under one lock, which Prune relies on its
// caller holding.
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
    // At 20 a minute a token returns every 3 seconds, up to 20. A time earlier than the last visit
    // adds nothing instead of taking tokens away.
    bucket.tokens = std::min(capacity, bucket.tokens + std::max(0.0, elapsed) * perSecond);
    bucket.updated = now;
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return true;
    }
    // Rounded up so that a client who waits this long finds a whole token: with 0.25 left at 20 a
    // minute, 2.25 seconds becomes 3.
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
    const std::string text(address);
    unsigned char bytes[16];
    if (text.find(':') == std::string::npos || inet_pton(AF_INET6, text.c_str(), bytes) != 1) {
        return text;
    }
    static constexpr unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    // An IPv4 address in its IPv6-mapped form gets the same key as the plain one, so both share a
    // bucket.
    if (std::equal(bytes, bytes + 12, kMappedPrefix)) {
        char v4[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, bytes + 12, v4, sizeof v4);
        return v4;
    }
    char network[64];
    std::snprintf(network, sizeof network, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
    return network;
}
