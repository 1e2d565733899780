// pipsquare-rankcode: reads a ranking password back to game or course, date and score, with
// the ranking settings and the initials it was made for, as the ranking server does.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "ranking/RankingPassword.h"
#include "ranking/RankingSettings.h"
#include "resources/GameTable.h"
#include "resources/Names.h"

namespace {

// Decodes one password given on the command line and prints what it holds as a single line. The
// settings are loaded first, since decoding needs them together with the initials; Describe then
// turns the decoded record into text. The result goes to standard output and every complaint to
// standard error, so a script can read the one without the other. Exit code 1 means the settings
// or the password were refused, 2 that the arguments were wrong.
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

int Usage() {
    std::cerr << "usage: pipsquare-rankcode [--settings FILE] INITIALS PASSWORD\n"
                 "  INITIALS as the game holds them: \"1UP\" when none were typed, blanks after\n"
                 "  one or two (quote them); their case does not matter.\n"
                 "  FILE defaults to ranking.ini in the current directory.\n";
    return kExitUsage;
}

std::string Describe(const RankingRecord& record) {
    // Table numbers count from 1 and the arrays from 0, so game 1 is entry 0. The same number
    // points into either table, and challengeGame decides which.
    const auto at = static_cast<std::size_t>(record.tableIndex - 1);
    const std::string_view name =
        record.challengeGame ? kCourseNames.at(at) : kGameTable.at(at).name;
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", record.year, record.month, record.day);
    return std::string(record.challengeGame ? "course " : "game ") +
           std::to_string(record.tableIndex) + " \"" + std::string(name) + "\" date " + date +
           " score " + std::to_string(record.score);
}

}  // namespace

int main(int argc, char** argv) {
    std::string settingsFile = kRankingSettingsFile;
    int next = 1;
    // The option is recognised only in first place. Moving past it and its file name lets the rest
    // read the initials and password at the same offsets either way.
    if (argc > next && std::string_view(argv[next]) == "--settings") {
        if (argc <= next + 1) return Usage();
        settingsFile = argv[next + 1];
        next += 2;
    }
    if (argc - next != 2) return Usage();

    const RankingSettingsLoad load = LoadRankingSettings(settingsFile);
    if (!load.available) {
        std::cerr << "pipsquare-rankcode: " << load.reason << '\n';
        return kExitRefused;
    }
    // The command line has the initials first, but the decoder takes the password before them.
    const RankingDecodeResult decoded =
        DecodeRankingPassword(load.settings, argv[next + 1], HeldRankingInitials(argv[next]));
    if (!decoded.ok) {
        std::cerr << "pipsquare-rankcode: " << decoded.error << '\n';
        return kExitRefused;
    }
    std::cout << Describe(decoded.record) << '\n';
    return 0;
}
