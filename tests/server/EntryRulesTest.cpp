// The entry rules as tables of cases, on passwords made by the game's own dialog for chosen
// dates, scores, games, courses and initials; and the small pieces the server is built of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

#include "resources/Names.h"
#include "server/Boards.h"
#include "server/Ceilings.h"
#include "server/EntryLimits.h"
#include "server/EntryRules.h"
#include "server/Pages.h"
#include "server/PostgresStore.h"
#include "server/ServerOptions.h"
#include "tests/ranking/RankingTestSettings.h"
#include "tests/server/GamePasswords.h"

namespace {

// Today, for every case: 5 March 2026, day 20517 since 1970.
constexpr std::int64_t kToday = 20517;
const Day kTodayDay =
    DayOf(std::chrono::system_clock::time_point(std::chrono::seconds(NoonOfDay(kToday))));

struct RuleCase {
    const char* what;
    // The game: initials it was played with, days from today, course or game, id, score.
    const char* playedAs;
    int daysFromToday;
    bool course;
    int index;
    int score;
    // What the player types: initials, and how the password is typed.
    const char* typedInitials;
    enum class Typed { AsShown, LowerCase, Blanks, CutShort, DashSeparator, NotHex, Empty } typed;
    const char* name;
    // What comes of it.
    Refusal refusal;
    const char* board;  // when accepted
    int storedScore;
    const char* storedInitials;
};

void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.what;
}

std::string Typed(std::string password, RuleCase::Typed typed) {
    switch (typed) {
        case RuleCase::Typed::AsShown:
            break;
        case RuleCase::Typed::LowerCase:
            for (char& c : password) c = static_cast<char>(std::tolower(c));
            break;
        case RuleCase::Typed::Blanks:
            password = "  " + password + " \n";
            break;
        case RuleCase::Typed::CutShort:
            password.pop_back();
            break;
        case RuleCase::Typed::DashSeparator:
            password[4] = '-';
            break;  // the tests' is "."
        case RuleCase::Typed::NotHex:
            password[0] = 'G';
            break;
        case RuleCase::Typed::Empty:
            password.clear();
            break;
    }
    return password;
}

class EntryRules : public testing::TestWithParam<RuleCase> {};

TEST_P(EntryRules, TakeOrRefuseWithAReason) {
    const RuleCase& c = GetParam();
    const std::string shown = GamePassword(TestSettingsLoad(), NoonOfDay(kToday + c.daysFromToday),
                                           c.course, c.index, c.score, c.playedAs);
    ASSERT_EQ(shown.size(), 19u) << shown;
    EntryForm form{c.typedInitials, Typed(shown, c.typed), c.name};
    const CheckedEntry checked = CheckEntry(TestSettings(), form, kTodayDay);

    EXPECT_EQ(checked.refusal, c.refusal) << checked.reason;
    if (c.refusal != Refusal::None) {
        EXPECT_FALSE(checked.reason.empty());
        return;
    }
    const BoardInfo& board = AllBoards().at(static_cast<std::size_t>(checked.entry.board));
    EXPECT_EQ(board.slug, c.board);
    EXPECT_EQ(checked.entry.score, c.storedScore);
    EXPECT_EQ(checked.entry.initials, c.storedInitials);
    EXPECT_EQ(checked.entry.day, DayKey(AddDays(kTodayDay, c.daysFromToday)));
}

using T = RuleCase::Typed;
const std::string kLongName(25, 'n');
const std::string kLongField(300, 'A');

