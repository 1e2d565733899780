// The one list of the view's fields a replay starts from, with the range each may take, and
// their writing and checked reading as `set` lines.
#include "view/ReplayState.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "replay/ReplayFormat.h"
#include "view/CFdWinView.h"

namespace {

constexpr int kBig = 1000000000;  // scores, totals and counters stay within +-kBig

// One field of the list. Exactly one of the member pointers is set.
struct Field {
    std::string_view name;
    int CFdWinView::*number = nullptr;
    bool CFdWinView::*flag = nullptr;
    double CFdWinView::*component = nullptr;  // a colour component, whole numbers 0..255
    std::string CFdWinView::*text = nullptr;
    PerGame<int> CFdWinView::*perGame = nullptr;
    ScoreTable<int> CFdWinView::*scores = nullptr;
    ScoreTable<std::string> CFdWinView::*names = nullptr;
    int low = 0, high = 0;  // the range of a number or of each entry
};

Field Number(std::string_view name, int CFdWinView::*member, int low, int high) {
    Field f{name};
    f.number = member;
    f.low = low;
    f.high = high;
    return f;
}
Field Flag(std::string_view name, bool CFdWinView::*member) {
    Field f{name};
    f.flag = member;
    return f;
}
Field Component(std::string_view name, double CFdWinView::*member) {
    Field f{name};
    f.component = member;
    return f;
}
Field Text(std::string_view name, std::string CFdWinView::*member) {
    Field f{name};
    f.text = member;
    return f;
}
Field Games(std::string_view name, PerGame<int> CFdWinView::*member) {
    Field f{name};
    f.perGame = member;
    f.low = -kBig;
    f.high = kBig;
    return f;
}
Field Scores(std::string_view name, ScoreTable<int> CFdWinView::*member) {
    Field f{name};
    f.scores = member;
    f.low = -kBig;
    f.high = kBig;
    return f;
}
Field Names(std::string_view name, ScoreTable<std::string> CFdWinView::*member) {
    Field f{name};
    f.names = member;
    return f;
}

const std::vector<Field>& Fields() {
    using V = CFdWinView;
    constexpr int kLargestId = kGameCount > kCourseCount ? kGameCount : kCourseCount;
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
        // The saved data but the pixel patterns, which change no rule.
        Number("timeDifficulty", &V::timeDifficulty, 1, 8),
        Number("bonusLevel", &V::bonusLevel, 0, 2),
        Flag("soundOn", &V::soundOn),
        Flag("timeLimitOn", &V::timeLimitOn),
        Number("cardBack", &V::cardBack, 0, 4),
        Component("bgRed", &V::bgRed),
        Component("bgGreen", &V::bgGreen),
        Component("bgBlue", &V::bgBlue),
        Text("initials", &V::initials),
        Games("roundsPlayed", &V::roundsPlayed),
        Games("roundsCompleted", &V::roundsCompleted),
        Games("roundScoreTotal", &V::roundScoreTotal),
        Games("lowestRoundScore", &V::lowestRoundScore),
        Games("highestRoundScore", &V::highestRoundScore),
        Games("bestRun", &V::bestRun),
        Scores("arcadeScores", &V::arcadeScores),
        Names("arcadeInitials", &V::arcadeInitials),
        Scores("challengeScores", &V::challengeScores),
        Names("challengeInitials", &V::challengeInitials),
    };
    return fields;
}

bool ParseInt(const std::string& word, std::int64_t low, std::int64_t high, std::int64_t& value) {
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && !word.empty() &&
           value >= low && value <= high;
}

std::string Line(std::vector<std::string> words) {
    return ReplayLineText(ReplayVerb::Set, words);
}

template <typename Row>
std::vector<std::string> RowWords(std::string_view name, std::size_t row, const Row& values) {
    std::vector<std::string> words{std::string(name), std::to_string(row + 1)};
    for (const auto& v : values) {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
            words.push_back(v);
        } else {
            words.push_back(std::to_string(v));
        }
    }
    return words;
}

std::string OutOfRange(const std::string& word, int low, int high) {
    return "\"" + word + "\" is not a whole number in " + std::to_string(low) + ".." +
           std::to_string(high);
}

