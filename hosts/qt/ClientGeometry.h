// The main window's client area in its three measures: logical pixels (what the window
// system lays out and reports clicks in), device pixels (the screen's), and core pixels (the
// size the view is told, which it draws into): device pixels up to the largest client area
// the view's buffers are made for, beyond which the toolkit enlarges the picture.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

namespace ClientGeometry {

QSize DeviceSize(QSize logical, qreal devicePixelRatio);
QSize CoreSize(QSize logical, qreal devicePixelRatio);

// A point in logical pixels to the core pixel under it.
QPoint ToCore(QPointF logical, QSize logicalSize, QSize coreSize);
// A rectangle of core pixels to the logical pixels that show it, rounded outwards.
QRect ToLogical(QRect core, QSize coreSize, QSize logicalSize);
// A rectangle of logical pixels to the part of the core picture drawn there.
QRectF ToCoreF(QRect logical, QSize logicalSize, QSize coreSize);

}  // namespace ClientGeometry
