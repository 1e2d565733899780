// The ranking server against clients that break the rules of HTTP or try to wear it out:
// malformed and oversized requests, wrong methods and body types, slow and endless heads,
// crowds from one address, forged forwarding fields; and what it promises the well-behaved:
// compressed and cacheable answers, a request in flight finished when it is told to stop.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/RankingService.h"
#include "server/ServerOptions.h"
#include "server/testing/RawConnection.h"
#include "server/testing/ServerProcess.h"

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

class HostileClients : public testing::Test {
protected:
    void SetUp() override {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = std::filesystem::temp_directory_path() /
                  ("pipsquare-hostile-" + name + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::unique_ptr<ServerProcess> Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments = {
            "--database", "sqlite:" + (folder_ / "ranking.db").string(),
            "--settings", PIPSQUARE_RANKING_TEST_SETTINGS,
            "--threads",  "4"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return std::make_unique<ServerProcess>(PIPSQUARE_RANKING_PROGRAM, arguments);
    }

    static int BoardsStatus(const ServerProcess& server) {
        httplib::Client client("127.0.0.1", server.Port());
        client.set_read_timeout(10);
        const auto result = client.Get("/api/boards/three-peaks");
        return result ? result->status : 0;
    }

    std::filesystem::path folder_;
};

std::string Head(const std::string& method, const std::string& path,
                 const std::string& fields = {}) {
    return method + " " + path + " HTTP/1.1\r\nHost: ranking.test\r\n" + fields + "\r\n";
}

std::string Post(const std::string& path, const std::string& type, const std::string& body) {
    std::string fields = "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (!type.empty()) fields += "Content-Type: " + type + "\r\n";
    return Head("POST", path, fields) + body;
}

// One chunk of `size` blanks.
std::string Chunk(std::size_t size) {
    char length[20];
    std::snprintf(length, sizeof length, "%zx\r\n", size);
    return length + std::string(size, ' ') + "\r\n";
}

std::string ManyFields(int count) {
    std::string fields;
    for (int i = 0; i < count; ++i) fields += "X-Field-" + std::to_string(i) + ": 1\r\n";
    return fields;
}

struct HostileCase {
    const char* what;
    std::string request;
    int status;
    const char* allow = nullptr;  // the Allow field wanted, if any
};

TEST_F(HostileClients, EachFaultIsAnsweredWithItsStatus) {
    auto server = Start({"--request-timeout", "2"});
    const std::string entry = R"({"initials":"KTR","password":"0000.0000.0000.0000"})";
    const HostileCase cases[] = {
        {"a field line without a colon", Head("GET", "/boards", "No colon here\r\n"), 400},
        {"a space before a field's colon", Head("GET", "/boards", "Accept : */*\r\n"), 400},
        {"a request line with no version", "GET /boards FOO/1.1\r\n\r\n", 400},
        {"a method that is no token", "G@T /boards HTTP/1.1\r\n\r\n", 400},
        {"a length that is no number", Head("POST", "/api/entries", "Content-Length: ten\r\n"),
         400},
        {"a field longer than the head may be",
         Head("GET", "/boards", "X-Long: " + std::string(HttpLimits{}.headBytes, 'a') + "\r\n"),
         431},
        {"more fields than a head may hold", Head("GET", "/boards", ManyFields(200)), 431},
        {"a gigabyte announced, nothing sent",
         Head("POST", "/api/entries",
              "Content-Type: application/json\r\nContent-Length: 1000000000\r\n"),
         413},
        {"a form over the entry page's limit announced",
         Head("POST", "/entry",
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                  std::to_string(kReplayBodyBytes + 1) + "\r\n"),
         413},
        {"a body over the small limit announced where no replay is taken",
         Head("GET", "/boards", "Content-Length: " + std::to_string(kMaxBodyBytes + 1) + "\r\n"),
         413},
        {"a body over the small limit announced on an unknown path",
         Head("POST", "/nowhere",
              "Content-Type: application/json\r\nContent-Length: " +
                  std::to_string(kMaxBodyBytes + 1) + "\r\n"),
         413},
        {"a chunked body past the entries' limit",
         Head("POST", "/api/entries",
              "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n") +
             Chunk(kReplayBodyBytes + 1) + "0\r\n\r\n",
         413},
        {"a chunked body past the small limit where no replay is taken",
         Head("POST", "/api/boards/three-peaks", "Transfer-Encoding: chunked\r\n") +
             Chunk(kMaxBodyBytes + 1) + "0\r\n\r\n",
         413},
        {"JSON sent as text/plain", Post("/api/entries", "text/plain", entry), 415},
        {"JSON sent as a form", Post("/api/entries", "application/x-www-form-urlencoded", entry),
         415},
        {"JSON with no type", Post("/api/entries", "", entry), 415},
        {"a form sent as text/plain", Post("/entry", "text/plain", "initials=KTR&password=x"), 415},
        {"DELETE on the entries", Head("DELETE", "/api/entries"), 405, "POST, OPTIONS"},
        {"GET on the entries", Head("GET", "/api/entries"), 405, "POST, OPTIONS"},
        {"POST on a board", Post("/api/boards/three-peaks", "application/json", entry), 405,
         "GET, HEAD, OPTIONS"},
        {"PUT on the entry page", Head("PUT", "/entry"), 405, "GET, HEAD, POST, OPTIONS"},
        {"OPTIONS on the entries", Head("OPTIONS", "/api/entries"), 204, "POST, OPTIONS"},
        {"OPTIONS on a board", Head("OPTIONS", "/boards/21"), 204, "GET, HEAD, OPTIONS"},
        {"a path that is not served", Head("GET", "/etc/passwd"), 404},
        {"a head that never ends", "GET /boards HTTP/1.1\r\nHost: ranking.test\r\n", 408},
        {"a body cut short",
         Head("POST", "/api/entries", "Content-Type: application/json\r\nContent-Length: 50\r\n") +
             "{\"initials\"",
         408},
    };
    for (const HostileCase& c : cases) {
        RawConnection connection(server->Port());
        ASSERT_TRUE(connection.Send(c.request)) << c.what;
        const RawAnswer answer = connection.Read();
        EXPECT_EQ(answer.status, c.status) << c.what << "\n" << answer.head;
        if (c.allow) {
            EXPECT_EQ(answer.Header("Allow").value_or(""), c.allow) << c.what;
        }
        if (c.status >= 400 && c.status != 404 && c.status != 405 && c.status != 415) {
            EXPECT_TRUE(connection.EndsWithin(5s)) << c.what << ": the connection stays open";
        }
    }
    EXPECT_EQ(BoardsStatus(*server), 200);
}

TEST_F(HostileClients, SlowClientsHoldNoOneUpAndMeetTheirDeadline) {
    // Twice the connections the old threaded server had threads, from ten addresses, each
    // sending its head a byte a second; the deadline is for the whole head.
    constexpr int kAddresses = 10;
    constexpr int kPerAddress = 16;
    constexpr int kDeadlineSeconds = 3;
    auto server = Start({"--request-timeout", std::to_string(kDeadlineSeconds)});
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int a = 0; a < kAddresses; ++a) {
        for (int i = 0; i < kPerAddress; ++i) {
            slow.push_back(std::make_unique<RawConnection>(server->Port(),
                                                           "127.0.0." + std::to_string(2 + a)));
        }
    }
    const std::string head = Head("GET", "/boards");
    // A byte a second until the deadline has passed; sending on after the server has
    // answered and closed would reset the connection before its answer is read.
    std::thread trickle([&] {
        for (int at = 0; at <= kDeadlineSeconds; ++at) {
            for (auto& connection : slow) connection->Send(head.substr(at, 1));
            std::this_thread::sleep_for(1s);
        }
    });
    httplib::Client reader("127.0.0.1", server->Port());
    reader.set_read_timeout(10);
    int served = 0;
    constexpr int kReads = 50;
    for (int i = 0; i < kReads; ++i) {
        const auto result = reader.Get(i % 2 ? "/api/boards/21" : "/boards");
        served += result && result->status == 200;
    }
    EXPECT_EQ(served, kReads);
    int timedOut = 0;
    for (auto& connection : slow) timedOut += connection->Read(10s).status == 408;
    trickle.join();
    EXPECT_EQ(timedOut, static_cast<int>(slow.size())) << "each slow head ends at its deadline";
}

TEST_F(HostileClients, AnEndlessHeadCostsTheServerNoMemory) {
    auto server = Start();
    ASSERT_EQ(BoardsStatus(*server), 200);
    const long before = server->ResidentKiB();
    constexpr int kBombs = 16;
    constexpr std::size_t kBytesEach = 8 << 20;
    const std::string line = "X-Padding: " + std::string(54, 'p') + "\r\n";  // 67 bytes
    std::string chunk;
    while (chunk.size() < 64 * 1024) chunk += line;
    std::vector<std::thread> bombs;
    std::atomic<int> refused{0};
    for (int b = 0; b < kBombs; ++b) {
        bombs.emplace_back([&] {
            RawConnection connection(server->Port());
            connection.Send("GET /boards HTTP/1.1\r\n");
            for (std::size_t sent = 0; sent < kBytesEach; sent += chunk.size()) {
                if (connection.Arrived() || !connection.Send(chunk)) break;
            }
            refused += connection.Read().status == 431;
        });
    }
    for (std::thread& bomb : bombs) bomb.join();
    const long after = server->ResidentKiB();
    EXPECT_EQ(refused, kBombs);
    constexpr long kFewMegabytesKiB = 4 * 1024;
    EXPECT_LT(after - before, kFewMegabytesKiB) << before << " KiB before, " << after << " after";
    EXPECT_EQ(BoardsStatus(*server), 200);
}

TEST_F(HostileClients, OneAddressHoldsOnlyItsShareOfConnections) {
    constexpr int kShare = 4;
    auto server = Start({"--connections-per-address", std::to_string(kShare)});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < kShare; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->Port(), "127.0.0.5"));
    }
    // Each held connection is certainly counted once it has been answered.
    for (auto& connection : held) {
        ASSERT_TRUE(connection->Send(Head("GET", "/entry")));
        ASSERT_EQ(connection->Read().status, 200);
    }
    RawConnection extra(server->Port(), "127.0.0.5");
    extra.Send(Head("GET", "/entry"));
    const RawAnswer refused = extra.Read();
    EXPECT_EQ(refused.status, 429);
    EXPECT_TRUE(refused.Header("Retry-After"));

    RawConnection neighbour(server->Port(), "127.0.0.6");
    neighbour.Send(Head("GET", "/entry"));
    EXPECT_EQ(neighbour.Read().status, 200) << "another address is not held back";

    held.pop_back();  // one closes: its place is free again once the server has seen it go
    int status = 0;
    for (int attempt = 0; attempt < 100 && status != 200; ++attempt) {
        RawConnection again(server->Port(), "127.0.0.5");
        again.Send(Head("GET", "/entry"));
        status = again.Read().status;
        if (status != 200) std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(status, 200);
}

