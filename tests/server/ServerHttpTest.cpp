// The ranking server as a process on loopback, spoken to over HTTP: entries and boards,
// every refusal with its reason, the limits and the log, a restart, and a kill -9 while
// entries stream in; each against SQLite and against a PostgreSQL of the test's own.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "ranking/RankingPassword.h"
#include "ranking/RankingSettings.h"
#include "server/Boards.h"
#include "server/Pages.h"
#include "server/RankingService.h"
#include "server/testing/ServerProcess.h"
#include "server/testing/TempPostgres.h"
#include "tests/ranking/RankingTestSettings.h"
#include "tests/server/BoardTally.h"
#include "tests/server/GamePasswords.h"
#include "tests/server/RecordedGames.h"

namespace {

using Json = nlohmann::json;

// Each test starts the real server program on an empty database, speaks to it over HTTP and
// compares the answers with what it sent. Game holds the facts of a finished game and makes its
// password through GamePassword; EntryBody wraps that for Submit, and Board reads back what was
// stored. The fixture RankingServer takes the database kind as its parameter, so the test bodies
// are the same for SQLite and PostgreSQL. The PostgreSQL server is shared between tests: it starts
// at the first call here, so a run of the SQLite tests alone does not start it, and NewDatabase
// gives each caller a database of its own inside it.
TempPostgres& Postgres() {
    static TempPostgres server(true);
    return server;
}

// A game that ended `daysAgo` days before now.
struct Game {
    // Chooses between the nine courses and the nine games. Tests fill these fields by position, so
    // their order matters.
    bool course = false;
    // Counts from 1, because GamePassword subtracts 1 before it looks up the name. An index of 0
    // would make that lookup throw.
    int index = 1;
    int score = 0;
    std::string initials;
    // May be negative for a game dated in the future: -2 gives a password for the day after
    // tomorrow.
    int daysAgo = 0;

