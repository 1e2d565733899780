// Painting the window surface and the focus ring, and the client area's clicks, keys and
// sizes.
#include "hosts/qt/ClientArea.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/MainFrame.h"
#include "hosts/qt/ClientGeometry.h"
#include "hosts/qt/PaintFrame.h"
#include "hosts/qt/PlayfieldAccessible.h"
#include "hosts/qt/QtHost.h"
#include "view/CFdWinView.h"

namespace {

constexpr int kRingWidth = 3;   // logical pixels, drawn just outside the object's box
constexpr int kRingMargin = 2;  // between the box and the ring
constexpr int kRingEdge = 1;    // the dark edge on either side of the ring
const QColor kRingColour(255, 210, 40);
const QColor kRingEdgeColour(0, 0, 0);

}  // namespace

ClientArea::ClientArea(QtHost& host, CFdWinView& view, QWidget* parent)
    : QWidget(parent), host_(host), view_(view), focus_(view) {
    // Every pixel is painted from the surface or black; nothing needs clearing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    InstallPlayfieldAccessible();
    connect(this, &ClientArea::FocusChanged, this, [this] { AnnouncePlayfieldFocus(this); });
    host_.SetRepaintSink([this](const QRect& changed) {
        if (painting_) return;
        update(ClientGeometry::ToLogical(changed, coreSize_, shown_.size())
                   .translated(shown_.topLeft()));
        if (focus_.Shown()) UpdateRing();
    });
    host_.SetStoreFinder([this] { return FindStoreRows(); },
                         [this] {
                             redraw_ = true;
                             update();
                         });
}

ClientArea::~ClientArea() {
    host_.SetStoreFinder({}, {});
    host_.SetRepaintSink({});
}

QtHost::StoreRows ClientArea::FindStoreRows() const {
    if (detached_ || !isVisible()) return {};
    QBackingStore* store = backingStore();
    QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) return {};
    auto* image = static_cast<QImage*>(device);
    // Pixels as the core writes them (the top byte unread), whole device pixels at the
    // playfield's own size. The X11 backing store of an opaque window holds its pixels as
    // premultiplied ARGB only to paint faster: the window's depth has no alpha, and the server
    // ignores that byte.
    const bool opaqueX11 = image->format() == QImage::Format_ARGB32_Premultiplied &&
                           QGuiApplication::platformName() == QLatin1String("xcb") &&
                           window()->windowHandle() != nullptr &&
                           !window()->windowHandle()->format().hasAlpha();
    if ((image->format() != QImage::Format_RGB32 && !opaqueX11) ||
        image->bytesPerLine() % sizeof(Rgb) != 0) {
        return {};
    }
    const qreal ratio = image->devicePixelRatio();
    const QPointF corner = QPointF(mapTo(window(), shown_.topLeft())) * ratio;
    const QPoint at = corner.toPoint();
    if (QPointF(at) != corner || QSizeF(shown_.size()) * ratio != QSizeF(coreSize_) ||
        !image->rect().contains(QRect(at, coreSize_))) {
        return {};
    }
    const auto stride = static_cast<int>(image->bytesPerLine() / sizeof(Rgb));
    // constBits: the image is never detached from the memory the backing store flushes.
    auto* first = reinterpret_cast<Rgb*>(const_cast<uchar*>(image->constBits()));
    return {first + static_cast<std::ptrdiff_t>(at.y()) * stride + at.x(), stride, image->size()};
}

QSize ClientArea::sizeHint() const {
    return {MainFrame::kClientWidth, MainFrame::kClientHeight};
}

void ClientArea::SetFit(bool keepAspect, bool wholeMultiples) {
    // Setting the same fit again would otherwise resize the host's surface and redraw the view for
    // nothing.
    if (keepAspect == keepAspect_ && wholeMultiples == wholeMultiples_) return;
    keepAspect_ = keepAspect;
    wholeMultiples_ = wholeMultiples;
    ApplySize();
}

std::optional<QRect> ClientArea::Ring() const {
    const std::optional<Rect> ring = focus_.RingInClient();
    if (!ring) return std::nullopt;
    const QRect box = ClientGeometry::ToLogical(QRect(ring->x, ring->y, ring->w, ring->h),
                                                coreSize_, shown_.size())
                          .translated(shown_.topLeft());
    // All the ring paints, its edges included, so that repainting this removes it all.
    const int out = kRingMargin + kRingWidth + 2 * kRingEdge;
    return box.adjusted(-out, -out, out, out);
}

void ClientArea::UpdateRing() {
    const std::optional<QRect> now = Ring();
    if (now == ringShown_) return;
    // The ring is painted over a copy of the window surface, never into the surface.
    if (now) host_.MoveOutOfStore();
    if (ringShown_) update(*ringShown_);
    if (now) update(*now);
    ringShown_ = now;
    emit FocusChanged();
}

