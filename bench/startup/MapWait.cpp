// map-wait: starts a program and prints how long it took until its window of the given title
// was mapped, and the program's process id; the program is left running.
//   map-wait TITLE PROGRAM [ARGUMENT...]   prints "MILLISECONDS PID"; exit 1 after 30 s
// The program's own output is discarded.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

bool HasName(Display* display, Window window, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: map-wait TITLE PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "map-wait: no X display\n");
        return 2;
    }
    // Top-level windows are mapped as children of the root (there is no window manager).
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // The program's output goes nowhere, so that no reader of ours waits for its end.
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const auto limit = start + std::chrono::seconds(30);
    const int fd = ConnectionNumber(display);
    while (std::chrono::steady_clock::now() < limit) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || !HasName(display, event.xmap.window, argv[1])) continue;
            const auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
            std::printf("%.1f %d\n", ms.count(), static_cast<int>(child));
            return 0;
        }
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(fd, &ready);
        timeval wait{0, 20000};
        select(fd + 1, &ready, nullptr, nullptr, &wait);
    }
    std::fprintf(stderr, "map-wait: no window \"%s\" in 30 s\n", argv[1]);
    return 1;
}