INSTANTIATE_TEST_SUITE_P(
    PasswordsOfTheGame, EntryRules,
    testing::Values(
        // What is taken.
        RuleCase{"a game of today", "KTR", 0, false, 1, 12345, "KTR", T::AsShown, "Kit",
                 Refusal::None, "three-peaks", 12300, "KTR"},
        RuleCase{"initials typed in another case", "kTr", 0, false, 4, 2000, "ktr", T::AsShown, "",
                 Refusal::None, "5x5-poker", 2000, "KTR"},
        RuleCase{"hexadecimal digits in lower case", "ABC", -1, false, 9, 49, "abc", T::LowerCase,
                 "", Refusal::None, "memory-deck", 0, "ABC"},
        RuleCase{"surrounding blanks", "ABC", 0, false, 2, 500, "ABC", T::Blanks, "  Ann  ",
                 Refusal::None, "5-on-3", 500, "ABC"},
        RuleCase{"a course seven days ago, across the month", "Q9!", -7, true, 2, 57300, "q9!",
                 T::AsShown, "", Refusal::None, "pipsquare-ex", 57300, "Q9!"},
        RuleCase{"the last course, a day ahead", "ZZZ", 1, true, 9, 499999, "ZZZ", T::AsShown, "",
                 Refusal::None, "random", 499950, "ZZZ"},
        RuleCase{"two initials keep their blank", "AB ", 0, false, 6, 800, "AB", T::AsShown, "",
                 Refusal::None, "three-peaks-ex", 800, "AB "},
        RuleCase{"none typed in the game is 1UP", "1UP", 0, true, 1, 900, "", T::AsShown, "",
                 Refusal::None, "pipsquare-3", 900, "1UP"},
        RuleCase{"a name of 24 characters", "KTR", 0, false, 3, 150, "KTR", T::AsShown,
                 "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                 "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                 "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
                 Refusal::None, "21", 150, "KTR"},
        // The password's shape.
        RuleCase{"one digit short", "KTR", 0, false, 1, 100, "KTR", T::CutShort, "", Refusal::Shape,
                 "", 0, ""},
        RuleCase{"another separator than the settings'", "KTR", 0, false, 1, 100, "KTR",
                 T::DashSeparator, "", Refusal::Shape, "", 0, ""},
        RuleCase{"not hexadecimal", "KTR", 0, false, 1, 100, "KTR", T::NotHex, "", Refusal::Shape,
                 "", 0, ""},
        RuleCase{"nothing typed", "KTR", 0, false, 1, 100, "KTR", T::Empty, "", Refusal::Shape, "",
                 0, ""},
        // Other initials than the game's.
        RuleCase{"one initial changed", "KTR", 0, false, 1, 100, "KTS", T::AsShown, "",
                 Refusal::Decode, "", 0, ""},
        RuleCase{"initials in another order", "KTR", 0, false, 1, 100, "RTK", T::AsShown, "",
                 Refusal::Decode, "", 0, ""},
        RuleCase{"initials left out", "KTR", 0, false, 1, 100, "", T::AsShown, "", Refusal::Decode,
                 "", 0, ""},
        // The date.
        RuleCase{"two days ahead", "KTR", 2, false, 1, 100, "KTR", T::AsShown, "", Refusal::Future,
                 "", 0, ""},
        RuleCase{"a year ahead", "KTR", 365, false, 1, 100, "KTR", T::AsShown, "", Refusal::Future,
                 "", 0, ""},
        RuleCase{"eight days ago", "KTR", -8, false, 1, 100, "KTR", T::AsShown, "", Refusal::TooOld,
                 "", 0, ""},
        RuleCase{"years ago", "KTR", -3000, true, 5, 100, "KTR", T::AsShown, "", Refusal::TooOld,
                 "", 0, ""},
        // The fields of the form.
        RuleCase{"four initials", "KTR", 0, false, 1, 100, "KTRS", T::AsShown, "",
                 Refusal::Initials, "", 0, ""},
        RuleCase{"initials Latin-1 has, as the game keeps them", "k\xe9 ", 0, false, 1, 100,
                 "k\xc3\xa9", T::AsShown, "", Refusal::None, "three-peaks", 100, "K\xc3\xa9 "},
        RuleCase{"a character Latin-1 lacks", "KTR", 0, false, 1, 100, "K\xe2\x82\xac", T::AsShown,
                 "", Refusal::Initials, "", 0, ""},
        RuleCase{"a name of 25 characters", "KTR", 0, false, 1, 100, "KTR", T::AsShown,
                 kLongName.c_str(), Refusal::Name, "", 0, ""},
        RuleCase{"a control character in the name", "KTR", 0, false, 1, 100, "KTR", T::AsShown,
                 "Kit\x1b[31m", Refusal::Name, "", 0, ""},
        RuleCase{"a name that is not UTF-8", "KTR", 0, false, 1, 100, "KTR", T::AsShown, "Kit\xff",
                 Refusal::Name, "", 0, ""},
        RuleCase{"a field far too long", "KTR", 0, false, 1, 100, "KTR", T::AsShown,
                 kLongField.c_str(), Refusal::TooLarge, "", 0, ""},
        // The score against the most its game or course can make.
        RuleCase{"a made-up Three Peaks score", "CHT", 0, false, 1, 499950, "CHT", T::AsShown, "",
                 Refusal::Ceiling, "", 0, ""},
        RuleCase{"21 at its ceiling", "KTR", 0, false, 3, ArcadeCeiling(3), "KTR", T::AsShown, "",
                 Refusal::None, "21", ArcadeCeiling(3), "KTR"},
        RuleCase{"21 just above it", "KTR", 0, false, 3, ArcadeCeiling(3) + 50, "KTR", T::AsShown,
                 "", Refusal::Ceiling, "", 0, ""},
        RuleCase{"a course just above its ceiling", "KTR", 0, true, 3, CourseCeiling(3) + 50, "KTR",
                 T::AsShown, "", Refusal::Ceiling, "", 0, ""}));