    std::int64_t Epoch() const { return std::time(nullptr) - std::int64_t{daysAgo} * 86400; }
    std::string Password() const {
        return GamePassword(TestSettingsLoad(), Epoch(), course, index, score, initials);
    }
    std::string Day() const { return UtcDay(Epoch()); }
};

// The JSON body of a submission. The name is sent even when it is empty, so leaving it out here
// means an entry with an empty name, not a body without the field.
Json EntryBody(const std::string& initials, const std::string& password,
               const std::string& name = {}) {
    return {{"initials", initials}, {"password", password}, {"name", name}};
}

class RankingServer : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // Tests within one process use the same path in turn, since TearDown removes it before the
        // next SetUp.
        folder_ = std::filesystem::temp_directory_path() /
                  ("pipsquare-ranking-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    bool OnPostgres() const { return GetParam() == "postgresql"; }

    // A new, empty database of the kind under test.
    std::string NewDatabase() {
        const std::string name =
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(++databases_);
        std::string word;
        for (char c : name) {
            const auto u = static_cast<unsigned char>(c);
            word += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_';
        }
        lastName_ = "t_" + word;
        if (OnPostgres()) return Postgres().CreateDatabase(lastName_);
        return "sqlite:" + (folder_ / (word + ".db")).string();
    }

    // Starts the server on the given database, with `extra` placed after the common arguments. The
    // caller owns the process. The restart test relies on a std::runtime_error carrying the
    // server's own message when it refuses to start.
    std::unique_ptr<ServerProcess> Start(const std::string& database,
                                         std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments = {"--database", database,
                                              "--settings", PIPSQUARE_RANKING_TEST_SETTINGS,
                                              "--threads",  "8"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return std::make_unique<ServerProcess>(PIPSQUARE_RANKING_PROGRAM, arguments);
    }

    // A client bound to the port the server has now, so a restarted server needs a new client. The
    // timeouts turn a hanging server into a failed request instead of a test that never ends.
    static std::unique_ptr<httplib::Client> ClientOf(const ServerProcess& server) {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
        client->set_connection_timeout(5);
        client->set_read_timeout(10);
        return client;
    }

    // POST /api/entries; the status and the answer.
    static std::pair<int, Json> Submit(httplib::Client& client, const Json& body) {
        const auto result = client.Post("/api/entries", body.dump(), "application/json");
        // No answer at all, such as a connection broken by a kill, becomes status 0, which no HTTP
        // answer has.
        if (!result) return {0, Json()};
        // Parsing with exceptions off gives a discarded value for a body that is not JSON, so the
        // caller still gets the status to report.
        return {result->status, Json::parse(result->body, nullptr, false)};
    }

    // The board as JSON, or null when the request fails or is refused. Reading a field of a const
    // null value throws, so the test that called it fails there.
    static Json Board(httplib::Client& client, const std::string& table,
                      const std::string& period) {
        const auto result = client.Get("/api/boards/" + table + "?period=" + period);
        if (!result || result->status != 200) return Json();
        return Json::parse(result->body, nullptr, false);
    }

    std::filesystem::path folder_;
    int databases_ = 0;
    std::string lastName_;  // of the PostgreSQL database NewDatabase made last
};

TEST_P(RankingServer, EntriesReachTheirBoards) {
    auto server = Start(NewDatabase());
    auto client = ClientOf(*server);

    const Game kit{false, 1, 12345, "ktr", 0};
    const Game ann{false, 1, 20000, "ABC", 0};
    const Game earlier{false, 1, 12300, "XYZ", 3};
    const Game course{true, 2, 57300, "Q9!", 1};

    auto [status, answer] = Submit(*client, EntryBody("KTR", kit.Password(), "Kit"));
    ASSERT_EQ(status, 201) << answer.dump();
    EXPECT_EQ(answer["accepted"], true);
    EXPECT_EQ(answer["entry"]["table"], "three-peaks");
    EXPECT_EQ(answer["entry"]["name"], "Three Peaks");
    EXPECT_EQ(answer["entry"]["kind"], "game");
    EXPECT_EQ(answer["entry"]["date"], kit.Day());
    EXPECT_EQ(answer["entry"]["score"], 12300);
    EXPECT_EQ(answer["entry"]["initials"], "KTR");
    EXPECT_EQ(answer["entry"]["displayName"], "Kit");
    EXPECT_EQ(answer["places"], Json({{"today", 1}, {"month", 1}, {"all", 1}}));

    std::tie(status, answer) = Submit(*client, EntryBody("abc", ann.Password(), "<b>Ann</b>"));
    ASSERT_EQ(status, 201) << answer.dump();
    EXPECT_EQ(answer["places"]["today"], 1);

    std::tie(status, answer) = Submit(*client, EntryBody("XYZ", earlier.Password()));
    ASSERT_EQ(status, 201) << answer.dump();
    EXPECT_EQ(answer["places"]["today"], nullptr);
    EXPECT_EQ(answer["places"]["all"], 2) << "equal scores share a place";

    std::tie(status, answer) = Submit(*client, EntryBody("Q9!", course.Password()));
    ASSERT_EQ(status, 201) << answer.dump();
    EXPECT_EQ(answer["entry"]["table"], "pipsquare-ex");
    EXPECT_EQ(answer["entry"]["kind"], "course");

    const Json today = Board(*client, "three-peaks", "today");
    EXPECT_EQ(today["from"], kit.Day());
    EXPECT_EQ(today["to"], kit.Day());
    EXPECT_EQ(today["entries"],
              Json::parse(R"([{"place":1,"initials":"ABC","name":"<b>Ann</b>","score":20000,
                               "verified":false,"date":")" +
                          ann.Day() +
                          R"("},{"place":2,"initials":"KTR","name":"Kit","score":12300,
                               "verified":false,"date":")" +
                          kit.Day() + R"("}])"));
    const Json all = Board(*client, "three-peaks", "all");
    ASSERT_EQ(all["entries"].size(), 3u);
    EXPECT_EQ(all["from"], nullptr);
    EXPECT_EQ(all["entries"][1]["initials"], "KTR") << "the earlier entry first among equals";
    EXPECT_EQ(all["entries"][2]["initials"], "XYZ");
    EXPECT_EQ(all["entries"][2]["place"], 2);
    EXPECT_EQ(all["entries"][2]["date"], earlier.Day());
    EXPECT_EQ(Board(*client, "pipsquare-ex", "all")["entries"].size(), 1u);
    EXPECT_EQ(Board(*client, "pipsquare-3", "all")["entries"].size(), 0u);

    const auto boards = client->Get("/api/boards");
    ASSERT_TRUE(boards);
    EXPECT_EQ(Json::parse(boards->body)["boards"].size(), 18u);

    // The pages: the form's answer, a board with its values escaped, the list of boards.
    const Game memory{false, 9, 4321, "de ", 0};  // as the game keeps "de"
    const auto entered = client->Post(
        "/entry",
        httplib::Params{{"initials", "de"}, {"password", memory.Password()}, {"name", ""}});
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->status, 200);
    EXPECT_NE(entered->body.find("<h1>Ranked</h1>"), std::string::npos) << entered->body;
    EXPECT_NE(entered->body.find("Memory Deck"), std::string::npos);
    EXPECT_NE(entered->body.find("<dd class=\"score\">4300</dd>"), std::string::npos);
    EXPECT_NE(entered->body.find("<dd class=\"initials\">DE </dd>"), std::string::npos);
    EXPECT_NE(entered->body.find("Place <strong>1</strong>"), std::string::npos);
    EXPECT_EQ(entered->get_header_value("Content-Type"), "text/html; charset=utf-8");

