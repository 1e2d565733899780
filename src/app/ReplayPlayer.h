// ReplayPlayer: plays a replay on a fresh program. It is the host of that program: every
// question the program asks is answered from the replay, every input is delivered in the
// order recorded, and a replay the game does not follow is refused at its line.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/CFdWinApp.h"
#include "platform/Host.h"
#include "platform/Surface.h"
#include "replay/ReplayFormat.h"

// What the ranking password dialog showed, if it opened.
struct ReplayRanking {
    bool shown = false;
    std::string password;  // the edit's text
    std::string initials;
    bool challengeGame = false;
    int tableIndex = 0;  // game id, or course id in Challenge
    int finalScore = 0;
    UtcDate date;
};

struct ReplayOutcome {
    bool ok = false;
    int errorLine = 0;
    std::string error;
    ReplayRanking ranking;
};

// Told what the program shows while it plays, for a driver that prints it.
class ReplayObserver {
public:
    virtual ~ReplayObserver() = default;
    virtual void MessageBoxAnswered(const std::string& /*text*/, const std::string& /*caption*/,
                                    int /*result*/) {}
    virtual void DialogOpened(const CDialog& /*dialog*/) {}
    virtual void DialogClosed(const CDialog& /*dialog*/) {}
};

class ReplayPlayer : private Host {
public:
    // The ranking password dialog of the program played reads its settings from this file.
    explicit ReplayPlayer(std::filesystem::path rankingSettings = kRankingSettingsFile);
    ~ReplayPlayer() override;

    // Plays the replay once. After a replay has ended, its last dialog is closed by Enter
    // and the others by Escape, as a player who stopped there would.
    ReplayOutcome Play(std::string_view text, ReplayObserver* observer = nullptr);

    // The program as the replay left it, once one was built (a replay the reader took).
    bool HasProgram() const { return app_ != nullptr; }
    CFdWinView& View() { return app_->View(); }
    std::vector<int> ArmedTimers() const;

private:
    // Host
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;
    int MessageBox(const std::string& text, const std::string& caption, int style) override;
    int DoModal(CDialog& dialog) override;
    bool ChooseColour(Rgb preset, Rgb& chosen) override;
    void PlaySound(const std::string& /*file*/) override {}
    std::int64_t CalendarSeconds() override;
    UtcDate SystemTimeUtc() override;
    int FullScreenClientHeight() override { return screenHeight_; }
    bool IsNtFamily() override { return ntFamily_; }
    Surface& WindowSurface() override { return window_; }
    void InvalidateWindow(Rect /*changed*/) override {}
    void CloseMainWindow() override { closed_ = true; }

    bool StartState();
    // Delivers lines until one of verb `closing` comes (returned), the replay ends or fails
    // (nullptr). `dialog` is the innermost open dialog, the one acts go to.
    const ReplayLine* Pump(ReplayVerb closing, CDialog* dialog);
    void Deliver(const ReplayLine& line, CDialog* dialog);
    void Act(const ReplayLine& line, CDialog& dialog);
    // The next line when it is of the verb the program asks for; nullptr after the end or
    // when it is not (a failure).
    const ReplayLine* Expect(ReplayVerb verb, const std::string& what);
    void Fail(int line, std::string error);
    void Fail(const ReplayLine& line, std::string error) { Fail(line.line, std::move(error)); }
    void Resize(const ReplayLine& line);  // `window` or `size`
    bool Enter();  // one modal level deeper, refused past a depth no program reaches
    bool Armed(int id) const;

    std::filesystem::path rankingSettings_;
    std::unique_ptr<CFdWinApp> app_;
    std::vector<ReplayLine> lines_;
    std::size_t next_ = 0;
    ReplayObserver* observer_ = nullptr;
    ReplayOutcome outcome_;
    bool failed_ = false, closed_ = false;
    bool ntFamily_ = true;
    int screenHeight_ = 1000;
    int depth_ = 0;
    std::vector<int> armed_;
    Surface window_;
    std::int64_t lastSeconds_ = 0;
    UtcDate lastDate_;
    CDialog* rankingDialog_ = nullptr;  // open, with its password not yet compared
};
