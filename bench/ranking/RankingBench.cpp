// ranking-bench: many concurrent clients on loopback submitting entries to the ranking server
// and reading its boards, on SQLite and on PostgreSQL, beside a bare server on the same HTTP
// layer that answers a fixed body (the limit of the layer); then ordinary readers among a
// thousand slow connections, and three servers behind nginx against one. Prints requests per
// second, the 50th and 99th percentile latencies and the ratio to the bare server.
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ranking/RankingPassword.h"
#include "ranking/RankingSettings.h"
#include "server/Boards.h"
#include "server/Calendar.h"
#include "server/Ceilings.h"
#include "server/EntryStore.h"
#include "server/RankingService.h"
#include "server/http/HttpServer.h"
#include "server/testing/NginxFront.h"
#include "server/testing/RawConnection.h"
#include "server/testing/ServerProcess.h"
#include "server/testing/TempPostgres.h"

namespace {

using Clock = std::chrono::steady_clock;

// Settings of a run, changed in main by the command line. `clients` must not be empty: its entries
// are the submission client counts, its last is the number of readers and its first serves the
// preloaded board, so with 64 and 256 the boards are read by 256 clients. --clients replaces the
// list with one count, which then serves all three.
struct Options {
    std::vector<int> clients = {64, 256};
    int seconds = 5;
    int threads = 64;
    bool postgres = true;
    bool nginx = true;
    int slow = 1000;  // slow connections, from slow / 10 addresses
    int preload = 0;  // entries put on the first board before submissions are timed again
};

// The bare server: the ranking server's HTTP layer with its limits and workers, and one
// fixed answer.
int RunBareServer(int threads, std::size_t bodyBytes) {
    HttpServerOptions options;
    options.workers = threads;
    options.limits.connectionsPerAddress = 100000;  // every client of the bench is 127.0.0.1
    const std::string body(bodyBytes, 'x');
    // The first handler holds `body` by reference, which works because Run is called below while
    // `body` is still in scope. Every path gets the same answer, so the reader's "/fixed" needs no
    // route.
    HttpServer http(
        options,
        [&body](const HttpRequest&, HttpResponse& response) {
            response.contentType = "text/plain";
            response.body = body;
        },
        [](const HttpRequest&, int status) {
            HttpResponse response;
            response.status = status;
            return response;
        },
        [](const HttpRequest&, const HttpResponse&, std::chrono::microseconds) {});
    // Port 0 lets the system pick a free port, so the number is known only after Bind. The line
    // announcing it must come before Run, which holds the thread while serving, and std::endl
    // flushes it, since output to a pipe would otherwise sit in the buffer.
    const int port = http.Bind("127.0.0.1", 0);
    std::cout << "bare server listening on http://127.0.0.1:" << port << "/" << std::endl;
    return http.Run() ? 0 : 1;
}

// What one timed stretch of load gave. Drive adds one latency for each request, failed ones too,
// so `requests` equals the number of latencies and `failures` is a part of it, not an addition to
// it.
struct Phase {
    std::string name;
    long requests = 0;
    long failures = 0;
    double seconds = 0;
    std::vector<double> latencies;  // milliseconds
};

// Takes the value at the truncated rank, without interpolating. For 200 values the 0.99 rank is
// 0.99 * 199 = 197.01, so index 197, the 198th smallest. nth_element puts just that one in its
// sorted place, cheaper than a full sort, but it reorders the caller's vector; a second call on
// the same vector still answers correctly, as the values themselves stay.
double Percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

// Prints the phase, with its rate as a share of `base` requests a second when given.
double Print(Phase& phase, double base = 0) {
    // The rate counts failed requests as well, so read it together with the failure count at the
    // end of the line. It is returned so that main can keep the bare server's rates as the base of
    // later phases.
    const double rate = static_cast<double>(phase.requests) / phase.seconds;
    const double p50 = Percentile(phase.latencies, 0.50);
    const double p99 = Percentile(phase.latencies, 0.99);
    char ratio[32] = "";
    // A base of 0 leaves the ratio text empty. That covers both callers that pass none and a
    // client count missing from the bare rates, whose map lookup yields 0.
    if (base > 0) std::snprintf(ratio, sizeof ratio, "  %5.2fx bare", rate / base);
    std::printf("%-44s %9.0f req/s   p50 %6.2f ms   p99 %6.2f ms%s   %ld requests, %ld failed\n",
                phase.name.c_str(), rate, p50, p99, ratio, phase.requests, phase.failures);
    std::fflush(stdout);
    return rate;
}

// `clients` threads, each with its own keep-alive connection, sending `request(client, n)`
// for the given time; a request answers whether it got the status it wanted.
template <typename Request>
Phase Drive(const std::string& name, int port, int clients, const Options& options,
            Request request) {
    // One slot for each thread, sized before any thread starts. A thread writes only to its own
    // index and the slots are read after the joins, so the measuring needs no lock that would
    // disturb the timings.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<long> failures(latencies.size());
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (std::size_t c = 0; c < latencies.size(); ++c) {
        threads.emplace_back([&, c] {
            // The client is made inside the thread, so connections are not shared and the number
            // of threads is the number of concurrent clients.
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            // `stop` is looked at between requests, so one under way when time runs out is
            // finished and counted. `request` is called from all the threads at once, so whatever
            // it captures must bear concurrent use: Entries hands out bodies through an atomic,
            // and the board paths are only read.
            for (long n = 0; !stop; ++n) {
                const auto sent = Clock::now();
                const bool ok = request(client, static_cast<int>(c), n);
                const auto took = std::chrono::duration<double, std::milli>(Clock::now() - sent);
                latencies[c].push_back(took.count());
                if (!ok) ++failures[c];
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
    stop = true;
    for (std::thread& thread : threads) thread.join();
    Phase phase;
    phase.name = name;
    // Taken after the joins and not from options.seconds, because requests finished after the stop
    // are in the count and their time must be in the divisor too. A request waiting for its read
    // timeout can stretch a phase by seconds.
    phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (std::size_t c = 0; c < latencies.size(); ++c) {
        phase.requests += static_cast<long>(latencies[c].size());
        phase.failures += failures[c];
        phase.latencies.insert(phase.latencies.end(), latencies[c].begin(), latencies[c].end());
    }
    return phase;
}

// Distinct entries of today and the six days before, spread over every board.
struct Entries {
    // The bodies are all built in the constructor, before any timing, and do not change
    // afterwards, so threads may read them freely; only `next` is shared and written.
    std::vector<std::string> bodies;
    std::atomic<std::size_t> next{0};

    Entries(const RankingSettings& settings, std::size_t count) {
        static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        const auto now = std::chrono::system_clock::now();
        for (std::size_t i = 0; i < count; ++i) {
            // 46656 is 36 * 36 * 36, the number of three-character initials. Each full round of
            // them moves one day back, so a pair of initials and day first repeats at entry 7 *
            // 46656 = 326592. Entry 46693 has k = 37, which gives "BBA", dated yesterday.
            const std::size_t k = i % 46656;
            const std::string initials = {kChars[k % 36], kChars[k / 36 % 36], kChars[k / 1296]};
            const auto when = now - std::chrono::hours(24 * static_cast<int>(i / 46656 % 7));
            // floor drops the time of day, which the conversion to a calendar date requires. The
            // system clock counts in UTC, so the date is the UTC one whatever the machine's time
            // zone.
            const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(when)};
            UtcDate date;
            date.year = static_cast<int>(day.year());
            date.month = static_cast<int>(unsigned(day.month()));
            date.day = static_cast<int>(unsigned(day.day()));
            const BoardInfo& board = AllBoards()[i % AllBoards().size()];
            const bool course = board.course;
            const int index = board.index;
            // Any score a game can make: at most the board's ceiling.
            const int steps = BoardCeiling(board) / 50 + 1;
            // Scores are multiples of 50 from 0 up to the ceiling, which the 1 added to `steps`
            // lets in. A ceiling of 1000 gives 21 steps: entry 20 scores 1000 and entry 21 starts
            // again at 0.
            const int score = 50 * static_cast<int>(i % static_cast<std::size_t>(steps));
            // Board, date and score are not fields of the body; they enter it only through the
            // password, computed from the same initials that are sent beside it. Changing one of
            // these values after this point would leave the two out of step.
            bodies.push_back("{\"initials\":\"" + initials + "\",\"password\":\"" +
                             RankingPassword(settings, course, index, date, score, initials) +
                             "\",\"name\":\"bench\"}");
        }
    }
    const std::string* Take() {
        // The atomic increment gives each index to one caller, so no body is handed out twice,
        // even across phases sharing the list. Once the list is used up the answer is null, which
        // PostEntry counts as a failure without sending, so the list must be long enough for all
        // its phases.
        const std::size_t at = next++;
        return at < bodies.size() ? &bodies[at] : nullptr;
    }
};

// One path for each pairing of board and period, so a walk through the list reads every board the
// server offers in every period.
std::vector<std::string> BoardPaths() {
    std::vector<std::string> paths;
    for (const BoardInfo& board : AllBoards()) {
        for (Period period : kPeriods) {
            paths.push_back("/api/boards/" + board.slug +
                            "?period=" + std::string(PeriodName(period)));
        }
    }
    return paths;
}

bool PostEntry(httplib::Client& client, Entries& entries) {
    const std::string* body = entries.Take();
    if (!body) return false;
    const auto result = client.Post("/api/entries", *body, "application/json");
    // Two kinds of failure are told apart: an answer with another status than 201, printed with
    // its body, and no answer at all, where only the client library's error code exists.
    if (result && result->status != 201) {
        std::fprintf(stderr, "%d %s\n", result->status, result->body.c_str());
    } else if (!result) {
        std::fprintf(stderr, "error %d\n", static_cast<int>(result.error()));
    }
    return result && result->status == 201;
}

bool GetBoard(httplib::Client& client, const std::vector<std::string>& paths, int c, long n) {
    // Client c starts at path c and moves on by one each request, wrapping at the end, so the
    // clients are spread over different boards at any moment. With ten paths client 8 reads 8, 9,
    // 0, 1 and so on.
    const auto result = client.Get(paths[static_cast<std::size_t>(c + n) % paths.size()]);
    return result && result->status == 200;
}

std::unique_ptr<ServerProcess> StartRanking(const std::string& database,
                                            const std::string& settingsFile,
                                            const std::string& logFile, const Options& options,
                                            std::vector<std::string> extra = {}) {
    // Every client of the bench is 127.0.0.1: its cap on connections is lifted.
    std::vector<std::string> arguments = {"--database",
                                          database,
                                          "--settings",
                                          settingsFile,
                                          "--submissions-per-minute",
                                          "1000000000",
                                          "--threads",
                                          std::to_string(options.threads),
                                          "--connections-per-address",
                                          "100000"};
    // Arguments of a single scenario go after the common ones. The very high submission limit
    // above belongs with the lifted connection cap: all the load comes from one address, and a
    // limit per minute would be measured in place of the server's work.
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return std::make_unique<ServerProcess>(PIPSQUARE_RANKING_PROGRAM, arguments, logFile);
}

// The bare server's requests a second, by the number of clients.
using BareRates = std::map<int, double>;

// Submissions run first, at each client count in turn, all on one server and database, so later
// counts meet fuller boards and the reads at the end find the entries already there. `entries` is
// shared by these phases so that none sends a body again.
void BenchRankingServer(const std::string& label, const std::string& database,
                        const std::string& settingsFile, const std::string& logFile,
                        const Options& options, Entries& entries, BareRates& bare) {
    const auto server = StartRanking(database, settingsFile, logFile, options);
    for (int clients : options.clients) {
        Phase submissions = Drive(
            label + " submissions, " + std::to_string(clients) + " clients", server->Port(),
            clients, options,
            [&entries](httplib::Client& client, int, long) { return PostEntry(client, entries); });
        Print(submissions, bare[clients]);
    }
    const std::vector<std::string> paths = BoardPaths();
    const int readers = options.clients.back();
    Phase reads = Drive(
        label + " board reads, " + std::to_string(readers) + " clients", server->Port(), readers,
        options,
        [&paths](httplib::Client& client, int c, long n) { return GetBoard(client, paths, c, n); });
    Print(reads, bare[readers]);
    server->Stop();
}

// Puts `count` entries straight into the store on the first board, dated over the last
// week, with initials no submission of the bench uses.
void Preload(const std::string& database, int count) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const auto store = OpenEntryStore(database, 32);
    const BoardInfo& board = AllBoards().front();
    // Used as a divisor below, so the first board's ceiling must be at least 50.
    const int scores = BoardCeiling(board) / 50;
    const Day today = DayOf(std::chrono::system_clock::now());
    std::atomic<int> next{0};
    std::vector<std::thread> writers;
    const auto start = Clock::now();
    for (int t = 0; t < 32; ++t) {
        writers.emplace_back([&] {
            // Each writer claims the next number in the loop condition and ends when it reaches
            // `count`, so the work is shared out without gaps or repeats whatever the speed of the
            // threads.
            for (int i; (i = next++) < count;) {
                NewEntry entry;
                entry.board = board.id;
                // '!' is not among kChars, which keeps these initials apart from the submitted
                // ones. The other two give 1296 pairs for a day, seven days make 9072 entries, and
                // then the score goes up by 50. Entry 10000 becomes "!2Z", today, with a score of
                // 50.
                entry.initials = {'!', kChars[i % 36], kChars[i / 36 % 36]};
                entry.day = DayKey(AddDays(today, -(i / 1296 % 7)));
                entry.score = 50 * (i / 1296 / 7 % scores);
                entry.enteredAt = std::time(nullptr);
                entry.address = "192.0.2.1";
                store->Add(entry);
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    std::printf("%d entries put on %s in %.1f s\n", count, board.slug.c_str(),
                std::chrono::duration<double>(Clock::now() - start).count());
}

// Ordinary readers while `options.slow` connections from a hundred addresses each send
// their head a byte a second, held open the whole phase.
void BenchSlowConnections(const std::string& database, const std::string& settingsFile,
                          const std::string& logFile, const Options& options, BareRates& bare) {
    const auto server =
        StartRanking(database, settingsFile, logFile, options, {"--request-timeout", "600"});
    const long before = server->ResidentKiB();
    // Ten connections share an address. The minimum of 1 keeps the remainder below defined when
    // fewer than ten are asked for.
    const int addresses = std::max(1, options.slow / 10);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < options.slow; ++i) {
        // Numbering starts at 2, clear of the address the readers use, and runs over into the
        // third part of the address: 300 becomes 1 and 44. A thousand connections use 2 to 101.
        const int address = 2 + i % addresses;
        slow.push_back(std::make_unique<RawConnection>(
            server->Port(),
            "127.0." + std::to_string(address / 256) + "." + std::to_string(address % 256)));
    }
    const std::string head = "GET /boards HTTP/1.1\r\nHost: bench\r\n\r\n";
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // The last four characters, the line end and the blank line that would finish the head,
        // are left out of the cycle. After the final letter of the host line it starts again at
        // the first, so no blank line is ever sent and the requests stay unfinished. The long
        // request timeout given above keeps the server from ending them during the phase.
        for (std::size_t at = 0; !done; at = (at + 1) % (head.size() - 4)) {
            for (auto& connection : slow) connection->Send(head.substr(at, 1));
            // The second between bytes is slept in tenths, so the thread notices `done` soon and
            // the join below does not wait long.
            for (int t = 0; t < 10 && !done; ++t) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    });
    // main measures the bare server at 16 clients for this phase alone; change both together, or
    // the ratio is dropped from the printed line.
    constexpr int kReaders = 16;
    const std::vector<std::string> paths = BoardPaths();
    Phase reads = Drive(
        "board reads, " + std::to_string(kReaders) + " clients beside " +
            std::to_string(options.slow) + " slow",
        server->Port(), kReaders, options,
        [&paths](httplib::Client& client, int c, long n) { return GetBoard(client, paths, c, n); });
    // Read before `done` is set, while the slow connections are still open, since their memory is
    // what is being compared.
    const long during = server->ResidentKiB();
    Print(reads, bare[kReaders]);
    std::printf(
        "  resident memory %.1f MiB before the slow connections, %.1f MiB with them "
        "(%d addresses)\n",
        static_cast<double>(before) / 1024, static_cast<double>(during) / 1024, addresses);
    done = true;
    // The thread walks `slow` and sends on its connections, so it must have ended before the list
    // is cleared.
    trickle.join();
    slow.clear();
    server->Kill();
}

// Submissions and reads through nginx with the deployed site, in front of one server and
// in front of three, all on one PostgreSQL database each time.
void BenchBehindNginx(TempPostgres& postgres, const RankingSettings& settings,
                      const std::string& settingsFile, const std::string& folder,
                      const Options& options) {
    const std::string web = folder + "/web";
    std::filesystem::create_directories(web);
    constexpr int kClients = 64;  // the site lets one address hold 64 connections
    const std::vector<std::string> paths = BoardPaths();
    for (int count : {1, 3}) {
        // Each round has a new database and its own entries, so the three servers start from empty
        // boards just as the single one did and the two results compare.
        const std::string database = postgres.CreateDatabase("front" + std::to_string(count));
        std::vector<std::unique_ptr<ServerProcess>> servers;
        std::vector<int> ports;
        for (int i = 0; i < count; ++i) {
            servers.push_back(StartRanking(database, settingsFile,
                                           folder + "/front" + std::to_string(i) + ".log", options,
                                           {"--trusted-proxy", "127.0.0.1"}));
            ports.push_back(servers.back()->Port());
        }
        NginxFront front(PIPSQUARE_DEPLOY_SITE, ports, web, true);
        Entries entries(settings, 150000);
        const std::string label = "nginx, " + std::to_string(count) + " server(s),";
        Phase submissions = Drive(
            label + " submissions", front.Port(), kClients, options,
            [&entries](httplib::Client& client, int, long) { return PostEntry(client, entries); });
        // Printed without a base: the bare rates were taken without nginx in between.
        Print(submissions);
        Phase reads = Drive(label + " board reads", front.Port(), kClients, options,
                            [&paths](httplib::Client& client, int c, long n) {
                                return GetBoard(client, paths, c, n);
                            });
        Print(reads);
        for (auto& server : servers) server->Stop();
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // The mode in which the bench starts itself as the bare server. It returns from inside the
        // loop, so the signal, descriptor and settings work below is skipped, and its own flags
        // are picked out here in pairs of name and value.
        if (argument == "--bare-server") {
            int threads = 64;
            std::size_t body = 1024;
            for (int k = i + 1; k + 1 < argc; ++k) {
                if (std::string(argv[k]) == "--threads") threads = std::stoi(argv[k + 1]);
                if (std::string(argv[k]) == "--body") body = std::stoul(argv[k + 1]);
            }
            return RunBareServer(threads, body);
        }
        if (argument == "--no-postgresql") {
            options.postgres = false;
        } else if (argument == "--no-nginx") {
            options.nginx = false;
        } else if (i + 1 < argc && argument == "--seconds") {
            options.seconds = std::stoi(argv[++i]);
        } else if (i + 1 < argc && argument == "--clients") {
            options.clients = {std::stoi(argv[++i])};
        } else if (i + 1 < argc && argument == "--threads") {
            options.threads = std::stoi(argv[++i]);
        } else if (i + 1 < argc && argument == "--preload") {
            options.preload = std::stoi(argv[++i]);
        } else if (i + 1 < argc && argument == "--slow") {
            options.slow = std::stoi(argv[++i]);
        } else {
            std::cerr << "usage: ranking-bench [--seconds N] [--clients N] [--threads N] "
                         "[--slow N] [--preload N] [--no-postgresql] [--no-nginx]\n";
            return 2;
        }
    }
    // Writing to a connection the other side has closed then returns an error instead of ending
    // the whole bench by the signal.
    signal(SIGPIPE, SIG_IGN);
    // A thousand slow connections and their readers need more descriptors than the default.
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) == 0) {
        // The soft limit may be raised to the hard one without privileges. Child processes inherit
        // it, so this must come before the first server is started.
        descriptors.rlim_cur = descriptors.rlim_max;
        setrlimit(RLIMIT_NOFILE, &descriptors);
    }
    const std::string settingsFile = std::string(PIPSQUARE_GAME_DIR) + "/ranking.ini";
    // The passwords in the entries are computed from these settings, and the servers are given the
    // same file, so both sides work from the same values. Without it nothing could be submitted,
    // hence the early end.
    const RankingSettingsLoad load = LoadRankingSettings(settingsFile);
    if (!load.available) {
        std::cerr << "ranking-bench: " << load.reason << '\n';
        return 1;
    }
    std::printf("%u cores, %d server threads, %d s a phase\n", std::thread::hardware_concurrency(),
                options.threads, options.seconds);

    // The bare server at each client count used below, with a small answer, and at the
    // largest count with one the size of a full board's (100 rows are about 8 KiB).
    BareRates bare;
    std::vector<int> counts = options.clients;
    counts.push_back(16);
    for (const int clients : counts) {
        // /proc/self/exe is the running program itself, so the bare server needs no binary of its
        // own yet runs in a separate process, as the ranking server does. Every count gets a new
        // one.
        ServerProcess server("/proc/self/exe", {"--bare-server", "--threads",
                                                std::to_string(options.threads), "--body", "1024"});
        Phase fixed =
            Drive("bare layer, 1 KiB body, " + std::to_string(clients) + " clients", server.Port(),
                  clients, options, [](httplib::Client& client, int, long) {
                      const auto result = client.Get("/fixed");
                      return result && result->status == 200;
                  });
        bare[clients] = Print(fixed);
    }

    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("pipsquare-ranking-bench-" + std::to_string(getpid())))
                                   .string();
    std::filesystem::create_directories(folder);
    {
        Entries entries(load.settings, 200000);
        BenchRankingServer("SQLite", "sqlite:" + folder + "/ranking.db", settingsFile,
                           folder + "/sqlite.log", options, entries, bare);
        // Opens the database the phase before has just filled, after its server was stopped, so
        // the readers beside the slow connections get boards with entries in them.
        BenchSlowConnections("sqlite:" + folder + "/ranking.db", settingsFile, folder + "/slow.log",
                             options, bare);
    }
    if (options.preload > 0) {
        const std::string database = "sqlite:" + folder + "/large.db";
        // Preload returns after its writers are done and its store is released, so the server
        // starts on a finished board. The entries are built afresh because this database has seen
        // none of them.
        Preload(database, options.preload);
        Entries entries(load.settings, 200000);
        Options first = options;
        // One client count is enough here, and as the list then has a single element, the reads
        // run with that count too.
        first.clients = {options.clients.front()};
        BenchRankingServer("SQLite, board of " + std::to_string(options.preload) + ",", database,
                           settingsFile, folder + "/large.log", first, entries, bare);
    }
    if (options.postgres) {
        // Lives to the end of this block because the nginx rounds create their databases on the
        // same PostgreSQL; the inner block frees the 200000 bodies before they begin.
        TempPostgres postgres(false);
        {
            Entries entries(load.settings, 200000);
            BenchRankingServer("PostgreSQL", postgres.CreateDatabase("bench"), settingsFile,
                               folder + "/postgresql.log", options, entries, bare);
        }
        if (options.nginx) BenchBehindNginx(postgres, load.settings, settingsFile, folder, options);
    }
    // The variable's presence alone decides, even when it is empty. What is kept includes the
    // SQLite databases, which lie in the same folder as the logs.
    if (std::getenv("RANKING_BENCH_KEEP")) {
        std::printf("logs kept in %s\n", folder.c_str());
    } else {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
