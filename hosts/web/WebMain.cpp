// The program in a browser page: the game folder packaged with the page, the data file on
// IndexedDB, start-up on the web host, then the page's event loop until the window closes.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/CFdWinApp.h"
#include "hosts/web/RoundMark.h"
#include "hosts/web/WebHost.h"
#include "hosts/web/WebPictures.h"
#include "hosts/web/WebReplays.h"
#include "hosts/web/WebStorage.h"
#include "hosts/web/WebWindow.h"
#include "savedata/DataFile.h"
#include "view/KeyboardFocus.h"
#include "view/StatusMoments.h"

namespace {

constexpr const char* kGameFolder = "/game";    // packaged with the page
constexpr const char* kSavedFolder = "/saved";  // on IndexedDB
constexpr const char* kRoundMark = "round-in-progress";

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

// Whether start-up ended on the data file (missing, too new or corrupt) rather than the screen.
bool RefusedTheDataFile(const std::string& caption) {
    return caption == kMissingDataFileCaption || caption == kTooNewCaption ||
           caption == kCorruptCaption;
}

}  // namespace

int main() {
    // The program reads its pictures, sounds and ranking settings from the current folder.
    if (chdir(kGameFolder) != 0) return 1;
    WebPictures::PaintInThePage();
    WebStorage storage(kSavedFolder, "FDWin.dat");
    OfferKeptReplays(kSavedFolder);

    // A round the last session left unfinished: its mark is the data file its close would save.
    RoundMark mark(storage.DataFile().parent_path() / kRoundMark, storage.DataFile());
    mark.TakeLeftOver();

    WebHost host(OptionsFromPage());
    CFdWinApp app(host, storage.DataFile());
    if (!app.InitInstance()) {
        if (RefusedTheDataFile(host.LastBoxCaption())) {
            Page::OfferFreshStart(storage.DataFile().string());
        }
        Page::Ended(app.ExitCode());
        return app.ExitCode();
    }
    host.SetTimerSink([&app](int id) { app.View().OnTimer(id); });
    // A tab can be closed, or its page crash, at any moment: after each piece of work the data
    // file holds what the window's close would save, and the mark the round it would count.
    // The status is said when a round starts or ends and in the clock's last seconds.
    StatusMoments moments(app.View());
    KeyboardFocus status(app.View());
    host.SetWorkDone([&mark, &app, &moments, &status] {
        mark.Update(app.View());
        if (moments.Due()) Page::SayStatus(status.Status());
    });
    {
        WebWindow window(app, host, storage);
        host.Run();
        // The window's end counts the round itself, and its save goes with the mark's removal.
        host.SetWorkDone({});
        mark.Clear();
    }
    StampForStorage(storage.DataFile());
    Page::SyncStorage();
    Page::Ended(app.ExitCode());
    return app.ExitCode();
}
