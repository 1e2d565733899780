// The main window's menu bar, canvas, keys, focus ring, measures and closing.
#include "hosts/web/WebWindow.h"

#include "app/CFdWinApp.h"
#include "hosts/headless/Dump.h"
#include "hosts/headless/Json.h"
#include "resources/Menu.h"

// Joins the browser page to the view: page events enter at OnWindowEvent and go to the view, the
// focus or a menu command, and AfterWork then brings the focus ring and the stored data file up to
// date. ApplySize sets the logical and core sizes that Click and UpdateRing use to convert between
// the two kinds of pixel. Destroy ends the view's window once, and events that come after it are
// dropped.
WebWindow::WebWindow(CFdWinApp& app, WebHost& host, WebStorage& storage)
    : app_(app), host_(host), storage_(storage), focus_(app.View()) {
    BuildMenu();
    host_.SetPageSink(this);
}

WebWindow::~WebWindow() {
    Destroy();
    // The host was given a pointer to this window, so it is taken back before the object goes.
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
            // This is the table's fixed state only; ShowPopup sends the present state when the
            // popup opens.
            json.Key("enabled").Value(!item.grayed);
            json.Key("shortcut").Value(item.shortcut);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    Page::BuildMenu(json.Text());
}

void WebWindow::OnWindowEvent(const PageEvent& event) {
    // The view has had its OnDestroy by then and must get no more input.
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
        case PageEventKind::Key:
            Key(event.text);
            break;
        case PageEventKind::Dump:
            Page::Publish("dump", DumpState(app_.View(), host_.Timers().ArmedIds()));
            break;
        case PageEventKind::Targets:
            PublishTargets();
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
    // The index comes from the page, so one outside the table is ignored.
    if (popup < 0 || static_cast<std::size_t>(popup) >= menu.size()) return;
    // F1 stands beside the How To Play item of the game being played.
    const int help = focus_.HelpCommand();
    JsonWriter enabled, shortcuts;
    enabled.BeginArray();
    shortcuts.BeginArray();
    for (const MenuItem& item : menu[static_cast<std::size_t>(popup)].items) {
        // The two arrays run parallel to the popup's items, one value for each in table order, so
        // an item without a command still adds its entry, as disabled.
        enabled.Value(item.id != 0 && app_.IsCommandEnabled(item.id));
        // The test for 0 comes first, so that a help command of 0 does not put F1 beside the items
        // that have no id.
        shortcuts.Value(item.id != 0 && item.id == help ? std::string("F1") : item.shortcut);
    }
    enabled.EndArray();
    shortcuts.EndArray();
    Page::ShowPopup(popup, enabled.Text(), shortcuts.Text());
}

void WebWindow::RunCommand(int commandId) {
    // The rule is asked again: the state may have moved on since the popup opened.
    if (!app_.IsCommandEnabled(commandId)) return;
    app_.OnCommand(commandId);
}

void WebWindow::ApplySize(double viewportWidth, double viewportHeight, double devicePixelRatio) {
    // Both sizes are set before anything else, since the host, the canvas and the view below must
    // all work to the same core size. The view draws last, once its surface and canvas have that
    // size.
    logical_ = WebGeometry::LogicalSize(viewportWidth, viewportHeight);
    core_ = WebGeometry::CoreSize(logical_, devicePixelRatio);
    host_.ResizeClient(core_);
    Page::SetCanvas(core_, logical_);
    app_.View().OnSize(core_.w, core_.h);
    app_.View().OnDraw();
}

void WebWindow::AfterWork() {
    // What was done may have moved, hidden or ended the focused object.
    if (!destroyed_) UpdateRing();
    // Runs even after Destroy, so a change to the file made late is still stored.
    storage_.SyncIfChanged();
}

void WebWindow::Click(double x, double y) {
    focus_.Hide();  // a mouse click hides the focus ring
    int coreX = 0, coreY = 0;
    WebGeometry::ToCore(x, y, logical_, core_, coreX, coreY);
    app_.View().OnLButtonDown(coreX, coreY);
}