TEST_F(HostileClients, ForwardedForIsBelievedFromTrustedProxiesOnly) {
    auto server = Start({"--trusted-proxy", "127.0.0.7/32", "--trusted-proxy", "10.1.0.0/16",
                         "--log-format", "json"});
    const std::string forwarded = "X-Forwarded-For: 198.51.100.1, 203.0.113.9, 10.1.2.3\r\n";
    const struct {
        const char* from;
        std::string fields;
        const char* client;
    } cases[] = {
        {"127.0.0.7", forwarded, "203.0.113.9"},  // past the trusted inner proxy
        {"127.0.0.7", "", "127.0.0.7"},
        {"127.0.0.7", "X-Forwarded-For: not an address\r\n", "127.0.0.7"},
        {"127.0.0.8", forwarded, "127.0.0.8"},  // anyone else's is ignored
    };
    for (const auto& c : cases) {
        RawConnection connection(server->Port(), c.from);
        connection.Send(Head("GET", "/entry", c.fields));
        ASSERT_EQ(connection.Read().status, 200);
    }
    ASSERT_EQ(server->Stop(), 0);
    std::vector<std::string> clients;
    std::istringstream log(server->Output());
    for (std::string line; std::getline(log, line);) {
        const Json entry = Json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << "not a JSON line: " << line;
        if (entry.contains("status")) clients.push_back(entry["client"]);
    }
    ASSERT_EQ(clients.size(), std::size(cases));
    for (std::size_t i = 0; i < clients.size(); ++i) EXPECT_EQ(clients[i], cases[i].client) << i;
}

