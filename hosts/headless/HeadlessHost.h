// HeadlessHost: the program's machine without a screen. Time is virtual and passes only when
// asked; modal dialogs and message boxes take their answers from queues of scripted
// responders; sounds are recorded. Everything it is asked to show is reported as a line of
// text to an output stream.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Surface.h"

struct HeadlessOptions {
    std::int64_t epoch = 1136419200;  // calendar seconds at virtual time 0
    int screenHeight = 1000;          // full-screen client height
    bool ntFamily = true;
    int width = 640, height = 480;  // client area at creation
};

// An answer queued for the next message box.
struct MessageBoxResponder {
    std::string answer;  // "ok", "yes" or "no"
    int waitMs = 0;      // virtual time that passes while the box is open
};

// A responder for the next dialog of one template: actions run in order.
struct DialogResponder {
    int templateId = 0;
    std::vector<std::string> actions;  // "click ID", "select ID N", "type ID TEXT", ...
};

// An answer queued for the next colour chooser: a colour, or cancel.
struct ColourResponder {
    bool chosen = false;
    Rgb colour = 0;
};

// The lines `  ID "TEXT"`, `  ID checked` and `  ID disabled` of a dialog's controls.
void PrintDialogControls(std::ostream& out, const CDialog& dialog);

class HeadlessHost : public Host {
public:
    HeadlessHost(const HeadlessOptions& options, std::ostream& out);

    // Where timer ticks go (the view's timer handler).
    void SetTimerSink(std::function<void(int id)> sink) { timerSink_ = std::move(sink); }

    // Lets virtual time pass, firing due timers in time order. A periodic timer re-arms from
    // its due time; a timer killed or re-armed by a handler behaves accordingly.
    void Advance(std::int64_t ms);
    std::int64_t Now() const { return now_; }
    std::vector<int> ArmedTimers() const;  // ascending ids

    void QueueMessageBox(MessageBoxResponder responder) { boxes_.push_back(std::move(responder)); }
    void QueueDialog(DialogResponder responder) { dialogs_.push_back(std::move(responder)); }
    void QueueColour(ColourResponder responder) { colours_.push_back(responder); }

    // The window's client area took a new size (the surface is resized, contents cleared).
    void ResizeClient(int width, int height);

    // Cue files played since the last call, in order.
    std::vector<std::string> TakeSounds();

    bool CloseRequested() const { return closeRequested_; }

    // Host
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    int MessageBox(const std::string& text, const std::string& caption, int style) override;
    int DoModal(CDialog& dialog) override;
    bool ChooseColour(Rgb preset, Rgb& chosen) override;
    void PlaySound(const std::string& file) override;
    std::int64_t CalendarSeconds() override;
    UtcDate SystemTimeUtc() override;
    int FullScreenClientHeight() override { return options_.screenHeight; }
    bool IsNtFamily() override { return options_.ntFamily; }
    Surface& WindowSurface() override { return window_; }
    void InvalidateWindow(Rect /*changed*/) override {}
    void CloseMainWindow() override { closeRequested_ = true; }
    // Into `replays/` of the current directory, as the desktop program keeps them.
    void KeepReplay(const std::string& name, const std::string& text) override;

private:
    struct Timer {
        int periodMs = 0;
        std::int64_t due = 0;
        std::uint64_t order = 0;  // arming order breaks ties between equal due times
    };

    void RunAction(CDialog& dialog, const std::string& action);

    HeadlessOptions options_;
    std::ostream& out_;
    std::function<void(int)> timerSink_;
    std::int64_t now_ = 0;
    std::map<int, Timer> timers_;
    std::uint64_t armCount_ = 0;
    std::deque<MessageBoxResponder> boxes_;
    std::deque<DialogResponder> dialogs_;
    std::deque<ColourResponder> colours_;
    std::vector<std::string> sounds_;
    Surface window_;
    bool closeRequested_ = false;
};
