// The view's timers by id on Qt timers: arming an armed id restarts its period, and a timer
// once killed or re-armed never delivers a tick from its earlier arming, even one already on
// its way.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <vector>

class TimerArming;

class HostTimers : public QObject {
    Q_OBJECT

public:
    explicit HostTimers(QObject* parent = nullptr) : QObject(parent) {}
    ~HostTimers() override;

    // Where ticks go: the view's timer handler.
    void SetSink(std::function<void(int id)> sink) { sink_ = std::move(sink); }

    void Arm(int id, int periodMs);
    void Kill(int id);
    void KillAll();

    bool IsArmed(int id) const { return armings_.count(id) != 0; }
    std::vector<int> ArmedIds() const;  // ascending
    // The object that receives the toolkit's ticks of an armed id, and the toolkit's id of
    // its timer; null and 0 when the id is not armed.
    QObject* Receiver(int id) const;
    int NativeId(int id) const;

private:
    friend class TimerArming;
    void Tick(int id);

    std::function<void(int)> sink_;
    std::map<int, TimerArming*> armings_;  // one per armed id, each for one arming
};
