// Ranking passwords as the game makes them: the password dialog run on the headless host
// with its clock set to the day wanted.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "dialogs/CRankingPasswordDialog.h"
#include "hosts/headless/HeadlessHost.h"
#include "resources/GameTable.h"
#include "resources/Names.h"
#include "resources/RankingTemplate.h"

// Noon (UTC) of the day `days` days after 1970-01-01.
inline std::int64_t NoonOfDay(std::int64_t days) {
    return days * 86400 + 12 * 3600;
}

// The password the dialog shows at the end of a game on the day of `epoch`.
inline std::string GamePassword(const RankingSettingsLoad& settings, std::int64_t epoch,
                                bool challenge, int index, int score, const std::string& initials) {
    std::ostringstream out;
    HeadlessOptions options;
    options.epoch = epoch;
    HeadlessHost host(options, out);
    CRankingPasswordDialog dialog(host, settings);
    const auto at = static_cast<std::size_t>(index - 1);
    dialog.SetData(score, challenge, index,
                   std::string(challenge ? kCourseNames.at(at) : kGameTable.at(at).name), initials);
    dialog.Initialise();
    return dialog.GetDlgItemText(kRankingPassword);
}
