// The values the ranking password shares with the ranking server (key text, character table,
// entry page address), read from the settings file in the game folder.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

// The settings file, read from the current directory.
inline constexpr const char* kRankingSettingsFile = "ranking.ini";

struct RankingSettings {
    static constexpr std::size_t kKeyTextLength = 29;
    static constexpr std::size_t kLetterCount = 8;

    std::string keyText;  // 29 printable characters
    // The character table: the group separator, the fill character of the score field and
    // the eight letters that stand for the values 10 to 17.
    char separator = '-';
    char fill = ' ';
    std::array<char, kLetterCount> letters{};
    std::string pageAddress;  // the ranking entry web page

    // The table letter for a value 10..17.
    char Letter(int value) const { return letters.at(static_cast<std::size_t>(value - 10)); }
};

// The settings, or why they are not available.
struct RankingSettingsLoad {
    bool available = false;
    RankingSettings settings;
    std::string reason;  // a short explanation when not available
};

// Reads the file: lines "name=value" for key, separator, fill, letters and address, each
// exactly once; the value is everything after the first '=' (a key text may hold blanks).
// Blank lines and lines starting with '#' are comments.
RankingSettingsLoad LoadRankingSettings(const std::filesystem::path& file = kRankingSettingsFile);

// The same from the text of a settings file; `source` names it in the reasons.
RankingSettingsLoad ParseRankingSettings(std::string_view text, std::string_view source);