bool ClientArea::event(QEvent* event) {
    // Tab and Shift+Tab move the playfield's focus, not the widgets'.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // QWidget::event would use Tab to move the widget focus and might never pass it on, so
            // the handler is called directly and the key counts as handled.
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void ClientArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const std::optional<QRect> ring = Ring();
    // Painting into the backing store (not into a grab's image): with no ring, the surface
    // lies there, and what the core presented is already in place.
    QBackingStore* store = backingStore();
    const bool intoStore =
        store != nullptr && painter.paintEngine()->paintDevice() == store->paintDevice();
    bool inPlace = false;
    if (ring) {
        host_.MoveOutOfStore();
    } else if (intoStore) {
        inPlace = host_.MoveIntoStore();
    }
    if (redraw_ && !detached_) {
        redraw_ = false;
        painting_ = true;
        view_.OnDraw();
        painting_ = false;
    }
    const QImage& frame = host_.Frame();
    const QRect area = event->rect();
    const QRect inside = area & shown_;
    if (inside != area) {
        const QRegion around = QRegion(area) - QRegion(shown_);
        for (const QRect& r : around) painter.fillRect(r, Qt::black);
    }
    if (!inside.isEmpty() && !inPlace) {
        painter.drawImage(
            QRectF(inside), frame,
            ClientGeometry::ToCoreF(inside.translated(-shown_.topLeft()), shown_.size(),
                                    QSize(frame.width(), frame.height())));
    }
    if (!painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [this] { host_.AfterFirstFrame(); });
    }
    // The ring lies over the window only: the playfield's buffers never see it.
    if (ring && ring->intersects(area)) {
        PaintFrame(painter, *ring, kRingWidth + 2 * kRingEdge, kRingEdgeColour);
        PaintFrame(painter, ring->adjusted(kRingEdge, kRingEdge, -kRingEdge, -kRingEdge),
                   kRingWidth, kRingColour);
    }
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (detached_ || event->button() != Qt::LeftButton) return;
    // A left click hides the ring even when it lands on the black border, because this runs before
    // the position is tested.
    focus_.Hide();
    UpdateRing();
    const QPointF at = event->position() - QPointF(shown_.topLeft());
    // ToCore clamps to the playfield, so without this test a click on the black would reach the
    // view as a click on its edge.
    if (!QRectF(QPointF(0, 0), QSizeF(shown_.size())).contains(at)) return;  // on the black
    const QPoint core = ClientGeometry::ToCore(at, shown_.size(), coreSize_);
    view_.OnLButtonDown(core.x(), core.y());
}

void ClientArea::keyPressEvent(QKeyEvent* event) {
    if (detached_) return;
    // With the keypad flag removed, arrows and Enter on the keypad pass the modifier tests like
    // the main keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // The modifiers must match exactly: Ctrl+Shift+Z is not an undo and goes on to the base class.
    if (event->key() == Qt::Key_Z && mods == Qt::ControlModifier) {
        focus_.Undo();
        UpdateRing();
        return;
    }
    std::optional<FocusKey> key;
    switch (event->key()) {
        case Qt::Key_Left:
            key = FocusKey::Left;
            break;
        case Qt::Key_Right:
            key = FocusKey::Right;
            break;
        case Qt::Key_Up:
            key = FocusKey::Up;
            break;
        case Qt::Key_Down:
            key = FocusKey::Down;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = FocusKey::Enter;
            break;
        case Qt::Key_Space:
            key = FocusKey::Space;
            break;
        case Qt::Key_Tab:
            // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held; both end up as
            // BackTab.
            key = mods & Qt::ShiftModifier ? FocusKey::BackTab : FocusKey::Tab;
            break;
        case Qt::Key_Backtab:
            key = FocusKey::BackTab;
            break;
        default:
            break;
    }
    // Shift may accompany any of these keys, but with Ctrl, Alt or Meta the key goes to the base
    // class, which leaves it open to parent widgets.
    if (!key || (mods & ~Qt::ShiftModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    focus_.Press(*key);
    if (detached_) return;  // the key's click may have ended the program
    UpdateRing();
    // Pressing a key can change the object's state without moving the ring, and UpdateRing stays
    // silent then.
    emit FocusChanged();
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
    const qreal ratio = devicePixelRatioF();
    const QSize device = ClientGeometry::DeviceSize(size(), ratio);
    QSize fit = device;
    // The tighter axis decides. A device area of 1920 by 1080 gives min(3.0, 2.25) = 2.25: 1440 by
    // 1080 when keeping the aspect, 1280 by 960 in whole multiples, which win if both are set.
    const double scale = std::min(device.width() / 640.0, device.height() / 480.0);
    if (wholeMultiples_) {
        // The multiple never drops below 1. In a smaller area the playfield stays 640 by 480, and
        // the corner below turns negative, which crops it evenly on both sides.
        const int k = std::max(1, static_cast<int>(std::floor(scale)));
        fit = QSize(640 * k, 480 * k);
    } else if (keepAspect_) {
        fit = QSize(static_cast<int>(std::lround(640 * scale)),
                    static_cast<int>(std::lround(480 * scale)));
    }
    // An exact fit takes the widget's own rectangle and so avoids rounding errors from dividing
    // device pixels back into logical ones.
    if (fit == device) {
        shown_ = rect();
    } else {
        const QPoint corner((device.width() - fit.width()) / 2,
                            (device.height() - fit.height()) / 2);
        shown_ = QRect(QPointF(corner / ratio).toPoint(), QSizeF(QSizeF(fit) / ratio).toSize());
    }
    // Full screen and sharp pixels present at the size shown, beyond the window's limits too:
    // the core scales the playfield itself and makes its buffers at that size.
    const bool fitted = keepAspect_ || wholeMultiples_;
    coreSize_ = fitted ? fit : ClientGeometry::CoreSize(shown_.size(), ratio);
    // The order matters: the host's surface gets its new size first, then the view learns it and
    // draws, and only then is a repaint of the widget requested.
    host_.ResizeClient(coreSize_.width(), coreSize_.height());
    view_.OnSize(coreSize_.width(), coreSize_.height());
    view_.OnDraw();
    // The whole widget is repainted, so no old ring place needs erasing. The next UpdateRing
    // treats a visible ring as new and signals it again.
    ringShown_.reset();
    update();
}
