// The program in a browser page: the game folder packaged with the page, the data file on
// IndexedDB, start-up on the web host, then the page's event loop until the window closes.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/CFdWinApp.h"
#include "hosts/web/WebHost.h"
#include "hosts/web/WebStorage.h"
#include "hosts/web/WebWindow.h"

namespace {

constexpr const char* kGameFolder = "/game";    // packaged with the page
constexpr const char* kSavedFolder = "/saved";  // on IndexedDB

WebOptions OptionsFromPage() {
    WebOptions options;
    const std::string epoch = Page::QueryParameter("epoch");
    if (!epoch.empty()) {
        char* end = nullptr;
        const long long value = std::strtoll(epoch.c_str(), &end, 10);
        if (end != epoch.c_str() && *end == '\0' && value >= 0) options.epoch = value;
    }
    double width = 0, height = 0, ratio = 1;
    Page::ClientViewport(width, height, ratio);
    options.client = WebGeometry::CoreSize(WebGeometry::LogicalSize(width, height), ratio);
    return options;
}

}  // namespace

int main() {
    // The program reads its pictures, sounds and ranking settings from the current folder.
    if (chdir(kGameFolder) != 0) return 1;
    WebStorage storage(kSavedFolder, "FDWin.dat");

    WebHost host(OptionsFromPage());
    CFdWinApp app(host, storage.DataFile());
    if (!app.InitInstance()) {
        Page::Ended(app.ExitCode());
        return app.ExitCode();
    }
    host.SetTimerSink([&app](int id) { app.View().OnTimer(id); });
    {
        WebWindow window(app, host, storage);
        host.Run();
    }
    Page::Ended(app.ExitCode());
    return app.ExitCode();
}