std::string Gunzip(const std::string& packed) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return {};
    std::string plain;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        plain.append(buffer, sizeof buffer - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? plain : std::string("(not gzip)");
}

TEST_F(HostileClients, AnswersAreCompressedAndCacheableAsTheirKindAllows) {
    auto server = Start();
    RawConnection connection(server->Port());
    for (const char* path : {"/boards", "/api/boards", "/entry", "/style.css"}) {
        connection.Send(Head("GET", path));
        const RawAnswer plain = connection.Read();
        connection.Send(Head("GET", path, "Accept-Encoding: br, gzip;q=0.8\r\n"));
        const RawAnswer packed = connection.Read();
        ASSERT_EQ(packed.status, 200) << path;
        EXPECT_EQ(packed.Header("Content-Encoding").value_or(""), "gzip") << path;
        EXPECT_EQ(Gunzip(packed.body), plain.body) << path;
        EXPECT_LT(packed.body.size(), plain.body.size()) << path;
        EXPECT_EQ(plain.Header("Vary").value_or(""), "Accept-Encoding") << path;
        connection.Send(Head("GET", path, "Accept-Encoding: gzip;q=0\r\n"));
        EXPECT_FALSE(connection.Read().Header("Content-Encoding")) << path;
    }
    const struct {
        const char* path;
        const char* caching;
        bool tagged;
    } cacheable[] = {
        {"/boards", "public, max-age=1", true},
        {"/boards/three-peaks?period=month", "public, max-age=1", true},
        {"/api/boards/three-peaks", "public, max-age=1", true},
        {"/style.css", "public, max-age=604800", true},
        {"/entry", "no-store", false},
    };
    for (const auto& c : cacheable) {
        connection.Send(Head("GET", c.path));
        const RawAnswer first = connection.Read();
        EXPECT_EQ(first.Header("Cache-Control").value_or(""), c.caching) << c.path;
        const auto tag = first.Header("ETag");
        ASSERT_EQ(tag.has_value(), c.tagged) << c.path;
        if (!tag) continue;
        connection.Send(Head("GET", c.path, "If-None-Match: " + *tag + "\r\n"));
        const RawAnswer again = connection.Read();
        EXPECT_EQ(again.status, 304) << c.path;
        EXPECT_EQ(again.body, "") << c.path;
    }
    connection.Send(Head("HEAD", "/boards"));
    const RawAnswer head = connection.Read(10s, true);
    EXPECT_EQ(head.status, 200);
    EXPECT_GT(std::stoul(head.Header("Content-Length").value_or("0")), 0u);
    EXPECT_EQ(head.body, "") << "HEAD sends no body";
}

