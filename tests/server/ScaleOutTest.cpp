// The deployed site on loopback: a PostgreSQL, three ranking servers on it and nginx in front
// with the site of deploy/nginx. Entries and board reads go through nginx while one server
// is killed outright; afterwards every acknowledged entry is on the boards exactly once, and
// the three servers show the same boards.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "server/BoardCache.h"
#include "server/Boards.h"
#include "server/testing/NginxFront.h"
#include "server/testing/ServerProcess.h"
#include "server/testing/TempPostgres.h"
#include "tests/ranking/RankingTestSettings.h"
#include "tests/server/BoardTally.h"
#include "tests/server/GamePasswords.h"

namespace {

using Json = nlohmann::json;

// Runs a load of ranking entries through nginx while one of the servers behind it dies. Candidates
// prepares entries with passwords made from the test settings, and client threads share them out
// through one atomic counter. The main thread waits for enough acknowledgements, kills a server
// and lets the clients finish. It then starts that server again, compares the boards read from
// each server directly, and looks up each acknowledged entry in a tally of the boards. Database,
// servers and nginx must start in that order, as each needs the one before.
constexpr int kServers = 3;
constexpr int kClients = 8;
constexpr int kPerBoard = 60;  // all fit on a board's first page
// Counted in acknowledged entries. It must stay well below the number of candidates, boards times
// kPerBoard, so that entries are still being posted after the kill.
constexpr int kKillAfter = 300;

// Initials, score and day together form the key by which an entry is found again on the boards;
// the password is what gets posted with the initials.
struct Candidate {
    std::string initials;
    std::string password;
    int score = 0;
    std::string day;
};

// Entries go round the boards in turn. The first half of AllBoards() gets false and the second
// half true, each with an index counted from 1. Were there 8 boards, i = 13 would give at = 5, so
// true, index 5 % 4 + 1 = 2, a score of 50 * 14 = 700 and a date 13 % 7 = 6 days back.
std::vector<Candidate> Candidates() {
    const std::size_t boards = AllBoards().size();
    const std::size_t games = boards / 2;
    std::vector<Candidate> candidates;
    for (int i = 0; i < static_cast<int>(boards) * kPerBoard; ++i) {
        const auto at = static_cast<std::size_t>(i) % boards;
        const std::int64_t epoch = std::time(nullptr) - std::int64_t{i % 7} * 86400;
        Candidate c;
        c.initials = CandidateInitials(i);
        // Rises by 50 with each candidate, so no two share a score and their keys stay distinct
        // even if initials or days repeat.
        c.score = 50 * (i + 1);
        c.password = GamePassword(TestSettingsLoad(), epoch, at >= games,
                                  static_cast<int>(at % games) + 1, c.score, c.initials);
        // Taken from the same epoch as the password, so the two agree even if midnight passes
        // during the loop.
        c.day = UtcDay(epoch);
        candidates.push_back(std::move(c));
    }
    return candidates;
}

std::unique_ptr<ServerProcess> StartServer(const std::string& database) {
    // All clients share the loopback address, so the server's own limit on submissions is set too
    // high to matter here.
    return std::make_unique<ServerProcess>(
        PIPSQUARE_RANKING_PROGRAM,
        std::vector<std::string>{
            "--database", database, "--settings", PIPSQUARE_RANKING_TEST_SETTINGS, "--threads", "8",
            "--submissions-per-minute", "1000000000", "--trusted-proxy", "127.0.0.1"});
}

// Every board's all-time entries as one server shows them.
std::string AllBoardsOf(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    std::string boards;
    for (const BoardInfo& board : AllBoards()) {
        // Asks for all time because the candidates are dated over seven days and a shorter period
        // could leave some out.
        const auto result = client.Get("/api/boards/" + std::string(board.slug) + "?period=all");
        // One failed read replaces the whole text, so a partial set of boards is not compared.
        if (!result || result->status != 200) return "(no answer)";
        // The JSON library writes object keys in sorted order, so equal entries in equal order
        // give equal text.
        boards += Json::parse(result->body)["entries"].dump() + "\n";
    }
    return boards;
}

TEST(ScaleOut, ThreeServersBehindNginxLoseNothingWhenOneIsKilled) {
    // Declared first and so destroyed last, after the servers that use it.
    TempPostgres postgres(true);
    const std::string database = postgres.CreateDatabase("scale_out");
    std::vector<std::unique_ptr<ServerProcess>> servers;
    // Kept in step with `servers`: ports[k] is the port of servers[k].
    std::vector<int> ports;
    for (int i = 0; i < kServers; ++i) {
        servers.push_back(StartServer(database));  // one after another: the first makes the schema
        ports.push_back(servers.back()->Port());
    }
    const auto web = std::filesystem::temp_directory_path() /
                     ("pipsquare-scale-out-web-" + std::to_string(getpid()));
    std::filesystem::create_directories(web);
    // Readable by other users too, since nginx workers may run under a different account.
    std::filesystem::permissions(web, std::filesystem::perms(0755));
    const std::string page = "<!doctype html><title>Pipsquare</title>" + std::string(400, ' ');
    std::ofstream(web / "index.html") << page;
    NginxFront front(PIPSQUARE_DEPLOY_SITE, ports, web.string(), true);

    httplib::Client probe("127.0.0.1", front.Port());
    const auto played = probe.Get("/play/");
    ASSERT_TRUE(played);
    EXPECT_EQ(played->status, 200);
    EXPECT_EQ(played->body, page) << "the browser page is served beside the ranking pages";
    {
        // The site as deployed, its limits in place: one address posting fast is held back,
        // and a body over the size limit goes no further than nginx.
        NginxFront limited(PIPSQUARE_DEPLOY_SITE, ports, web.string(), false);
        httplib::Client client("127.0.0.1", limited.Port());
        std::map<int, int> statuses;
        for (int i = 0; i < 40; ++i) {
            const auto result = client.Post("/api/entries", "{}", "application/json");
            // 0 stands for a request that got no answer at all.
            ++statuses[result ? result->status : 0];
        }
        // An empty object is refused as an entry by the server itself, so a 400 shows that the
        // request got past nginx.
        EXPECT_GT(statuses[400], 0) << "the first entries reach a server";
        EXPECT_GT(statuses[429], 0) << "later ones are refused by nginx";
        // No other status may occur, neither a missing answer nor a gateway error.
        EXPECT_EQ(statuses[400] + statuses[429], 40);
        // This address has just been held back, yet 413 is expected and not 429: nginx compares
        // the declared length with its size limit before it counts requests.
        const auto large =
            client.Post("/api/entries", std::string(64 * 1024, ' '), "application/json");
        ASSERT_TRUE(large);
        EXPECT_EQ(large->status, 413);
        const auto board = client.Get("/api/boards/three-peaks");
        ASSERT_TRUE(board);
        EXPECT_EQ(board->status, 200) << "reading is not held back by entering";
    }

    const std::vector<Candidate> candidates = Candidates();
    // Each next++ hands an index to one client alone, so no candidate is posted twice by the test.
    std::atomic<int> next{0};
    std::atomic<int> acknowledged{0};
    std::atomic<int> readsFailed{0};
    std::atomic<bool> killed{false};
    // One slot per client, sized before the threads start, so they write without a lock; the main
    // thread reads them after the joins.
    std::vector<std::vector<int>> accepted(kClients);
    std::vector<std::string> unexpected(kClients);
    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t) {
        clients.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", front.Port());
            client.set_read_timeout(20);
            // Each client that runs to the end takes one index past the list to learn that it is
            // over, so `next` may finish above the number of candidates.
            for (int i; (i = next++) < static_cast<int>(candidates.size());) {
                const Candidate& c = candidates[static_cast<std::size_t>(i)];
                const Json body = {{"initials", c.initials}, {"password", c.password}};
                const auto result = client.Post("/api/entries", body.dump(), "application/json");
                const int status = result ? result->status : 0;
                if (status == 201) {
                    accepted[static_cast<std::size_t>(t)].push_back(i);
                    ++acknowledged;
                } else if (!killed || (status != 502 && status != 504 && status != 0)) {
                    // Before the kill any status but 201 is a failure; after it 502, 504 and no
                    // answer are allowed. Other statuses are noted and end this client.
                    unexpected[static_cast<std::size_t>(t)] = std::to_string(status);
                    return;
                }  // else the killed server had it: it may or may not be stored
                if (i % 10 == 0) {
                    const auto board = client.Get(
                        "/api/boards/" + std::string(AllBoards()[i % AllBoards().size()].slug));
                    // Reads get no allowance for the kill: a GET changes nothing, so nginx can
                    // repeat it on another server.
                    readsFailed += !board || board->status != 200;
                }
            }
        });
    }
    while (acknowledged < kKillAfter && next < static_cast<int>(candidates.size())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Set before the kill, so a client that sees a request fail because of it finds the flag
    // already true.
    killed = true;
    servers[1]->Kill();
    // Read right after the kill; a value below the number of candidates proves that entries were
    // still waiting to be posted.
    const int killedAt = next;
    for (std::thread& client : clients) client.join();
    for (const std::string& problem : unexpected) EXPECT_EQ(problem, "");
    EXPECT_EQ(readsFailed, 0) << "nginx takes reads to the servers still running";
    ASSERT_GE(acknowledged, kKillAfter);
    ASSERT_LT(killedAt, static_cast<int>(candidates.size()))
        << "the kill came after the last entry";

    // The killed one comes back on the same database; each server's copy of a board is at
    // most a cache age old, so after that age all three show the same.
    servers[1] = StartServer(database);
    // The new process may listen on another port, which nginx was not told of; the comparison
    // below asks the servers directly.
    ports[1] = servers[1]->Port();
    std::this_thread::sleep_for(BoardCache::kMaxAge);
    std::vector<std::string> shown;
    for (int port : ports) shown.push_back(AllBoardsOf(port));
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);

    std::map<EntryKey, int> seen;
    httplib::Client first("127.0.0.1", ports[0]);
    // The three servers were just compared, so a tally of the first one speaks for all.
    ASSERT_TRUE(TallyBoards(first, seen));
    int checked = 0;
    for (const std::vector<int>& mine : accepted) {
        for (int i : mine) {
            const Candidate& c = candidates[static_cast<std::size_t>(i)];
            // A missing key counts as 0, so a lost entry fails here as surely as a doubled one.
            EXPECT_EQ((seen[{c.initials, c.score, c.day}]), 1) << c.initials;
            ++checked;
        }
    }
    EXPECT_EQ(checked, acknowledged);
    // Covers the entries whose answer was lost in the kill as well: they may be absent or stored,
    // but not stored twice.
    for (const auto& [entry, count] : seen) EXPECT_LE(count, 1) << std::get<0>(entry);
    std::filesystem::remove_all(web);
}

}  // namespace
