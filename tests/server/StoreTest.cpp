// The entry store on SQLite and on a PostgreSQL of the test's own: a database of the first
// schema brought up to date, places and pages against the rows themselves, writes arriving
// together, hidden entries and bars, and dead pooled connections replaced.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/EntryStore.h"
#include "server/StoreSchema.h"
#include "server/WriteGroups.h"
#include "tests/server/TestDatabases.h"

namespace {

constexpr int kToday = 20270305;
const Day kTodayDay = DayOfKey(kToday);

// A row of a database as the first schema's servers wrote it: the board as its position.
struct FirstSchemaRow {
    int position;
    int day;
    int score;
    const char* initials;
    const char* name;
};

// The first schema exactly as the servers of that time made it (their SQLite file's own
// schema, and the same for PostgreSQL), with its version recorded.
constexpr const char* kFirstSchemaSqlite =
    "CREATE TABLE ranking_schema (version INTEGER NOT NULL);"
    "INSERT INTO ranking_schema (version) VALUES (1);"
    "CREATE TABLE entries ( id INTEGER PRIMARY KEY, board INTEGER NOT NULL, game_day INTEGER "
    "NOT NULL, score INTEGER NOT NULL, initials TEXT NOT NULL, name TEXT NOT NULL, entered_at "
    "INTEGER NOT NULL, UNIQUE (initials, board, game_day, score));"
    "CREATE INDEX entries_by_score ON entries (board, score DESC, id);"
    "CREATE INDEX entries_by_day ON entries (board, game_day, score DESC);";
constexpr const char* kFirstSchemaPostgres =
    "CREATE TABLE ranking_schema (version integer NOT NULL);"
    "INSERT INTO ranking_schema (version) VALUES (1);"
    "CREATE TABLE entries ( id bigserial PRIMARY KEY, board smallint NOT NULL, game_day integer "
    "NOT NULL, score integer NOT NULL, initials text NOT NULL, name text NOT NULL, entered_at "
    "bigint NOT NULL, UNIQUE (initials, board, game_day, score));"
    "CREATE INDEX entries_by_score ON entries (board, score DESC, id);"
    "CREATE INDEX entries_by_day ON entries (board, game_day, score DESC);";

class Store : public DatabaseTest {
protected:
    // A database as the first schema's servers left it, holding these rows.
    std::string FirstSchemaDatabase(const std::vector<FirstSchemaRow>& rows) {
        const std::string url = NewDatabase();
        std::string sql = OnPostgres() ? kFirstSchemaPostgres : kFirstSchemaSqlite;
        for (const FirstSchemaRow& row : rows) {
            sql +=
                "INSERT INTO entries (board, game_day, score, initials, name, entered_at) "
                "VALUES (" +
                std::to_string(row.position) + ", " + std::to_string(row.day) + ", " +
                std::to_string(row.score) + ", '" + row.initials + "', '" + row.name +
                "', 1700000000);";
        }
        RunSql(url, sql);
        return url;
    }

