// Gathering the icon files of pictures/ (icon-<size>.png) into one icon.
#include "hosts/qt/ProgramIcon.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The largest size a launcher or a panel shows a window's icon at; the larger files are the
// browser page's, and each size held costs its pixels in memory for the program's life.
constexpr int kLargestWindowIcon = 256;
}  // namespace

QIcon ProgramIcon() {
    QIcon files;
    const QDir pictures(QStringLiteral("pictures"));
    for (const QFileInfo& file :
         pictures.entryInfoList({QStringLiteral("icon-*.png")}, QDir::Files, QDir::Name)) {
        bool sized = false;
        const int size = file.completeBaseName().mid(5).toInt(&sized);  // after "icon-"
        if (!sized || size > kLargestWindowIcon) continue;
        files.addFile(file.filePath());
    }
    if (files.isNull() && QFileInfo::exists(QStringLiteral("pictures/icon.xpm"))) {
        files.addFile(QStringLiteral("pictures/icon.xpm"));
    }
    return QIcon::fromTheme(QStringLiteral("pipsquare"), files);
}
