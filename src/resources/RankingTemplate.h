// Dialog template 167, the Internet Ranking Password dialog, and the ids of its controls.
#pragma once

#include <string>

#include "platform/Dialog.h"

inline constexpr int kRankingTemplateId = 167;

enum RankingControl : int {
    kRankingName = 1023,      // the game or course name
    kRankingPassword = 1070,  // read-only edit: the password
    kRankingInitials = 1071,
    kRankingScore = 1072,  // the final score, right-aligned
};

// The template, with the address of the ranking entry web page as the first line of the note
// under the password.
DialogTemplate RankingPasswordTemplate(const std::string& pageAddress);
