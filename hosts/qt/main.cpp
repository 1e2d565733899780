// pipsquare: the desktop program. Start-up runs the application's initialisation (its
// messages have no owner window), then the main window is made and shown.
#include <QApplication>

#include "app/CFdWinApp.h"
#include "hosts/qt/MainWindow.h"
#include "hosts/qt/ProgramIcon.h"
#include "hosts/qt/QtHost.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("pipsquare"));
    QApplication::setWindowIcon(ProgramIcon());

    QtHost host;
    CFdWinApp app(host);
    if (!app.InitInstance()) return app.ExitCode();
    host.SetTimerSink([&app](int id) { app.View().OnTimer(id); });

    MainWindow window(app, host);
    window.show();
    return QApplication::exec();
}
