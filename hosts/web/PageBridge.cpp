// The page's side of the web host reached through emscripten's JavaScript calls; every name
// of window.PipsquarePage used here is defined in page/page.js.
#include "hosts/web/PageBridge.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(char*, page_query, (const char* name), {
    var value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});
EM_JS(double, page_now, (), { return performance.now(); });
// `out` arrives as a byte address, while HEAPF64 counts in doubles of 8 bytes, so `out >> 3` turns
// it into an index: address 4096 is element 512. The caller must supply room for three doubles.
EM_JS(void, page_viewport, (double* out), {
    var v = PipsquarePage.viewport();
    HEAPF64[out >> 3] = v[0];
    HEAPF64[(out >> 3) + 1] = v[1];
    HEAPF64[(out >> 3) + 2] = v[2];
});
EM_JS(int, page_screen_height, (), { return PipsquarePage.availableScreenHeight(); });
EM_JS(void, page_set_canvas, (int cw, int ch, int lw, int lh), {
    PipsquarePage.setCanvas(cw, ch, lw, lh);
});
EM_JS(void, page_draw, (const void* surface, int width, int height, int x, int y, int w, int h), {
    PipsquarePage.draw(HEAPU8.buffer, surface, width, height, x, y, w, h);
});
EM_JS(void, page_show_ring, (double x, double y, double w, double h), {
    PipsquarePage.showRing(x, y, w, h);
});
// With no event waiting this returns 0 and writes nothing through its pointers. Otherwise a number
// the event leaves out becomes 0, and `*text` is set to null first, so that null means the event
// has no text while an empty text still gets its own one-byte block.
EM_JS(int, page_take_event, (double* a, int* token, char** text), {
    var e = PipsquarePage.takeEvent();
    if (!e) return 0;
    for (var i = 0; i < 3; i++) HEAPF64[(a >> 3) + i] = e.a[i] || 0;
    HEAP32[token >> 2] = e.token || 0;
    HEAP32[text >> 2] = 0;
    if (e.text !== undefined) {
        // The size is in UTF-8 bytes plus the terminator, not in JavaScript characters: "é" has
        // length 1 there but needs 2 + 1 = 3 bytes here.
        var size = lengthBytesUTF8(e.text) + 1;
        var p = _malloc(size);
        stringToUTF8(e.text, p, size);
        // The block now belongs to the C++ caller; TakeEvent copies and frees it.
        HEAP32[text >> 2] = p;
    }
    return e.kind;
});
// The C++ stack is suspended here until the promise settles, which is what lets the browser
// deliver events meanwhile.
EM_ASYNC_JS(void, page_wait, (double ms), { await PipsquarePage.wait(ms); });
EM_JS(void, page_build_menu, (const char* json), {
    PipsquarePage.buildMenu(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, page_show_popup, (int popup, const char* enabled, const char* shortcuts), {
    PipsquarePage.showPopup(popup, JSON.parse(UTF8ToString(enabled)),
                            JSON.parse(UTF8ToString(shortcuts)));
});
// Whole numbers of 4 bytes, hence `>> 2`. Storing into HEAP32 drops a fraction, so 6.8 would
// arrive as 6.
EM_JS(void, page_measure_font, (const char* font, int* out), {
    var m = PipsquarePage.measureFont(UTF8ToString(font));
    HEAP32[out >> 2] = m[0];
    HEAP32[(out >> 2) + 1] = m[1];
});
EM_JS(void, page_open_dialog, (int token, const char* json), {
    PipsquarePage.openDialog(token, JSON.parse(UTF8ToString(json)));
});
EM_JS(void, page_show_control, (int token, int index, const char* json), {
    PipsquarePage.showControl(token, index, JSON.parse(UTF8ToString(json)));
});
// The array is a view of w * h * 4 bytes of the module's memory, not a copy: a 16 x 16 picture
// spans 1024 bytes from `rgba`, all of which must be readable.
EM_JS(void, page_show_picture, (int token, int index, const unsigned char* rgba, int w, int h), {
    PipsquarePage.showPicture(token, index,
                              new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4), w, h);
});
// Truth values cross as 0 or 1, and `!!` makes them JavaScript booleans again.
EM_JS(void, page_show_box, (int token, const char* caption, const char* text, int yesNo,
                            int noFirst), {
    PipsquarePage.showMessageBox(token, UTF8ToString(caption), UTF8ToString(text), !!yesNo,
                                 !!noFirst);
});
EM_JS(void, page_show_colour, (int token, int rgb), {
    PipsquarePage.showColourChooser(token, rgb);
});
EM_JS(void, page_close_modal, (int token), { PipsquarePage.closeModal(token); });
EM_JS(void, page_play_sound, (const char* path), { PipsquarePage.playSound(UTF8ToString(path)); });
// Awaited, unlike page_sync_storage below, so the caller goes on only once the page's mounting is
// done.
EM_ASYNC_JS(void, page_mount_storage, (const char* folder), {
    await PipsquarePage.mountStorage(UTF8ToString(folder));
});
// The result is not awaited: returning from here does not mean that the write to storage has
// finished.
EM_JS(void, page_sync_storage, (), { PipsquarePage.syncStorage(); });
EM_JS(void, page_publish, (const char* key, const char* json), {
    PipsquarePage.publish(UTF8ToString(key), JSON.parse(UTF8ToString(json)));
});
EM_JS(void, page_ended, (int code), { PipsquarePage.ended(code); });
EM_JS(void, page_say_status, (const char* text), {
    PipsquarePage.sayStatus(UTF8ToString(text));
});
EM_JS(void, page_offer_fresh_start, (const char* path), {
    PipsquarePage.offerFreshStart(UTF8ToString(path));
});
// clang-format on

namespace Page {

// A parameter given without a value (`?name=`) also comes back empty, so callers cannot tell it
// from an absent one.
std::string QueryParameter(const std::string& name) {
    char* value = page_query(name.c_str());
    if (value == nullptr) return {};
    std::string text(value);
    std::free(value);
    return text;
}

double Now() {
    return page_now();
}

void ClientViewport(double& width, double& height, double& devicePixelRatio) {
    double v[3] = {0, 0, 1};
    page_viewport(v);
    width = v[0];
    height = v[1];
    devicePixelRatio = v[2];
}

int AvailableScreenHeight() {
    return page_screen_height();
}

void SetCanvas(WebGeometry::Size core, WebGeometry::Size logical) {
    page_set_canvas(core.w, core.h, logical.w, logical.h);
}

void Draw(const void* surface, int width, int height, int x, int y, int w, int h) {
    page_draw(surface, width, height, x, y, w, h);
}

void ShowRing(double x, double y, double w, double h) {
    page_show_ring(x, y, w, h);
}

// When this returns false, `event` has kind None and no text, but `a` and `token` keep what they
// held before, so read them only after true.
bool TakeEvent(PageEvent& event) {
    char* text = nullptr;
    const int kind = page_take_event(event.a, &event.token, &text);
    event.kind = static_cast<PageEventKind>(kind);
    event.text.clear();
    if (text != nullptr) {
        event.text = text;
        std::free(text);
    }
    return kind != 0;
}

// Waking says nothing of why: the caller has to ask TakeEvent whether an event came or the time
// ran out.
void Wait(double ms) {
    page_wait(ms);
}

void BuildMenu(const std::string& menuJson) {
    page_build_menu(menuJson.c_str());
}

void ShowPopup(int popup, const std::string& enabledJson, const std::string& shortcutsJson) {
    page_show_popup(popup, enabledJson.c_str(), shortcutsJson.c_str());
}

WebGeometry::BaseUnits MeasureFont(const std::string& cssFont) {
    int measured[2] = {0, 0};
    page_measure_font(cssFont.c_str(), measured);
    return WebGeometry::MeasuredBaseUnits(measured[0], measured[1]);
}

void OpenDialog(int token, const std::string& dialogJson) {
    page_open_dialog(token, dialogJson.c_str());
}

void ShowControl(int token, int index, const std::string& stateJson) {
    page_show_control(token, index, stateJson.c_str());
}

void ShowPicture(int token, int index, const std::uint8_t* rgba, int w, int h) {
    page_show_picture(token, index, rgba, w, h);
}

void ShowMessageBox(int token, const std::string& caption, const std::string& text, bool yesNo,
                    bool noFirst) {
    page_show_box(token, caption.c_str(), text.c_str(), yesNo ? 1 : 0, noFirst ? 1 : 0);
}

void ShowColourChooser(int token, int rgb) {
    page_show_colour(token, rgb);
}

void CloseModal(int token) {
    page_close_modal(token);
}

void PlaySound(const std::string& path) {
    page_play_sound(path.c_str());
}

void MountStorage(const std::string& folder) {
    page_mount_storage(folder.c_str());
}

void SyncStorage() {
    page_sync_storage();
}

// `json` must be valid JSON, since the page parses it: a bare word needs its quotes, while 12
// stands as it is.
void Publish(const std::string& key, const std::string& json) {
    page_publish(key.c_str(), json.c_str());
}

void SayStatus(const std::string& text) {
    page_say_status(text.c_str());
}

void Ended(int exitCode) {
    page_ended(exitCode);
}

void OfferFreshStart(const std::string& dataFile) {
    page_offer_fresh_start(dataFile.c_str());
}

}  // namespace Page
