// Keeping the browser page's replays: a file in replays/ of the folder IndexedDB holds, and a
// download link for it in the page's replay list (built here, outside the dialog panels).
#include "hosts/web/WebReplays.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "hosts/web/PageBridge.h"
#include "hosts/web/WebHost.h"
#include "replay/ReplayFiles.h"

namespace {

// clang-format off
EM_JS(void, page_offer_replay, (const char* name, const char* text), {
    const fileName = UTF8ToString(name);
    let list = document.getElementById("replays");
    if (!list) {
        list = document.createElement("section");
        list.id = "replays";
        list.setAttribute("aria-label", "Replays of ranked games");
        list.style.cssText = "color:#ccc;font:10pt Arial,sans-serif;padding:8px;";
        const title = document.createElement("div");
        title.textContent = "Replays of ranked games (newest first):";
        list.appendChild(title);
        document.body.insertBefore(list, document.getElementById("status"));
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([UTF8ToString(text)], {type: "text/plain"}));
    link.download = fileName;
    link.textContent = fileName;
    link.className = "replay";
    link.style.color = "#9cf";
    const item = document.createElement("div");
    item.appendChild(link);
    list.insertBefore(item, list.children[1] || null);
});
// clang-format on

std::filesystem::path& Folder() {
    static std::filesystem::path folder = "/saved/replays";
    return folder;
}

}  // namespace

void OfferKeptReplays(const std::filesystem::path& savedFolder) {
    Folder() = savedFolder / "replays";
    std::error_code error;
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
        if (entry.path().extension() == kReplayExtension) kept.push_back(entry.path());
    }
    std::sort(kept.begin(), kept.end());  // by date: the newest is offered last, at the top
    for (const auto& file : kept) {
        if (const auto text = ReadReplayFile(file)) {
            page_offer_replay(file.filename().c_str(), text->c_str());
        }
    }
}

void WebHost::KeepReplay(const std::string& name, const std::string& text) {
    const auto written = KeepReplayFile(Folder(), name, text);
    page_offer_replay(written ? written->filename().c_str() : name.c_str(), text.c_str());
    if (written) Page::SyncStorage();
}
