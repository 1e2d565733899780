// Fuzz target: the ranking settings parser. Any text is parsed; for every settings file it
// accepts, passwords made for games and courses, dates and scores read back to what was made.
#include <string>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "ranking/RankingPassword.h"

namespace {

struct Made {
    bool challengeGame;
    int tableIndex;
    UtcDate date;
    int score;
    const char* initials;
};

// The corners of every field: first and last index of both kinds, the first and the last
// year a password tells apart, one- and two-digit months and days, scores of every field
// width up to the largest that comes back whole, initials of every length and case.
constexpr Made kMade[] = {
    {false, 1, {2004, 1, 1}, 0, "KTR"},     {false, 9, {2013, 10, 10}, 50, "1UP"},
    {true, 1, {2014, 11, 11}, 9950, "ab"},  {true, 9, {2038, 12, 31}, 499950, ""},
    {false, 5, {2039, 2, 28}, 123450, "z"}, {true, 4, {2026, 7, 19}, 49950, "Q.x"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const RankingSettingsLoad load = ParseRankingSettings(text, "ranking.ini");
    FuzzRequire(load.available == load.reason.empty(), "a refused file says why, and only then");
    if (!load.available) return 0;

    const RankingSettings& settings = load.settings;
    for (const Made& made : kMade) {
        const std::string password = RankingPassword(settings, made.challengeGame, made.tableIndex,
                                                     made.date, made.score, made.initials);
        FuzzRequire(password.size() == 19, "a password has 19 characters");
        const RankingDecodeResult back = DecodeRankingPassword(settings, password, made.initials);
        FuzzRequire(back.ok, "a password made with these settings reads back");
        const RankingRecord& record = back.record;
        FuzzRequire(
            record.challengeGame == made.challengeGame && record.tableIndex == made.tableIndex,
            "a password reads back to its game or course");
        FuzzRequire(record.year == made.date.year && record.month == made.date.month &&
                        record.day == made.date.day,
                    "a password reads back to its date");
        FuzzRequire(record.score == made.score, "a password reads back to its score");
    }
    return 0;
}
