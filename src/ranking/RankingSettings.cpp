// Reading and checking the ranking settings file.
#include "ranking/RankingSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Turns the text of a settings file into a checked RankingSettings, or into a reason that names
// the source and, for a bad line, its number. LoadRankingSettings reads the file and hands its
// text to ParseRankingSettings, which splits it into lines and passes each name and value to Take.
// The first problem ends the parse, and values accepted before it stay in the result, so callers
// must test available before using the settings.
bool IsPrintable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Strips blanks and tabs only. The result is a view into the same text, so it must not outlive it.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool AllPrintable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), IsPrintable);
}

// Checks one value and stores it; an empty answer means it was accepted.
std::string Take(std::string_view name, std::string_view value, RankingSettings& settings) {
    if (name == "key") {
        if (value.size() != RankingSettings::kKeyTextLength || !AllPrintable(value)) {
            return "key not 29 printable characters";
        }
        settings.keyText = value;
    } else if (name == "separator") {
        // A hex digit is refused because it could be read as part of a password group.
        if (value.size() != 1 || !IsPrintable(value[0]) || value[0] == ' ' ||
            IsHexDigit(value[0])) {
            return "separator must be one mark other than a blank or hex digit";
        }
        settings.separator = value[0];
    } else if (name == "fill") {
        // Decoding strips fill characters before it reads the score. With "0" as fill, a score of
        // 0 would be written "0000" and nothing would be left to read.
        if (value.size() != 1 || !IsPrintable(value[0]) || IsDigit(value[0])) {
            return "fill must be one character other than a digit";
        }
        settings.fill = value[0];
    } else if (name == "letters") {
        // Sorting a copy brings equal letters together for adjacent_find, while the table keeps
        // the order of the file, which decides each letter's value. Upper and lower case count as
        // different letters.
        std::string sorted(value);
        std::sort(sorted.begin(), sorted.end());
        const bool distinct = std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
        if (value.size() != RankingSettings::kLetterCount ||
            !std::all_of(value.begin(), value.end(), IsLetter) || !distinct) {
            return "letters must be 8 different letters";
        }
        std::copy(value.begin(), value.end(), settings.letters.begin());
    } else if (name == "address") {
        if (value.empty() || !AllPrintable(value) || value.find(' ') != std::string_view::npos) {
            return "address must be printable without blanks";
        }
        settings.pageAddress = value;
    } else {
        return "unknown name " + std::string(name);
    }
    return {};
}

}  // namespace

RankingSettingsLoad ParseRankingSettings(std::string_view text, std::string_view source) {
    static constexpr std::array<std::string_view, 5> kNames = {"key", "separator", "fill",
                                                               "letters", "address"};
    RankingSettingsLoad load;
    std::array<bool, kNames.size()> seen{};
    const std::string where(source);

    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // When the last line has no line feed, this moves past the end of the text and the loop
        // stops.
        start = end + 1;
        ++lineNumber;
        // The file is read in binary mode, so a carriage return would otherwise count as part of
        // the value and make a 29-character key 30 long.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trimmed(line).empty() || Trimmed(line).front() == '#') continue;

        const std::string at = where + " line " + std::to_string(lineNumber) + ": ";
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            load.reason = at + "no '='";
            return load;
        }
        const std::string_view name = Trimmed(line.substr(0, equals));
        // An unknown name is not refused here but falls through to Take, which reports it.
        const auto known = std::find(kNames.begin(), kNames.end(), name);
        if (known != kNames.end()) {
            bool& once = seen[static_cast<std::size_t>(known - kNames.begin())];
            if (once) {
                load.reason = at + std::string(name) + " twice";
                return load;
            }
            once = true;
        }
        // The value is passed untrimmed, so blanks in it count: "fill= " sets a blank, while
        // "separator=- " is refused as two characters.
        const std::string problem = Take(name, line.substr(equals + 1), load.settings);
        if (!problem.empty()) {
            load.reason = at + problem;
            return load;
        }
    }

    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (!seen[i]) {
            load.reason = where + ": no " + std::string(kNames[i]);
            return load;
        }
    }
    // Set only once all five names have been seen and their values accepted.
    load.available = true;
    return load;
}

RankingSettingsLoad LoadRankingSettings(const std::filesystem::path& file) {
    const std::string source = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        RankingSettingsLoad load;
        load.reason = source + " not found";
        return load;
    }
    // An empty file leaves the text empty, and the parser then reports the first missing name, "no
    // key".
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRankingSettings(text.str(), source);
}
