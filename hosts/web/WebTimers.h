// The view's timers by id on the page's clock: arming an armed id restarts its period, a
// timer never fires before its period has passed, and one killed or re-armed never delivers
// a tick of its earlier arming. Ticks missed while the page was frozen or busy all come, one
// by one, in the order they fell due.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

class WebTimers {
public:
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    void Arm(int id, int periodMs, double nowMs);
    void Kill(int id) { timers_.erase(id); }
    void KillAll() { timers_.clear(); }

    // The id of the timer due earliest at nowMs (ties in arming order), re-armed for its next
    // period; -1 when none is due.
    int TakeDue(double nowMs);
    // When the next timer falls due; kNever when none is armed.
    double NextDue() const;

    bool IsArmed(int id) const { return timers_.count(id) != 0; }
    std::vector<int> ArmedIds() const;  // ascending

private:
    struct Timer {
        double periodMs = 0;
        double due = 0;
        std::uint64_t order = 0;
    };

    std::map<int, Timer> timers_;
    std::uint64_t armCount_ = 0;
};
