// The one list of the view's fields a replay starts from, with the range each may take, and
// their writing and checked reading as `set` lines.
#include "view/ReplayState.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "replay/ReplayFormat.h"
#include "savedata/SavedFieldList.h"
#include "view/CFdWinView.h"

namespace {

// Turns the start state into text lines and back, each line a field's name followed by its values.
// Both directions walk the same lists: a table of member pointers for the view's own fields, and
// visitors handed to VisitSavedFields for the saved ones, so a field added to a list is both
// written and read. The games of a course, the random state and the deck are in neither list and
// have their own code in each direction. A refusal travels up as text; an empty string means the
// line was accepted.
constexpr int kBig = 1000000000;  // scores, totals and counters stay within +-kBig

// One field of the view's own (the saved fields have their list in savedata/).
struct Field {
    std::string_view name;
    // Number and Flag each set one of these two pointers and leave the other null; readers and
    // writers choose by which one is set.
    int CFdWinView::*number = nullptr;
    bool CFdWinView::*flag = nullptr;
    int low = 0, high = 0;  // the range of a number
};

Field Number(std::string_view name, int CFdWinView::*member, int low, int high) {
    return Field{name, member, nullptr, low, high};
}
Field Flag(std::string_view name, bool CFdWinView::*member) {
    return Field{name, nullptr, member, 0, 1};
}

const std::vector<Field>& Fields() {
    using V = CFdWinView;
    // The larger of the two counts, so that a gameId up to either of them is accepted.
    constexpr int kLargestId = kGameCount > kCourseCount ? kGameCount : kCourseCount;
    // Built once, at the first call; its order is the order of the written lines. ApplyReplayState
    // tests courseGames, random and deck before this list and stops at the first match, so a name
    // here must differ from those and from the others.
    static const std::vector<Field> fields = {
        // A recording starts on the title screen; the rest of the play flow follows from it.
        Number("screenPhase", &V::screenPhase, Title, Title),
        Number("gameId", &V::gameId, 1, kLargestId),
        Number("gameMode", &V::gameMode, Arcade, Challenge),
        Number("courseId", &V::courseId, 1, kCourseCount),
        Flag("isChallenge", &V::isChallenge),
        Number("score", &V::score, -kBig, kBig),
        Number("roundStartScore", &V::roundStartScore, -kBig, kBig),
        Number("highScoreShown", &V::highScoreShown, -kBig, kBig),
        Number("roundNumber", &V::roundNumber, 0, kBig),
        Number("timeLeft", &V::timeLeft, -kBig, kBig),
        Flag("clockStarted", &V::clockStarted),
        Number("hitKind", &V::hitKind, HitNone, HitButton),
        Number("hitIndex", &V::hitIndex, -1, 39),
        Number("giveUpX", &V::giveUpX, -1, 640),
        Number("giveUpY", &V::giveUpY, -1, 480),
        Number("roundEndReason", &V::roundEndReason, 0, GaveUp),
        Flag("endOffered", &V::endOffered),
        Number("revealsLeft", &V::revealsLeft, 0, 40),
        Flag("stuckWithUndo", &V::stuckWithUndo),
        Flag("dealerTurn", &V::dealerTurn),
        Number("gameCounter", &V::gameCounter, -kBig, kBig),
        Number("undoPrevCard", &V::undoPrevCard, -1, 51),
        Flag("undoUnavailable", &V::undoUnavailable),
        Number("blinkTick", &V::blinkTick, 0, kBig),
        Number("popupPoints", &V::popupPoints, -kBig, kBig),
        Number("popupX", &V::popupX, -1, 640),
        Number("popupY", &V::popupY, -1, 480),
        Flag("initialsLit", &V::initialsLit),
        Flag("statsPageShown", &V::statsPageShown),
        Flag("bannerShown", &V::bannerShown),
        Flag("roundUnrecorded", &V::roundUnrecorded),
        Flag("tableShown", &V::tableShown),
        Flag("rankingEligible", &V::rankingEligible),
        Flag("rankingWanted", &V::rankingWanted),
        Flag("playfieldHidden", &V::playfieldHidden),
        Flag("replayAvailable", &V::replayAvailable),
        Number("sessionCompleted", &V::sessionCompleted, -kBig, kBig),
        Number("sessionTotal", &V::sessionTotal, -kBig, kBig),
        Number("sessionLowest", &V::sessionLowest, -kBig, kBig),
        Number("sessionHighest", &V::sessionHighest, -kBig, kBig),
    };
    return fields;
}

// True only if the whole word is a decimal number within low..high: "12x", "+5", an empty word and
// a number too large for 64 bits all fail. A number that is merely out of range has already been
// stored in value, so callers use it only after true.
bool ParseInt(const std::string& word, std::int64_t low, std::int64_t high, std::int64_t& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && !word.empty() &&
           value >= low && value <= high;
}

std::string Line(const std::vector<std::string>& words) {
    return ReplayLineText(ReplayVerb::Set, words);
}

std::string Word(const std::string& value) {
    return value;
}
// Flags become 0 or 1 and enumerations their number. Strings take the plain overload above, which
// overload resolution prefers to this template.
template <typename T>
std::string Word(const T& value) {
    return std::to_string(static_cast<std::int64_t>(value));
}

// NAME [ROW] VALUE...: the values of one array.
template <typename Array>
std::vector<std::string> ArrayWords(std::string_view name, const Array& values, int row = 0) {
    std::vector<std::string> words{std::string(name)};
    // Rows count from 1 in the text, which leaves 0 free to mean an array without a row word.
    if (row > 0) words.push_back(std::to_string(row));
    for (const auto& v : values) words.push_back(Word(v));
    return words;
}

std::string OutOfRange(const std::string& word, std::int64_t low, std::int64_t high) {
    return "\"" + word + "\" is not a whole number in " + std::to_string(low) + ".." +
           std::to_string(high);
}

// Reads words[first..] into the array: numbers in low..high, or initials.
template <typename T, std::size_t N>
std::string ReadRow(const std::vector<std::string>& words, std::size_t first, std::int64_t low,
                    std::int64_t high, std::array<T, N>& values) {
    // The count must match exactly. With first = 2 and N = 3 a line has five words; the message
    // counts only those after the name and row, and the test there keeps the unsigned subtraction
    // from wrapping on a line that is too short.
    if (words.size() != first + N) {
        return "takes " + std::to_string(N) + " values, not " +
               std::to_string(words.size() > first ? words.size() - first : 0);
    }
    // Filled first and copied to the caller's array only at the end, so a bad word in the middle
    // leaves that array as it was.
    std::array<T, N> read{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::string& word = words[first + i];
        if constexpr (std::is_same_v<T, std::string>) {
            // For strings only the length is checked; low and high play no part, which is why
            // callers pass 0, 0 for them.
            if (word.size() > static_cast<std::size_t>(kInitialsLength)) {
                return "\"" + word + "\" is longer than the initials";
            }
            read[i] = word;
        } else {
            std::int64_t value = 0;
            if (!ParseInt(word, low, high, value)) return OutOfRange(word, low, high);
            read[i] = static_cast<T>(value);
        }
    }
    values = read;
    return {};
}

// The saved fields as lines, by the saved fields' own list (the pixel patterns change no
// rule and are left out).
struct SavedWriter {
    // Refers to the caller's string, so the saved fields' lines are appended to what it already
    // holds.
    std::string& text;
    template <typename Table>
    void Patterns(const char* /*name*/, const Table& /*patterns*/) {}
    template <typename Pair>
    void Tables(TableKind /*kind*/, const char* scoresName, const char* namesName, Pair pair) {
        const auto& scores = pair.scores;
        const auto& names = pair.names;
        for (std::size_t row = 0; row < scores.size(); ++row) {
            // Row 0 is written as 1; passed on as 0, it would make ArrayWords drop the row word,
            // and SavedReader would take the first score for the row.
            text += Line(ArrayWords(scoresName, scores[row], static_cast<int>(row) + 1));
        }
        for (std::size_t row = 0; row < names.size(); ++row) {
            text += Line(ArrayWords(namesName, names[row], static_cast<int>(row) + 1));
        }
    }
    template <typename Columns>
    void Statistics(const Columns& columns) {
        for (const auto& column : columns) text += Line(ArrayWords(column.name, *column.values));
    }
    template <typename T>
    void Option(const char* name, const T& value) {
        text += Line({name, Word(value)});
    }
    void Initials(const char* name, const std::string& value) { text += Line({name, value}); }
};

// Applies the `set` line of a saved field, when it names one.
struct SavedReader {
    const std::vector<std::string>& words;
    // Set as soon as a name matches, even if its values are then refused. This lets the caller
    // tell an unknown field from a known one with bad values.
    bool found = false;
    std::string error;