    const auto page = client->Get("/boards/three-peaks?period=all");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("&lt;b&gt;Ann&lt;/b&gt;"), std::string::npos);
    EXPECT_EQ(page->body.find("<b>Ann</b>"), std::string::npos);
    EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"),
              std::string::npos);
    const auto list = client->Get("/boards");
    ASSERT_TRUE(list);
    for (const BoardInfo& board : AllBoards()) {
        EXPECT_NE(list->body.find(std::string(board.name)), std::string::npos) << board.name;
    }
    EXPECT_NE(list->body.find("20000 ABC"), std::string::npos);

    EXPECT_EQ(client->Get("/api/boards/no-such-game")->status, 404);
    EXPECT_EQ(client->Get("/api/boards/three-peaks?period=week")->status, 400);
    EXPECT_EQ(client->Get("/boards/three-peaks?period=week")->status, 400);
    EXPECT_EQ(client->Get("/")->status, 302);
}

// Ranked games recorded now, so that their passwords are within the days an entry is taken.
const Recorded& RecordedNow(const std::string& script) {
    static std::map<std::string, Recorded> recorded;
    auto found = recorded.find(script);
    if (found == recorded.end()) {
        found = recorded.emplace(script, Record(script, std::time(nullptr))).first;
        const ReplayChecker checker(GameFolder() / "pipsquare-replay-check",
                                    GameFolder() / "ranking.ini");
        found->second.report = checker.Play(found->second.replay);
    }
    return found->second;
}

