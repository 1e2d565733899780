// The web host's services and the page's event loop.
#include "hosts/web/WebHost.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include "hosts/web/WebDialog.h"
#include "hosts/web/WebPanels.h"
#include "platform/Dialog.h"

// startMs_ is the zero point from which CalendarSeconds counts when a fixed epoch is given.
WebHost::WebHost(const WebOptions& options) : options_(options), startMs_(Page::Now()) {
    ResizeClient(options_.client);
}

void WebHost::StopTimers() {
    timers_.KillAll();
    // With the sink gone, a timer armed later still comes due in the loop but calls nobody.
    timerSink_ = {};
}

// --- The event loop ---

void WebHost::Run() {
    Loop([] { return false; });
}

void WebHost::RunModal(ModalPanel& panel, int token) {
    // The panel is registered before its loop starts, because Dispatch finds it through modals_.
    // Only its address is kept, so it must live until this returns; nested calls finish innermost
    // first, which makes pop_back remove the right entry.
    modals_.emplace_back(token, &panel);
    Loop([&panel] { return panel.Answered(); });
    modals_.pop_back();
}

void WebHost::Loop(const std::function<bool()>& done) {
    while (!done() && !closed_) {
        PageEvent event;
        if (Page::TakeEvent(event)) {
            Dispatch(event);
        } else if (const int id = timers_.TakeDue(Page::Now()); id >= 0) {
            if (timerSink_) timerSink_(id);
        } else {
            // Nothing to do: the browser runs until the next tick is due or the page reports.
            const double next = timers_.NextDue();
            Page::Wait(next == WebTimers::kNever ? -1.0 : std::max(0.0, next - Page::Now()));
            continue;
        }
        if (workDone_) workDone_();
        if (pageSink_) pageSink_->AfterWork();
    }
}

void WebHost::Dispatch(const PageEvent& event) {
    switch (event.kind) {
        case PageEventKind::Stop:
            // Another tab takes over: every modal loop returns and the window closes, saving.
            closed_ = true;
            return;
        case PageEventKind::Resize:
        case PageEventKind::Dump:
        case PageEventKind::Bench:
        case PageEventKind::Targets:
            if (pageSink_) pageSink_->OnWindowEvent(event);
            return;
        case PageEventKind::MouseDown:
        case PageEventKind::Key:
        case PageEventKind::MenuOpen:
        case PageEventKind::Command:
            // Under a modal panel the main window takes no clicks or keys and opens no menu.
            if (modals_.empty() && pageSink_) pageSink_->OnWindowEvent(event);
            return;
        default:
            // An act on a modal panel reaches it only while it is the innermost one.
            if (!modals_.empty() && modals_.back().first == event.token) {
                modals_.back().second->OnPageEvent(event);
            }
            return;
    }
}

// --- Modal boxes and dialogs ---

int WebHost::MessageBox(const std::string& text, const std::string& caption, int style) {
    lastBoxCaption_ = caption;
    const int token = NewToken();
    MessageBoxPanel box(token, text, caption, style);
    RunModal(box, token);
    return box.Answer();
}

int WebHost::DoModal(CDialog& dialog) {
    dialog.Initialise();
    // Initialise may end the dialog by itself; then no panel is opened.
    if (dialog.IsEnded()) return dialog.Result();
    const int token = NewToken();
    {
        // The inner scope destroys the panel before the Escape below, so the page's dialog is
        // closed and the listener removed by then.
        WebDialog panel(dialog, token);
        RunModal(panel, token);
    }
    if (!dialog.IsEnded()) dialog.PressEscape();  // the loop was left from outside
    return dialog.Result();
}

bool WebHost::ChooseColour(Rgb preset, Rgb& chosen) {
    const int token = NewToken();
    ColourPanel panel(token, preset);
    RunModal(panel, token);
    // On this path chosen keeps the value the caller gave it.
    if (!panel.Chosen()) return false;
    chosen = panel.Colour();
    return true;
}

// --- Sound, clocks and screen facts ---

void WebHost::PlaySound(const std::string& file) {
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    Page::PlaySound(path);
}

std::int64_t WebHost::CalendarSeconds() {
    if (options_.epoch < 0) return static_cast<std::int64_t>(std::time(nullptr));
    // The fixed clock advances with the page and drops fractions: epoch 1000 and 2500 ms elapsed
    // give 1002.
    return options_.epoch + static_cast<std::int64_t>((Page::Now() - startMs_) / 1000.0);
}

UtcDate WebHost::SystemTimeUtc() {
    const auto seconds = static_cast<std::time_t>(CalendarSeconds());
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return UtcDate{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                   utc.tm_hour,        utc.tm_min,     utc.tm_sec};
}

int WebHost::FullScreenClientHeight() {
    return Page::AvailableScreenHeight();
}

// --- The window surface ---

// The surface is in the canvas's byte order (the presentation writes it so), opaque black
// until then; the canvas takes each changed rectangle straight from it.
void WebHost::ResizeClient(WebGeometry::Size core) {
    if (core.w == window_.Width() && core.h == window_.Height()) return;
    window_.Create(core.w, core.h, ToCanvasOrder(0));
}

void WebHost::InvalidateWindow(Rect changed) {
    if (canvasDetached_) return;
    const int x0 = std::max(changed.x, 0), y0 = std::max(changed.y, 0);
    const int x1 = std::min(changed.x + changed.w, window_.Width());
    const int y1 = std::min(changed.y + changed.h, window_.Height());
    if (x0 >= x1 || y0 >= y1) return;
    Page::Draw(window_.Row(0), window_.Width(), window_.Height(), x0, y0, x1 - x0, y1 - y0);
}
