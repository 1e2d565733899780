// The main window's construction, menu and closing.
#include "hosts/qt/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/CFdWinApp.h"
#include "app/MainFrame.h"
#include "hosts/qt/ClientArea.h"
#include "hosts/qt/PlayfieldAccessible.h"
#include "hosts/qt/QtHost.h"
#include "hosts/qt/SessionEnd.h"
#include "resources/HelpTemplates.h"
#include "resources/Menu.h"

MainWindow::MainWindow(CFdWinApp& app, QtHost& host)
    : app_(app), host_(host), statusMoments_(app.View()) {
    setWindowTitle(QString::fromUtf8(MainFrame::kTitle.data(),
                                     static_cast<qsizetype>(MainFrame::kTitle.size())));
    BuildMenu();

    client_ = new ClientArea(host_, app_.View(), this);
    setCentralWidget(client_);
    client_->setFocus();
    choices_ = WindowChoices::Load();
    ApplyLimits();
    // Where the client had to be made smaller to fit the screen, the window starts that size.
    resize(client_->minimumWidth() < MainFrame::kClientWidth ? minimumSize() : sizeHint());
    if (!choices_.geometry.isEmpty()) restoreGeometry(choices_.geometry);
    Command(CmdSharpPixels)->setChecked(choices_.sharpPixels);
    Command(CmdPauseWhenHidden)->setChecked(choices_.pauseWhenHidden);
    client_->SetFit(false, choices_.sharpPixels);
    if (choices_.fullScreen) SetFullScreen(true);
    // Shortcuts follow the items' enabling rules, asked just before a key is matched.
    qApp->installEventFilter(this);
    // The status is said when a round starts or ends and in its last seconds, which timer
    // ticks and clicks bring; S says it at any time.
    host_.SetTimerSink([this](int id) {
        app_.View().OnTimer(id);
        TellStatusIfDue();
    });
    auto* speak = new QShortcut(QKeySequence(Qt::Key_S), this);
    connect(speak, &QShortcut::activated, this, [this] {
        if (destroyed_) return;
        SpeakStatus(client_);
        emit StatusTold(QString::fromStdString(client_->Focus().Status()));
    });

    host_.SetMainWindow(this);
    // However the program ends, the view's window ends first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Destroy(); });
    // So do signals and the session's end.
    new SessionEnd([this] { EndAsExit(); }, [this] { Destroy(); }, this);
}

MainWindow::~MainWindow() {
    Destroy();
    host_.SetTimerSink([this](int id) { app_.View().OnTimer(id); });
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
            action->setCheckable(item.checkable);
            if (!item.shortcut.empty()) {
                QList<QKeySequence> keys{QKeySequence(QString::fromStdString(item.shortcut))};
                if (item.id == CmdPause) keys.append(QKeySequence(Qt::Key_Pause));
                action->setShortcuts(keys);
            }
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
    // F1 stands beside the How To Play item of the game being played.
    const int help = client_ != nullptr ? client_->Focus().HelpCommand() : 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        const int id = action->data().toInt();
        action->setEnabled(app_.IsCommandEnabled(id));
        const auto& pages = HelpPages();
        if (std::any_of(pages.begin(), pages.end(),
                        [id](const HelpPage& page) { return page.commandId == id; })) {
            action->setShortcut(id == help ? QKeySequence(Qt::Key_F1) : QKeySequence());
        }
    }
}

