// Reading and writing the desktop program's choices: pipsquare/pipsquare.ini under the XDG
// config folder.
#include "hosts/qt/WindowChoices.h"

#include <QSettings>

// Carries the window's choices between a plain value and the user's settings file. Load and Save
// name the same four keys, so a key renamed in one must be renamed in the other or the choice is
// lost at the next start.
WindowChoices WindowChoices::Load() {
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                             QStringLiteral("pipsquare"), QStringLiteral("pipsquare"));
    WindowChoices choices;
    // A missing key gives an empty array.
    choices.geometry = settings.value(QStringLiteral("window/geometry")).toByteArray();
    choices.fullScreen = settings.value(QStringLiteral("view/fullScreen"), false).toBool();
    choices.sharpPixels = settings.value(QStringLiteral("view/sharpPixels"), false).toBool();
    // On when the key is missing, unlike the two above.
    choices.pauseWhenHidden = settings.value(QStringLiteral("view/pauseWhenHidden"), true).toBool();
    return choices;
}

void WindowChoices::Save() const {
    // The values reach the file at the latest when this object is destroyed on return.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("pipsquare"),
                       QStringLiteral("pipsquare"));
    settings.setValue(QStringLiteral("window/geometry"), geometry);
    settings.setValue(QStringLiteral("view/fullScreen"), fullScreen);
    settings.setValue(QStringLiteral("view/sharpPixels"), sharpPixels);
    settings.setValue(QStringLiteral("view/pauseWhenHidden"), pauseWhenHidden);
}
