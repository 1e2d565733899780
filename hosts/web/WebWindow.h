// The page's main window: the menu bar built from the menu table with each item's enabling
// rule asked as its popup opens, the canvas's clicks, keys and sizes, the keyboard's focus
// ring over the canvas, the state and measures the page's tests ask for, and the one end of
// the view's window.
#pragma once

#include <optional>

#include "hosts/web/WebGeometry.h"
#include "hosts/web/WebHost.h"
#include "hosts/web/WebStorage.h"
#include "view/KeyboardFocus.h"

class CFdWinApp;

class WebWindow : public PageSink {
public:
    WebWindow(CFdWinApp& app, WebHost& host, WebStorage& storage);
    ~WebWindow() override;

    // The view's window ends once: its timers stop and its OnDestroy saves.
    void Destroy();

    // PageSink
    void OnWindowEvent(const PageEvent& event) override;
    void AfterWork() override;

private:
    void BuildMenu();
    void ShowPopup(int popup);
    void RunCommand(int commandId);
    // The view learns the client area's size and repaints the window surface.
    void ApplySize(double viewportWidth, double viewportHeight, double devicePixelRatio);
    void Click(double x, double y);
    // A key by its KeyboardFocus name: a navigation key, Undo, or a menu command's shortcut,
    // which obeys the item's enabling rule.
    void Key(const std::string& name);
    // Shows the ring where the focus is now, or hides it.
    void UpdateRing();
    void PublishTargets();
    void Bench(int repetitions);

    CFdWinApp& app_;
    WebHost& host_;
    WebStorage& storage_;
    KeyboardFocus focus_;
    std::optional<Rect> ringShown_;  // in core pixels
    WebGeometry::Size logical_;
    WebGeometry::Size core_;
    bool destroyed_ = false;
};
