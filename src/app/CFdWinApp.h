// CFdWinApp: the application. It runs the start-up order, owns the one view, and handles
// the commands that belong to the application rather than the view (About, Exit).
#pragma once

#include <filesystem>
#include <memory>

#include "platform/Host.h"
#include "view/CFdWinView.h"

class CFdWinApp {
public:
    explicit CFdWinApp(Host& host, std::filesystem::path dataFile = "FDWin.dat");

    // Creates the view, reads the data file, checks the screen and creates the view's
    // window. False when the program must end before its window is shown; the exit code is
    // then ExitCode().
    bool InitInstance();
    int ExitCode() const { return 0; }
    // Only the view, with its first values and no data file read (a replay's player sets
    // the rest); InitInstance begins with it.
    void CreateView();

    CFdWinView& View() { return *view_; }

    bool IsCommandEnabled(int commandId) const;
    void OnCommand(int commandId);

private:
    void OnAppAbout();

    Host& host_;
    std::filesystem::path dataFile_;
    std::unique_ptr<CFdWinView> view_;
};
