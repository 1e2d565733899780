// Fuzz target: the replay reader and the player. Whatever the reader takes, the writer writes
// back to lines the reader reads the same; whatever the player is given, it ends, without a
// crash, either refusing the replay at a line of it with a reason or having played it.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/ReplayPlayer.h"
#include "fuzz/FuzzTarget.h"
#include "replay/ReplayFormat.h"

namespace fs = std::filesystem;

namespace {

// The ranking settings of the build's game folder, or of the one PIPSQUARE_GAME_DIR names.
fs::path GameRankingSettings() {
    const char* named = std::getenv("PIPSQUARE_GAME_DIR");
    return fs::absolute(named != nullptr ? fs::path(named) : fs::path(PIPSQUARE_GAME_DIR)) /
           "ranking.ini";
}

void CheckRewrite(const ReplayReadResult& read) {
    std::string text = ReplayHeaderLine();
    for (const ReplayLine& line : read.lines) text += ReplayLineText(line.verb, line.words);
    text += ReplayLineText(ReplayVerb::End, {});
    const ReplayReadResult again = ReadReplay(text);
    FuzzRequire(again.ok, "a replay written from read lines reads again");
    FuzzRequire(again.lines.size() == read.lines.size(), "as many lines");
    for (std::size_t i = 0; i < read.lines.size(); ++i) {
        FuzzRequire(again.lines[i].verb == read.lines[i].verb &&
                        again.lines[i].words == read.lines[i].words &&
                        again.lines[i].numbers == read.lines[i].numbers,
                    "the same line");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path settings = GameRankingSettings();
    // The player reads pictures from the current folder: an empty one costs nothing.
    static const bool inScratch = ::chdir(ScratchFolder().c_str()) == 0;
    FuzzRequire(inScratch, "the scratch folder is the current one");

    const std::string text(reinterpret_cast<const char*>(data), size);
    const ReplayReadResult read = ReadReplay(text);
    FuzzRequire(read.ok || !read.error.empty(), "a refusal has a reason");
    FuzzRequire(IsUtf8(read.error), "the reason is text");
    if (read.ok) CheckRewrite(read);

    ReplayPlayer player(settings);
    const ReplayOutcome outcome = player.Play(text);
    FuzzRequire(outcome.ok == read.ok || !outcome.ok, "the player takes no more than the reader");
    if (!outcome.ok) {
        FuzzRequire(!outcome.error.empty() && IsUtf8(outcome.error), "a refusal has a reason");
        FuzzRequire(outcome.errorLine >= 0, "a line number or the whole text");
    }
    if (outcome.ranking.shown) FuzzRequire(IsUtf8(outcome.ranking.password), "a password");
    return 0;
}
