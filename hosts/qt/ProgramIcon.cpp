// Gathering the icon files of pictures/ (icon-<size>.png) into one icon that reads them when
// asked, so that no size of it stays in memory.
#include "hosts/qt/ProgramIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <utility>

namespace {

// The largest size a launcher or a panel shows a window's icon at; the larger files are the
// browser page's.
constexpr int kLargestWindowIcon = 256;

// The icon files by their sizes. A size asked for is read from the smallest file at least as
// large (the largest where none is), made smaller to fit if it is larger; the window manager
// and the About box each take what they need once, so nothing is kept.
class FileIconEngine final : public QIconEngine {
public:
    explicit FileIconEngine(QMap<int, QString> files) : files_(std::move(files)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        if (files_.isEmpty() || size.isEmpty()) return {};
        const int wanted = std::max(size.width(), size.height());
        const auto file = files_.lowerBound(wanted);
        QImage image(file == files_.end() ? files_.last() : file.value());
        if (image.isNull()) return {};
        if (image.width() > size.width() || image.height() > size.height()) {
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return QPixmap::fromImage(std::move(image));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const int size : files_.keys()) sizes.append(QSize(size, size));
        return sizes;
    }

    QIconEngine* clone() const override { return new FileIconEngine(files_); }
    QString key() const override { return QStringLiteral("PipsquareFiles"); }
    bool isNull() override { return files_.isEmpty(); }

private:
    QMap<int, QString> files_;
};

}  // namespace

QIcon ProgramIcon() {
    QMap<int, QString> files;
    const QDir pictures(QStringLiteral("pictures"));
    for (const QFileInfo& file :
         pictures.entryInfoList({QStringLiteral("icon-*.png")}, QDir::Files, QDir::Name)) {
        bool sized = false;
        const int size = file.completeBaseName().mid(5).toInt(&sized);  // after "icon-"
        if (sized && size > 0 && size <= kLargestWindowIcon)
            files.insert(size, file.absoluteFilePath());
    }
    QIcon icon;
    if (!files.isEmpty()) {
        icon = QIcon(new FileIconEngine(std::move(files)));
    } else if (QFileInfo::exists(QStringLiteral("pictures/icon.xpm"))) {
        icon.addFile(QStringLiteral("pictures/icon.xpm"));
    }
    return QIcon::fromTheme(QStringLiteral("pipsquare"), icon);
}