    bool Named(const char* name) {
        // After one match every later call answers false, so a line reaches one field at most.
        // words must not be empty; ApplyReplayState sees to that before it makes a reader.
        if (found || words[0] != name) return false;
        found = true;
        return true;
    }
    template <typename Table>
    void Patterns(const char* /*name*/, Table& /*patterns*/) {}
    template <typename Pair>
    void Tables(TableKind /*kind*/, const char* scoresName, const char* namesName, Pair pair) {
        auto& scores = pair.scores;
        auto& names = pair.names;
        const bool isScores = Named(scoresName);
        // The names are asked about only when the scores did not match. From here on the line
        // belongs to this pair, and isScores says to which half.
        if (!isScores && !Named(namesName)) return;
        std::int64_t row = 0;
        if (words.size() < 2 ||
            !ParseInt(words[1], 1, static_cast<std::int64_t>(scores.size()), row)) {
            error = "names no table 1.." + std::to_string(scores.size());
            return;
        }
        // Back from the text's count from 1 to an index: "3" becomes 2. The row was checked
        // against the number of score tables, and the same index serves the names, so the two must
        // have equally many rows.
        const auto r = static_cast<std::size_t>(row - 1);
        error = isScores ? ReadRow(words, 2, -kBig, kBig, scores[r])
                         : ReadRow(words, 2, 0, 0, names[r]);
    }
    template <typename Columns>
    void Statistics(const Columns& columns) {
        for (const auto& column : columns) {
            if (Named(column.name)) error = ReadRow(words, 1, -kBig, kBig, *column.values);
        }
    }
    template <typename T>
    void Option(const char* name, T& value) {
        if (!Named(name)) return;
        std::int64_t read = 0;
        if (words.size() != 2 || !ParseInt(words[1], -kBig, kBig, read)) {
            error = "takes one whole number";
            return;
        }
        value = static_cast<T>(read);
        // Converting back shows whether the option's type can hold the number. For a bool, 2 is
        // stored as true, which reads back as 1, so the line is refused.
        if (static_cast<std::int64_t>(value) != read)
            error = "\"" + words[1] + "\" is no such value";
    }
    void Initials(const char* name, std::string& value) {
        if (!Named(name)) return;
        // An array of one, so that ReadRow's checks of word count and length serve a single string
        // too.
        std::array<std::string, 1> read;
        error = ReadRow(words, 1, 0, 0, read);
        if (error.empty()) value = read[0];
    }
};

// The options as numbers, to see whether bringing them into range would change one.
struct OptionValues {
    // One element type for options of different types; a double holds whole numbers within +-kBig
    // exactly, so comparing two lists is reliable.
    std::vector<double> values;
    template <typename Table>
    void Patterns(const char*, const Table&) {}
    template <typename Pair>
    void Tables(TableKind, const char*, const char*, Pair) {}
    template <typename Columns>
    void Statistics(const Columns&) {}
    template <typename T>
    void Option(const char* /*name*/, const T& value) {
        values.push_back(static_cast<double>(value));
    }
    void Initials(const char*, const std::string&) {}
};

// Both lists that ApplyReplayState compares come from the same visit in the same order, so equal
// positions mean the same option.
std::vector<double> Options(const SavedFields& saved) {
    OptionValues visit;
    VisitSavedFields(visit, saved);
    return visit.values;
}

}  // namespace