// A game played on one day, entered on another, around the years the password cannot tell
// apart: it writes 2039 for every year from 2039 on.
struct LateYearCase {
    const char* played;  // YYYY-MM-DD
    const char* today;
    Refusal refusal;
    const char* dated = nullptr;  // the date a refusal names, when not the day played
};

Day ParseDay(const char* text) {
    int y = 0, m = 0, d = 0;
    std::sscanf(text, "%d-%d-%d", &y, &m, &d);
    return Day{std::chrono::year{y}, std::chrono::month{unsigned(m)},
               std::chrono::day{unsigned(d)}};
}

TEST(EntryRules, YearsFromTwentyThirtyNineOnAreReadFromToday) {
    const LateYearCase cases[] = {
        {"2038-06-14", "2038-06-15", Refusal::None},
        {"2039-01-01", "2038-12-31", Refusal::None},  // a day ahead
        {"2040-06-01", "2038-06-01", Refusal::Future, "2039-06-01"},
        {"2039-02-28", "2039-03-01", Refusal::None},
        {"2039-12-31", "2040-01-01", Refusal::None},
        {"2040-02-29", "2040-02-29", Refusal::None},
        {"2040-02-29", "2040-03-07", Refusal::None},
        {"2040-02-29", "2040-03-08", Refusal::TooOld},
        {"2040-02-29", "2041-03-01", Refusal::TooOld},
        {"2040-12-30", "2041-01-03", Refusal::None},
        {"2041-05-10", "2041-05-10", Refusal::None},
        {"2041-04-01", "2041-05-10", Refusal::TooOld},
        {"2044-02-29", "2044-03-01", Refusal::None},
    };
    for (const LateYearCase& c : cases) {
        const Day played = ParseDay(c.played);
        const auto days = std::chrono::sys_days{played}.time_since_epoch().count();
        const std::string shown =
            GamePassword(TestSettingsLoad(), NoonOfDay(days), false, 2, 700, "KTR");
        const CheckedEntry checked =
            CheckEntry(TestSettings(), {"KTR", shown, ""}, ParseDay(c.today));
        EXPECT_EQ(checked.refusal, c.refusal)
            << c.played << " entered " << c.today << ": " << checked.reason;
        if (checked.Accepted()) {
            EXPECT_EQ(checked.entry.day, DayKey(played)) << c.played << " entered " << c.today;
        } else {
            EXPECT_NE(checked.reason.find(c.dated ? c.dated : c.played), std::string::npos)
                << checked.reason;
        }
    }
}