// Reads `count` entries from words[first..] into `values`.
template <typename T, std::size_t N>
std::string ReadRow(const std::vector<std::string>& words, std::size_t first, const Field& f,
                    std::array<T, N>& values) {
    if (words.size() != first + N) {
        return "takes " + std::to_string(N) + " values, not " +
               std::to_string(words.size() > first ? words.size() - first : 0);
    }
    std::array<T, N> read{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::string& word = words[first + i];
        if constexpr (std::is_same_v<T, std::string>) {
            if (word.size() > static_cast<std::size_t>(kInitialsLength)) {
                return "\"" + word + "\" is longer than the initials";
            }
            read[i] = word;
        } else {
            std::int64_t value = 0;
            if (!ParseInt(word, f.low, f.high, value)) return OutOfRange(word, f.low, f.high);
            read[i] = static_cast<T>(value);
        }
    }
    values = read;
    return {};
}

// A table row's index, 1 up to the count of tables.
std::string ReadTableRow(const std::vector<std::string>& words, std::size_t& row) {
    std::int64_t index = 0;
    if (words.size() < 2 || !ParseInt(words[1], 1, kGameCount, index)) {
        return "names no table 1.." + std::to_string(kGameCount);
    }
    row = static_cast<std::size_t>(index - 1);
    return {};
}

}  // namespace

std::string ReplayStateLines(const CFdWinView& view) {
    std::string text;
    for (const Field& f : Fields()) {
        const std::string name(f.name);
        if (f.number != nullptr) text += Line({name, std::to_string(view.*f.number)});
        if (f.flag != nullptr) text += Line({name, view.*f.flag ? "1" : "0"});
        if (f.component != nullptr) {
            text += Line({name, std::to_string(static_cast<int>(view.*f.component))});
        }
        if (f.text != nullptr) text += Line({name, view.*f.text});
        if (f.perGame != nullptr) {
            std::vector<std::string> words{name};
            for (int v : view.*f.perGame) words.push_back(std::to_string(v));
            text += Line(words);
        }
        for (std::size_t row = 0; f.scores != nullptr && row < kGameCount; ++row) {
            text += Line(RowWords(name, row, (view.*f.scores)[row]));
        }
        for (std::size_t row = 0; f.names != nullptr && row < kGameCount; ++row) {
            text += Line(RowWords(name, row, (view.*f.names)[row]));
        }
    }
    std::vector<std::string> stages{"courseGames"};
    for (int g : view.courseGames) stages.push_back(std::to_string(g));
    text += Line(stages);
    text += Line({"random", std::to_string(view.random.State())});
    std::vector<std::string> deck{"deck", std::to_string(view.deck.drawPos)};
    for (int card : view.deck.order) deck.push_back(std::to_string(card));
    text += Line(deck);
    return text;
}

std::string ApplyReplayState(CFdWinView& view, const std::vector<std::string>& words) {
    if (words.empty()) return "names no field";
    const std::string& name = words[0];
    if (name == "courseGames") {
        Field stages{"courseGames"};
        stages.low = 0;  // 0 before any Challenge game
        stages.high = kGameCount;
        return ReadRow(words, 1, stages, view.courseGames);
    }
    if (name == "random") {
        std::int64_t state = 0;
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
        Field cards{"deck"};
        cards.high = 51;
        std::string error = ReadRow(words, 2, cards, view.deck.order);
        if (error.empty()) view.deck.drawPos = static_cast<int>(position);
        return error;
    }
    for (const Field& f : Fields()) {
        if (f.name != name) continue;
        std::size_t row = 0;
        if (f.scores != nullptr || f.names != nullptr) {
            std::string error = ReadTableRow(words, row);
            if (!error.empty()) return error;
            return f.scores != nullptr ? ReadRow(words, 2, f, (view.*f.scores)[row])
                                       : ReadRow(words, 2, f, (view.*f.names)[row]);
        }
        if (f.perGame != nullptr) return ReadRow(words, 1, f, view.*f.perGame);
        if (f.text != nullptr) {
            std::array<std::string, 1> value;
            std::string error = ReadRow(words, 1, f, value);
            if (error.empty()) view.*f.text = value[0];
            return error;
        }
        std::int64_t value = 0;
        const int low = f.number != nullptr ? f.low : 0;
        const int high = f.number != nullptr ? f.high : f.flag != nullptr ? 1 : 255;
        if (words.size() != 2 || !ParseInt(words[1], low, high, value)) {
            return words.size() != 2 ? "takes one value" : OutOfRange(words[1], low, high);
        }
        if (f.number != nullptr) view.*f.number = static_cast<int>(value);
        if (f.flag != nullptr) view.*f.flag = value != 0;
        if (f.component != nullptr) view.*f.component = static_cast<double>(value);
        return {};
    }
    return "\"" + name + "\" is not a field of the start state";
}
