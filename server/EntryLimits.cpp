// The per-address allowances and locks.
#include "server/EntryLimits.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Rounding up keeps a client from being told to come back a moment too early, and the floor of 1
// avoids a wait of zero: 0.2 gives 1, 29.4 gives 30.
int WholeSeconds(double seconds) {
    return std::max(1, static_cast<int>(std::ceil(seconds)));
}

// A reading earlier than the stored one counts as no time passed. Threads take their time before
// they get the lock, so readings can arrive out of order, and a negative span would take allowance
// away.
double SecondsBetween(std::chrono::steady_clock::time_point from,
                      std::chrono::steady_clock::time_point to) {
    return std::max(0.0, std::chrono::duration<double>(to - from).count());
}

}  // namespace

// Allowances refill and refusals wear off here, on each visit, rather than by a timer. The caller
// must hold mutex_ and keep holding it while it uses the reference, because Prune can erase
// entries.
EntryLimits::Client& EntryLimits::Find(std::string_view address, Clock::time_point now,
                                       bool& tracked) {
    const std::string key = ClientKey(address);
    const double perSecond = settings_.entriesPerMinute / 60.0;
    const double forgiven = 1.0 / static_cast<double>(settings_.forgiveEvery.count());
    auto found = clients_.find(key);
    tracked = true;
    if (found == clients_.end()) {
        if (clients_.size() >= kPruneAt) Prune(now);
        // Tested after pruning, so idle clients make room before a newcomer is turned away.
        if (clients_.size() >= kMaxTracked) {
            tracked = false;
            // One record shared by every address that found no room. Callers look at tracked first
            // and leave it unchanged.
            return untracked_;
        }
        Client fresh;
        fresh.entries = settings_.entriesPerMinute;
        fresh.updated = now;
        return clients_.emplace(key, fresh).first->second;
    }
    Client& client = found->second;
    const double elapsed = SecondsBetween(client.updated, now);
    // At 60 a minute, a client with 10 left has 30 after 20 seconds, and 60 rather than 130 after
    // two minutes.
    client.entries =
        std::min<double>(settings_.entriesPerMinute, client.entries + elapsed * perSecond);
    client.refusals = std::max(0.0, client.refusals - elapsed * forgiven);
    client.updated = now;
    return client;
}

EntryLimits::Admission EntryLimits::Admit(std::string_view address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    bool tracked = false;
    // Admission only looks. The allowance is spent in Accepted, so a password refused for its
    // shape costs nothing.
    const Client& client = Find(address, now, tracked);
    if (!tracked) return {false, 60, false};
    if (now < client.lockedUntil) {
        return {false, WholeSeconds(SecondsBetween(now, client.lockedUntil)), true};
    }
    if (client.entries < 1.0) {
        // The time until one whole entry has refilled: with 0.25 left at 6 a minute, 0.75 * 60 / 6
        // = 7.5, told as 8 seconds.
        return {false, WholeSeconds((1.0 - client.entries) * 60.0 / settings_.entriesPerMinute),
                false};
    }
    return {};
}

void EntryLimits::Accepted(std::string_view address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    bool tracked = false;
    Client& client = Find(address, now, tracked);
    // This can go below zero when several requests are admitted before any is counted; the next
    // wait is then longer.
    if (tracked) client.entries -= 1.0;
}

void EntryLimits::Refused(std::string_view address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    bool tracked = false;
    Client& client = Find(address, now, tracked);
    if (!tracked) return;
    client.refusals += 1.0;
    // Counted up from what has worn off: the refusal just made always counts whole.
    const int excess = static_cast<int>(std::ceil(client.refusals - 1e-9)) - settings_.freeRefusals;
    // With five free refusals, a count of 5 leaves no excess, while 5.9 rounds up to 6 and brings
    // the first lock.
    if (excess <= 0) return;
    // 30 s, 1 min, 2 min... up to a day; the count wears off one refusal every ten minutes,
    // so a steady guesser settles at about one try in that time.
    const double seconds = std::min(
        static_cast<double>(settings_.longestLock.count()),
        static_cast<double>(settings_.firstLock.count()) * std::pow(2.0, std::min(excess - 1, 30)));
    // With the default settings the twelfth excess refusal locks for 61440 seconds, and the
    // thirteenth would give 122880 but is cut to 86400.
    client.lockedUntil =
        now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void EntryLimits::Prune(Clock::time_point now) {
    // A client whose allowance is full again, whose refusals are forgotten and whose lock
    // is over is the same as one never seen: forgetting it changes nothing.
    const double perSecond = settings_.entriesPerMinute / 60.0;
    const double forgiven = 1.0 / static_cast<double>(settings_.forgiveEvery.count());
    for (auto it = clients_.begin(); it != clients_.end();) {
        const Client& client = it->second;
        const double elapsed = SecondsBetween(client.updated, now);
        // Works out what Find would bring the client to at this moment, without storing it.
        const bool idle = client.entries + elapsed * perSecond >= settings_.entriesPerMinute &&
                          client.refusals - elapsed * forgiven <= 0 && now >= client.lockedUntil;
        it = idle ? clients_.erase(it) : std::next(it);
    }
}

std::string EntryLimits::ClientKey(std::string_view address) {
    const std::string text(address);
    unsigned char bytes[16];
    // Text without a colon, or that does not parse as IPv6, is its own key.
    if (text.find(':') == std::string::npos || inet_pton(AF_INET6, text.c_str(), bytes) != 1) {
        return text;
    }
    static constexpr unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    // An IPv4 client seen through an IPv6 socket gets the same key as one seen directly, so it has
    // a single allowance.
    if (std::equal(bytes, bytes + 12, kMappedPrefix)) {
        char v4[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, bytes + 12, v4, sizeof v4);
        return v4;
    }
    char network[64];
    // Built from the parsed bytes, so different spellings of one network give one key.
    std::snprintf(network, sizeof network, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
    return network;
}
