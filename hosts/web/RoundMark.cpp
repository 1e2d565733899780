// The unfinished round's mark: the bytes a window close would save, made by the view's own
// count and save, the view then put back as it was.
#include "hosts/web/RoundMark.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "hosts/web/PageBridge.h"
#include "hosts/web/WebStorage.h"
#include "view/CFdWinView.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rule of the count at a window's close: a round that has had its first click, or one
// that ended and was not yet counted.
bool RoundWouldCount(const CFdWinView& view) {
    return (view.screenPhase == Playing && view.clockStarted) || view.roundUnrecorded;
}

}  // namespace

RoundMark::RoundMark(std::filesystem::path markFile, std::filesystem::path dataFile)
    : markFile_(std::move(markFile)),
      dataFile_(std::move(dataFile)),
      written_(ReadAll(markFile_)) {}

bool RoundMark::TakeLeftOver() {
    std::error_code error;
    if (!std::filesystem::exists(markFile_, error) || written_.empty()) return false;
    std::filesystem::rename(markFile_, dataFile_, error);
    if (error) return false;
    StampForStorage(dataFile_);  // a rename keeps the mark's time, which storage may hold
    written_.clear();
    Page::SyncStorage();
    return true;
}

void RoundMark::Update(CFdWinView& view) {
    std::string mark;
    if (RoundWouldCount(view)) {
        // The close's count and save, then the view and its file as they were.
        const SavedFields saved = view;
        const int roundStart = view.roundStartScore, session = view.sessionTotal;
        const bool unrecorded = view.roundUnrecorded;
        view.CountUnfinishedRound();
        view.SaveData();
        mark = ReadAll(dataFile_);
        static_cast<SavedFields&>(view) = saved;
        view.roundStartScore = roundStart;
        view.sessionTotal = session;
        view.roundUnrecorded = unrecorded;
    }
    view.SaveData();
    StampForStorage(dataFile_);
    Write(mark, true);
}

void RoundMark::Clear() {
    Write({}, false);
}

void RoundMark::Write(const std::string& bytes, bool sync) {
    if (bytes == written_) return;
    std::error_code error;
    if (bytes.empty()) {
        std::filesystem::remove(markFile_, error);
    } else {
        std::ofstream out(markFile_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) return;
        StampForStorage(markFile_);
    }
    written_ = bytes;
    if (sync) Page::SyncStorage();
}
