// The one place the web host speaks to its page (page/page.js): the canvas, the menu bar, the
// modal panels, sound, storage, and the queue of the user's acts the event loop takes from.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/web/WebGeometry.h"

// What the page reports, in the order it happened. Kept in step with page.js.
enum class PageEventKind : int {
    None = 0,
    Resize = 1,         // a: viewport width, height (CSS pixels), device pixel ratio
    MouseDown = 2,      // a: x, y in CSS pixels within the canvas
    MenuOpen = 3,       // a: popup index
    Command = 4,        // a: command id
    ControlClick = 5,   // token; a: control index
    ControlSelect = 6,  // token; a: control index, item
    ControlType = 7,    // token; a: control index; text
    ControlScroll = 8,  // token; a: control index, scroll code, position
    DialogEnter = 9,    // token; a: index of the focused push button, or -1
    DialogEscape = 10,  // token
    BoxAnswer = 11,     // token; a: the answer (IDOK, IDYES, IDNO)
    ColourAnswer = 12,  // token; a: 1 chosen / 0 cancelled, colour as 0xRRGGBB
    Dump = 13,          // a test asks for the view's state
    Bench = 14,         // a: repetitions; times the presentation at the largest size
    Key = 15,           // text: the key's name, as KeyboardFocus names keys and shortcuts
    Targets = 16,       // a test asks for the keyboard's targets and the focus
    Stop = 17,          // another tab takes the saved data over: save and end
};

struct PageEvent {
    PageEventKind kind = PageEventKind::None;
    int token = 0;
    double a[3] = {0, 0, 0};
    std::string text;

    int Int(int i) const { return static_cast<int>(a[i]); }
};

namespace Page {

std::string QueryParameter(const std::string& name);  // empty when absent
double Now();                                         // milliseconds, monotonic

// The client area as the page lays it out now.
void ClientViewport(double& width, double& height, double& devicePixelRatio);
int AvailableScreenHeight();
// The canvas holds core pixels and is shown at its CSS size.
void SetCanvas(WebGeometry::Size core, WebGeometry::Size logical);
// The rectangle (x, y, w, h) of the window surface, whose width x height pixels lie in the
// module's memory from `surface` on in the canvas's byte order, taken by the canvas from there.
void Draw(const void* surface, int width, int height, int x, int y, int w, int h);
// The keyboard's focus ring around a box in CSS pixels of the canvas, over it; w == 0 hides it.
void ShowRing(double x, double y, double w, double h);

bool TakeEvent(PageEvent& event);
// Lets the browser's event loop run until an event comes or ms pass (ms < 0: no limit).
void Wait(double ms);

void BuildMenu(const std::string& menuJson);
// Each item's state and the keys shown beside it, as JSON arrays.
void ShowPopup(int popup, const std::string& enabledJson, const std::string& shortcutsJson);

WebGeometry::BaseUnits MeasureFont(const std::string& cssFont);
void OpenDialog(int token, const std::string& dialogJson);
void ShowControl(int token, int index, const std::string& stateJson);
void ShowPicture(int token, int index, const std::uint8_t* rgba, int w, int h);
// A box of OK, or of Yes and No with No the default when noFirst is set.
void ShowMessageBox(int token, const std::string& caption, const std::string& text, bool yesNo,
                    bool noFirst);
void ShowColourChooser(int token, int rgb);
void CloseModal(int token);

void PlaySound(const std::string& path);

// Mounts the folder on IndexedDB and reads what it holds there.
void MountStorage(const std::string& folder);
// Writes the folder back to IndexedDB.
void SyncStorage();

// Hands a result to the page's tests and measures, by name.
void Publish(const std::string& key, const std::string& json);
void Ended(int exitCode);
// The game's status, into the page's live region for a screen reader to say.
void SayStatus(const std::string& text);
// Start-up refused the data file at this path: the page offers a way back to play.
void OfferFreshStart(const std::string& dataFile);

}  // namespace Page
