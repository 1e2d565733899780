// The driver's command loop: clicks, virtual time, menu commands, window sizes, scripted
// answers, dumps, screenshots and sounds.
#include "hosts/headless/Driver.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include "app/CFdWinApp.h"
#include "app/MainFrame.h"
#include "hosts/headless/Dump.h"
#include "hosts/headless/Json.h"
#include "platform/Bitmap.h"
#include "view/KeyboardFocus.h"

namespace {

// Splits "ACTION; ACTION; ..." into trimmed actions.
std::vector<std::string> SplitActions(const std::string& text) {
    std::vector<std::string> actions;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ';')) {
        const auto first = part.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        const auto last = part.find_last_not_of(" \t\r");
        actions.push_back(part.substr(first, last - first + 1));
    }
    return actions;
}

class Driver {
public:
    Driver(const HeadlessOptions& options, std::ostream& out)
        : out_(out), host_(options, out), app_(host_) {}

    int Run(std::istream& in) {
        host_.SetTimerSink([this](int id) {
            if (running_) app_.View().OnTimer(id);
        });
        if (!app_.InitInstance()) return Exit();
        focus_.emplace(app_.View());
        running_ = true;
        Resize(host_.WindowSurface().Width(), host_.WindowSurface().Height());
        out_.flush();

        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            const bool quit = Command(line.substr(first));
            out_.flush();
            if (quit || host_.CloseRequested()) break;
        }
        return Close();
    }

