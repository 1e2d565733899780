// The operator's commands on SQLite and on PostgreSQL: list a board with the ids, remove and
// restore an entry with one log line each, bar a pair for a time, and refuse what is wrong.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "server/Admin.h"
#include "server/Ceilings.h"
#include "tests/server/TestDatabases.h"

namespace {

using Json = nlohmann::json;

constexpr std::int64_t kNow = 1800000000;  // 2027-01-15T08:00:00Z

// Runs each test once per kind of database. A test assigns database_ before its first Command, and
// may open a store on the same database to add entries or to check what a command did.
class Admin : public DatabaseTest {
protected:
    struct Run {
        int status;
        std::string out, log, err;
    };
    // Runs one command inside the test process, with the database option put in front and the
    // clock held at kNow, so the times in the output can be compared exactly. The three streams
    // are kept apart because a refusal must write to err and leave the log empty.
    Run Command(std::vector<std::string> words) {
        words.insert(words.begin(), {"--database", database_});
        std::ostringstream out, log, err;
        const int status = RunAdmin(words, out, log, err, [] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(kNow));
        });
        return {status, out.str(), log.str(), err.str()};
    }

    std::string database_;
};

// Entered one minute before kNow, on the same UTC day, so day and enteredAt agree.
NewEntry Entry(int board, int score, std::string initials) {
    NewEntry entry;
    entry.board = board;
    entry.day = 20270115;
    entry.score = score;
    entry.initials = std::move(initials);
    entry.enteredAt = kNow - 60;
    entry.address = "192.0.2.44";
    return entry;
}

