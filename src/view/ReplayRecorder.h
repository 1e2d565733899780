// ReplayRecorder: writes down everything the program receives from outside, from the title
// screen where a game begins until the ranking password is shown, and hands that replay to
// the host then. It stands between the view and its host (every request of the view passes
// through it) and hears the view's entry points; no host knows of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "replay/ReplayFormat.h"

class CFdWinView;

class ReplayRecorder : public Host {
public:
    ReplayRecorder(Host& inner, CFdWinView& view) : inner_(inner), view_(view) {}

    // The view's and the application's entry points, told before they act.
    void Click(int x, int y);
    void Timer(int id);
    // Every size the window takes; recorded when it changes the playfield's scale.
    void Resized(int width, int height, bool scaleChanges);
    void Command(int id);

    // The recording so far as a complete replay (it may be of no ranked game).
    std::string Replay() const;

    // Host: everything is passed on; what comes back is written down.
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    int MessageBox(const std::string& text, const std::string& caption, int style) override;
    int DoModal(CDialog& dialog) override;
    bool ChooseColour(Rgb preset, Rgb& chosen) override;
    void PlaySound(const std::string& file) override { inner_.PlaySound(file); }
    std::int64_t CalendarSeconds() override;
    UtcDate SystemTimeUtc() override;
    int FullScreenClientHeight() override { return inner_.FullScreenClientHeight(); }
    bool IsNtFamily() override { return inner_.IsNtFamily(); }
    Surface& WindowSurface() override { return inner_.WindowSurface(); }
    void InvalidateWindow(Rect changed) override { inner_.InvalidateWindow(changed); }
    PixelOrder WindowOrder() override { return inner_.WindowOrder(); }
    void CloseMainWindow() override { inner_.CloseMainWindow(); }
    void KeepReplay(const std::string& name, const std::string& text) override {
        inner_.KeepReplay(name, text);
    }

private:
    // An input from outside the modal loops: on the title screen a new recording begins.
    void Input();
    void Write(ReplayVerb verb, const std::vector<std::string>& words);
    void KeepOnPassword(const CDialog& dialog);

    Host& inner_;
    CFdWinView& view_;
    std::string text_;  // the replay but its end line
    std::size_t lines_ = 0;
    bool recording_ = false;
    int depth_ = 0;           // modal boxes and dialogs open
    std::vector<int> armed_;  // in arming order
    int width_ = 640, height_ = 480;
    UtcDate lastDate_;
};

// A replay's file name: date and time, game or course, score, and the extension.
std::string ReplayFileName(const UtcDate& date, const std::string& tableName, int score);
