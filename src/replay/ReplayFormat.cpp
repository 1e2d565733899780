// Reading and writing the replay format: the verb table with the arguments each verb takes,
// the escapes of words, and the limits a reader keeps to.
#include "replay/ReplayFormat.h"

#include <array>
#include <charconv>
#include <initializer_list>
#include <limits>

namespace {

// One argument's rule: a number in a range, or a word (any, or one of a few).
struct ArgRule {
    // Number uses low and high, Choice uses choices, and a plain Word uses neither.
    enum Kind { Number, Word, Choice } kind = Word;
    std::int64_t low = 0, high = 0;
    // The list refers to its words without owning them, so a rule with choices belongs in a static
    // table and not in a function's return value.
    std::initializer_list<std::string_view> choices = {};
};

// Both ends are allowed values.
constexpr ArgRule Num(std::int64_t low, std::int64_t high) {
    return {ArgRule::Number, low, high};
}
constexpr ArgRule kAnyWord{ArgRule::Word};
// Also the rule for the arguments of a verb that has no fixed ones, such as "timers".
constexpr ArgRule kId = Num(0, 65535);
constexpr ArgRule kCoordinate = Num(-1000000, 1000000);
constexpr ArgRule kExtent = Num(0, 100000);

struct VerbShape {
    ReplayVerb verb;
    std::string_view name;
    std::initializer_list<ArgRule> args;  // the fixed arguments
    int extra = 0;                        // how many more of the last rule may follow
    bool start = false;                   // a line of the start state
};

// Serves both directions, from name to verb in ReadReplay and from verb to name in ReplayVerbName.
// With its extra arguments "set" takes 2 to 62 words and "timers" 0 to 32 ids. The array's size
// must grow with a new verb.
const std::array<VerbShape, 19>& Verbs() {
    static const std::array<VerbShape, 19> verbs = {{
        {ReplayVerb::Platform, "platform", {Num(0, 1), kExtent}, 0, true},
        {ReplayVerb::Window, "window", {kExtent, kExtent}, 0, true},
        {ReplayVerb::Set, "set", {kAnyWord, kAnyWord}, 60, true},
        {ReplayVerb::Timers, "timers", {}, 32, true},
        {ReplayVerb::Click, "click", {kCoordinate, kCoordinate}},
        {ReplayVerb::Timer, "timer", {kId}},
        {ReplayVerb::Size, "size", {kExtent, kExtent}},
        {ReplayVerb::Command, "command", {kId}},
        {ReplayVerb::Seconds, "seconds", {Num(0, std::int64_t{1} << 40)}},
        {ReplayVerb::Date,
         "date",
         {Num(1970, 9999), Num(1, 12), Num(1, 31), Num(0, 23), Num(0, 59), Num(0, 60)}},
        {ReplayVerb::MsgBox, "msgbox", {Num(0, 0xFFFF)}},
        {ReplayVerb::Answer, "answer", {{ArgRule::Choice, 0, 0, {"ok", "yes", "no", "cancel"}}}},
        {ReplayVerb::Dialog, "dialog", {kId}},
        {ReplayVerb::Act, "act", {}},  // checked by the act table below
        {ReplayVerb::Closed, "closed", {kCoordinate}},
        {ReplayVerb::Colour, "colour", {}},
        {ReplayVerb::Chosen, "chosen", {kAnyWord}},
        {ReplayVerb::Password, "password", {kAnyWord}},
        {ReplayVerb::End, "end", {}},
    }};
    return verbs;
}

// The acts in a dialog and their arguments after the act's name.
struct ActShape {
    std::string_view name;
    // Counted without the act's name, which is word 0 of the line.
    std::initializer_list<ArgRule> args;
    int optional = 0;  // trailing arguments that may be left out
};

const std::array<ActShape, 6>& Acts() {
    static const std::array<ActShape, 6> acts = {{
        {"click", {kId}},
        {"select", {kId, kCoordinate}},
        {"type", {kId, kAnyWord}, 1},  // no text: the edit was emptied
        {"scroll", {kId, Num(0, 15), kCoordinate}},
        {"enter", {}},
        {"escape", {}},
    }};
    return acts;
}

// Takes the whole word or fails: "12x" stops early, "+5" does not start a number, and a value too
// big for 64 bits gives an error.
bool ParseNumber(std::string_view word, std::int64_t& value) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && !word.empty();
}