TEST(EntryRules, AReasonNamesTheSettingsSeparatorAndTheDate) {
    const std::string shown =
        GamePassword(TestSettingsLoad(), NoonOfDay(kToday - 8), false, 1, 100, "KTR");
    EXPECT_NE(CheckEntry(TestSettings(), {"KTR", shown.substr(1), ""}, kTodayDay)
                  .reason.find("joined by \".\""),
              std::string::npos);
    EXPECT_NE(CheckEntry(TestSettings(), {"KTR", shown, ""}, kTodayDay).reason.find("2026-02-25"),
              std::string::npos);
}

TEST(EntryRules, TheLogKeepsTheFirstGroupOnly) {
    EXPECT_EQ(PasswordFirstGroup(" d9b0.428C.4A0F.F274"), "D9B0");
    EXPECT_EQ(PasswordFirstGroup("D9"), "D9");
    EXPECT_EQ(PasswordFirstGroup("<script>"), "");
}

struct StatusCase {
    Refusal refusal;
    int status;
    const char* code;
};

TEST(EntryRules, EachRefusalHasAStatusAndACode) {
    const StatusCase cases[] = {
        {Refusal::None, 201, "accepted"},
        {Refusal::Shape, 400, "password-shape"},
        {Refusal::Initials, 400, "initials"},
        {Refusal::Name, 400, "name"},
        {Refusal::Decode, 422, "password-initials"},
        {Refusal::Future, 422, "date-future"},
        {Refusal::TooOld, 422, "date-too-old"},
        {Refusal::Ceiling, 422, "score-ceiling"},
        {Refusal::Duplicate, 409, "duplicate"},
        {Refusal::Barred, 403, "barred"},
        {Refusal::TooMany, 429, "too-many"},
        {Refusal::TooLarge, 413, "too-large"},
    };
    for (const StatusCase& c : cases) {
        EXPECT_EQ(RefusalStatus(c.refusal), c.status) << c.code;
        EXPECT_EQ(RefusalCode(c.refusal), c.code);
    }
}

TEST(Boards, OneForEachGameAndCourseByItsName) {
    const auto ranked = std::count_if(kGameTable.begin(), kGameTable.end(),
                                      [](const GameRow& row) { return row.ranked; });
    ASSERT_EQ(AllBoards().size(), static_cast<std::size_t>(ranked) + kCourseNames.size());
    for (std::size_t i = 0; i < AllBoards().size(); ++i) {
        const BoardInfo& board = AllBoards()[i];
        EXPECT_EQ(board.id, static_cast<int>(i));
        EXPECT_EQ(FindBoard(board.slug), &board) << board.slug;
        EXPECT_EQ(&BoardFor(board.course, board.index), &board);
    }
    EXPECT_EQ(BoardFor(false, 1).slug, "three-peaks");
    EXPECT_EQ(BoardFor(false, 4).slug, "5x5-poker");
    EXPECT_EQ(BoardFor(false, 7).slug, "5-on-3-ex");
    EXPECT_EQ(BoardFor(true, 7).slug, "for-fun-ii");
    EXPECT_EQ(BoardFor(true, 9).name, "Random");
    EXPECT_EQ(FindBoard("Three-Peaks"), nullptr);
}

TEST(Boards, AGameThePasswordCannotNameHasNone) {
    // The game's own table with its second row taken off the ranking.
    std::vector<GameRow> games(kGameTable.begin(), kGameTable.end());
    games[1].ranked = false;
    const std::vector<BoardInfo> boards = MakeBoards(games, kCourseNames);
    ASSERT_EQ(boards.size(), AllBoards().size() - 1);
    for (const BoardInfo& board : boards) EXPECT_NE(board.slug, AllBoards()[1].slug);
    EXPECT_EQ(boards[0].slug, AllBoards()[0].slug);
    EXPECT_EQ(boards[1].slug, AllBoards()[2].slug);
    EXPECT_EQ(boards[1].index, 3) << "a game keeps its id";
    EXPECT_EQ(boards[1].id, 1);
    EXPECT_EQ(boards.back().slug, AllBoards().back().slug);
}

