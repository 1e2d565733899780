// Conversions between the client area's logical, device and core pixels.
#include "hosts/qt/ClientGeometry.h"

#include <algorithm>
#include <cmath>

#include "app/MainFrame.h"

namespace ClientGeometry {

QSize DeviceSize(QSize logical, qreal devicePixelRatio) {
    return {qRound(logical.width() * devicePixelRatio),
            qRound(logical.height() * devicePixelRatio)};
}

QSize CoreSize(QSize logical, qreal devicePixelRatio) {
    const QSize device = DeviceSize(logical, devicePixelRatio);
    // The lower bound of 1 gives even a widget of zero size a core picture of one pixel.
    return {std::clamp(device.width(), 1, MainFrame::kMaxClientWidth),
            std::clamp(device.height(), 1, MainFrame::kMaxClientHeight)};
}

QPoint ToCore(QPointF logical, QSize logicalSize, QSize coreSize) {
    const auto axis = [](qreal v, int from, int to) {
        // An empty side yields 0 here, before it could cause a division by zero or a clamp whose
        // upper bound lies below its lower one.
        if (from <= 0 || to <= 0) return 0;
        const int pixel = static_cast<int>(std::floor(v * to / from));
        // A point exactly on the far edge scales to the full size, one past the last pixel: 640 of
        // 640 into 1280 gives 1280 and is clamped to 1279.
        return std::clamp(pixel, 0, to - 1);
    };
    return {axis(logical.x(), logicalSize.width(), coreSize.width()),
            axis(logical.y(), logicalSize.height(), coreSize.height())};
}

QRect ToLogical(QRect core, QSize coreSize, QSize logicalSize) {
    if (coreSize.isEmpty()) return {};
    const qreal fx = static_cast<qreal>(logicalSize.width()) / coreSize.width();
    const qreal fy = static_cast<qreal>(logicalSize.height()) / coreSize.height();
    // With 1280 core pixels shown in 800, the factor is 0.625. Core pixels 3 and 4 cover 1.875 to
    // 3.125, so left becomes 1 and right 4, and logical pixels 1 to 3 are repainted.
    const int left = static_cast<int>(std::floor(core.x() * fx));
    const int top = static_cast<int>(std::floor(core.y() * fy));
    const int right = static_cast<int>(std::ceil((core.x() + core.width()) * fx));
    const int bottom = static_cast<int>(std::ceil((core.y() + core.height()) * fy));
    // This QRect constructor takes the bottom right pixel as part of the rectangle, while right
    // and bottom are one past the end.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRectF ToCoreF(QRect logical, QSize logicalSize, QSize coreSize) {
    if (logicalSize.isEmpty()) return {};
    const qreal fx = static_cast<qreal>(coreSize.width()) / logicalSize.width();
    const qreal fy = static_cast<qreal>(coreSize.height()) / logicalSize.height();
    // Nothing is rounded: with 640 logical pixels showing 800 core ones, x = 1 maps to 1.25.
    // Rounding would shift partial repaints against the full picture.
    return {logical.x() * fx, logical.y() * fy, logical.width() * fx, logical.height() * fy};
}

}  // namespace ClientGeometry