TEST_P(Admin, RemovesAndRestoresAnEntryWithOneLogLineEach) {
    database_ = NewDatabase();
    const auto store = OpenEntryStore(database_, 2);
    const BoardInfo& board = *FindBoard("three-peaks");
    store->Add(Entry(board.id, 499950, "CHT"));
    store->Add(Entry(board.id, 30000, "ANN"));

    const Run listed = Command({"list", "three-peaks"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The id is given by the database, so it's read back here. The first row is the higher score,
    // 499950.
    const auto cheat = store->Listing("three-peaks", 0, 1).at(0);
    EXPECT_NE(listed.out.find(std::to_string(cheat.id) + "\t499950\t2027-01-15\tCHT"),
              std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find("192.0.2.44"), std::string::npos);

    const Run removed =
        Command({"remove", std::to_string(cheat.id), "--by", "op", "--why", "above the ceiling"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    // A single line break means a single record, so the whole log can be parsed as one JSON
    // object.
    ASSERT_EQ(std::count(removed.log.begin(), removed.log.end(), '\n'), 1) << removed.log;
    const Json line = Json::parse(removed.log);
    EXPECT_EQ(line["act"], "remove");
    EXPECT_EQ(line["entry"], cheat.id);
    EXPECT_EQ(line["score"], 499950);
    EXPECT_EQ(line["by"], "op");
    EXPECT_EQ(line["why"], "above the ceiling");
    EXPECT_EQ(line["time"], "2027-01-15T08:00:00Z");
    const DayRange all = RangeOf(Period::All, DayOfKey(20270115));
    // With 499950 hidden, the 30000 of ANN leads the board.
    EXPECT_EQ(store->Board(board.id, all, 10).front().initials, "ANN");
    // The operator's list still shows a removed entry, with the time, the name and the reason, so
    // its id can be found for a restore.
    EXPECT_NE(
        Command({"list", "three-peaks"}).out.find("removed 2027-01-15T08:00:00Z by op: above"),
        std::string::npos);

    // A second removal is well formed but has nothing to do, so the status is 1 and no line is
    // logged.
    const Run again = Command({"remove", std::to_string(cheat.id), "--why", "twice"});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.log.empty());

    const Run restored = Command({"restore", std::to_string(cheat.id), "--by", "op2"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    const Json back = Json::parse(restored.log);
    EXPECT_EQ(back["act"], "restore");
    // The restore line repeats who removed the entry and why, beside the name of the one who
    // restores it.
    EXPECT_EQ(back["removedBy"], "op");
    EXPECT_EQ(back["removedWhy"], "above the ceiling");
    EXPECT_EQ(store->Board(board.id, all, 10).front().initials, "CHT");
}

TEST_P(Admin, BarsAPairForATime) {
    database_ = NewDatabase();
    // The initials are raised to upper case and the address is widened to its /64, written with
    // full groups. Twelve hours from 08:00 end at 20:00.
    const Run barred = Command({"bar", "cht", "2001:db8:5:5::9", "--for", "12h", "--why", "cheat"});
    ASSERT_EQ(barred.status, 0) << barred.err;
    const Json line = Json::parse(barred.log);
    EXPECT_EQ(line["act"], "bar");
    EXPECT_EQ(line["initials"], "CHT");
    EXPECT_EQ(line["until"], "2027-01-15T20:00:00Z");
    const auto store = OpenEntryStore(database_, 1);
    EXPECT_TRUE(store->Barred("CHT", "2001:0db8:0005:0005::/64", kNow + 1));
    // The end is exclusive: the pair is barred one second after kNow and free again at exactly
    // kNow + 43200.
    EXPECT_FALSE(store->Barred("CHT", "2001:0db8:0005:0005::/64", kNow + 12 * 3600));
    const Run bars = Command({"bars"});
    EXPECT_NE(bars.out.find("CHT\t2001:0db8:0005:0005::/64\t2027-01-15T20:00:00Z"),
              std::string::npos)
        << bars.out;
}

TEST_P(Admin, WrongWordsAreRefusedBeforeTheDatabaseIsTouched) {
    database_ = NewDatabase();
    // Status 2 means the words themselves are wrong, such as a missing reason, a limit of 0 or
    // 1001, or a duration without a unit. Status 1 means a well-formed command that can't be
    // carried out: entry 999 doesn't exist in a new database.
    struct Case {
        std::vector<std::string> words;
        int status;
    } cases[] = {
        {{}, 2},
        {{"drop"}, 2},
        {{"list"}, 2},
        {{"list", "three-peaks", "--limit", "0"}, 2},
        {{"list", "three-peaks", "--limit", "1001"}, 2},
        {{"remove", "12"}, 2},  // no reason given
        {{"remove", "x1", "--why", "w"}, 2},
        {{"bar", "CHT", "192.0.2.1", "--why", "w"}, 2},  // for how long?
        {{"bar", "CHT", "192.0.2.1", "--for", "12", "--why", "w"}, 2},
        {{"restore", "1", "--force"}, 2},
        {{"remove", "999", "--why", "not there"}, 1},
        {{"restore", "999"}, 1},
    };
    for (const Case& c : cases) {
        const Run run = Command(c.words);
        EXPECT_EQ(run.status, c.status) << testing::PrintToString(c.words);
        EXPECT_FALSE(run.err.empty());
        EXPECT_TRUE(run.log.empty());
    }
}

// Needs no database, so it stands outside the fixture and passes neither the option nor a clock.
TEST(AdminCeilings, EveryBoardIsListedWithItsCeiling) {
    std::ostringstream out, log, err;
    ASSERT_EQ(RunAdmin({"ceilings"}, out, log, err), 0);
    for (const BoardInfo& board : AllBoards()) {
        // A course has no round ceiling, so its last column is empty and the line ends in a tab
        // and a line break.
        const std::string round = board.course ? "" : std::to_string(RoundCeiling(board.index));
        EXPECT_NE(out.str().find(board.slug + "\t" + std::to_string(BoardCeiling(board)) + "\t" +
                                 round + "\n"),
                  std::string::npos)
            << board.slug;
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, Admin, testing::Values("sqlite", "postgresql"),
                         [](const auto& test) { return test.param; });

}  // namespace
