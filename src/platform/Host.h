// The services the core asks of the machine it runs on: timers, modal boxes and dialogs,
// sound, clocks, screen facts and the window's surface. The headless and Qt hosts implement it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/CanvasOrder.h"
#include "platform/Types.h"

class CDialog;
class Surface;

// Message box styles and the answers they return.
enum MessageBoxStyle {
    MB_OK = 0,
    MB_YESNO = 4,
    MB_TYPEMASK = 0xF,      // the buttons' part of a style
    MB_DEFBUTTON2 = 0x100,  // the second button (No) is the default, as Enter answers
};
enum DialogResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class Host {
public:
    virtual ~Host() = default;

    // Timers of the view's window. Arming an armed id restarts its period; a killed timer
    // never fires late.
    virtual void SetTimer(int id, int periodMs) = 0;
    virtual void KillTimer(int id) = 0;

    // Modal: these return only when the user has answered. Timer ticks keep reaching the view
    // meanwhile, as in a nested message loop. A box shown before the main window exists has
    // no owner.
    virtual int MessageBox(const std::string& text, const std::string& caption, int style) = 0;
    // Runs the dialog until it ends; returns its result (IDOK, IDCANCEL or the EndDialog code).
    virtual int DoModal(CDialog& dialog) = 0;
    // The system colour chooser, fully expanded, opened at the preset. False when cancelled.
    virtual bool ChooseColour(Rgb preset, Rgb& chosen) = 0;

    // Plays a cue asynchronously; a new cue cuts off the one playing. The path is relative to
    // the current directory with Windows separators, e.g. "sound\\stock.wav".
    virtual void PlaySound(const std::string& file) = 0;

    // Calendar time in whole seconds (seeds the shuffles) and the date in universal time.
    virtual std::int64_t CalendarSeconds() = 0;
    virtual UtcDate SystemTimeUtc() = 0;

    // Screen facts asked at start-up.
    virtual int FullScreenClientHeight() = 0;
    virtual bool IsNtFamily() = 0;

    // The window's client area: the core presents into this surface and names the rectangle
    // that changed; the host shows it.
    virtual Surface& WindowSurface() = 0;
    virtual void InvalidateWindow(Rect changed) = 0;
    // How the window surface holds its pixels; a host whose screen takes another order than
    // the core's colours answers it, and the presentation writes that order.
    virtual PixelOrder WindowOrder() { return PixelOrder::Core; }

    // Closes the main window as the user would; the view's OnDestroy follows.
    virtual void CloseMainWindow() = 0;

    // A ranked game's replay, as its ranking password is shown: the text and a file name
    // for it (date, game or course, score). A host keeps it where the player finds it.
    virtual void KeepReplay(const std::string& /*name*/, const std::string& /*text*/) {}
};
