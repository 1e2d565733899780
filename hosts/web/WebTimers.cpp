// Timers by id: a table of due times the page's event loop waits on.
#include "hosts/web/WebTimers.h"

#include <algorithm>

void WebTimers::Arm(int id, int periodMs, double nowMs) {
    const double period = std::max(periodMs, 1);
    timers_[id] = Timer{period, nowMs + period, armCount_++};
}

int WebTimers::TakeDue(double nowMs) {
    auto due = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.due > nowMs) continue;
        if (due == timers_.end() || it->second.due < due->second.due ||
            (it->second.due == due->second.due && it->second.order < due->second.order)) {
            due = it;
        }
    }
    if (due == timers_.end()) return -1;
    Timer& timer = due->second;
    // The next tick keeps the rhythm: when the page fell behind (frozen while hidden, or
    // busy), each missed tick still comes, so that the clock loses no time.
    timer.due += timer.periodMs;
    return due->first;
}

double WebTimers::NextDue() const {
    double next = kNever;
    for (const auto& [id, timer] : timers_) next = std::min(next, timer.due);
    return next;
}

std::vector<int> WebTimers::ArmedIds() const {
    std::vector<int> ids;
    for (const auto& [id, timer] : timers_) ids.push_back(id);
    return ids;
}
