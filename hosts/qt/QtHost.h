// QtHost: the program's machine on Qt 6. Timers by id, message boxes, dialogs built from
// their templates, the colour chooser, sound cues, the clocks, the screen's facts and the
// window surface, whose changed rectangles it hands to whoever shows them.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>

#include "hosts/qt/HostTimers.h"
#include "hosts/qt/SoundPlayer.h"
#include "platform/Host.h"
#include "platform/Surface.h"

class QtHost : public Host {
public:
    QtHost();

    // Where timer ticks go (the view's timer handler); StopTimers ends them for good.
    void SetTimerSink(std::function<void(int id)> sink) { timers_.SetSink(std::move(sink)); }
    void StopTimers();
    const HostTimers& Timers() const { return timers_; }
    HostTimers& Timers() { return timers_; }

    // The main window: owner of the boxes and dialogs shown once it exists, and the window
    // CloseMainWindow closes.
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    // The client area took a new size in core pixels.
    void ResizeClient(int width, int height);
    // The window surface as the toolkit draws it: an image over the surface's pixels, so a
    // presented frame is never copied before it is painted. Who is told which of its
    // rectangles changed.
    const QImage& Frame() {
        CheckStore();
        return frame_;
    }
    void SetRepaintSink(std::function<void(const QRect& changed)> sink) {
        repaint_ = std::move(sink);
    }

    // The rows of the window's backing store image that show the playfield, where the window
    // surface may lie so that the core presents straight into what the toolkit flushes to the
    // screen: the first pixel, the pixels from one row to the next, and the image's size,
    // which changes whenever the toolkit makes it anew. None (null) where the surface cannot
    // lie there.
    struct StoreRows {
        Rgb* first = nullptr;
        int stride = 0;
        QSize image;
        bool operator==(const StoreRows&) const = default;
    };
    // Who finds those rows (the client area), and who is told when they went away under the
    // surface, leaving it black.
    void SetStoreFinder(std::function<StoreRows()> find, std::function<void()> lost);
    // The surface moves into the rows found, taking its pixels there; false where none are.
    bool MoveIntoStore();
    // The surface leaves the backing store for memory of its own, taking its pixels along.
    void MoveOutOfStore();
    bool InStore() const { return window_.IsView(); }

    // The first frame is on the screen: the audio server is connected to in the background,
    // so that the first cue plays on time.
    void AfterFirstFrame();

    // Host
    void SetTimer(int id, int periodMs) override { timers_.Arm(id, periodMs); }
    void KillTimer(int id) override { timers_.Kill(id); }
    int MessageBox(const std::string& text, const std::string& caption, int style) override;
    int DoModal(CDialog& dialog) override;
    bool ChooseColour(Rgb preset, Rgb& chosen) override;
    void PlaySound(const std::string& file) override { sound_.Play(file); }
    std::int64_t CalendarSeconds() override;
    UtcDate SystemTimeUtc() override;
    int FullScreenClientHeight() override;
    bool IsNtFamily() override { return true; }
    Surface& WindowSurface() override {
        CheckStore();
        return window_;
    }
    void InvalidateWindow(Rect changed) override;
    void CloseMainWindow() override;
    void KeepReplay(const std::string& name, const std::string& text) override;  // ReplayFiles

private:
    QWidget* Owner() const { return mainWindow_.data(); }
    // The frame image over the surface as it now lies.
    void RemakeFrame();
    // A surface in the backing store whose rows are no longer found there leaves it, black.
    void CheckStore();

    HostTimers timers_;
    SoundPlayer sound_;
    Surface window_;
    QImage frame_;      // shares window_'s pixels; remade whenever the surface is
    StoreRows stored_;  // where window_ lies while it is a view over the backing store
    std::function<StoreRows()> findStore_;
    std::function<void()> storeLost_;
    QPointer<QWidget> mainWindow_;
    std::function<void(const QRect&)> repaint_;
};
