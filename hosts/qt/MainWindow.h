// The main window: its title, size limits, the menu built from the menu table with each
// item's enabling rule asked as its menu opens or its shortcut is pressed, the View menu's
// choices (full screen, sharp pixels, pause when hidden) remembered with the window's place,
// the client area, the status said at the moments that matter and on S, and the one end of
// the view's window however the window is closed.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <map>

#include "hosts/qt/WindowChoices.h"
#include "view/StatusMoments.h"

class CFdWinApp;
class ClientArea;
class QtHost;
class QAction;
class QMenu;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(CFdWinApp& app, QtHost& host);
    ~MainWindow() override;

    ClientArea& Client() const { return *client_; }
    QAction* Command(int commandId) const;
    // Closing ends the view's window once: its timers stop and its OnDestroy saves.
    bool Destroyed() const { return destroyed_; }
    // Ends the program as Game > Exit does, from any state: open dialogs and boxes are
    // cancelled first, as the player would close them.
    void EndAsExit();

    const WindowChoices& Choices() const { return choices_; }
    void SetFullScreen(bool on);
    void SetSharpPixels(bool on);

signals:
    // The status was told to assistive technology, unasked or on S.
    void StatusTold(const QString& status);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void UpdateEnabling(QMenu* menu);
    void UpdateAllEnabling();
    void ApplyLimits();
    void PauseIfHidden();
    void RunCommand(int commandId);
    void Destroy();
    // After each event the view handled: tells what changed on the screen, and says the
    // status when a moment for it has come.
    void TellStatusIfDue();

    CFdWinApp& app_;
    QtHost& host_;
    ClientArea* client_ = nullptr;
    std::map<int, QAction*> commands_;
    StatusMoments statusMoments_;
    WindowChoices choices_;
    QRect windowed_;  // the window's place before full screen
    bool visibilityWatched_ = false;
    bool destroyed_ = false;
    int endTries_ = 0;
};
