// The program as the desktop executable builds it, with its data file in a folder of its
// own: the application initialised on the Qt host and its main window shown.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "app/CFdWinApp.h"
#include "hosts/qt/ClientArea.h"
#include "hosts/qt/MainWindow.h"
#include "hosts/qt/QtHost.h"

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* game = std::getenv("PIPSQUARE_GAME_DIR");
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(folder.isValid());
        // The window's remembered choices live in this test's folder, and start empty.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        dataFile = folder.filePath(QStringLiteral("FDWin.dat"));
        ASSERT_TRUE(
            QFile::copy(QString::fromLocal8Bit(game) + QStringLiteral("/FDWin.dat"), dataFile));
        app = std::make_unique<CFdWinApp>(host, dataFile.toStdString());
        ASSERT_TRUE(app->InitInstance());
        host.SetTimerSink([this](int id) { app->View().OnTimer(id); });
        window = std::make_unique<MainWindow>(*app, host);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        app.reset();
    }

    // Makes the client area this size in logical pixels.
    void ResizeClient(QSize size) {
        window->resize(size + QSize(0, window->menuBar()->height()));
        QTest::qWait(0);
        ASSERT_EQ(window->Client().size(), size);
    }

    CFdWinView& View() { return app->View(); }

    QTemporaryDir folder;
    QString dataFile;
    QtHost host;
    std::unique_ptr<CFdWinApp> app;
    std::unique_ptr<MainWindow> window;
};