TEST(Boards, PeriodsCoverTodayTheMonthOrEverything) {
    const Day leapDay{std::chrono::year{2028}, std::chrono::February, std::chrono::day{29}};
    EXPECT_EQ(RangeOf(Period::Today, leapDay).from, 20280229);
    EXPECT_EQ(RangeOf(Period::Today, leapDay).to, 20280229);
    EXPECT_EQ(RangeOf(Period::Month, leapDay).from, 20280201);
    EXPECT_EQ(RangeOf(Period::Month, leapDay).to, 20280229);
    EXPECT_TRUE(RangeOf(Period::All, leapDay).Holds(20040101));
    EXPECT_EQ(ParsePeriod("month"), Period::Month);
    EXPECT_EQ(ParsePeriod("week"), std::nullopt);
}

TEST(Pages, EveryMarkOfHtmlIsEscaped) {
    EXPECT_EQ(EscapeHtml("<b>\"Kit\" & 'Ann'</b>"),
              "&lt;b&gt;&quot;Kit&quot; &amp; &#39;Ann&#39;&lt;/b&gt;");
    NewEntry entry;
    entry.board = 0;
    entry.day = 20260305;
    entry.score = 100;
    entry.initials = "<I>";
    entry.name = "<script>alert(1)</script>";
    const std::string page = AcceptedPage(entry, {1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<I>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    const std::string refused = RefusedPage({"\"><", "\"><i>", "x"}, "<reason>");
    EXPECT_EQ(refused.find("\"><i>"), std::string::npos);
    EXPECT_EQ(refused.find("<reason>"), std::string::npos);
}

TEST(Pages, AnEntryLinksToThePageThatHoldsIt) {
    NewEntry entry;
    entry.board = BoardFor(false, 1).id;
    entry.day = 20260305;
    entry.score = 100;
    entry.initials = "KTR";
    // Place 100 of today is on the first page, unless ties before it push it to the next;
    // the month board does not hold the entry's date.
    const std::string page = AcceptedPage(entry, {100, 0, 130}, {101, 0, 130});
    EXPECT_NE(page.find("href=\"/boards/three-peaks?period=today&amp;offset=100\""),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("href=\"/boards/three-peaks?period=all&amp;offset=100\""),
              std::string::npos);
    EXPECT_EQ(page.find("period=month"), std::string::npos);
    EXPECT_NE(AcceptedPage(entry, {99, 0, 1}, {100, 0, 1}).find("period=today\""),
              std::string::npos);
}

struct WindowCase {
    BoardWindow window;
    std::size_t shown;
    const char* previous;  // nullptr: none
    const char* next;
};

TEST(Pages, ABoardPageLinksToThePagesBeforeAndAfter) {
    const WindowCase cases[] = {
        {{0, 100, 250}, 100, nullptr, "?period=all&amp;offset=100\""},
        {{100, 100, 250}, 100, "?period=all\"", "?period=all&amp;offset=200\""},
        {{200, 100, 250}, 50, "?period=all&amp;offset=100\"", nullptr},
        {{30, 10, 45},
         10,
         "?period=all&amp;offset=20&amp;limit=10\"",
         "?period=all&amp;offset=40&amp;limit=10\""},
        {{0, 100, 100}, 100, nullptr, nullptr},
    };
    const BoardInfo& board = BoardFor(false, 1);
    for (const WindowCase& c : cases) {
        const std::vector<BoardRow> rows(c.shown, BoardRow{1, 1, "AAA", "", 100, 20260305});
        const std::string page = BoardPage(board, Period::All, kTodayDay, rows, c.window);
        const auto link = [&](const char* rel) {
            const auto at =
                page.find(std::string("rel=\"") + rel + "\" href=\"/boards/three-peaks");
            if (at == std::string::npos) return std::string();
            const auto from = page.find('?', at);
            return page.substr(from, page.find('"', from) - from + 1);
        };
        EXPECT_EQ(link("prev"), c.previous ? c.previous : "") << c.window.offset;
        EXPECT_EQ(link("next"), c.next ? c.next : "") << c.window.offset;
    }
}

TEST(EntryLimits, AMinutesAllowanceRefillsEvenly) {
    EntryLimits limits(EntryLimitSettings{.entriesPerMinute = 3});
    const auto start = EntryLimits::Clock::now();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(limits.Admit("10.0.0.1", start).admitted) << i;
        limits.Accepted("10.0.0.1", start);
    }
    const auto over = limits.Admit("10.0.0.1", start);
    EXPECT_FALSE(over.admitted);
    EXPECT_EQ(over.retryAfterSeconds, 20);
    EXPECT_FALSE(over.afterRefusals);
    EXPECT_TRUE(limits.Admit("10.0.0.2", start).admitted) << "another address";
    const auto later = limits.Admit("10.0.0.1", start + std::chrono::seconds(19));
    EXPECT_FALSE(later.admitted);
    EXPECT_EQ(later.retryAfterSeconds, 1);
    EXPECT_TRUE(limits.Admit("10.0.0.1", start + std::chrono::seconds(20)).admitted);
}

TEST(EntryLimits, IPv6ClientsCountByTheirNetwork) {
    EXPECT_EQ(EntryLimits::ClientKey("2001:db8:1:2:aaaa::1"),
              EntryLimits::ClientKey("2001:db8:1:2:bbbb::2"));
    EXPECT_NE(EntryLimits::ClientKey("2001:db8:1:2::1"), EntryLimits::ClientKey("2001:db8:1:3::1"));
    EXPECT_EQ(EntryLimits::ClientKey("::ffff:192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(EntryLimits::ClientKey("192.0.2.7"), "192.0.2.7");
}

struct OptionsCase {
    std::vector<std::string> arguments;
    bool ok;
    const char* host;
    int port;
    const char* database;
};

TEST(ServerOptions, TheCommandLine) {
    const OptionsCase cases[] = {
        {{}, true, "127.0.0.1", 8080, "sqlite:ranking.db"},
        {{"--listen", "0.0.0.0:80", "--database", "postgresql:///r"},
         true,
         "0.0.0.0",
         80,
         "postgresql:///r"},
        {{"--listen", "[::1]:0"}, true, "::1", 0, "sqlite:ranking.db"},
        {{"--listen", "8080"}, false, "", 0, ""},
        {{"--listen", "::1:8080"}, false, "", 0, ""},
        {{"--listen", "localhost:70000"}, false, "", 0, ""},
        {{"--database"}, false, "", 0, ""},
        {{"--port", "80"}, false, "", 0, ""},
        {{"--threads", "0"}, false, "", 0, ""},
    };
    for (const OptionsCase& c : cases) {
        const ParsedOptions parsed = ParseServerOptions(c.arguments);
        ASSERT_EQ(parsed.ok, c.ok) << testing::PrintToString(c.arguments) << parsed.error;
        if (!c.ok) {
            EXPECT_FALSE(parsed.error.empty());
            continue;
        }
        EXPECT_EQ(parsed.options.host, c.host);
        EXPECT_EQ(parsed.options.port, c.port);
        EXPECT_EQ(parsed.options.database, c.database);
    }
}

TEST(PostgresStore, AnAddressIsShownWithoutItsPassword) {
    EXPECT_EQ(WithoutPassword("postgresql://rank:s3cret@db.example/ranking"),
              "postgresql://rank:***@db.example/ranking");
    EXPECT_EQ(WithoutPassword("postgresql:///ranking?host=/run/pg&password=s3cret&user=r"),
              "postgresql:///ranking?host=/run/pg&password=***&user=r");
    EXPECT_EQ(WithoutPassword("postgresql://rank@db/ranking"), "postgresql://rank@db/ranking");
}

}  // namespace
