// Painting the window surface, and the client area's clicks and sizes.
#include "hosts/qt/ClientArea.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include "app/MainFrame.h"
#include "hosts/qt/ClientGeometry.h"
#include "hosts/qt/QtHost.h"
#include "view/CFdWinView.h"

ClientArea::ClientArea(QtHost& host, CFdWinView& view, QWidget* parent)
    : QWidget(parent), host_(host), view_(view) {
    // Every pixel is painted from the surface; nothing needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    host_.SetRepaintSink([this](const QRect& changed) {
        update(ClientGeometry::ToLogical(changed, coreSize_, size()));
    });
}

ClientArea::~ClientArea() {
    host_.SetRepaintSink({});
}

QSize ClientArea::sizeHint() const {
    return {MainFrame::kClientWidth, MainFrame::kClientHeight};
}

void ClientArea::paintEvent(QPaintEvent* event) {
    const QImage& frame = host_.Frame();
    QPainter painter(this);
    const QRect target = event->rect();
    painter.drawImage(
        QRectF(target), frame,
        ClientGeometry::ToCoreF(target, size(), QSize(frame.width(), frame.height())));
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (detached_ || event->button() != Qt::LeftButton) return;
    const QPoint at = ClientGeometry::ToCore(event->position(), size(), coreSize_);
    view_.OnLButtonDown(at.x(), at.y());
}

void ClientArea::resizeEvent(QResizeEvent* /*event*/) {
    ApplySize();
}

void ClientArea::showEvent(QShowEvent* /*event*/) {
    // Moving to a screen of another pixel density changes the device size.
    if (screenWatched_ || window()->windowHandle() == nullptr) return;
    screenWatched_ = true;
    connect(window()->windowHandle(), &QWindow::screenChanged, this, [this] { ApplySize(); });
}

void ClientArea::ApplySize() {
    if (detached_) return;
    coreSize_ = ClientGeometry::CoreSize(size(), devicePixelRatioF());
    host_.ResizeClient(coreSize_.width(), coreSize_.height());
    view_.OnSize(coreSize_.width(), coreSize_.height());
    view_.OnDraw();
    update();
}