void WebWindow::Key(const std::string& name) {
    // The names are tried in order: a menu shortcut spelled like a focus key, Ctrl+Z or S would
    // never be reached.
    if (const std::optional<FocusKey> key = FocusKeyNamed(name)) {
        focus_.Press(*key);
    } else if (name == "Ctrl+Z") {
        focus_.Undo();
    } else if (name == "S") {
        Page::SayStatus(focus_.Status());
    } else if (const int command = focus_.ShortcutCommand(name); command != 0) {
        // Goes through RunCommand rather than straight to the app, so the shortcut of a disabled
        // item does nothing.
        RunCommand(command);
    }
}

void WebWindow::UpdateRing() {
    const std::optional<Rect> ring = focus_.RingInClient();
    if (ring == ringShown_) return;
    ringShown_ = ring;
    // An empty rectangle hides the ring. The size test also keeps the divisions below from
    // dividing by zero before the first ApplySize.
    if (!ring || core_.w <= 0 || core_.h <= 0) {
        Page::ShowRing(0, 0, 0, 0);
        return;
    }
    // Core pixels to the canvas's CSS pixels, as the canvas is shown.
    const double sx = static_cast<double>(logical_.w) / core_.w;
    const double sy = static_cast<double>(logical_.h) / core_.h;
    // With a core width of 1280 shown 640 wide, sx is 0.5 and a ring at x 200 is placed at 100.
    Page::ShowRing(ring->x * sx, ring->y * sy, ring->w * sx, ring->h * sy);
}

// `[{kind, index, name, description, box: [x, y, w, h], click: [x, y], focused, canAct}]` in
// playfield pixels, in reading order.
void WebWindow::PublishTargets() {
    const std::optional<FocusTarget> focused = focus_.Focused();
    JsonWriter json;
    json.BeginArray();
    for (const FocusTarget& t : focus_.Targets()) {
        json.BeginObject();
        json.Key("kind").Value(t.kind);
        json.Key("index").Value(t.index);
        json.Key("name").Value(t.name);
        json.Key("description").Value(t.description);
        json.Key("box").BeginArray().Value(t.box.x).Value(t.box.y).Value(t.box.w).Value(t.box.h);
        json.EndArray();
        json.Key("click").BeginArray().Value(t.clickX).Value(t.clickY).EndArray();
        // Focused() and Targets() are compared by kind and index together; the index alone could
        // belong to a target of another kind.
        json.Key("focused").Value(focused && focused->kind == t.kind && focused->index == t.index);
        json.Key("canAct").Value(t.canAct);
        json.EndObject();
    }
    json.EndArray();
    Page::Publish("targets", json.Text());
}

// The whole playfield presented at the largest size, the canvas left out, as the native
// benchmark measures it; then the window is shown as it was.
void WebWindow::Bench(int repetitions) {
    // The members core_ and logical_ stay untouched throughout, and this copy is what the end of
    // the method restores.
    const WebGeometry::Size shown = core_;
    const WebGeometry::Size largest = WebGeometry::CoreSize({1280, 960}, 1.0);
    host_.SetCanvasDetached(true);
    host_.ResizeClient(largest);
    app_.View().OnSize(largest.w, largest.h);
    // One presentation before the clock starts keeps the first one at the new size out of the
    // measure.
    app_.View().PresentAll();
    const double start = Page::Now();
    for (int i = 0; i < repetitions; ++i) app_.View().PresentAll();
    const double coreMs = (Page::Now() - start) / repetitions;
    host_.SetCanvasDetached(false);
    // The second loop repeats the same work with the canvas attached at the largest size, so the
    // difference between the two times is the canvas's share.
    Page::SetCanvas(largest, logical_);
    const double withCanvas = Page::Now();
    for (int i = 0; i < repetitions; ++i) app_.View().PresentAll();
    const double canvasMs = (Page::Now() - withCanvas) / repetitions;
    // Host, canvas and view all go back to the earlier size before the draw; if one were left out,
    // they would disagree about the surface.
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
    // Set before the work below, so a second call, from the destructor or from within OnDestroy,
    // returns at once.
    destroyed_ = true;
    host_.StopTimers();
    app_.View().OnDestroy();
    // Must follow OnDestroy, which saves: an earlier sync would leave that last save out of
    // IndexedDB.
    storage_.SyncIfChanged();
}
