// Timers by id: every arming has a receiver of its own, so that a tick still on its way from
// an earlier arming finds a receiver that no longer passes anything on.
#include "hosts/qt/HostTimers.h"

#include <QTimerEvent>
#include <algorithm>

class TimerArming : public QObject {
public:
    TimerArming(HostTimers& owner, int id, int periodMs) : QObject(&owner), owner_(owner), id_(id) {
        // Precise: the round clock counts whole seconds; nothing runs faster than 5 Hz.
        native_ = startTimer(std::max(periodMs, 1), Qt::PreciseTimer);
    }

    int NativeId() const { return native_; }

    // Stops for good; the receiver goes once the event loop has it back.
    void Stop() {
        if (native_ != 0) killTimer(native_);
        native_ = 0;
        deleteLater();
    }

protected:
    void timerEvent(QTimerEvent* event) override {
        if (native_ == 0 || event->timerId() != native_) return;
        owner_.Tick(id_);
    }

private:
    HostTimers& owner_;
    int id_;
    int native_ = 0;
};

HostTimers::~HostTimers() {
    KillAll();
}

void HostTimers::Arm(int id, int periodMs) {
    Kill(id);
    armings_[id] = new TimerArming(*this, id, periodMs);
}

void HostTimers::Kill(int id) {
    const auto it = armings_.find(id);
    if (it == armings_.end()) return;
    it->second->Stop();
    armings_.erase(it);
}

void HostTimers::KillAll() {
    for (const auto& [id, arming] : armings_) arming->Stop();
    armings_.clear();
}

std::vector<int> HostTimers::ArmedIds() const {
    std::vector<int> ids;
    for (const auto& [id, arming] : armings_) ids.push_back(id);
    return ids;
}

QObject* HostTimers::Receiver(int id) const {
    const auto it = armings_.find(id);
    return it == armings_.end() ? nullptr : it->second;
}

int HostTimers::NativeId(int id) const {
    const auto it = armings_.find(id);
    return it == armings_.end() ? 0 : it->second->NativeId();
}

void HostTimers::Tick(int id) {
    if (sink_) sink_(id);
}
