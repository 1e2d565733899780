// The service's answers without a connection: boards a page at a time with their links, an
// entry's answer pointing at the page that holds it, and each failure answered for what it
// is (a bad request 400, the database 503, anything else 500 with a log line naming it).
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "server/RankingService.h"
#include "server/http/Multipart.h"
#include "tests/ranking/RankingTestSettings.h"
#include "tests/server/GamePasswords.h"

namespace {

using Json = nlohmann::json;

// A day number counted from 1 January 1970. The key on the next line is the same day written as
// year, month and day, so the two must change together: the clock and the passwords use the
// number, while Fill stores the key.
constexpr std::int64_t kToday = 20517;  // 5 March 2026
constexpr int kTodayKey = 20260305;

// The clock handed to the service, stopped at noon of kToday. With it the period "today" and the
// day a password was made for stay the same whenever the tests run.
std::chrono::system_clock::time_point Noon() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(NoonOfDay(kToday)));
}

// Splits the target at its first '?'. Without one, find gives npos, substr takes the whole target
// as the path and the query stays empty. Peer and client are the same address, as for a request
// that came through no proxy.
HttpRequest Get(std::string target) {
    HttpRequest request;
    request.method = "GET";
    const auto query = target.find('?');
    request.path = target.substr(0, query);
    if (query != std::string::npos) request.query = target.substr(query + 1);
    request.peer = request.client = "192.0.2.1";
    return request;
}

// Each test opens a fresh SQLite store in SetUp, may add entries with Fill, then calls Start and
// sends requests through Answer. Start takes the store as an argument so that a test can pass a
// failing one in place of store_.
class Service : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests of one process share the name, so each depends on TearDown having removed the
        // folder before it.
        folder_ = std::filesystem::temp_directory_path() /
                  ("pipsquare-service-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        store_ = OpenEntryStore("sqlite:" + (folder_ / "service.db").string(), 2);
    }
    void TearDown() override {
        // The order matters: the service was given a reference to the store, so it goes first, and
        // the store goes before the folder holding its database file is deleted.
        service_.reset();
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Must be called before Answer, since service_ is null until then. The service is given a
    // reference, so the store passed in has to outlive it or the next reset of service_.
    RankingService& Start(EntryStore& store) {
        ServiceOptions options;
        options.logFormat = LogFormat::Json;
        service_ = std::make_unique<RankingService>(
            TestSettings(), store, options,
            [this](const std::string& line) {
                // The sink may be called on more than one thread. Lines are joined into one
                // string, which the tests search for a piece of text.
                std::lock_guard lock(mutex_);
                log_ += line;
            },
            Noon);
        return *service_;
    }

    HttpResponse Answer(const HttpRequest& request) {
        HttpResponse response;
        service_->Handle(request, response);
        return response;
    }

    // `count` entries on Three Peaks today, scores falling by 50 from 100000.
    void Fill(int count) {
        // Every score is different, so entry i has place i + 1 and there are no ties. Initials
        // repeat after 100 entries (E0 to E99, then E0 again), but with another score, so the
        // repeats are not duplicates. ASSERT_EQ returns from the function it stands in, which must
        // therefore return void.
        for (int i = 0; i < count; ++i) {
            NewEntry entry;
            entry.board = BoardFor(false, 1).id;
            entry.day = kTodayKey;
            entry.score = 100000 - 50 * i;
            entry.initials = "E" + std::to_string(i % 100);
            entry.enteredAt = NoonOfDay(kToday);
            ASSERT_EQ(store_->Add(entry), AddOutcome::Added);
        }
    }

    std::filesystem::path folder_;
    std::unique_ptr<EntryStore> store_;
    std::unique_ptr<RankingService> service_;
    std::mutex mutex_;
    std::string log_;
};

