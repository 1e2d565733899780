// The unfinished round's mark: "game score roundStartScore", written when a round starts to
// count and removed when it has been counted.
#include "hosts/web/RoundMark.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "hosts/web/PageBridge.h"
#include "resources/GameTable.h"
#include "view/CFdWinView.h"

RoundMark::RoundMark(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_, std::ios::binary);
    written_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RoundMark::MarkFor(const CFdWinView& view) {
    // The rule of the count at exit: a round that has had its first click, or one that ended
    // and was not yet counted.
    const bool counts = (view.screenPhase == Playing && view.clockStarted) || view.roundUnrecorded;
    if (!counts) return {};
    std::ostringstream text;
    text << view.gameId << ' ' << view.score << ' ' << view.roundStartScore << '\n';
    return text.str();
}

bool RoundMark::CountLeftOver(CFdWinView& view) {
    if (written_.empty()) return false;
    std::istringstream in(written_);
    int game = 0, score = 0, startScore = 0;
    const bool read = static_cast<bool>(in >> game >> score >> startScore);
    if (read && game >= 1 && game <= kGameCount) {
        // The view counts the round as its window's close would have, from the state the mark
        // kept; what the count changes beyond the saved statistics is put back.
        const int phase = view.screenPhase, gameId = view.gameId, shown = view.score;
        const int roundStart = view.roundStartScore, session = view.sessionTotal;
        const bool clock = view.clockStarted;
        view.screenPhase = Playing;
        view.clockStarted = true;
        view.gameId = game;
        view.score = score;
        view.roundStartScore = startScore;
        view.CountUnfinishedRound();
        view.SaveData();
        view.screenPhase = phase;
        view.clockStarted = clock;
        view.gameId = gameId;
        view.score = shown;
        view.roundStartScore = roundStart;
        view.sessionTotal = session;
    }
    Write({}, true);
    return read;
}

void RoundMark::Update(const CFdWinView& view) {
    Write(MarkFor(view), true);
}

void RoundMark::Clear() {
    Write({}, false);
}

void RoundMark::Write(const std::string& text, bool sync) {
    if (text == written_) return;
    std::error_code error;
    if (text.empty()) {
        std::filesystem::remove(file_, error);
    } else {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return;
    }
    written_ = text;
    if (sync) Page::SyncStorage();
}