private:
    // Runs one command; true when it was `quit`.
    bool Command(const std::string& line) {
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        if (verb == "quit") return true;
        if (verb == "click") {
            int x = 0, y = 0;
            if (in >> x >> y) {
                focus_->Hide();  // a mouse click hides the focus ring
                return app_.View().OnLButtonDown(x, y), false;
            }
        } else if (verb == "targets") {
            return PrintTargets(), false;
        } else if (verb == "texts") {
            return PrintTexts(), false;
        } else if (verb == "key") {
            std::string name;
            if (in >> name && Key(name)) return false;
        } else if (verb == "wait") {
            long long ms = 0;
            if (in >> ms) return host_.Advance(ms), false;
        } else if (verb == "menu") {
            int id = 0;
            if (in >> id) {
                if (app_.IsCommandEnabled(id)) {
                    app_.OnCommand(id);
                } else {
                    out_ << "disabled " << id << '\n';
                }
                return false;
            }
        } else if (verb == "size") {
            int w = 0, h = 0;
            if (in >> w >> h) return Resize(w, h), false;
        } else if (verb == "on") {
            return Responder(in, line), false;
        } else if (verb == "dump") {
            out_ << DumpState(app_.View(), host_.ArmedTimers()) << '\n';
            return false;
        } else if (verb == "shot") {
            std::string file;
            std::getline(in >> std::ws, file);
            if (!file.empty()) {
                if (!WriteBmp(file, host_.WindowSurface())) out_ << "cannot write " << file << '\n';
                return false;
            }
        } else if (verb == "sounds") {
            out_ << "sounds";
            for (const std::string& cue : host_.TakeSounds()) out_ << ' ' << cue;
            out_ << '\n';
            return false;
        }
        out_ << "bad command " << line << '\n';
        return false;
    }

    // A key press as the desktop program gets it; false for a name it does not know.
    bool Key(const std::string& name) {
        if (const std::optional<FocusKey> key = FocusKeyNamed(name)) {
            focus_->Press(*key);
            if (running_ && !host_.CloseRequested()) PrintFocus();
            return true;
        }
        if (name == "Ctrl+Z") return focus_->Undo(), true;
        if (name == "F11") return true;  // full screen: the window's affair, not the view's
        const int command = focus_->ShortcutCommand(name);
        if (command == 0) return false;
        if (app_.IsCommandEnabled(command)) {
            app_.OnCommand(command);
        } else {
            out_ << "disabled " << command << '\n';
        }
        return true;
    }

    // `focus "NAME" "DESCRIPTION" X Y W H` in playfield pixels, or `focus none`.
    void PrintFocus() {
        const std::optional<FocusTarget> focused = focus_->Focused();
        if (!focused) {
            out_ << "focus none\n";
            return;
        }
        const Rect& b = focused->box;
        out_ << "focus " << JsonString(focused->name) << ' ' << JsonString(focused->description)
             << ' ' << b.x << ' ' << b.y << ' ' << b.w << ' ' << b.h << '\n';
    }

    // One line a keyboard target, in reading order:
    // `target KIND INDEX "NAME" "DESCRIPTION" X Y W H CLICKX CLICKY`, `*` after the focused,
    // then `idle` after one that cannot act now (the keys pass over it; a click still hits it).
    void PrintTargets() {
        const std::optional<FocusTarget> focused = focus_->Focused();
        for (const FocusTarget& t : focus_->Targets()) {
            out_ << "target " << t.kind << ' ' << t.index << ' ' << JsonString(t.name) << ' '
                 << JsonString(t.description) << ' ' << t.box.x << ' ' << t.box.y << ' ' << t.box.w
                 << ' ' << t.box.h << ' ' << t.clickX << ' ' << t.clickY;
            if (focused && focused->kind == t.kind && focused->index == t.index) out_ << " *";
            if (!t.canAct) out_ << " idle";
            out_ << '\n';
        }
        out_ << "targets end\n";
    }

    // One line a text a screen reader reads besides the targets: `text "TEXT" X Y W H`.
    void PrintTexts() {
        for (const ScreenText& t : focus_->Texts()) {
            out_ << "text " << JsonString(t.text) << ' ' << t.box.x << ' ' << t.box.y << ' '
                 << t.box.w << ' ' << t.box.h << '\n';
        }
        out_ << "texts end\n";
    }

    void Responder(std::istringstream& in, const std::string& line) {
        std::string kind;
        in >> kind;
        if (kind == "msgbox") {
            MessageBoxResponder responder;
            std::string word;
            in >> responder.answer;
            if (in >> word && word == "wait") in >> responder.waitMs;
            if (responder.answer == "ok" || responder.answer == "yes" || responder.answer == "no") {
                return host_.QueueMessageBox(responder);
            }
        } else if (kind == "dialog") {
            DialogResponder responder;
            if (in >> responder.templateId) {
                std::string rest;
                std::getline(in, rest);
                responder.actions = SplitActions(rest);
                return host_.QueueDialog(std::move(responder));
            }
        } else if (kind == "colour") {
            // `on colour R G B` or `on colour cancel`: the next colour chooser's answer.
            ColourResponder responder;
            int r = 0, g = 0, b = 0;
            if (in >> r >> g >> b) {
                responder.chosen = true;
                responder.colour = RGB(r, g, b);
            }
            return host_.QueueColour(responder);
        }
        out_ << "bad command " << line << '\n';
    }

    // The client area takes a new size, limited as the main frame limits it (a frame that
    // cannot be resized keeps its first size); the view's size handler runs, then the window
    // is repainted.
    void Resize(int w, int h) {
        if (!MainFrame::IsResizable(host_.IsNtFamily())) {
            w = MainFrame::kClientWidth;
            h = MainFrame::kClientHeight;
        }
        w = std::clamp(w, 0, MainFrame::kMaxClientWidth);
        h = std::clamp(h, 0, MainFrame::kMaxClientHeight);
        host_.ResizeClient(w, h);
        app_.View().OnSize(w, h);
        app_.View().OnDraw();
    }

    // The main window closes: the view's destruction saves the data.
    int Close() {
        app_.View().OnDestroy();
        running_ = false;
        return Exit();
    }

    int Exit() {
        out_ << "exit " << app_.ExitCode() << '\n';
        out_.flush();
        return app_.ExitCode();
    }

    std::ostream& out_;
    HeadlessHost host_;
    CFdWinApp app_;
    std::optional<KeyboardFocus> focus_;
    bool running_ = false;
};

}  // namespace

int RunDriver(const HeadlessOptions& options, std::istream& in, std::ostream& out) {
    Driver driver(options, out);
    return driver.Run(in);
}