TEST_F(Service, BoardsComeAPageAtATimeWithTheirLinks) {
    Fill(250);
    Start(*store_);
    // With 250 entries and a page of 100, offset 200 leaves 50 to show, a previous link to 100 and
    // no next. A link names its limit only when the request did (130 with limit 20 leads to 110
    // and 150), and leaves out an offset of 0. At offset 250 the page is empty but still links
    // back to 150. A null link here means JSON null in the answer.
    struct Case {
        const char* query;
        int status;
        int first;  // place of the first entry shown
        std::size_t shown;
        const char* previous;
        const char* next;
    } cases[] = {
        {"", 200, 1, 100, nullptr, "/api/boards/three-peaks?period=all&offset=100"},
        {"?offset=100", 200, 101, 100, "/api/boards/three-peaks?period=all",
         "/api/boards/three-peaks?period=all&offset=200"},
        {"?offset=200&period=today", 200, 201, 50,
         "/api/boards/three-peaks?period=today&offset=100", nullptr},
        {"?offset=130&limit=20", 200, 131, 20,
         "/api/boards/three-peaks?period=all&offset=110&limit=20",
         "/api/boards/three-peaks?period=all&offset=150&limit=20"},
        {"?offset=250", 200, 0, 0, "/api/boards/three-peaks?period=all&offset=150", nullptr},
        {"?limit=101", 400, 0, 0, nullptr, nullptr},
        {"?limit=0", 400, 0, 0, nullptr, nullptr},
        {"?offset=-1", 400, 0, 0, nullptr, nullptr},
        {"?offset=1e3", 400, 0, 0, nullptr, nullptr},
        {"?offset=99999999999", 400, 0, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const HttpResponse response = Answer(Get(std::string("/api/boards/three-peaks") + c.query));
        ASSERT_EQ(response.status, c.status) << c.query << ": " << response.body;
        const Json answer = Json::parse(response.body);
        if (c.status != 200) {
            // The error has to mention the limit for a bad offset too, not just for a bad limit.
            EXPECT_NE(answer["error"].get<std::string>().find("limit"), std::string::npos);
            continue;
        }
        EXPECT_EQ(answer["total"], 250) << c.query;
        ASSERT_EQ(answer["entries"].size(), c.shown) << c.query;
        // The page past the end has no entry 0 to look at.
        if (c.shown > 0) {
            EXPECT_EQ(answer["entries"][0]["place"], c.first) << c.query;
        }
        // The answer is const, so reading a key it lacks is not allowed: both links must be
        // present even when null. The choice also keeps a null char pointer from being made into a
        // JSON string.
        EXPECT_EQ(answer["previous"], c.previous ? Json(c.previous) : Json(nullptr)) << c.query;
        EXPECT_EQ(answer["next"], c.next ? Json(c.next) : Json(nullptr)) << c.query;
    }
    // The page shows the same, with the links a reader follows.
    const HttpResponse page = Answer(Get("/boards/three-peaks?offset=100"));
    ASSERT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("101-200 of 250"), std::string::npos);
    // The link stands in an HTML attribute, so its ampersand is expected escaped, unlike in the
    // JSON links above.
    EXPECT_NE(page.body.find("rel=\"next\" href=\"/boards/three-peaks?period=all&amp;offset=200\""),
              std::string::npos);
    EXPECT_NE(page.body.find("<td class=\"place\">101</td>"), std::string::npos);
}

