// Gathering the icon files of pictures/ (icon-<size>.png) into one icon.
#include "hosts/qt/ProgramIcon.h"

#include <QDir>
#include <QFileInfo>

QIcon ProgramIcon() {
    QIcon files;
    const QDir pictures(QStringLiteral("pictures"));
    // The path is relative, so the pictures are found only when the working directory holds them.
    for (const QFileInfo& file :
         pictures.entryInfoList({QStringLiteral("icon-*.png")}, QDir::Files, QDir::Name)) {
        files.addFile(file.filePath());
    }
    // The XPM is used only if no PNG was added.
    if (files.isNull() && QFileInfo::exists(QStringLiteral("pictures/icon.xpm"))) {
        files.addFile(QStringLiteral("pictures/icon.xpm"));
    }
    return QIcon::fromTheme(QStringLiteral("pipsquare"), files);
}
