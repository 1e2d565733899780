// A round in progress marked beside the data file, so that a round whose tab was closed or
// whose page crashed is counted at the next start, once, as the desktop program counts one
// when its window closes.
#pragma once

#include <filesystem>
#include <string>

class CFdWinView;

class RoundMark {
public:
    explicit RoundMark(std::filesystem::path file);

    // At start-up, before any play: counts the round the last session left marked and saves
    // the data file, then removes the mark. True when a round was counted.
    bool CountLeftOver(CFdWinView& view);
    // After each piece of work: marks the round that would be counted if the window closed
    // now, or removes the mark when there is none. Writes to storage only on a change.
    void Update(const CFdWinView& view);
    // The window is closing and counts its own round: the mark goes, and storage learns of it
    // with the window's save.
    void Clear();

    // The mark's text for the view as it is now; empty when no round would be counted.
    static std::string MarkFor(const CFdWinView& view);

private:
    // Writes or removes the mark; syncs storage when told to.
    void Write(const std::string& text, bool sync);

    std::filesystem::path file_;
    std::string written_;  // the mark as storage holds it
};
