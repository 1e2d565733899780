// Signals reach the event loop through a socket pair: the handler only writes one byte.
#include "hosts/qt/SessionEnd.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// Both ends stay open for the life of the process, so a later SessionEnd reuses the pair instead
// of making another.
int signalPair[2] = {-1, -1};  // [0] written by the handler, [1] read by the event loop
SessionEnd* watcher = nullptr;

// Only write() is called, which a signal handler may do. The socket does not block: if its buffer
// is full the byte is dropped, and the bytes already waiting wake the loop anyway. errno is put
// back because the interrupted code may be about to read it.
void WriteWake(int /*signal*/) {
    const char byte = 1;
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(signalPair[0], &byte, 1);
    errno = saved;
}

}  // namespace

SessionEnd::SessionEnd(std::function<void()> end, std::function<void()> endNow, QObject* parent)
    : QObject(parent), end_(std::move(end)), endNow_(std::move(endNow)) {
    watcher = this;
    if (signalPair[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPair) != 0) {
        // Without a pair no handler is installed, so the signals keep the action they had.
        signalPair[0] = signalPair[1] = -1;
    }
    if (signalPair[1] >= 0) {
        notifier_ = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { OnSignal(); });
        // Installed only once the pair exists, since the handler writes to it.
        struct sigaction action {};
        action.sa_handler = WriteWake;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
    }
    // The session manager asks for the data to be kept before the session ends.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager& /*manager*/) {
                    if (end_) end_();
                });
    }
    // A static, so exit() runs EndAtExit once however many watchers have been made; it looks up
    // the current watcher when it runs.
    static const bool registered = std::atexit(EndAtExit) == 0;
    (void)registered;
}

// The signals go back to ending the process outright. A newer watcher, if there is one, stays
// registered for exit().
SessionEnd::~SessionEnd() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kEndSignals) sigaction(signal, &action, nullptr);
    if (watcher == this) watcher = nullptr;
}

void SessionEnd::EndAtExit() {
    if (watcher != nullptr && watcher->endNow_) watcher->endNow_();
}

void SessionEnd::OnSignal() {
    char bytes[16];
    // Empties the socket first, so signals that arrived together end the program once: three
    // waiting bytes go in one read, and the next read fails and stops the loop.
    while (::read(signalPair[1], bytes, sizeof bytes) > 0) {
    }
    if (end_) end_();
}
