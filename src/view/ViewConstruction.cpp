// The view's construction and start-up checks, its window's creation, size, repaint and
// destruction, and the saved data that passes to and from the data file.
#include <algorithm>

#include "resources/GameTable.h"
#include "resources/Names.h"
#include "savedata/DataFile.h"
#include "savedata/FDSerial.h"
#include "view/CFdWinView.h"

namespace {
constexpr int kLowestScreenHeight = 530;  // a full-screen client this high or less is refused
}

CFdWinView::CFdWinView(Host& viewHost, std::filesystem::path dataFile)
    : recorder(viewHost, *this),
      host(recorder),
      playfield(viewHost, PlayfieldState{*this, scaleX, scaleY, isNtFamily, playfieldHidden}),
      deck(random, [this] { return host.CalendarSeconds(); }),
      dataFile_(std::move(dataFile)) {
    for (std::size_t g = 0; g < kGameTable.size(); ++g) gameNames[g] = kGameTable[g].name;
    std::copy(kCourseNames.begin(), kCourseNames.end(), courseNames.begin());
}

bool CFdWinView::StartUp() {
    isNtFamily = host.IsNtFamily();
    PrepareDataFile(dataFile_);  // what a save killed or cut short left

    if (!DataFileOpens(dataFile_)) {
        host.MessageBox(kMissingDataFileText, kMissingDataFileCaption, MB_OK);
        return false;
    }

    // Every saved value but the pattern tables to its default, and the view's own defaults.
    SetDefaults();
    scaleX = scaleY = 1.0;
    replayAvailable = rankingEligible = playfieldHidden = false;
    highScoreShown = 50000;
    clockStarted = statsPageShown = bannerShown = tableShown = roundUnrecorded = false;
    gameId = 1;
    gameMode = Arcade;

    StartupLoad load = LoadSavedData(*this, dataFile_);
    lastSaved_ = std::move(load.asRead);
    if (!load.text.empty()) host.MessageBox(load.text, load.caption, MB_OK);
    if (load.endProgram) return false;

    ComputeRankingEligible();

    if (host.FullScreenClientHeight() <= kLowestScreenHeight) {
        host.MessageBox("Please set your resolution to at least 800x600 and run Pipsquare again.",
                        "Low resolution not supported", MB_OK);
        return false;
    }

    FixUpRankSeven(*this);
    return true;
}

int CFdWinView::OnCreate() {
    playfield.Create();
    screenPhase = Title;
    DrawTitleScreen();
    return 0;
}

void CFdWinView::OnDestroy() {
    CountUnfinishedRound();
    SaveData();
    playfield.Release();
}

void CFdWinView::OnSize(int width, int height) {
    // The playfield grows with the window but never shrinks below 1:1.
    const double x = width > 640 ? width / 640.0 : 1.0;
    const double y = height > 480 ? height / 480.0 : 1.0;
    recorder.Resized(width, height, x != scaleX || y != scaleY);
    scaleX = x;
    scaleY = y;
}

void CFdWinView::OnDraw() {
    playfield.OnDraw();
}

void CFdWinView::SaveData() {
    if (dataFile_.empty()) return;  // a view that plays a replay keeps no data file
    SaveSavedData(*this, lastSaved_, dataFile_);
}

void CFdWinView::TakeSavedData(const FDSerial& record) {
    record.CopyTo(*this);
}

void CFdWinView::ComputeRankingEligible() {
    rankingEligible = timeDifficulty == 4 && bonusLevel == 1 && timeLimitOn;
}

void CFdWinView::PlayCue(const std::string& file) {
    if (soundOn) host.PlaySound(file);
}