TEST_F(Service, AnEntryAnswersWithThePageThatHoldsIt) {
    Fill(130);
    Start(*store_);
    HttpRequest request;
    request.method = "POST";
    request.path = "/api/entries";
    request.headers = {{"Content-Type", "application/json"}};
    request.peer = request.client = "192.0.2.9";
    // The score is that of the last entry Fill made, 100000 - 50 * 129 = 93550, held there by E29.
    // With other initials the new entry is a tie and not a duplicate. 129 scores are higher, which
    // gives place 130.
    const std::string password =
        GamePassword(TestSettingsLoad(), NoonOfDay(kToday), false, 1, 100000 - 50 * 129, "NEW");
    request.body = Json{{"initials", "NEW"}, {"password", password}}.dump();
    const HttpResponse response = Answer(request);
    ASSERT_EQ(response.status, 201) << response.body;
    const Json answer = Json::parse(response.body);
    EXPECT_EQ(answer["places"]["all"], 130);
    EXPECT_EQ(answer["pages"]["all"], "/api/boards/three-peaks?period=all&offset=100");
    // The 131st in the board's order: it ties with the 130th and came after it.
    const Json board = Json::parse(Answer(Get(answer["pages"]["today"].get<std::string>())).body);
    // 131 entries less the 100 skipped leave 31, with the new one last at index 30. Had the page
    // been chosen by place alone, an entry tied across a page's edge could be missed.
    ASSERT_EQ(board["entries"].size(), 31u);
    EXPECT_EQ(board["entries"][30]["initials"], "NEW");
    EXPECT_EQ(board["entries"][30]["place"], 130);
}

TEST_F(Service, TheEntryPageReadsItsFileFormStrictly) {
    Start(*store_);
    const std::string password =
        GamePassword(TestSettingsLoad(), NoonOfDay(kToday), false, 1, 4000, "FIL");
    // Writes one part with its opening boundary line. `more` follows the name directly, so it can
    // carry further parameters and then further header lines. The closing boundary is left to each
    // case, as some leave it out or spoil it.
    const auto part = [](const std::string& name, const std::string& value,
                         const std::string& more = {}) {
        return "--XyZ\r\nContent-Disposition: form-data; name=\"" + name + "\"" + more +
               "\r\n\r\n" + value + "\r\n";
    };
    const std::string fields = part("initials", "FIL") + part("password", password);
    // What a browser sends for a file field left empty: the part is there, with an empty filename
    // and no content.
    const std::string emptyFile =
        part("replay", "", "; filename=\"\"\r\nContent-Type: application/octet-stream");
    struct Case {
        const char* what;
        std::string type, body;
        int status;
    };
    // The order counts. The refused forms carry the same password as the good one, so had any of
    // them been stored, the good form would not get its 200. The last case sends that password
    // again and gets 409 because the form before it was accepted.
    const Case cases[] = {
        {"no boundary", "multipart/form-data", fields + "--XyZ--\r\n", 400},
        {"a boundary too long", "multipart/form-data; boundary=" + std::string(71, 'b'),
         fields + "--XyZ--\r\n", 400},
        {"no last boundary", "multipart/form-data; boundary=XyZ", fields, 400},
        {"a part without a name", "multipart/form-data; boundary=XyZ",
         fields + "--XyZ\r\nContent-Disposition: form-data\r\n\r\nx\r\n--XyZ--\r\n", 400},
        {"a field given twice", "multipart/form-data; boundary=XyZ",
         fields + part("initials", "ABC") + "--XyZ--\r\n", 400},
        {"more parts than a form has", "multipart/form-data; boundary=XyZ",
         [&] {
             std::string body;
             // One part over the limit, each with its own name, so that the form cannot be refused
             // for a repeated field instead.
             for (int i = 0; i < kMaxFormParts + 1; ++i) body += part("p" + std::to_string(i), "");
             return body + "--XyZ--\r\n";
         }(),
         400},
        {"bytes after the last boundary", "multipart/form-data; boundary=XyZ",
         fields + "--XyZ--junk", 400},
        {"the page's form with no file picked", "multipart/form-data; boundary=\"XyZ\"",
         fields + part("name", "Fil \"the file\"") + emptyFile + "--XyZ--\r\n", 200},
        {"the same in the old form", "application/x-www-form-urlencoded",
         "initials=FIL&password=" + password, 409},
    };
    for (const Case& c : cases) {
        HttpRequest request = Get("/entry");
        request.method = "POST";
        request.headers.emplace_back("Content-Type", c.type);
        request.body = c.body;
        const HttpResponse response = Answer(request);
        EXPECT_EQ(response.status, c.status) << c.what << "\n" << response.body;
    }
    const auto board = Json::parse(Answer(Get("/api/boards/three-peaks?period=today")).body);
    // Just the one accepted form left a row; neither the 400 answers nor the 409 added any.
    ASSERT_EQ(board["entries"].size(), 1u) << board.dump();
    EXPECT_EQ(board["entries"][0]["name"], "Fil \"the file\"");
    EXPECT_EQ(board["entries"][0]["verified"], false);
}

