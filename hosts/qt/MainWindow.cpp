// The main window's construction, menu and closing.
#include "hosts/qt/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

#include "app/CFdWinApp.h"
#include "app/MainFrame.h"
#include "hosts/qt/ClientArea.h"
#include "hosts/qt/QtHost.h"
#include "hosts/qt/SessionEnd.h"
#include "resources/Menu.h"

MainWindow::MainWindow(CFdWinApp& app, QtHost& host) : app_(app), host_(host) {
    setWindowTitle(QString::fromUtf8(MainFrame::kTitle.data(),
                                     static_cast<qsizetype>(MainFrame::kTitle.size())));
    BuildMenu();

    client_ = new ClientArea(host_, app_.View(), this);
    setCentralWidget(client_);
    // The client area's limits, and the window's with the menu bar above it.
    if (MainFrame::IsResizable(host_.IsNtFamily())) {
        client_->setMinimumSize(MainFrame::kClientWidth, MainFrame::kClientHeight);
        client_->setMaximumSize(MainFrame::kMaxClientWidth, MainFrame::kMaxClientHeight);
    } else {
        client_->setFixedSize(MainFrame::kClientWidth, MainFrame::kClientHeight);
    }
    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumSize(client_->minimumSize() + QSize(0, menuHeight));
    setMaximumSize(client_->maximumSize() + QSize(0, menuHeight));
    resize(sizeHint());

    host_.SetMainWindow(this);
    // However the program ends, the view's window ends first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Destroy(); });
    // So do signals and the session's end.
    new SessionEnd([this] { EndAsExit(); }, [this] { Destroy(); }, this);
}

MainWindow::~MainWindow() {
    Destroy();
    host_.SetMainWindow(nullptr);
}

QAction* MainWindow::Command(int commandId) const {
    const auto it = commands_.find(commandId);
    return it == commands_.end() ? nullptr : it->second;
}

void MainWindow::BuildMenu() {
    for (const MenuPopup& popup : MainMenu()) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(popup.text));
        for (const MenuItem& item : popup.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromStdString(item.text));
            action->setEnabled(!item.grayed);
            action->setData(item.id);
            const int id = item.id;
            // The command runs once the menu has closed, as a window message would.
            connect(
                action, &QAction::triggered, this, [this, id] { RunCommand(id); },
                Qt::QueuedConnection);
            commands_[id] = action;
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateEnabling(menu); });
    }
}

void MainWindow::UpdateEnabling(QMenu* menu) {
    if (destroyed_) return;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(app_.IsCommandEnabled(action->data().toInt()));
    }
}

void MainWindow::RunCommand(int commandId) {
    // The rule is asked again: the state may have moved on since the menu opened.
    if (destroyed_ || !app_.IsCommandEnabled(commandId)) return;
    app_.OnCommand(commandId);
}

void MainWindow::EndAsExit() {
    if (destroyed_) return;
    // A modal loop returns only once its dialog has closed, and what follows it may open
    // another: cancel one, then look again on the next turn of the event loop.
    constexpr int kMostDialogs = 20;
    if (QWidget* modal = QApplication::activeModalWidget();
        modal != nullptr && modal != this && endTries_ < kMostDialogs) {
        ++endTries_;
        modal->close();
        QTimer::singleShot(0, this, [this] { EndAsExit(); });
        return;
    }
    close();
    QCoreApplication::exit(0);  // also leaves a loop that would not close
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Destroy();
    event->accept();
}

void MainWindow::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    host_.StopTimers();
    client_->Detach();
    app_.View().OnDestroy();
}
