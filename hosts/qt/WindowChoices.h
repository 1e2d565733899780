// The desktop program's own choices, kept in the player's configuration (QSettings under the
// XDG config folder), never in the data file: the window's place and size, full screen,
// sharp pixels and pausing when the window is hidden.
#pragma once

#include <QByteArray>

struct WindowChoices {
    bool fullScreen = false;
    bool sharpPixels = false;
    bool pauseWhenHidden = true;
    QByteArray geometry;  // the window's place and size as the toolkit saves them

    static WindowChoices Load();
    void Save() const;
};
