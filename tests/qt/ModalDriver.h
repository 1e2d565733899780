// Acting on a modal window from inside its own loop, the way a user would once it is open.
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

// Runs act on the next modal window of type Window as soon as it is the active modal one.
template <typename Window>
void WhenModalOpens(std::function<void(Window*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        poll->stop();
        poll->deleteLater();
        act(window);
    });
    poll->start();
}