    static std::unique_ptr<EntryStore> Open(const std::string& url) {
        return OpenEntryStore(url, 4);
    }
};

NewEntry Entry(int board, int day, int score, std::string initials) {
    NewEntry entry;
    entry.board = board;
    entry.day = day;
    entry.score = score;
    entry.initials = std::move(initials);
    entry.enteredAt = 1800000000;
    entry.address = "192.0.2.7";
    return entry;
}

// A group's places are the committed counts and the group's own changes: those of higher
// scores on the same board and span move the place, those of the score itself the position;
// lower scores, other spans and other boards move nothing.
TEST(PendingCounts, AStandingTakesInTheGroupsOwnChanges) {
    SqlResult committed(3);  // 10 in the blocks above, 3 above in its block, 2 of its score
    for (const char* cell : {"10", "3", "2"}) committed.Add(cell);
    const CountChanges pending = {
        {{"a", 0, 900}, 1},  {{"b", 0, 400}, 5}, {{"b", 0, 450}, 2}, {{"b", 0, 500}, 1},
        {{"b", 0, 700}, -1}, {{"b", 1, 600}, 4}, {{"c", 0, 900}, 1},
    };
    struct Case {
        const char* board;
        int span, score, place, position;
    };
    for (const Case& c :
         {Case{"b", 0, 450, 14, 17}, Case{"b", 0, 600, 13, 14}, Case{"b", 1, 450, 18, 19},
          Case{"b", 1, 600, 14, 19}, Case{"a", 0, 900, 14, 16}, Case{"d", 0, 450, 14, 15}}) {
        const EntryStore::Standing standing =
            StandingAt(committed, pending, c.board, c.span, c.score);
        EXPECT_EQ(standing.place, c.place) << c.board << " " << c.span << " " << c.score;
        EXPECT_EQ(standing.position, c.position) << c.board << " " << c.span << " " << c.score;
    }
    EXPECT_EQ(StandingAt(committed).position, 15) << "nothing pending";
}

TEST(FirstSchemaBoards, EveryPositionNamesABoardOfTodaysTable) {
    for (std::string_view slug : kFirstSchemaBoards) {
        EXPECT_NE(FindBoard(slug), nullptr) << slug;
    }
}

TEST_P(Store, BringsAFirstSchemaDatabaseUpToDateWithEveryEntryOnItsBoard) {
    // One entry on each position the first schema had, two on the first, and one on a
    // position no board had.
    std::vector<FirstSchemaRow> rows;
    for (int position = 0; position < static_cast<int>(kFirstSchemaBoards.size()); ++position) {
        rows.push_back({position, kToday, 1000 + 50 * position, "ABC", "old"});
    }
    rows.push_back({0, kToday - 1, 99950, "XYZ", "best"});
    rows.push_back({static_cast<int>(kFirstSchemaBoards.size()), kToday, 50, "ZZZ", ""});
    const std::string url = FirstSchemaDatabase(rows);

    for (int opening = 0; opening < 2; ++opening) {  // the second finds it up to date
        const auto store = Open(url);
        for (int position = 0; position < static_cast<int>(kFirstSchemaBoards.size()); ++position) {
            const BoardInfo* board = FindBoard(kFirstSchemaBoards.at(position));
            ASSERT_NE(board, nullptr);
            const auto all = store->Board(board->id, RangeOf(Period::All, kTodayDay), 100);
            ASSERT_FALSE(all.empty()) << board->slug;
            EXPECT_EQ(all.back().score, 1000 + 50 * position) << board->slug;
            EXPECT_EQ(all.back().initials, "ABC");
            const int count = store->Count(board->id, RangeOf(Period::All, kTodayDay));
            EXPECT_EQ(count, static_cast<int>(all.size())) << board->slug;
            EXPECT_EQ(store->Count(board->id, RangeOf(Period::Today, kTodayDay)), 1);
            EXPECT_EQ(
                store->Place(board->id, RangeOf(Period::All, kTodayDay), 1000 + 50 * position),
                count);
        }
        const BoardInfo& first = *FindBoard(kFirstSchemaBoards.front());
        EXPECT_EQ(store->Board(first.id, RangeOf(Period::All, kTodayDay), 1).at(0).name, "best");
        EXPECT_EQ(
            store->Listing("board-" + std::to_string(kFirstSchemaBoards.size()), 0, 10).size(), 1u);
    }
    // The old rows keep counting as duplicates, and new ones go in beside them.
    const auto store = Open(url);
    const BoardInfo& first = *FindBoard(kFirstSchemaBoards.front());
    EXPECT_EQ(store->Add(Entry(first.id, kToday, 1000, "ABC")), AddOutcome::Duplicate);
    EXPECT_EQ(store->Add(Entry(first.id, kToday, 1000, "NEW")), AddOutcome::Added);
    EXPECT_EQ(store->Place(first.id, RangeOf(Period::Today, kTodayDay), 1000), 1);
    EXPECT_EQ(store->Count(first.id, RangeOf(Period::Today, kTodayDay)), 2);
    EXPECT_EQ(store->Count(first.id, RangeOf(Period::All, kTodayDay)), 3);
}

// The place and page of every entry, worked out from the rows alone.
struct Truth {
    std::vector<NewEntry> shown;  // in the order added

