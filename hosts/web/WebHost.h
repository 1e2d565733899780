// WebHost: the program's machine in a browser page. Timers by id on the page's clock, the
// page's event loop (run as a nested loop by every modal call, waiting with Asyncify while
// the browser runs), message boxes, dialogs and the colour chooser as modal panels of the
// page, sound cues through Web Audio, the clocks, and the window surface shown on a canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/web/PageBridge.h"
#include "hosts/web/WebTimers.h"
#include "platform/Host.h"
#include "platform/Surface.h"

// A modal panel of the page: it takes the events the page reports for it, until answered.
class ModalPanel {
public:
    virtual ~ModalPanel() = default;
    virtual void OnPageEvent(const PageEvent& event) = 0;
    virtual bool Answered() const = 0;
};

// Who takes what happens outside the modal panels: the main window, and the end of each
// piece of work (a tick or an event), after which the data file may have changed.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void OnWindowEvent(const PageEvent& event) = 0;
    virtual void AfterWork() = 0;
};

struct WebOptions {
    std::int64_t epoch = -1;  // calendar seconds at page start; -1: the real clock
    WebGeometry::Size client{640, 480};
};

class WebHost : public Host {
public:
    explicit WebHost(const WebOptions& options);

    void SetTimerSink(std::function<void(int id)> sink) { timerSink_ = std::move(sink); }
    void SetPageSink(PageSink* sink) { pageSink_ = sink; }
    // Runs after each piece of work, before the page sink's AfterWork.
    void SetWorkDone(std::function<void()> hook) { workDone_ = std::move(hook); }
    const WebTimers& Timers() const { return timers_; }
    void StopTimers();

    // The page's event loop until the main window is closed.
    void Run();
    bool Closed() const { return closed_; }
    // The caption of the last message box shown, e.g. to tell why start-up ended.
    const std::string& LastBoxCaption() const { return lastBoxCaption_; }
    // A modal panel's own loop: events of the page go to it, ticks to the view.
    void RunModal(ModalPanel& panel, int token);
    int NewToken() { return ++lastToken_; }

    // The client area took a new size in core pixels.
    void ResizeClient(WebGeometry::Size core);
    // While measuring, the window surface is not copied to the canvas.
    void SetCanvasDetached(bool detached) { canvasDetached_ = detached; }

    // Host
    void SetTimer(int id, int periodMs) override { timers_.Arm(id, periodMs, Page::Now()); }
    void KillTimer(int id) override { timers_.Kill(id); }
    int MessageBox(const std::string& text, const std::string& caption, int style) override;
    int DoModal(CDialog& dialog) override;
    bool ChooseColour(Rgb preset, Rgb& chosen) override;
    void PlaySound(const std::string& file) override;
    std::int64_t CalendarSeconds() override;
    UtcDate SystemTimeUtc() override;
    int FullScreenClientHeight() override;
    bool IsNtFamily() override { return true; }
    Surface& WindowSurface() override { return window_; }
    void InvalidateWindow(Rect changed) override;
    PixelOrder WindowOrder() override { return PixelOrder::Canvas; }
    void CloseMainWindow() override { closed_ = true; }
    void KeepReplay(const std::string& name, const std::string& text) override;  // WebReplays

private:
    // Runs one piece of work (an event or a due tick), or waits for one. False once done()
    // holds or the window has closed.
    void Loop(const std::function<bool()>& done);
    void Dispatch(const PageEvent& event);

    WebOptions options_;
    double startMs_ = 0;
    WebTimers timers_;
    std::function<void(int)> timerSink_;
    PageSink* pageSink_ = nullptr;
    std::function<void()> workDone_;
    std::string lastBoxCaption_;
    std::vector<std::pair<int, ModalPanel*>> modals_;  // innermost last
    int lastToken_ = 0;
    Surface window_;
    bool canvasDetached_ = false;
    bool closed_ = false;
};
