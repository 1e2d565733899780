// How often one client address may enter passwords: accepted entries have a generous
// allowance a minute, and refused passwords are counted apart. A few refusals cost nothing
// (a player who mistyped still gets in); beyond them each refusal locks the address for
// twice as long as the one before, and the count wears off slowly, so guessing is held to a
// handful of tries an hour.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

struct EntryLimitSettings {
    int entriesPerMinute = 60;  // accepted (or already entered) passwords
    int freeRefusals = 5;       // refused passwords before any lock
    std::chrono::seconds firstLock{30};
    std::chrono::seconds longestLock{24 * 3600};
    std::chrono::seconds forgiveEvery{600};  // one refusal forgotten this often
};

class EntryLimits {
public:
    using Clock = std::chrono::steady_clock;

    explicit EntryLimits(EntryLimitSettings settings = {}) : settings_(settings) {}

    // Whether a password from the address is looked at now; when not, the whole seconds
    // until it will be, and whether the lock comes from refused passwords.
    struct Admission {
        bool admitted = true;
        int retryAfterSeconds = 0;
        bool afterRefusals = false;
    };
    Admission Admit(std::string_view address, Clock::time_point now);
    // What came of a password that was admitted.
    void Accepted(std::string_view address, Clock::time_point now);
    void Refused(std::string_view address, Clock::time_point now);

    // IPv6 clients are counted by their /64 network, the block one subscriber holds;
    // IPv4 ones by their address.
    static std::string ClientKey(std::string_view address);

private:
    struct Client {
        double entries = 0;  // allowance left
        double refusals = 0;
        Clock::time_point updated;
        Clock::time_point lockedUntil;
    };
    Client& Find(std::string_view address, Clock::time_point now, bool& tracked);
    void Prune(Clock::time_point now);

    static constexpr std::size_t kPruneAt = 10000;      // addresses tracked before pruning
    static constexpr std::size_t kMaxTracked = 100000;  // beyond this, new addresses wait

    const EntryLimitSettings settings_;
    std::mutex mutex_;
    std::unordered_map<std::string, Client> clients_;
    Client untracked_;  // stands in, locked, while the table is full
};