// Checks one argument against its rule; a number is also appended to `numbers`.
std::string CheckArg(const ArgRule& rule, const std::string& word,
                     std::vector<std::int64_t>& numbers) {
    // An empty string means the argument passed. Only numbers are collected, so an argument's
    // place in `numbers` can differ from its place among the words.
    switch (rule.kind) {
        case ArgRule::Number: {
            std::int64_t value = 0;
            if (!ParseNumber(word, value)) return "\"" + word + "\" is not a number";
            if (value < rule.low || value > rule.high) {
                return std::to_string(value) + " is outside " + std::to_string(rule.low) + ".." +
                       std::to_string(rule.high);
            }
            numbers.push_back(value);
            return {};
        }
        case ArgRule::Choice:
            // The comparison is exact, so "OK" is refused where "ok" is allowed.
            for (std::string_view choice : rule.choices) {
                if (word == choice) return {};
            }
            return "\"" + word + "\" is not one of the words allowed here";
        case ArgRule::Word:
            break;
    }
    return {};
}

// Gives an empty string when all arguments pass, else an error that reads on from the verb the
// caller puts in front. `first` must not exceed the number of words, nor `optional` the number of
// rules, or the unsigned subtractions wrap.
std::string CheckArgs(std::initializer_list<ArgRule> rules, int extra, int optional,
                      const std::vector<std::string>& words, std::size_t first,
                      std::vector<std::int64_t>& numbers) {
    const std::size_t fixed = rules.size();
    const std::size_t given = words.size() - first;
    // For "type", with two rules and one optional, this gives 1 to 2 arguments; for "set", with
    // two rules and 60 extra, 2 to 62.
    const std::size_t least = fixed - static_cast<std::size_t>(optional);
    const std::size_t most = fixed + static_cast<std::size_t>(extra);
    if (given < least || given > most) {
        return "takes " +
               (least == most ? std::to_string(least)
                              : std::to_string(least) + " to " + std::to_string(most)) +
               " arguments, not " + std::to_string(given);
    }
    // Arguments past the fixed ones repeat the last rule; with no fixed rule at all they are
    // checked as ids.
    for (std::size_t i = 0; i < given; ++i) {
        const ArgRule& rule =
            i < fixed ? rules.begin()[i] : (fixed > 0 ? rules.begin()[fixed - 1] : kId);
        std::string error = CheckArg(rule, words[first + i], numbers);
        if (!error.empty()) return error;
    }
    return {};
}

std::string CheckAct(ReplayLine& line) {
    // Must come first, since the loop reads word 0.
    if (line.words.empty()) return "names no act";
    for (const ActShape& act : Acts()) {
        if (line.words[0] == act.name) {
            // Starts at word 1, behind the act's name, so for "select 5 2" the numbers are 5 and
            // 2.
            return CheckArgs(act.args, 0, act.optional, line.words, 1, line.numbers);
        }
    }
    return "\"" + line.words[0] + "\" is not an act";
}

// Splits a line into its verb and unescaped words.
bool SplitWords(std::string_view text, std::string& verb, std::vector<std::string>& words,
                std::string& error) {
    // Runs of blanks count as one separator, which is why an empty word has to be written as a
    // lone "%". The verb itself is taken as it stands, without unescaping.
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        // The last token has no blank behind it; the minimum turns the failed search into the end
        // of the line.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        if (first) {
            verb = std::string(token);
            first = false;
            continue;
        }
        std::string word;
        if (!UnescapeReplayWord(token, word)) {
            error = "\"" + std::string(token) + "\" has a bad % escape";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

// Starts from a fresh result, so lines already read are dropped and not handed out beside an
// error.
ReplayReadResult Refuse(int line, std::string error) {
    ReplayReadResult result;
    result.errorLine = line;
    result.error = std::move(error);
    return result;
}

}  // namespace

std::string_view ReplayVerbName(ReplayVerb verb) {
    for (const VerbShape& shape : Verbs()) {
        if (shape.verb == verb) return shape.name;
    }
    // No verb in the table has this name, so a line written with it is refused on reading.
    return "?";
}