TEST_P(RankingServer, ReplaysVerifyOrRefuseEntries) {
    const Recorded& arcade = RecordedNow("arcade-ranked.sim");
    const Recorded& challenge = RecordedNow("challenge-ranked.sim");
    ASSERT_TRUE(arcade.report.shown && challenge.report.shown) << arcade.report.failure;
    ASSERT_GT(arcade.replay.size(), kMaxBodyBytes) << "the replay needs the entries' own limit";
    const RankingSettings settings = LoadRankingSettings(GameFolder() / "ranking.ini").settings;
    const auto passwordOf = [&](const ReplayReport& r, const std::string& initials) {
        return RankingPassword(settings, r.challengeGame, r.tableIndex, r.date, r.finalScore,
                               initials);
    };
    auto server = Start(NewDatabase(), {"--settings", (GameFolder() / "ranking.ini").string()});
    auto client = ClientOf(*server);
    const auto withReplay = [](const std::string& initials, const std::string& password,
                               const std::string& replay) {
        Json body = EntryBody(initials, password);
        body["replay"] = replay;
        return body;
    };

    struct Refused {
        const char* what;
        Json body;
        int status;
        const char* says;
    };
    const Refused refused[] = {
        {"the initials changed", withReplay("zzz", passwordOf(arcade.report, "zzz"), arcade.replay),
         422, "initials"},
        {"another game's replay with this password",
         withReplay(arcade.report.initials, arcade.report.password, challenge.replay), 422,
         "initials"},
        {"another game's replay under its initials",
         withReplay(challenge.report.initials, passwordOf(arcade.report, challenge.report.initials),
                    challenge.replay),
         422, "board"},
        {"not a replay",
         withReplay(arcade.report.initials, arcade.report.password, "pipsquare-sim 1\nclick 1 1\n"),
         422, "line 1"},
        {"a replay that is not a string",
         [&] {
             Json body = EntryBody(arcade.report.initials, arcade.report.password);
             body["replay"] = 5;
             return body;
         }(),
         400, "\"replay\""},
    };
    for (const Refused& c : refused) {
        const auto [status, answer] = Submit(*client, c.body);
        EXPECT_EQ(status, c.status) << c.what << ": " << answer.dump();
        EXPECT_EQ(answer["accepted"], false) << c.what;
        EXPECT_NE(answer["reason"].get<std::string>().find(c.says), std::string::npos)
            << c.what << ": " << answer.dump();
    }

    // The recorded games with their replays, and one more without: verified, verified, not.
    // The challenge game by JSON, the arcade game through the entry page's file field.
    {
        const auto [status, answer] = Submit(
            *client,
            withReplay(challenge.report.initials, challenge.report.password, challenge.replay));
        ASSERT_EQ(status, 201) << answer.dump();
        EXPECT_EQ(answer["entry"]["verified"], true);
    }
    const auto uploaded = client->Post(
        "/entry",
        httplib::MultipartFormDataItems{{"initials", arcade.report.initials, "", ""},
                                        {"password", arcade.report.password, "", ""},
                                        {"name", "", "", ""},
                                        {"replay", arcade.replay, "arcade.replay", "text/plain"}});
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->status, 200) << uploaded->body;
    EXPECT_NE(uploaded->body.find("<h1>Ranked</h1>"), std::string::npos) << uploaded->body;
    ReplayReport other = arcade.report;
    other.finalScore += 1000;
    const auto [status, answer] = Submit(*client, EntryBody("PLN", passwordOf(other, "PLN")));
    ASSERT_EQ(status, 201) << answer.dump();
    EXPECT_EQ(answer["entry"]["verified"], false);

    const std::string table = answer["entry"]["table"];
    const Json board = Board(*client, table, "all");
    ASSERT_EQ(board["entries"].size(), 2u) << "nothing refused is kept: " << board.dump();
    EXPECT_EQ(board["entries"][0]["initials"], "PLN");
    EXPECT_EQ(board["entries"][0]["verified"], false);
    EXPECT_EQ(board["entries"][1]["verified"], true);
    const auto page = client->Get("/boards/" + table + "?period=all");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<td class=\"verified\">verified</td>"), std::string::npos);
    EXPECT_NE(page->body.find("<td class=\"verified\"></td>"), std::string::npos);

    // The verified entries alone, placed among themselves, the parameter kept from page to page.
    const auto get = [&](const std::string& path) {
        const auto result = client->Get(path);
        return result ? std::pair{result->status, result->body} : std::pair{0, std::string()};
    };
    const Json only = Json::parse(get("/api/boards/" + table + "?period=all&verified=1").second);
    EXPECT_EQ(only["total"], 1);
    EXPECT_EQ(only["verified"], true);
    ASSERT_EQ(only["entries"].size(), 1u) << only.dump();
    EXPECT_EQ(only["entries"][0]["place"], 1);
    EXPECT_EQ(only["entries"][0]["verified"], true);
    const Json beyond =
        Json::parse(get("/api/boards/" + table + "?period=all&verified=1&offset=1&limit=1").second);
    EXPECT_EQ(beyond["entries"].size(), 0u);
    EXPECT_EQ(beyond["previous"], "/api/boards/" + table + "?period=all&limit=1&verified=1");
    const auto [pageStatus, onlyPage] = get("/boards/" + table + "?period=all&verified=1");
    EXPECT_EQ(pageStatus, 200);
    EXPECT_EQ(onlyPage.find("PLN"), std::string::npos);
    EXPECT_NE(onlyPage.find("<td class=\"verified\">verified</td>"), std::string::npos);
    EXPECT_NE(onlyPage.find("?period=today&amp;verified=1"), std::string::npos) << onlyPage;
    EXPECT_EQ(get("/api/boards/" + table + "?verified=2").first, 400);

    // The entry page takes the replay as a form field too; the same entry again is a duplicate.
    const auto entered =
        client->Post("/entry", httplib::Params{{"initials", arcade.report.initials},
                                               {"password", arcade.report.password},
                                               {"replay", arcade.replay}});
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->status, 409) << entered->body;

    // With no checker to play it, a replay is neither taken on trust nor dropped: the entry
    // is refused for now, to be sent again.
    auto unchecked = Start(NewDatabase(), {"--settings", (GameFolder() / "ranking.ini").string(),
                                           "--replay-checker", (folder_ / "missing").string()});
    const auto result =
        ClientOf(*unchecked)
            ->Post("/api/entries",
                   withReplay(arcade.report.initials, arcade.report.password, arcade.replay).dump(),
                   "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 503) << result->body;
    EXPECT_FALSE(result->get_header_value("Retry-After").empty());
    EXPECT_EQ(Json::parse(result->body)["code"], "replay-unchecked");
}