    std::vector<std::pair<int, int>> Ranked(int board, DayRange range) const {
        std::vector<std::pair<int, int>> ranked;  // score, order added
        for (int i = 0; i < static_cast<int>(shown.size()); ++i) {
            if (shown[i].board == board && range.Holds(shown[i].day)) {
                ranked.push_back({shown[i].score, i});
            }
        }
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        return ranked;
    }
};

TEST_P(Store, PlacesAndPagesAgreeWithTheRowsWhereverTheyStart) {
    const auto store = Open(NewDatabase());
    std::mt19937 random(7);
    Truth truth, verified;  // every entry, and the verified ones alone
    const int board = 3;
    // Few scores, so that ties are many, in several blocks of scores, on days of this
    // month, last month and today; a third of them verified.
    const int days[] = {kToday, kToday - 1, kToday - 4, 20270226};
    for (int i = 0; i < 400; ++i) {
        NewEntry entry = Entry(board, days[random() % 4], 2450 * static_cast<int>(random() % 12),
                               "P" + std::to_string(i % 97));
        entry.verified = random() % 3 == 0;
        std::vector<DayRange> ranges;
        for (Period period : kPeriods) {
            if (RangeOf(period, kTodayDay).Holds(entry.day))
                ranges.push_back(RangeOf(period, kTodayDay));
        }
        const EntryStore::Placed placed = store->AddPlaced(entry, ranges);
        if (placed.outcome != AddOutcome::Added) continue;
        truth.shown.push_back(entry);
        if (entry.verified) verified.shown.push_back(entry);
        // The places the store gave with the entry are those of the rows, the entry included.
        ASSERT_EQ(placed.standings.size(), ranges.size());
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            const auto ranked = truth.Ranked(board, ranges[r]);
            const auto above = [&](bool equal) {
                return static_cast<int>(
                    std::count_if(ranked.begin(), ranked.end(), [&](const auto& row) {
                        return row.first > entry.score || (equal && row.first == entry.score);
                    }));
            };
            EXPECT_EQ(placed.standings[r].place, above(false) + 1) << "entry " << i;
            EXPECT_EQ(placed.standings[r].position, above(true)) << "entry " << i;
        }
    }
    ASSERT_GT(truth.shown.size(), 300u);
    for (const bool alone : {false, true}) {
        const Truth& kept = alone ? verified : truth;
        for (Period period : kPeriods) {
            const DayRange range = RangeOf(period, kTodayDay);
            const auto ranked = kept.Ranked(board, range);
            ASSERT_EQ(alone ? store->VerifiedCount(board, range) : store->Count(board, range),
                      static_cast<int>(ranked.size()));
            for (int offset :
                 {0, 1, 7, 50, static_cast<int>(ranked.size()) - 3, static_cast<int>(ranked.size()),
                  static_cast<int>(ranked.size()) + 5}) {
                if (offset < 0) continue;
                const auto page = alone ? store->VerifiedPage(board, range, offset, 20)
                                        : store->Page(board, range, offset, 20);
                const std::size_t expected =
                    std::clamp<int>(static_cast<int>(ranked.size()) - offset, 0, 20);
                ASSERT_EQ(page.size(), expected) << PeriodName(period) << " from " << offset;
                for (std::size_t k = 0; k < page.size(); ++k) {
                    const auto& [score, added] = ranked.at(static_cast<std::size_t>(offset) + k);
                    const int higher = static_cast<int>(
                        std::count_if(ranked.begin(), ranked.end(),
                                      [&](const auto& r) { return r.first > score; }));
                    EXPECT_EQ(page[k].score, score);
                    EXPECT_EQ(page[k].initials,
                              kept.shown.at(static_cast<std::size_t>(added)).initials)
                        << PeriodName(period) << " from " << offset << " row " << k;
                    EXPECT_EQ(page[k].verified,
                              kept.shown.at(static_cast<std::size_t>(added)).verified);
                    EXPECT_EQ(page[k].place, higher + 1)
                        << alone << " from " << offset << " row " << k;
                    if (alone) continue;  // standings are of every entry
                    const int atLeast = static_cast<int>(
                        std::count_if(ranked.begin(), ranked.end(),
                                      [&](const auto& r) { return r.first >= score; }));
                    const EntryStore::Standing standing = store->StandingOf(board, range, score);
                    EXPECT_EQ(standing.place, higher + 1);
                    EXPECT_EQ(standing.position, atLeast);
                }
            }
        }
    }
}

// Names that a list of values written as text must keep whole.
const char* const kAwkwardNames[] = {"",     "a,b",          "{x}", "say \"hi\"", "back\\slash",
                                     "NULL", "\u00e9t\u00e9"};

