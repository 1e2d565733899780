// x-window-tool: what the desktop tests need of an X server that no shell tool offers.
//   x-window-tool wait TITLE SECONDS   prints the id of the mapped window named TITLE once it
//                                      appears; exit 1 when it does not in time
//   x-window-tool gone TITLE SECONDS   waits until no window named TITLE is mapped; exit 1 when
//                                      one still is in time
//   x-window-tool close WINDOW         asks the window to close, as a window manager's close
//                                      button does (WM_DELETE_WINDOW)
//   x-window-tool focused TITLE SECONDS
//                                      waits until the keyboard focus is in the window named
//                                      TITLE, so that keys typed next reach it; exit 1 when not
//   x-window-tool shows WINDOW SECONDS X,Y=RRGGBB...
//                                      waits until each listed pixel of WINDOW has its colour
//                                      (hex); exit 1 when they do not in time
//   x-window-tool clears WINDOW SECONDS X,Y=RRGGBB...
//                                      waits until those pixels no longer all have their
//                                      colours; exit 1 when they still do in time
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Set by the error handler: the last request met a window gone or not readable.
bool readFailed = false;

// Windows come and go while the tree is walked: a window destroyed between the query and the
// read of its name is no error to this tool, which would otherwise end on Xlib's default
// handler with the exit status a failed wait has. A pixel read from a window unmapped or half
// off the screen at that moment is BadMatch: that read decides nothing yet.
int IgnoreVanishedWindows(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadMatch) {
        readFailed = true;
        return 0;
    }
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

// Polls CONDITION until it holds (true) or SECONDS have passed (false).
bool WaitFor(double seconds, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int Wait(Display* display, const char* title, double seconds) {
    Window window = 0;
    if (!WaitFor(seconds, [&] { return (window = FindWindow(display, title)) != 0; })) return 1;
    std::printf("0x%lx\n", window);
    return 0;
}

int WaitGone(Display* display, const char* title, double seconds) {
    return WaitFor(seconds, [&] { return FindWindow(display, title) == 0; }) ? 0 : 1;
}

// Whether the window that has the keyboard focus, or one that holds it, is named TITLE: the
// window manager focuses a program's top-level window, a program may focus a window inside.
bool FocusIsIn(Display* display, const char* title) {
    Window window = 0;
    int revert = 0;
    XGetInputFocus(display, &window, &revert);
    while (window != None && window != PointerRoot) {
        if (HasName(display, window, title)) return IsMapped(display, window);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return false;
        if (children != nullptr) XFree(children);
        if (parent == root) return false;
        window = parent;
    }
    return false;
}

int WaitFocused(Display* display, const char* title, double seconds) {
    return WaitFor(seconds, [&] { return FocusIsIn(display, title); }) ? 0 : 1;
}

struct Pixel {
    int x = 0, y = 0;
    unsigned long rgb = 0;
};

// "X,Y=RRGGBB", false when it is not one.
bool ParsePixel(const char* text, Pixel& pixel) {
    int used = 0;
    return std::sscanf(text, "%d,%d=%lx%n", &pixel.x, &pixel.y, &pixel.rgb, &used) == 3 &&
           text[used] == '\0' && pixel.x >= 0 && pixel.y >= 0;
}

// The colour channel of a pixel value under a visual's mask, as 0..255.
unsigned long Channel(unsigned long value, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long top = mask >> shift;
    return ((value & mask) >> shift) * 255 / top;
}

// The colour at (X, Y) of the window as RRGGBB, or false where it cannot be read now.
bool ReadPixel(Display* display, Window window, int x, int y, unsigned long& rgb) {
    readFailed = false;
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    XSync(display, False);
    if (image == nullptr || readFailed) {
        if (image != nullptr) XDestroyImage(image);
        return false;
    }
    const unsigned long value = XGetPixel(image, 0, 0);
    rgb = Channel(value, image->red_mask) << 16 | Channel(value, image->green_mask) << 8 |
          Channel(value, image->blue_mask);
    XDestroyImage(image);
    return true;
}

enum class Pixels { Unreadable, Differ, Show };

// Whether each pixel of the window has its colour now; a read that fails decides nothing.
Pixels Compare(Display* display, Window window, const std::vector<Pixel>& pixels) {
    Pixels seen = Pixels::Show;
    for (const Pixel& pixel : pixels) {
        unsigned long rgb = 0;
        if (!ReadPixel(display, window, pixel.x, pixel.y, rgb)) return Pixels::Unreadable;
        if (rgb != pixel.rgb) seen = Pixels::Differ;
    }
    return seen;
}

// "shows" waits until all the pixels have their colours, "clears" until they no longer all do.
int WaitPixels(Display* display, int argc, char* argv[], Pixels wanted) {
    std::vector<Pixel> pixels(static_cast<std::size_t>(argc - 4));
    for (int i = 4; i < argc; ++i) {
        if (!ParsePixel(argv[i], pixels[static_cast<std::size_t>(i - 4)])) {
            std::fprintf(stderr, "x-window-tool: a pixel is X,Y=RRGGBB, not %s\n", argv[i]);
            return 2;
        }
    }
    const Window window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    return WaitFor(std::atof(argv[3]), [&] { return Compare(display, window, pixels) == wanted; })
               ? 0
               : 1;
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
    } else if (verb == "focused" && argc == 4) {
        result = WaitFocused(display, argv[2], std::atof(argv[3]));
    } else if ((verb == "shows" || verb == "clears") && argc >= 5) {
        result = WaitPixels(display, argc, argv, verb == "shows" ? Pixels::Show : Pixels::Differ);
    } else {
        std::fprintf(stderr,
                     "usage: x-window-tool wait|gone|focused TITLE SECONDS | close WINDOW | "
                     "shows|clears WINDOW SECONDS X,Y=RRGGBB...\n");
    }
    XCloseDisplay(display);
    return result;
}
