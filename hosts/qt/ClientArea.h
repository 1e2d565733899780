// The main window's client area: shows the window surface, delivers left clicks, keys and
// sizes to the view, and draws the keyboard focus ring over the window. Where the screen has
// more device pixels than logical ones, the view is told the device size, so it draws at the
// screen's own resolution. The playfield fills the client area, or in full screen the largest
// 4:3 part of it, or with sharp pixels the largest whole multiple; black shows around it.
// While no ring shows, the window surface lies in the window's backing store image, so that
// the core's presentation is what the toolkit flushes, with no copy between.
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <optional>

#include "hosts/qt/QtHost.h"
#include "view/KeyboardFocus.h"

class CFdWinView;

class ClientArea : public QWidget {
    Q_OBJECT

public:
    ClientArea(QtHost& host, CFdWinView& view, QWidget* parent);
    ~ClientArea() override;

    // The view's window is gone: clicks, keys and sizes no longer reach it.
    void Detach() { detached_ = true; }

    QSize sizeHint() const override;
    // The size the view was last told, in core pixels.
    QSize CoreSize() const { return coreSize_; }
    // Where the playfield is shown, in logical pixels of this widget.
    QRect Shown() const { return shown_; }

    // How the playfield takes the client area: whole (as it always has), the largest 4:3
    // part (full screen), and whole multiples only (sharp pixels).
    void SetFit(bool keepAspect, bool wholeMultiples);

    KeyboardFocus& Focus() { return focus_; }
    // The ring in logical pixels, when it shows.
    std::optional<QRect> Ring() const;

signals:
    // The focused object or what is said of it changed, for assistive technology.
    void FocusChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The view learns the client area's size and repaints the window surface.
    void ApplySize();
    // Repaints where the ring was and where it is now.
    void UpdateRing();
    // Where in the backing store image the window surface may lie now, if anywhere.
    QtHost::StoreRows FindStoreRows() const;

    QtHost& host_;
    CFdWinView& view_;
    KeyboardFocus focus_;
    QSize coreSize_;
    QRect shown_;
    std::optional<QRect> ringShown_;
    bool keepAspect_ = false;
    bool wholeMultiples_ = false;
    bool screenWatched_ = false;
    bool detached_ = false;
    bool painted_ = false;
    bool redraw_ = false;    // the surface lost its pixels: the view draws it all again
    bool painting_ = false;  // the view draws during a paint, which shows what it draws
};