// The result holds no blank or line break, so it stays one token of one line: "a b" becomes
// "a%20b" and "50%" becomes "50%25".
std::string EscapeReplayWord(std::string_view word) {
    if (word.empty()) return "%";
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : word) {
        // Without the unsigned type a byte of 0x80 or more could be negative, and the shift below
        // would index outside the digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F && byte != '%') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// The reverse of EscapeReplayWord. It takes upper-case digits only, so "%2f" fails, and after a
// failure `out` may hold the part decoded so far.
bool UnescapeReplayWord(std::string_view word, std::string& out) {
    out.clear();
    if (word == "%") return true;  // the empty word
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        // Two digits must follow the sign: "%4" has size 2 and is refused, "%41" has size 3 and
        // gives 4 * 16 + 1 = 65, "A".
        if (i + 2 >= word.size()) return false;
        const int high = hex(word[i + 1]);
        const int low = hex(word[i + 2]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

std::string ReplayHeaderLine() {
    return std::string(kReplayMagic) + ' ' + std::to_string(kReplayFormatVersion) + '\n';
}

// The arguments are not checked against the verb's rules here; ReadReplay does that when the line
// is read back.
std::string ReplayLineText(ReplayVerb verb, const std::vector<std::string>& words) {
    std::string text(ReplayVerbName(verb));
    for (const std::string& word : words) {
        text += ' ';
        text += EscapeReplayWord(word);
    }
    text += '\n';
    return text;
}

ReplayReadResult ReadReplay(std::string_view text) {
    if (text.size() > kMaxReplayBytes) {
        return Refuse(0, "the replay is larger than " + std::to_string(kMaxReplayBytes) + " bytes");
    }
    ReplayReadResult result;
    bool inputsBegun = false, platformSeen = false, windowSeen = false, ended = false;
    std::size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        // A last line without a newline ends at the end of the text, and a final newline adds no
        // empty line after it.
        const std::size_t newline = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, newline - pos);
        pos = newline + 1;
        ++number;
        // Blank lines and comments count towards this limit too.
        if (static_cast<std::size_t>(number) > kMaxReplayLines) {
            return Refuse(number, "more than " + std::to_string(kMaxReplayLines) + " lines");
        }
        // Drops the carriage return of a CRLF ending before the byte check below, which would
        // refuse it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kMaxReplayLineLength) {
            return Refuse(number,
                          "longer than " + std::to_string(kMaxReplayLineLength) + " characters");
        }
        // Covers comments as well, and refuses tabs.
        for (const char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte > 0x7E) {
                return Refuse(number, "a byte outside printable ASCII; words escape them as %XX");
            }
        }
        if (number == 1) {
            const std::string magic = std::string(kReplayMagic) + ' ';
            std::int64_t version = 0;
            // The prefix is compared first because substr throws when its start lies past the end
            // of a short line.
            if (line.substr(0, magic.size()) != magic ||
                !ParseNumber(line.substr(magic.size()), version)) {
                return Refuse(1, "not a replay: the first line must be \"" + magic + "VERSION\"");
            }
            if (version > kReplayFormatVersion || version < 1) {
                return Refuse(1, "replay format " + std::to_string(version) +
                                     " is not one this program reads (up to " +
                                     std::to_string(kReplayFormatVersion) + ")");
            }
            continue;
        }
        // Comes before the check for the end line, so blanks and comments may still follow it.
        if (line.empty() || line.front() == '#') continue;
        if (ended) return Refuse(number, "text after the end line");

        std::string verb, error;
        ReplayLine parsed;
        parsed.line = number;
        if (!SplitWords(line, verb, parsed.words, error)) return Refuse(number, error);
        const VerbShape* shape = nullptr;
        for (const VerbShape& candidate : Verbs()) {
            if (candidate.name == verb) shape = &candidate;
        }
        if (shape == nullptr) return Refuse(number, "\"" + verb + "\" is not a replay line");
        parsed.verb = shape->verb;
        // The table gives "act" no arguments, so CheckArgs would refuse each real act; its
        // arguments depend on its first word.
        error = parsed.verb == ReplayVerb::Act
                    ? CheckAct(parsed)
                    : CheckArgs(shape->args, shape->extra, 0, parsed.words, 0, parsed.numbers);
        if (!error.empty()) return Refuse(number, verb + ": " + error);

        if (shape->start) {
            if (inputsBegun) return Refuse(number, verb + ": start state after the first input");
            // For "set" and "timers" this also refers to windowSeen, but the condition below keeps
            // them from touching it, so they may be repeated.
            bool& seen = parsed.verb == ReplayVerb::Platform ? platformSeen : windowSeen;
            if (parsed.verb == ReplayVerb::Platform || parsed.verb == ReplayVerb::Window) {
                if (seen) return Refuse(number, verb + " given twice");
                seen = true;
            }
        } else {
            // The end line passes here too, so even a replay without inputs needs both lines.
            if (!platformSeen || !windowSeen) {
                return Refuse(number, "the start state lacks its platform or window line");
            }
            inputsBegun = true;
        }
        // The end line is a mark of completeness and is not handed out; `lines` keeps the start
        // state and the inputs in file order.
        if (parsed.verb == ReplayVerb::End) {
            ended = true;
            continue;
        }
        result.lines.push_back(std::move(parsed));
    }
    if (number == 0) return Refuse(1, "empty: not a replay");
    if (!ended) return Refuse(number + 1, "no end line: the replay was cut short");
    result.ok = true;
    return result;
}
