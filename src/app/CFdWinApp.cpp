// The start-up order and the application's own commands.
#include "app/CFdWinApp.h"

#include "dialogs/HelpDialogs.h"
#include "resources/Menu.h"

CFdWinApp::CFdWinApp(Host& host, std::filesystem::path dataFile)
    : host_(host), dataFile_(std::move(dataFile)) {}

void CFdWinApp::CreateView() {
    view_ = std::make_unique<CFdWinView>(host_, dataFile_);
}

bool CFdWinApp::InitInstance() {
    // The empty document and the frame carry nothing; the view is the program.
    CreateView();
    if (!view_->StartUp()) return false;
    return view_->OnCreate() == 0;
}

bool CFdWinApp::IsCommandEnabled(int commandId) const {
    if (commandId == CmdAppAbout || commandId == CmdAppExit) return true;
    return view_->IsCommandEnabled(commandId);
}

void CFdWinApp::OnCommand(int commandId) {
    view_->recorder.Command(commandId);
    switch (commandId) {
        case CmdAppAbout:
            OnAppAbout();
            break;
        case CmdAppExit:
            host_.CloseMainWindow();  // the view's OnDestroy follows and saves
            break;
        default:
            view_->OnCommand(commandId);
            break;
    }
}

// The About box does not pause a running round: its clock goes on meanwhile.
void CFdWinApp::OnAppAbout() {
    CAboutDlg about;
    view_->host.DoModal(about);  // through the recorder: the round goes on meanwhile
}
