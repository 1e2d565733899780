// The driver's replay mode: the core's player, with its dialogs and boxes printed as the
// driver prints them and the final state as `dump` prints it.
#include "hosts/headless/ReplayDriver.h"

#include "app/ReplayPlayer.h"
#include "hosts/headless/Dump.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/Json.h"
#include "platform/Dialog.h"
#include "replay/ReplayFiles.h"

namespace {

class Printer : public ReplayObserver {
public:
    explicit Printer(std::ostream& out) : out_(out) {}

    void MessageBoxAnswered(const std::string& text, const std::string& caption,
                            int result) override {
        const char* answer = result == IDYES ? "yes" : result == IDNO ? "no" : "ok";
        out_ << "msgbox " << JsonString(caption) << ' ' << JsonString(text) << " -> " << answer
             << '\n';
    }
    void DialogOpened(const CDialog& dialog) override {
        out_ << "dialog " << dialog.TemplateId() << " open\n";
        PrintDialogControls(out_, dialog);
    }
    void DialogClosed(const CDialog& dialog) override {
        out_ << "dialog " << dialog.TemplateId() << " closed "
             << (dialog.Result() == IDOK ? "ok" : "cancel") << '\n';
        PrintDialogControls(out_, dialog);
    }

private:
    std::ostream& out_;
};

}  // namespace

int RunReplay(const std::filesystem::path& file, std::ostream& out) {
    const std::optional<std::string> text = ReadReplayFile(file);
    if (!text) {
        out << "cannot read " << JsonString(file.string()) << "\nexit 1\n";
        return 1;
    }
    Printer printer(out);
    ReplayPlayer player;
    const ReplayOutcome outcome = player.Play(*text, &printer);
    if (outcome.ok) {
        out << "replay ok\n";
    } else {
        out << "replay refused line " << outcome.errorLine << ": " << outcome.error << '\n';
    }
    if (outcome.ranking.shown) out << "password " << outcome.ranking.password << '\n';
    // A replay the reader refused has no program, so no state to show.
    if (player.HasProgram()) out << DumpState(player.View(), player.ArmedTimers()) << '\n';
    const int code = outcome.ok ? 0 : 1;
    out << "exit " << code << '\n';
    out.flush();
    return code;
}
