// The main window's client area: shows the window surface, delivers left clicks and sizes to
// the view. Where the screen has more device pixels than logical ones, the view is told the
// device size, so it draws at the screen's own resolution.
#pragma once

#include <QSize>
#include <QWidget>

class CFdWinView;
class QtHost;

class ClientArea : public QWidget {
    Q_OBJECT

public:
    ClientArea(QtHost& host, CFdWinView& view, QWidget* parent);
    ~ClientArea() override;

    // The view's window is gone: clicks and sizes no longer reach it.
    void Detach() { detached_ = true; }

    QSize sizeHint() const override;
    // The size the view was last told, in core pixels.
    QSize CoreSize() const { return coreSize_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The view learns the client area's size and repaints the window surface.
    void ApplySize();

    QtHost& host_;
    CFdWinView& view_;
    QSize coreSize_;
    bool screenWatched_ = false;
    bool detached_ = false;
};