TEST_P(Store, WritesArrivingTogetherAreEachAnsweredOnce) {
    const auto store = Open(NewDatabase());
    // Each entry is sent by two threads at once: exactly one of them adds it, and learns its
    // places as its transaction left the board.
    constexpr int kThreads = 16;
    constexpr int kEach = 40;
    const std::vector<DayRange> ranges = {RangeOf(Period::Today, kTodayDay),
                                          RangeOf(Period::All, kTodayDay)};
    std::vector<int> added(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const int who = t / 2 * kEach + i;
                NewEntry entry = Entry(5, kToday, 50 * (who % 30), "T" + std::to_string(who));
                entry.name = kAwkwardNames[who % std::size(kAwkwardNames)];
                const EntryStore::Placed placed = store->AddPlaced(entry, ranges);
                if (placed.outcome != AddOutcome::Added) continue;
                ++added[static_cast<std::size_t>(t)];
                ASSERT_EQ(placed.standings.size(), ranges.size());
                for (const EntryStore::Standing& standing : placed.standings) {
                    // Scores above it only gather: its place then is at most its place now.
                    EXPECT_GE(standing.place, 1);
                    EXPECT_LE(standing.place, store->Place(5, ranges[1], entry.score));
                    EXPECT_GE(standing.position, standing.place);
                }
                EXPECT_EQ(placed.standings[0].place, placed.standings[1].place)
                    << "every entry is of today";
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::map<std::string, std::string> names;
    for (const BoardRow& row : store->Board(5, RangeOf(Period::All, kTodayDay), 1000)) {
        names[row.initials] = row.name;
    }
    for (int who = 0; who < kThreads / 2 * kEach; ++who) {
        EXPECT_EQ(names["T" + std::to_string(who)], kAwkwardNames[who % std::size(kAwkwardNames)]);
    }
    int total = 0;
    for (int t = 0; t < kThreads; t += 2) {
        EXPECT_EQ(added[t] + added[t + 1], kEach) << "pair " << t / 2;
        total += added[t] + added[t + 1];
    }
    EXPECT_EQ(store->Count(5, RangeOf(Period::All, kTodayDay)), total);
    EXPECT_EQ(store->Count(5, RangeOf(Period::Today, kTodayDay)), total);
    EXPECT_EQ(static_cast<int>(store->Board(5, RangeOf(Period::All, kTodayDay), 1000).size()),
              total);
}

TEST_P(Store, GroupsCommitInTurnEachSeeingAllBefore) {
    const auto store = Open(NewDatabase());
    // Entries of one score, sent at once: an entry's position counts the entries of its
    // group and of every group committed before it. So the positions given are the sums of
    // the groups' sizes in turn: as many entries hold a position as it exceeds the last.
    constexpr int kThreads = 24;
    constexpr int kEach = 25;
    const std::vector<DayRange> ranges = {RangeOf(Period::All, kTodayDay)};
    std::vector<std::vector<int>> positions(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                const auto placed = store->AddPlaced(
                    Entry(4, kToday, 7000, "G" + std::to_string(t * kEach + i)), ranges);
                if (placed.outcome == AddOutcome::Added) {
                    positions[static_cast<std::size_t>(t)].push_back(
                        placed.standings.at(0).position);
                    EXPECT_EQ(placed.standings.at(0).place, 1);
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::map<int, int> holders;  // position -> entries given it
    for (const auto& given : positions) {
        for (int position : given) ++holders[position];
    }
    int last = 0;
    for (const auto& [position, count] : holders) {
        EXPECT_EQ(count, position - last) << "position " << position;
        last = position;
    }
    EXPECT_EQ(last, kThreads * kEach);
}

TEST_P(Store, HiddenEntriesLeaveTheBoardsAndComeBack) {
    const auto store = Open(NewDatabase());
    const DayRange all = RangeOf(Period::All, kTodayDay);
    const DayRange today = RangeOf(Period::Today, kTodayDay);
    ASSERT_EQ(store->Add(Entry(2, kToday, 499950, "CHT")), AddOutcome::Added);
    ASSERT_EQ(store->Add(Entry(2, kToday, 3000, "AAA")), AddOutcome::Added);
    ASSERT_EQ(store->Add(Entry(2, kToday - 1, 2000, "BBB")), AddOutcome::Added);
    const auto listed = store->Listing(AllBoards().at(2).slug, 0, 10);
    ASSERT_EQ(listed.size(), 3u);
    const std::int64_t cheat = listed.front().id;
    EXPECT_EQ(listed.front().address, "192.0.2.7");

    const HiddenMark mark{1800000100, "operator", "no such score"};
    EXPECT_TRUE(store->Hide(cheat, mark));
    EXPECT_FALSE(store->Hide(cheat, mark)) << "hidden already";
    EXPECT_FALSE(store->Hide(cheat + 1000, mark)) << "no such entry";
    for (DayRange range : {all, today}) {
        const auto board = store->Board(2, range, 10);
        ASSERT_FALSE(board.empty());
        EXPECT_EQ(board.front().initials, "AAA");
        EXPECT_EQ(board.front().place, 1);
        EXPECT_EQ(store->Place(2, range, 3000), 1);
    }
    EXPECT_EQ(store->Count(2, all), 2);
    EXPECT_EQ(store->Page(2, all, 1, 10).at(0).place, 2);
    const auto found = store->Find(cheat);
    ASSERT_TRUE(found && found->hidden);
    EXPECT_EQ(found->hidden->by, "operator");
    EXPECT_EQ(found->hidden->why, "no such score");
    EXPECT_EQ(found->hidden->at, mark.at);
    EXPECT_EQ(store->Add(Entry(2, kToday, 499950, "CHT")), AddOutcome::Duplicate)
        << "a hidden password stays entered";

    EXPECT_TRUE(store->Restore(cheat));
    EXPECT_FALSE(store->Restore(cheat));
    EXPECT_EQ(store->Board(2, all, 10).front().initials, "CHT");
    EXPECT_EQ(store->Count(2, all), 3);
    EXPECT_FALSE(store->Find(cheat)->hidden);
}

TEST_P(Store, BarsHoldTheirPairUntilTheirTime) {
    const auto store = Open(NewDatabase());
    const Bar bar{0, "CHT", "192.0.2.7", 1800003600, {1800000000, "operator", "made-up scores"}};
    const std::int64_t id = store->AddBar(bar);
    struct Case {
        const char* initials;
        const char* address;
        std::int64_t at;
        bool barred;
    } cases[] = {
        {"CHT", "192.0.2.7", 1800000001, true},  {"CHT", "192.0.2.7", 1800003599, true},
        {"CHT", "192.0.2.7", 1800003600, false},  // its time is up
        {"CHT", "192.0.2.8", 1800000001, false},  // another address
        {"AAA", "192.0.2.7", 1800000001, false},  // other initials from the same address
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store->Barred(c.initials, c.address, c.at), c.barred)
            << c.initials << " " << c.address << " at " << c.at;
    }
    const auto bars = store->Bars(1800000001);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].id, id);
    EXPECT_EQ(bars[0].made.why, "made-up scores");
    EXPECT_TRUE(store->Bars(1800003600).empty());
}

