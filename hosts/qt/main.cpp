// pipsquare: the desktop program. Start-up runs the application's initialisation (its
// messages have no owner window), then the main window is made and shown.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include "app/CFdWinApp.h"
#include "hosts/qt/MainWindow.h"
#include "hosts/qt/QtHost.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("pipsquare"));
    const QString icon = QStringLiteral("pictures/icon.xpm");
    if (QFileInfo::exists(icon)) QApplication::setWindowIcon(QIcon(icon));

    QtHost host;
    CFdWinApp app(host);
    if (!app.InitInstance()) return app.ExitCode();
    host.SetTimerSink([&app](int id) { app.View().OnTimer(id); });

    MainWindow window(app, host);
    window.show();
    return QApplication::exec();
}