std::string ReplayStateLines(const CFdWinView& view) {
    std::string text;
    for (const Field& f : Fields()) {
        const int value = f.number != nullptr ? view.*f.number : (view.*f.flag ? 1 : 0);
        text += Line({std::string(f.name), std::to_string(value)});
    }
    SavedWriter saved{text};
    VisitSavedFields(saved, static_cast<const SavedFields&>(view));
    text += Line(ArrayWords("courseGames", view.courseGames));
    text += Line({"random", std::to_string(view.random.State())});
    std::vector<std::string> deck = ArrayWords("deck", view.deck.order);
    // The draw position goes between the name and the cards, giving "deck", position, cards.
    // ApplyReplayState relies on this layout when it reads the cards from the third word on.
    deck.insert(deck.begin() + 1, std::to_string(view.deck.drawPos));
    text += Line(deck);
    return text;
}

std::string ApplyReplayState(CFdWinView& view, const std::vector<std::string>& words) {
    if (words.empty()) return "names no field";
    const std::string& name = words[0];
    if (name == "courseGames") return ReadRow(words, 1, 0, kGameCount, view.courseGames);
    if (name == "random") {
        std::int64_t state = 0;
        // Parsed in 64 bits because the upper half of the unsigned 32-bit range would not fit an
        // int.
        if (words.size() != 2 || !ParseInt(words[1], 0, UINT32_MAX, state)) {
            return "takes one value 0.." + std::to_string(UINT32_MAX);
        }
        view.random.Seed(static_cast<std::uint32_t>(state));
        return {};
    }
    if (name == "deck") {
        std::int64_t position = 0;
        if (words.size() < 2 || !ParseInt(words[1], 0, 51, position)) {
            return "starts with the draw position 0..51";
        }
        std::string error = ReadRow(words, 2, 0, 51, view.deck.order);
        // Moved only once the cards are accepted, so a refused deck line changes neither the order
        // nor the position.
        if (error.empty()) view.deck.drawPos = static_cast<int>(position);
        return error;
    }
    for (const Field& f : Fields()) {
        if (f.name != name) continue;
        std::int64_t value = 0;
        // Flags come through here as well, with the range 0..1, so "2" is refused for them.
        if (words.size() != 2 || !ParseInt(words[1], f.low, f.high, value)) {
            return words.size() != 2 ? "takes one value" : OutOfRange(words[1], f.low, f.high);
        }
        if (f.number != nullptr) view.*f.number = static_cast<int>(value);
        if (f.flag != nullptr) view.*f.flag = value != 0;
        return {};
    }
    SavedReader saved{words, false, {}};
    // The reader writes straight into the view's saved part, so the option check below sees the
    // line already applied.
    VisitSavedFields(saved, static_cast<SavedFields&>(view));
    if (!saved.found) return "\"" + name + "\" is not a field of the start state";
    if (!saved.error.empty()) return saved.error;
    // An option the options dialog could not have set is refused, not brought into range.
    SavedFields inRange = view;
    // Works on a copy of the saved part alone; the view's own options are not adjusted.
    inRange.BringOptionsIntoRange();
    // Compares all the options, not just the one named, so it expects the others to be in range
    // before this line. words[1] exists here, since each kind of saved field has refused a line
    // without values by now.
    if (Options(inRange) != Options(view)) return "\"" + words[1] + "\" is outside its range";
    return {};
}
