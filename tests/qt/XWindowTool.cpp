// x-window-tool: what the smoke test needs of an X server that no shell tool offers.
//   x-window-tool wait TITLE SECONDS   prints the id of the mapped window named TITLE once it
//                                      appears; exit 1 when it does not in time
//   x-window-tool gone TITLE SECONDS   waits until no window named TITLE is mapped; exit 1 when
//                                      one still is in time
//   x-window-tool close WINDOW         asks the window to close, as a window manager's close
//                                      button does (WM_DELETE_WINDOW)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Windows come and go while the tree is walked: a window destroyed between the query and the
// read of its name is no error to this tool, which would otherwise end on Xlib's default
// handler with the exit status a failed wait has.
int IgnoreVanishedWindows(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    std::fprintf(stderr, "x-window-tool: X error %d\n", error->error_code);
    std::exit(2);
}

bool HasName(Display* display, Window window, const char* title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

bool IsMapped(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// A mapped window of that name, or 0: a top-level one, or one a window manager has put
// inside its frame.
Window FindIn(Display* display, Window parentWindow, const char* title, int depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parentWindow, &root, &parent, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        if (HasName(display, children[i], title) && IsMapped(display, children[i])) {
            found = children[i];
        } else if (depth > 0) {
            found = FindIn(display, children[i], title, depth - 1);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

Window FindWindow(Display* display, const char* title) {
    return FindIn(display, DefaultRootWindow(display), title, 2);
}

int Wait(Display* display, const char* title, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (const Window window = FindWindow(display, title)) {
            std::printf("0x%lx\n", window);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 1;
}

int WaitGone(Display* display, const char* title, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (FindWindow(display, title) == 0) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 1;
}

int Close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return sent != 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x-window-tool: no X display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreVanishedWindows);
    int result = 2;
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "wait" && argc == 4) {
        result = Wait(display, argv[2], std::atof(argv[3]));
    } else if (verb == "gone" && argc == 4) {
        result = WaitGone(display, argv[2], std::atof(argv[3]));
    } else if (verb == "close" && argc == 3) {
        result = Close(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    } else {
        std::fprintf(stderr, "usage: x-window-tool wait|gone TITLE SECONDS | close WINDOW\n");
    }
    XCloseDisplay(display);
    return result;
}
