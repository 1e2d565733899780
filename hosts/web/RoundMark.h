// A round in progress kept beside the data file, so that a round whose tab was closed or whose
// page crashed is counted at the next start, once, as the desktop program counts one when its
// window closes: while a round would be counted, the mark is the data file as that close would
// save it, and the next start takes it for the data file.
#pragma once

#include <filesystem>
#include <string>

class CFdWinView;

class RoundMark {
public:
    RoundMark(std::filesystem::path markFile, std::filesystem::path dataFile);

    // At start-up, before the data file is read: a mark left by the last session becomes the
    // data file. Taking it twice (a page that ends before storage has it) changes nothing.
    bool TakeLeftOver();
    // After each piece of work: saves the data file as the view holds it, and marks the round
    // that a window close would count now, or removes the mark. Storage is told of changes.
    void Update(CFdWinView& view);
    // The window is closing and counts its own round: the mark goes, and storage learns of it
    // with the window's save.
    void Clear();

private:
    // Writes or removes the mark; syncs storage when told to.
    void Write(const std::string& bytes, bool sync);

    std::filesystem::path markFile_;
    std::filesystem::path dataFile_;
    std::string written_;  // the mark as storage holds it; empty: none
};