TEST_F(HostileClients, ARequestInFlightIsAnsweredWhenTheServerIsStopped) {
    auto server = Start();
    const std::string body = R"({"initials":"KTR","password":"0000.0000.0000.0000"})";
    RawConnection connection(server->Port());
    RawConnection idle(server->Port());
    // Both are taken in and answered once, so that the server holds them when it stops.
    for (RawConnection* taken : {&connection, &idle}) {
        ASSERT_TRUE(taken->Send(Head("GET", "/entry")));
        ASSERT_EQ(taken->Read().status, 200);
    }
    ASSERT_TRUE(connection.Send(Head("POST", "/api/entries",
                                     "Content-Type: application/json\r\nContent-Length: " +
                                         std::to_string(body.size()) + "\r\n") +
                                body.substr(0, 10)));
    int exitStatus = -2;
    std::thread stopper([&] { exitStatus = server->Stop(); });
    EXPECT_TRUE(idle.EndsWithin(10s)) << "a connection with no request is closed at once";
    EXPECT_TRUE(connection.Send(body.substr(10)));
    const RawAnswer answer = connection.Read();
    stopper.join();
    EXPECT_EQ(answer.status, 422) << answer.head;
    EXPECT_EQ(Json::parse(answer.body, nullptr, false)["accepted"], false) << answer.body;
    EXPECT_EQ(exitStatus, 0);
}

