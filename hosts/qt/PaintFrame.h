// A frame of solid bands painted inside a rectangle, so that every pixel it touches lies in
// that rectangle and repainting the rectangle removes all of it.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

inline void PaintFrame(QPainter& painter, const QRect& outer, int thickness, const QColor& colour) {
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), colour);
    painter.fillRect(QRect(outer.left(), outer.bottom() - thickness + 1, outer.width(), thickness),
                     colour);
    painter.fillRect(QRect(outer.left(), outer.top(), thickness, outer.height()), colour);
    painter.fillRect(QRect(outer.right() - thickness + 1, outer.top(), thickness, outer.height()),
                     colour);
}