void MainWindow::UpdateAllEnabling() {
    for (QAction* popup : menuBar()->actions()) {
        if (popup->menu() != nullptr) UpdateEnabling(popup->menu());
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && !destroyed_) UpdateAllEnabling();
    // A press has been handled by the time its release comes.
    if ((event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease) &&
        watched == client_ && !destroyed_) {
        TellStatusIfDue();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::RunCommand(int commandId) {
    if (destroyed_) return;
    switch (commandId) {  // the View menu belongs to the window
        case CmdFullScreen:
            return SetFullScreen(Command(CmdFullScreen)->isChecked());
        case CmdSharpPixels:
            return SetSharpPixels(Command(CmdSharpPixels)->isChecked());
        case CmdPauseWhenHidden:
            choices_.pauseWhenHidden = Command(CmdPauseWhenHidden)->isChecked();
            return;
        default:
            break;
    }
    // The rule is asked again: the state may have moved on since the menu opened.
    if (!app_.IsCommandEnabled(commandId)) return;
    app_.OnCommand(commandId);
}

void MainWindow::ApplyLimits() {
    // The client area's limits, and the window's with the menu bar above it; full screen
    // lifts them for as long as it lasts.
    if (choices_.fullScreen) {
        client_->setMinimumSize(0, 0);
        client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    // Where the screen has more device pixels than logical ones, the client is as large as
    // fits, down to the playfield's own device pixels.
    MainFrame::ClientLimits limits;
    if (const QScreen* screen = this->screen()) {
        const qreal ratio = screen->devicePixelRatio();
        const int frameWidth = std::max(0, frameGeometry().width() - width());
        const int roomWidth = qRound((screen->availableGeometry().width() - frameWidth) * ratio);
        limits = MainFrame::FitClient(roomWidth, host_.FullScreenClientHeight(), ratio);
    }
    const QSize smallest(limits.minWidth, limits.minHeight);
    if (MainFrame::IsResizable(host_.IsNtFamily())) {
        client_->setMinimumSize(smallest);
        client_->setMaximumSize(limits.maxWidth, limits.maxHeight);
    } else {
        client_->setFixedSize(smallest);
    }
    const int menuHeight = menuBar()->sizeHint().height();
    setMinimumSize(client_->minimumSize() + QSize(0, menuHeight));
    setMaximumSize(client_->maximumSize() + QSize(0, menuHeight));
}

void MainWindow::SetFullScreen(bool on) {
    if (destroyed_) return;
    Command(CmdFullScreen)->setChecked(on);
    if (on == choices_.fullScreen && on == isFullScreen()) return;
    choices_.fullScreen = on;
    if (on) {
        if (!isFullScreen()) windowed_ = geometry();
        ApplyLimits();
        showFullScreen();
    } else {
        ApplyLimits();
        showNormal();
        // The window as it was, once the window manager has let go of the full screen.
        if (windowed_.isValid()) {
            setGeometry(windowed_);
            QTimer::singleShot(50, this, [this] {
                if (!choices_.fullScreen) setGeometry(windowed_);
            });
        }
    }
    client_->SetFit(on, choices_.sharpPixels);
}

void MainWindow::SetSharpPixels(bool on) {
    Command(CmdSharpPixels)->setChecked(on);
    choices_.sharpPixels = on;
    client_->SetFit(choices_.fullScreen, on);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        PauseIfHidden();
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The desktop may hide the window without minimising it (another workspace, a locked
    // screen): that pauses too.
    if (visibilityWatched_ || windowHandle() == nullptr) return;
    visibilityWatched_ = true;
    connect(windowHandle(), &QWindow::visibilityChanged, this, [this](QWindow::Visibility v) {
        if (v == QWindow::Hidden || v == QWindow::Minimized) PauseIfHidden();
    });
}

void MainWindow::PauseIfHidden() {
    // As Game > Pause does, once the state change is over; never over a dialog already open.
    QTimer::singleShot(0, this, [this] {
        if (destroyed_ || !choices_.pauseWhenHidden || QApplication::activeModalWidget()) return;
        if (app_.IsCommandEnabled(CmdPause)) app_.OnCommand(CmdPause);
    });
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

void MainWindow::TellStatusIfDue() {
    if (destroyed_) return;
    AnnouncePlayfieldChanges(client_);
    if (!statusMoments_.Due()) return;
    AnnounceStatus(client_);
    emit StatusTold(QString::fromStdString(client_->Focus().Status()));
}

void MainWindow::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    qApp->removeEventFilter(this);
    choices_.geometry = saveGeometry();
    choices_.Save();
    host_.StopTimers();
    client_->Detach();
    app_.View().OnDestroy();
}
