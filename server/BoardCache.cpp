// Keeping and checking the copies of the boards.
#include "server/BoardCache.h"

// Gives each board a counter that Changed raises, and serves a copy only while the version kept in
// it still matches. The counters are atomic and read without the mutex, which guards just the
// table of copies. A board out of range throws from at().
std::uint64_t BoardCache::Version(int board) const {
    return versions_.at(static_cast<std::size_t>(board)).load();
}

std::shared_ptr<const CachedBoard> BoardCache::Find(
    int board, Period period, int day, std::chrono::steady_clock::time_point now) const {
    std::shared_ptr<const CachedBoard> copy;
    {
        std::lock_guard lock(mutex_);
        copy = copies_.at(static_cast<std::size_t>(board)).at(static_cast<std::size_t>(period));
    }
    // A copy aged exactly kMaxAge is still served.
    if (!copy || copy->version != Version(board) || copy->day != day ||
        now - copy->read > kMaxAge) {
        return nullptr;
    }
    return copy;
}

void BoardCache::Keep(int board, Period period, std::shared_ptr<const CachedBoard> copy) {
    std::lock_guard lock(mutex_);
    copies_.at(static_cast<std::size_t>(board)).at(static_cast<std::size_t>(period)) =
        std::move(copy);
}

void BoardCache::Changed(int board) {
    ++versions_.at(static_cast<std::size_t>(board));
}