TEST_P(Store, ConnectionsADatabaseRestartKilledAreReplaced) {
    if (!OnPostgres()) GTEST_SKIP() << "an SQLite file has no connection to lose";
    const std::string url = NewDatabase();
    const auto store = Open(url);
    const DayRange all = RangeOf(Period::All, kTodayDay);
    // Fill the pool, the writers and the place readers with connections (entries arriving
    // together, so that their places are read by several readers), then end them all from
    // the server.
    const std::vector<DayRange> ranges = {RangeOf(Period::Today, kTodayDay), all};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([&] { store->Board(1, all, 10); });
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                store->AddPlaced(Entry(1, kToday, 50 * i, "F" + std::to_string(t)), ranges);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    ASSERT_EQ(store->Add(Entry(1, kToday, 5000, "AAA")), AddOutcome::Added);
    RunSql(url,
           "SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
           " WHERE datname = current_database() AND pid <> pg_backend_pid()");

    EXPECT_EQ(store->Board(1, all, 1000).size(), 161u);
    for (int i = 0; i < 8; ++i) {
        const auto placed = store->AddPlaced(Entry(1, kToday, 5050 + 50 * i, "BBB"), ranges);
        ASSERT_EQ(placed.outcome, AddOutcome::Added) << "entry " << i;
        EXPECT_EQ(placed.standings.at(1).place, 1) << "entry " << i;
    }
    EXPECT_EQ(store->Place(1, all, 5000), 9);
}

INSTANTIATE_TEST_SUITE_P(Databases, Store, testing::Values("sqlite", "postgresql"),
                         [](const auto& test) { return test.param; });

}  // namespace
