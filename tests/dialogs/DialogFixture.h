// A headless host whose boxes and dialogs a test answers, and a view on it that saves into a
// folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/HeadlessHost.h"
#include "platform/Dialog.h"
#include "savedata/FDSerial.h"
#include "view/CFdWinView.h"

// A headless host that lets a test look at the program while a dialog is open.
class WatchingHost : public HeadlessHost {
public:
    explicit WatchingHost(std::ostream& out) : HeadlessHost(HeadlessOptions{}, out) {}

    int MessageBox(const std::string& text, const std::string& caption, int style) override {
        boxStyles.push_back(style);
        return HeadlessHost::MessageBox(text, caption, style);
    }
    int DoModal(CDialog& dialog) override {
        if (whileOpen) whileOpen(dialog);
        return HeadlessHost::DoModal(dialog);
    }

    void Answer(std::initializer_list<const char*> answers) {
        for (const char* answer : answers) QueueMessageBox({answer, 0});
    }
    void Respond(int templateId, std::vector<std::string> actions) {
        QueueDialog({templateId, std::move(actions)});
    }
    bool Armed(int id) const {
        const auto ids = ArmedTimers();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    std::function<void(CDialog&)> whileOpen;  // called just before the dialog runs
    std::vector<int> boxStyles;               // of every message box shown, in order
};

// The message boxes shown so far, as the host reported them.
inline std::vector<std::string> MessageBoxLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("msgbox ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

class DialogViewTest : public ::testing::Test {
protected:
    DialogViewTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("pipsquare-dialogs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          host(out),
          view(host, folder / "FDWin.dat") {
        std::filesystem::create_directories(folder);
        // The installed data file gives the view its font.
        FDSerial record;
        const char* game = std::getenv("PIPSQUARE_GAME_DIR");
        if (game && record.Load(std::filesystem::path(game) / "FDWin.dat") == StatusCurrent) {
            view.TakeSavedData(record);
        }
        host.SetTimerSink([this](int id) { view.OnTimer(id); });
        view.OnCreate();
        view.OnSize(640, 480);
    }
    ~DialogViewTest() override { std::filesystem::remove_all(folder); }

    // What the data file holds now.
    FDSerial Saved() const {
        FDSerial record;
        record.Load(folder / "FDWin.dat");
        return record;
    }

    std::filesystem::path folder;
    std::ostringstream out;
    WatchingHost host;
    CFdWinView view;
};