TEST_P(RankingServer, HealthSaysWhetherTheDatabaseAnswers) {
    auto server = Start(NewDatabase());
    auto client = ClientOf(*server);
    auto health = client->Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(Json::parse(health->body)["status"], "ok");
    EXPECT_EQ(health->get_header_value("Cache-Control"), "no-store");
    if (!OnPostgres()) return;

    Postgres().DropDatabase(lastName_);
    health = client->Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
    EXPECT_EQ(Json::parse(health->body)["status"], "unavailable");
    EXPECT_EQ(health->body.find(lastName_), std::string::npos) << "the reason stays in the log";
    EXPECT_EQ(client->Get("/api/boards/three-peaks")->status, 503);
    ASSERT_EQ(server->Stop(), 0);
    EXPECT_NE(server->Output().find("error: "), std::string::npos);
}

// One submission that must be refused, with the status, the JSON code and a fragment of the reason
// expected. `what` only labels a failure.
struct RefusalCase {
    const char* what;
    std::string initials;
    std::string password;
    std::string name;
    int status;
    const char* code;
    const char* inReason;
};

TEST_P(RankingServer, EveryRefusalHasItsReasonOnThePageAndInJson) {
    auto server = Start(NewDatabase());
    auto client = ClientOf(*server);
    const Game game{false, 3, 5000, "KTR", 0};
    const std::string password = game.Password();
    // This entry is stored first so that the same password can later be refused as a duplicate.
    ASSERT_EQ(Submit(*client, EntryBody("KTR", password)).first, 201);

    std::string dashes = password;
    for (char& c : dashes) c = c == '.' ? '-' : c;
    // A password is four groups of four characters joined by dots, 19 in all. Cutting it to 18
    // breaks the length, while swapping dots for dashes keeps the length and breaks only the
    // separator. The rows with score 6000 use passwords not yet entered, so the duplicate rule
    // cannot be what refuses them. Eight days is the first age past the limit of seven, and 25
    // characters is one more than a name may have. The "KTRS" row reuses the stored password and
    // must still be refused for its initials, not as a duplicate.
    const RefusalCase cases[] = {
        {"cut short", "KTR", password.substr(0, 18), "", 400, "password-shape", "19 characters"},
        {"another separator", "KTR", dashes, "", 400, "password-shape", "joined by \".\""},
        {"other initials", "KTS", Game{false, 3, 6000, "KTR", 0}.Password(), "", 422,
         "password-initials", "does not belong to the initials KTS"},
        {"two days ahead", "KTR", Game{false, 3, 6000, "KTR", -2}.Password(), "", 422,
         "date-future", "after today"},
        {"eight days ago", "KTR", Game{false, 3, 6000, "KTR", 8}.Password(), "", 422,
         "date-too-old", "more than seven days ago"},
        {"entered before", "ktr", password, "", 409, "duplicate", "already"},
        {"four initials", "KTRS", password, "", 400, "initials", "three"},
        {"a long name", "KTR", Game{false, 3, 6000, "KTR", 0}.Password(), std::string(25, 'x'), 400,
         "name", "24 characters"},
    };
    for (const RefusalCase& c : cases) {
        const auto [status, answer] = Submit(*client, EntryBody(c.initials, c.password, c.name));
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(answer["accepted"], false) << c.what;
        EXPECT_EQ(answer["code"], c.code) << c.what;
        EXPECT_NE(answer["reason"].get<std::string>().find(c.inReason), std::string::npos)
            << c.what << ": " << answer["reason"];

        // The same submission goes through the form. This works after the JSON attempt because a
        // refused entry is not stored, so the second try meets the same rule.
        const auto page = client->Post(
            "/entry",
            httplib::Params{{"initials", c.initials}, {"password", c.password}, {"name", c.name}});
        ASSERT_TRUE(page) << c.what;
        EXPECT_EQ(page->status, c.status) << c.what;
        EXPECT_NE(page->body.find("<h1>Not ranked</h1>"), std::string::npos) << c.what;
        // The page holds the reason in escaped form. The separator reason contains quotation
        // marks, so a search for the raw text could miss it.
        EXPECT_NE(page->body.find(EscapeHtml(answer["reason"].get<std::string>())),
                  std::string::npos)
            << c.what;
    }
    // In turn: no JSON, JSON that is not an object, an object without a password, and initials of
    // the wrong type. They share one code because they fail before any ranking rule applies.
    for (const char* body : {"not json", "[1,2]", R"({"initials":"KTR"})",
                             R"({"initials":7,"password":"0000.0000.0000.0000"})"}) {
        const auto result = client->Post("/api/entries", body, "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << body;
        EXPECT_EQ(Json::parse(result->body)["code"], "bad-request") << body;
    }
    // Game 3 has the board "21". Only the first entry may be there; a score of 6000 would mean
    // that a refused submission was stored after all.
    const Json all = Board(*client, "21", "all");
    ASSERT_EQ(all["entries"].size(), 1u) << all.dump();
    EXPECT_EQ(all["entries"][0]["score"], 5000);
}

TEST_P(RankingServer, LimitsSizeAndRateAndLogsOneLineAPasswordCut) {
    auto server = Start(NewDatabase(), {"--submissions-per-minute", "3"});
    auto client = ClientOf(*server);
    const std::string password = Game{false, 1, 100, "KTR", 0}.Password();
    int requests = 0;

    const std::string large(kReplayBodyBytes + 1, 'x');
    const auto tooLarge = client->Post("/api/entries", large, "application/json");
    ++requests;
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->status, 413);
    const auto tooLargeForm = client->Post(
        "/entry", httplib::Params{{"initials", "KTR"}, {"password", password}, {"name", large}});
    ++requests;
    ASSERT_TRUE(tooLargeForm);
    EXPECT_EQ(tooLargeForm->status, 413);

    // Refused passwords are counted apart: a player who mistyped three times still gets in,
    // and the allowance of three entries a minute then holds.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Submit(*client, EntryBody("KTS", password)).first, 422) << i;
        ++requests;
    }
    for (int score : {100, 150, 200}) {
        EXPECT_EQ(
            Submit(*client, EntryBody("KTR", Game{false, 1, score, "KTR", 0}.Password())).first,
            201)
            << score;
        ++requests;
    }
    const auto limited =
        client->Post("/api/entries", EntryBody("KTR", password).dump(), "application/json");
    ++requests;
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    EXPECT_EQ(Json::parse(limited->body)["code"], "too-many");
    const int retry = std::stoi(limited->get_header_value("Retry-After"));
    EXPECT_GE(retry, 1);
    EXPECT_LE(retry, 20);
    const auto limitedForm =
        client->Post("/entry", httplib::Params{{"initials", "KTR"}, {"password", password}});
    ++requests;
    ASSERT_TRUE(limitedForm);
    EXPECT_EQ(limitedForm->status, 429);
    EXPECT_EQ(client->Get("/api/boards/three-peaks")->status, 200) << "reading is not limited";
    ++requests;

    ASSERT_EQ(server->Stop(), 0);
    const std::string log = server->Output();
    static const std::regex line(
        R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ 127\.0\.0\.1 (GET|POST) /\S* \d{3})");
    int lines = 0;
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find('\n', start);
        const std::string text = log.substr(start, end - start);
        if (std::regex_search(text, line)) ++lines;
        start = end == std::string::npos ? log.size() : end + 1;
    }
    EXPECT_EQ(lines, requests) << log;
    EXPECT_EQ(log.find(password), std::string::npos) << "no whole password in the log";
    EXPECT_EQ(log.find(password.substr(0, 9)), std::string::npos);
    EXPECT_NE(log.find("POST /api/entries 422 "), std::string::npos);
    EXPECT_NE(log.find(" password=" + password.substr(0, 4) + "..."), std::string::npos) << log;
    EXPECT_NE(log.find("POST /api/entries 429"), std::string::npos);
    EXPECT_NE(log.find("POST /api/entries 413"), std::string::npos);
}

