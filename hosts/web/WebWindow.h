// The page's main window: the menu bar built from the menu table with each item's enabling
// rule asked as its popup opens, the canvas's clicks and sizes, the state and measures the
// page's tests ask for, and the one end of the view's window.
#pragma once

#include "hosts/web/WebGeometry.h"
#include "hosts/web/WebHost.h"
#include "hosts/web/WebStorage.h"

class CFdWinApp;

class WebWindow : public PageSink {
public:
    WebWindow(CFdWinApp& app, WebHost& host, WebStorage& storage);
    ~WebWindow() override;

    // The view's window ends once: its timers stop and its OnDestroy saves.
    void Destroy();

    // PageSink
    void OnWindowEvent(const PageEvent& event) override;
    void AfterWork() override { storage_.SyncIfChanged(); }

private:
    void BuildMenu();
    void ShowPopup(int popup);
    void RunCommand(int commandId);
    // The view learns the client area's size and repaints the window surface.
    void ApplySize(double viewportWidth, double viewportHeight, double devicePixelRatio);
    void Click(double x, double y);
    void Bench(int repetitions);

    CFdWinApp& app_;
    WebHost& host_;
    WebStorage& storage_;
    WebGeometry::Size logical_;
    WebGeometry::Size core_;
    bool destroyed_ = false;
};