// A store whose every call fails as `Failure` does.
template <typename Failure>
class FailingStore : public EntryStore {
public:
    // Failure must be constructible from a string. Each message names the kind of call that
    // failed, so a log line shows which one the service reached.
    Placed AddPlaced(const NewEntry&, const std::vector<DayRange>&) override {
        throw Failure("add failed");
    }
    // The tests below look for this text in the log after asking for a board.
    std::vector<BoardRow> Page(int, DayRange, int, int) override { throw Failure("read failed"); }
    Standing StandingOf(int, DayRange, int) override { throw Failure("place failed"); }
    int Count(int, DayRange) override { throw Failure("count failed"); }
    std::vector<BoardRow> VerifiedPage(int, DayRange, int, int) override {
        throw Failure("read failed");
    }
    int VerifiedCount(int, DayRange) override { throw Failure("count failed"); }
    bool Barred(const std::string&, const std::string&, std::int64_t) override {
        throw Failure("bars failed");
    }
    void Ping() override { throw Failure("ping failed"); }
    std::vector<StoredEntry> Listing(const std::string&, int, int) override {
        throw Failure("listing failed");
    }
    std::optional<StoredEntry> Find(std::int64_t) override { throw Failure("find failed"); }
    bool Hide(std::int64_t, const HiddenMark&) override { throw Failure("hide failed"); }
    bool Restore(std::int64_t) override { throw Failure("restore failed"); }
    std::int64_t AddBar(const Bar&) override { throw Failure("bar failed"); }
    std::vector<Bar> Bars(std::int64_t) override { throw Failure("bars failed"); }
    // The one override that answers instead of throwing.
    std::string Describe() const override { return "failing"; }
};

TEST_F(Service, AStoreFailureIs503AndAnythingElse500WithItsName) {
    {
        FailingStore<StoreError> store;
        Start(store);
        const HttpResponse response = Answer(Get("/api/boards/three-peaks"));
        EXPECT_EQ(response.status, 503);
        EXPECT_TRUE(response.Header("Retry-After"));
        EXPECT_NE(Json::parse(response.body)["error"].get<std::string>().find("database"),
                  std::string::npos);
        EXPECT_NE(log_.find("read failed"), std::string::npos) << log_;
        // The store is local to this block, so the service using it must go before the block ends.
        service_.reset();
    }
    // Both halves look for "read failed", so the first half's lines must not be there to satisfy
    // the second.
    log_.clear();
    {
        // Stands for any exception that is not a StoreError. The message is the same as before, so
        // only the type can make the answer a 500.
        FailingStore<std::logic_error> store;
        Start(store);
        const HttpResponse response = Answer(Get("/boards/three-peaks?period=month"));
        EXPECT_EQ(response.status, 500);
        EXPECT_EQ(response.body.find("database"), std::string::npos) << response.body;
        // The log line gives the method and the path without the query, then the exception's own
        // text.
        EXPECT_NE(log_.find("GET /boards/three-peaks: read failed"), std::string::npos) << log_;
        // A bad request is answered before the store is asked at all.
        EXPECT_EQ(Answer(Get("/api/boards/three-peaks?period=week")).status, 400);
        // An unknown board is settled without the store too: a call to it would have thrown and
        // given 500.
        EXPECT_EQ(Answer(Get("/api/boards/no-such-board")).status, 404);
        service_.reset();
    }
}

}  // namespace
