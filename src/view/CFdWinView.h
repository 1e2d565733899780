// CFdWinView: the game view. It owns every piece of state of the running program, runs the
// screen-phase state machine and dispatches clicks, timer ticks and menu commands. Its
// operations live in several files of this folder by concern; painting forwards to the
// Playfield it owns; each game's rules live in its unit of games/.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cards/Button.h"
#include "cards/Card.h"
#include "cards/CardColumn.h"
#include "cards/Deck.h"
#include "cards/Lcg.h"
#include "cards/Pile.h"
#include "painting/Playfield.h"
#include "platform/Host.h"
#include "ranking/RankingSettings.h"
#include "savedata/SavedFields.h"
#include "view/HitObjects.h"  // ScreenText
#include "view/ReplayRecorder.h"
#include "view/ViewIds.h"

class FDSerial;

// The saved fields (pattern tables, options, score tables, statistics, initials) are
// inherited from SavedFields, so they are view members under their own names.
class CFdWinView : public SavedFields {
public:
    // Builds the members with their first values. The rest of the construction, which reads
    // the data file and may end the program, is StartUp.
    explicit CFdWinView(Host& host, std::filesystem::path dataFile = "FDWin.dat");
    CFdWinView(const CFdWinView&) = delete;
    CFdWinView& operator=(const CFdWinView&) = delete;

    // Reads the data file and checks the screen. False when the
    // program must end (exit code 0) once the message shown has been closed.
    bool StartUp();

    // --- Window messages ---
    int OnCreate();  // 0, or -1 when the window cannot be created
    void OnDestroy();
    void OnSize(int width, int height);
    void OnLButtonDown(int x, int y);
    void OnTimer(int id);
    void OnDraw();

    // --- The view's menu commands ---
    bool IsCommandEnabled(int commandId) const;
    void OnCommand(int commandId);

    // --- Operations the other parts call ---
    void HandleGameClick();
    void DrawTitleScreen();
    void SaveData();
    void TakeSavedData(const FDSerial& record);
    void CountUnfinishedRound();
    void ComputeRankingEligible();
    void RemoveBanner();                    // the work of TimerBannerClear
    void BlinkInitials();                   // the work of TimerInitialsBlink
    void ErasePointsPopup();                // the work of TimerPointsPopup
    void PlayCue(const std::string& file);  // a sound cue, when soundOn
    // Timers by id, with the period of their row of the timer table. Arming an armed timer
    // restarts its period.
    void ArmTimer(int id) {
        if (const TimerRow* row = FindTimer(id)) host.SetTimer(id, row->periodMs);
    }
    void StopTimer(int id) { host.KillTimer(id); }

    // The play flow: round set-up, round end, tally, modes and the menu dialogs.
    void BeginGame();
    void StartRound();
    void DrawTimeLeft();  // the clock's three cells, green above 20 seconds, red from 20 down
    void EndRound();
    void TickRoundClock();  // the work of TimerRoundClock
    void ShowBonusTally();  // the work of TimerBonusTally
    void AdvanceRound();    // the work of TimerRoundAdvance
    void GameOverWait();    // the work of TimerGameOverWait
    void BackToTitle();     // the work of TimerBackToTitle
    void DrawGameOverBanner();
    void DrawStatsPage();
    void RecordRoundResult();
    void EnterScoreTable();
    void ShowRankingPassword();  // the ranking password step of the game-over wait
    void OnStartNewGame();
    void OnEndCurrentGame();
    void OnGameOptions();
    void OnViewRecords();
    void OnPause();
    void PauseRound();
    void ResumeRound();
    void OnHowToPlay(int commandId);

