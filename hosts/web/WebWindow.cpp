// The main window's menu bar, canvas, measures and closing.
#include "hosts/web/WebWindow.h"

#include "app/CFdWinApp.h"
#include "hosts/headless/Dump.h"
#include "hosts/headless/Json.h"
#include "resources/Menu.h"

WebWindow::WebWindow(CFdWinApp& app, WebHost& host, WebStorage& storage)
    : app_(app), host_(host), storage_(storage) {
    BuildMenu();
    host_.SetPageSink(this);
}

WebWindow::~WebWindow() {
    Destroy();
    host_.SetPageSink(nullptr);
}

void WebWindow::BuildMenu() {
    JsonWriter json;
    json.BeginArray();
    for (const MenuPopup& popup : MainMenu()) {
        json.BeginObject();
        json.Key("text").Value(popup.text);
        json.Key("items").BeginArray();
        for (const MenuItem& item : popup.items) {
            json.BeginObject();
            json.Key("id").Value(item.id);
            json.Key("text").Value(item.text);
            json.Key("enabled").Value(!item.grayed);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    Page::BuildMenu(json.Text());
}

void WebWindow::OnWindowEvent(const PageEvent& event) {
    if (destroyed_) return;
    switch (event.kind) {
        case PageEventKind::Resize:
            ApplySize(event.a[0], event.a[1], event.a[2]);
            break;
        case PageEventKind::MouseDown:
            Click(event.a[0], event.a[1]);
            break;
        case PageEventKind::MenuOpen:
            ShowPopup(event.Int(0));
            break;
        case PageEventKind::Command:
            RunCommand(event.Int(0));
            break;
        case PageEventKind::Dump:
            Page::Publish("dump", DumpState(app_.View(), host_.Timers().ArmedIds()));
            break;
        case PageEventKind::Bench:
            Bench(event.Int(0));
            break;
        default:
            break;
    }
}

void WebWindow::ShowPopup(int popup) {
    const auto& menu = MainMenu();
    if (popup < 0 || static_cast<std::size_t>(popup) >= menu.size()) return;
    JsonWriter json;
    json.BeginArray();
    for (const MenuItem& item : menu[static_cast<std::size_t>(popup)].items) {
        json.Value(item.id != 0 && app_.IsCommandEnabled(item.id));
    }
    json.EndArray();
    Page::ShowPopup(popup, json.Text());
}

void WebWindow::RunCommand(int commandId) {
    // The rule is asked again: the state may have moved on since the popup opened.
    if (!app_.IsCommandEnabled(commandId)) return;
    app_.OnCommand(commandId);
}

void WebWindow::ApplySize(double viewportWidth, double viewportHeight, double devicePixelRatio) {
    logical_ = WebGeometry::LogicalSize(viewportWidth, viewportHeight);
    core_ = WebGeometry::CoreSize(logical_, devicePixelRatio);
    host_.ResizeClient(core_);
    Page::SetCanvas(core_, logical_);
    app_.View().OnSize(core_.w, core_.h);
    app_.View().OnDraw();
}

void WebWindow::Click(double x, double y) {
    int coreX = 0, coreY = 0;
    WebGeometry::ToCore(x, y, logical_, core_, coreX, coreY);
    app_.View().OnLButtonDown(coreX, coreY);
}

// The whole playfield presented at the largest size, the canvas left out, as the native
// benchmark measures it; then the window is shown as it was.
void WebWindow::Bench(int repetitions) {
    const WebGeometry::Size shown = core_;
    const WebGeometry::Size largest = WebGeometry::CoreSize({1280, 960}, 1.0);
    host_.SetCanvasDetached(true);
    host_.ResizeClient(largest);
    app_.View().OnSize(largest.w, largest.h);
    app_.View().PresentAll();
    const double start = Page::Now();
    for (int i = 0; i < repetitions; ++i) app_.View().PresentAll();
    const double coreMs = (Page::Now() - start) / repetitions;
    host_.SetCanvasDetached(false);
    Page::SetCanvas(largest, logical_);
    const double withCanvas = Page::Now();
    for (int i = 0; i < repetitions; ++i) app_.View().PresentAll();
    const double canvasMs = (Page::Now() - withCanvas) / repetitions;
    host_.ResizeClient(shown);
    Page::SetCanvas(shown, logical_);
    app_.View().OnSize(shown.w, shown.h);
    app_.View().OnDraw();
    JsonWriter json;
    json.BeginObject();
    json.Key("presentAllMs").Value(coreMs);
    json.Key("withCanvasMs").Value(canvasMs);
    json.Key("repetitions").Value(repetitions);
    json.EndObject();
    Page::Publish("bench", json.Text());
}

void WebWindow::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    host_.StopTimers();
    app_.View().OnDestroy();
    storage_.SyncIfChanged();
}