// Writes the version straight into the database, bypassing the server, and is called while no
// server runs on it. A failed ASSERT leaves only this function, not the test that called it.
void SetSchemaVersion(const std::string& database, int version) {
    const std::string sql = "UPDATE ranking_schema SET version = " + std::to_string(version);
    if (database.starts_with("sqlite:")) {
        sqlite3* db = nullptr;
        // Skips the seven characters of "sqlite:" to leave the file path. The PostgreSQL text goes
        // to libpq unchanged.
        ASSERT_EQ(sqlite3_open(database.substr(7).c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return;
    }
    PGconn* connection = PQconnectdb(database.c_str());
    ASSERT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
    PGresult* result = PQexec(connection, sql.c_str());
    EXPECT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
}

TEST_P(RankingServer, ProxiedPlayersMistypeAndGetInWhileAGuesserWaits) {
    auto server = Start(NewDatabase(), {"--trusted-proxy", "127.0.0.1/32"});
    auto client = ClientOf(*server);
    const auto post = [&](const std::string& from, const Json& body) {
        const auto result = client->Post("/api/entries", {{"X-Forwarded-For", from}}, body.dump(),
                                         "application/json");
        return result ? std::pair{result->status, result->get_header_value("Retry-After")}
                      : std::pair{0, std::string()};
    };
    // Thirty players behind one proxy, each typing the initials wrong twice first.
    constexpr int kPlayers = 30;
    for (int i = 0; i < kPlayers; ++i) {
        const std::string from = "10.9.0." + std::to_string(i + 1);
        const std::string initials = "P" + std::to_string(10 + i);
        const std::string password = Game{false, 2, 1000 + 50 * i, initials, 0}.Password();
        for (int typo = 0; typo < 2; ++typo) {
            EXPECT_EQ(post(from, EntryBody("QQQ", password)).first, 422) << initials;
        }
        EXPECT_EQ(post(from, EntryBody(initials, password)).first, 201) << initials;
    }
    EXPECT_EQ(Board(*client, "5-on-3", "today")["total"], kPlayers);

    // A guesser behind the same proxy: five wrong passwords are free, the sixth locks its
    // address, and a genuine password from there waits too; the others do not.
    const std::string guesser = "10.9.1.1";
    const std::string genuine = Game{false, 2, 7000, "GSS", 0}.Password();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(post(guesser, EntryBody("QQQ", genuine)).first, 422);
    const auto [status, retry] = post(guesser, EntryBody("GSS", genuine));
    EXPECT_EQ(status, 429);
    EXPECT_EQ(retry, "30");
    EXPECT_EQ(post("10.9.1.2", EntryBody("ANN", Game{false, 2, 7050, "ANN", 0}.Password())).first,
              201);
}

TEST_P(RankingServer, EntriesOutliveARestartAndANewerSchemaIsRefused) {
    const std::string database = NewDatabase();
    const std::string password = Game{true, 4, 9950, "MEG", 0}.Password();
    {
        auto server = Start(database);
        auto client = ClientOf(*server);
        ASSERT_EQ(Submit(*client, EntryBody("MEG", password, "Meg")).first, 201);
        EXPECT_EQ(server->Stop(), 0);
    }
    {
        auto server = Start(database);
        auto client = ClientOf(*server);
        const Json all = Board(*client, "brain-teaser", "all");
        ASSERT_EQ(all["entries"].size(), 1u);
        EXPECT_EQ(all["entries"][0]["name"], "Meg");
        // The new process still knows the password as used, so the record of duplicates lives in
        // the database and not in the server's memory.
        EXPECT_EQ(Submit(*client, EntryBody("meg", password)).first, 409);
        EXPECT_EQ(server->Stop(), 0);
    }
    SetSchemaVersion(database, 99);
    try {
        // The result is not kept: if the server does start, it is destroyed at once and the next
        // line reports the failure.
        Start(database);
        ADD_FAILURE() << "a server started on a schema newer than its own";
    } catch (const std::runtime_error& refused) {
        EXPECT_NE(std::string(refused.what()).find("schema version 99"), std::string::npos)
            << refused.what();
    }
}

TEST_P(RankingServer, EveryAcceptedEntryIsThereOnceAfterAKill) {
    const std::string database = NewDatabase();
    constexpr int kPerBoard = 60;  // all of them fit on the all-time boards
    std::vector<Game> candidates;
    std::vector<std::string> passwords;
    for (int i = 0; i < 18 * kPerBoard; ++i) {
        Game game{i % 18 >= 9, i % 9 + 1, 50 * (i + 1), CandidateInitials(i), i % 7};
        passwords.push_back(game.Password());
        candidates.push_back(std::move(game));
    }

    auto server = Start(database, {"--submissions-per-minute", "1000000000"});
    std::atomic<int> next{0};
    std::atomic<int> acceptedCount{0};
    std::atomic<bool> killed{false};
    std::vector<std::vector<int>> accepted(8);
    std::vector<std::string> unexpected(8);
    std::vector<std::thread> clients;
    for (std::size_t t = 0; t < accepted.size(); ++t) {
        clients.emplace_back([&, t] {
            auto client = ClientOf(*server);
            for (;;) {
                const int i = next++;
                if (i >= static_cast<int>(candidates.size())) return;
                const auto [status, answer] =
                    Submit(*client, EntryBody(candidates[i].initials, passwords[i]));
                if (status == 201) {
                    accepted[t].push_back(i);
                    ++acceptedCount;
                } else if (!killed) {
                    unexpected[t] = std::to_string(status) + " " + answer.dump();
                    return;
                } else {
                    return;  // the server is gone: this one may or may not be stored
                }
            }
        });
    }
    while (acceptedCount < 300 && next < static_cast<int>(candidates.size())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    killed = true;
    server->Kill();
    for (std::thread& client : clients) client.join();
    for (const std::string& problem : unexpected) EXPECT_EQ(problem, "");
    ASSERT_GE(acceptedCount, 300);
    ASSERT_LT(next, static_cast<int>(candidates.size())) << "the kill came after the last entry";

    server = Start(database);
    auto client = ClientOf(*server);
    std::map<EntryKey, int> seen;
    ASSERT_TRUE(TallyBoards(*client, seen));
    int checked = 0;
    for (const std::vector<int>& mine : accepted) {
        for (int i : mine) {
            const Game& game = candidates[static_cast<std::size_t>(i)];
            EXPECT_EQ((seen[{game.initials, game.score, game.Day()}]), 1) << game.initials;
            ++checked;
        }
    }
    EXPECT_EQ(checked, acceptedCount);
    for (const auto& [entry, count] : seen) {
        EXPECT_LE(count, 1) << std::get<0>(entry);
    }
    EXPECT_EQ(
        Submit(*client, EntryBody(candidates[static_cast<std::size_t>(accepted[0][0])].initials,
                                  passwords[static_cast<std::size_t>(accepted[0][0])]))
            .first,
        409);
}

// The parameter doubles as the test's suffix, which NewDatabase in turn makes part of the database
// name.
INSTANTIATE_TEST_SUITE_P(Databases, RankingServer, testing::Values("sqlite", "postgresql"),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return param.param;
                         });

}  // namespace