    // Painting, forwarded to the playfield.
    void ClearPlayfield() { playfield.ClearPlayfield(); }
    void LoadBackground(int pictureId) { playfield.LoadBackground(pictureId); }
    void PresentRect(int x, int y, int w, int h) { playfield.PresentRect(x, y, w, h); }
    void PresentAll() { playfield.PresentAll(); }
    void DrawText(int x, int y, const std::string& text, Rgb colour, bool opaque) {
        playfield.DrawText(x, y, text, colour, opaque);
        if (textCapture_)
            textCapture_->push_back({text, {x, y, 8 * static_cast<int>(text.size()), 8}});
    }
    void DrawNumber(int x, int y, int value, Rgb colour, bool opaque) {
        playfield.DrawNumber(x, y, value, colour, opaque);
        if (textCapture_)
            textCapture_->push_back(
                {std::to_string(value),
                 {x, y, 8 * static_cast<int>(std::to_string(value).size()), 8}});
    }
    // The card objects, painted as they stand; each presents itself while Playing.
    void DrawCard(int x, int y, int code);
    void DrawCardSlot(int index);
    void DrawColumn(int index);
    void DrawStock();
    void DrawButton(int index);
    // Draws the number so that its last character ends at x = endX (8 pixels a character).
    void DrawNumberEndingAt(int endX, int y, int value, Rgb colour, bool opaque) {
        DrawNumber(endX - 8 * static_cast<int>(std::to_string(value).size()), y, value, colour,
                   opaque);
    }
    // The bonus-round threshold of Arcade games.
    int BonusThreshold() const { return (bonusLevel + 7) * 10000; }

    // Every request to the host passes through the recorder of the game's inputs.
    ReplayRecorder recorder;
    Host& host;

    // --- Members ---
    bool isNtFamily = true;
    double scaleX = 1.0, scaleY = 1.0;
    bool replayAvailable = false;
    // The nine drawing surfaces, the pattern tables' painter and the presentation.
    Playfield playfield;
    // (pattern tables and colour option: SavedFields)
    int gameId = 1;
    int gameMode = Arcade;
    int screenPhase = Title;
    int score = 0;
    int roundStartScore = 0;
    // (initials: SavedFields)
    int highScoreShown = 50000;
    int roundNumber = 0;
    int roundsDealt = 0;  // rounds started since the program began: a new round is seen by it
    int timeLeft = 0;
    bool clockStarted = false;
    int hitKind = HitNone;
    int hitIndex = -1;
    int giveUpX = -1, giveUpY = -1;
    int roundEndReason = 0;
    // Working fields of the game sections that the common code reads.
    bool endOffered = false;       // 5x5 Poker: the grid is full with skips left
    int revealsLeft = 0;           // Three Peaks EX: reveals still to make
    bool stuckWithUndo = false;    // an EX game has no move left but Undo would give one
    bool dealerTurn = false;       // 21 EX: the dealer draws
    int gameCounter = 0;           // the game's running counter (run, 11s, multiplier)
    int undoPrevCard = -1;         // EX games: the card before the last move
    bool undoUnavailable = false;  // EX games: Undo has been used or is not possible
    int blinkTick = 0;             // EX games: blink phase of buttons[0] or the prompt
    int popupPoints = -1, popupX = -1, popupY = -1;
    bool initialsLit = false;
    bool statsPageShown = false;
    bool bannerShown = false;
    bool roundUnrecorded = false;
    bool tableShown = false;
    bool isChallenge = false;
    int courseId = 1;
    std::array<int, 3> courseGames{};
    // (options: SavedFields)
    bool rankingEligible = false;
    bool rankingWanted = false;
    bool playfieldHidden = false;
    // Where the ranking password dialog reads its settings.
    std::filesystem::path rankingSettingsFile = kRankingSettingsFile;
    // (score tables: SavedFields)
    std::array<std::string, kGameCount> gameNames;
    std::array<std::string, kCourseCount> courseNames;
    // (per-game statistics: SavedFields)
    int sessionCompleted = 0, sessionTotal = 0, sessionLowest = 99999, sessionHighest = 0;
    // The card objects, reset at every round start.
    Lcg random;
    Deck deck;
    Pile stock;
    std::array<Card, 40> cards;
    std::array<CardColumn, 6> columns;
    std::array<Button, 5> buttons;
    // The bonus tally's lines as drawn, for screen readers; empty until it shows.
    std::vector<ScreenText> tallyTexts;

private:
    std::vector<ScreenText>* textCapture_ = nullptr;  // where drawn texts go while set
    std::filesystem::path dataFile_;
    // The saved values as this program last read or wrote them, for saves to merge with
    // what another program saved to the same file meanwhile.
    std::optional<SavedFields> lastSaved_;
};