TEST(ClientAddresses, NetworksHoldTheirAddressesOnly) {
    const struct {
        const char* range;
        const char* address;
        bool held;
    } cases[] = {
        {"10.0.0.0/8", "10.255.1.2", true},
        {"10.0.0.0/8", "11.0.0.1", false},
        {"192.168.4.0/22", "192.168.7.9", true},
        {"192.168.4.0/22", "192.168.8.1", false},
        {"127.0.0.1", "127.0.0.1", true},
        {"127.0.0.1", "127.0.0.2", false},
        {"0.0.0.0/0", "203.0.113.5", true},
        {"0.0.0.0/0", "::1", false},
        {"2001:db8::/32", "2001:db8:ff::1", true},
        {"2001:db8::/32", "2001:db9::1", false},
        {"::1/128", "[::1]", true},
        {"10.0.0.0/8", "::ffff:10.1.2.3", true},
        {"10.0.0.0/8", "10.1.2", false},
        {"10.0.0.0/8", "", false},
    };
    for (const auto& c : cases) {
        const auto range = AddressRange::Parse(c.range);
        ASSERT_TRUE(range) << c.range;
        EXPECT_EQ(range->Holds(c.address), c.held) << c.range << " " << c.address;
    }
    for (const char* wrong :
         {"10.0.0.0/", "10.0.0.0/33", "::/129", "10.0.0.0/8x", "example.org", "10.0.0.0/-1"}) {
        EXPECT_FALSE(AddressRange::Parse(wrong)) << wrong;
    }
}

TEST(ServerSettings, AFileStandsInForTheCommandLine) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("pipsquare-ranking-" + std::to_string(getpid()) + ".conf");
    const auto write = [&path](const std::string& text) { std::ofstream(path) << text; };
    write(
        "# the site\nlisten = [::1]:9090\ndatabase = postgresql:///ranking?host=/run/pg\n"
        "trusted-proxy = 10.0.0.0/8   # the front\nlog-format=json\nthreads = 7\n");
    ParsedOptions parsed = ParseServerOptions({"--threads", "3", "--config", path.string(),
                                               "--trusted-proxy", "192.0.2.1", "--threads", "5"});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.options.host, "::1");
    EXPECT_EQ(parsed.options.port, 9090);
    EXPECT_EQ(parsed.options.database, "postgresql:///ranking?host=/run/pg");
    EXPECT_EQ(parsed.options.logFormat, LogFormat::Json);
    EXPECT_EQ(parsed.options.threads, 5) << "later options win";
    ASSERT_EQ(parsed.options.trustedProxies.size(), 2u);
    EXPECT_TRUE(parsed.options.trustedProxies[0].Holds("10.200.0.1"));
    EXPECT_TRUE(parsed.options.trustedProxies[1].Holds("192.0.2.1"));

    const struct {
        const char* text;
        const char* inError;
    } faults[] = {
        {"listen = 127.0.0.1:8080\nthreads\n", ":2: not a \"name = value\""},
        {"colour = blue\n", "unknown option --colour"},
        {"trusted-proxy = 10.0.0.0/33\n", "--trusted-proxy"},
        {"config = other.conf\n", ":1:"},
    };
    for (const auto& fault : faults) {
        write(fault.text);
        parsed = ParseServerOptions({"--config", path.string()});
        EXPECT_FALSE(parsed.ok) << fault.text;
        EXPECT_NE(parsed.error.find(fault.inError), std::string::npos) << parsed.error;
    }
    std::filesystem::remove(path);
    parsed = ParseServerOptions({"--config", path.string()});
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.error.find("cannot read"), std::string::npos) << parsed.error;
}

}  // namespace
