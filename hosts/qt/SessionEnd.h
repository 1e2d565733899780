// The program's end when the system asks for it: SIGTERM, SIGHUP and SIGINT, the desktop
// session ending, and the display going away all end it the way Game > Exit does, so the
// round is counted and the data file saved.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class SessionEnd : public QObject {
    Q_OBJECT

public:
    // `end` runs on the event loop, never inside a signal handler. `endNow` must finish the
    // job at once: it runs when the program leaves through exit() with the window still
    // open, as the toolkit does when the display's connection breaks. One watcher at a time.
    SessionEnd(std::function<void()> end, std::function<void()> endNow, QObject* parent = nullptr);
    ~SessionEnd() override;

private:
    static void EndAtExit();
    void OnSignal();

    std::function<void()> end_;
    std::function<void()> endNow_;
    QSocketNotifier* notifier_ = nullptr;
};
