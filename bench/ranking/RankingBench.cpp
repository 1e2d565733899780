// ranking-bench: many concurrent clients on loopback submitting entries to the ranking server
// and reading its boards, on SQLite and on PostgreSQL, beside a bare cpp-httplib server that
// answers a fixed body (the limit of the HTTP layer). Prints requests per second and the
// 50th and 99th percentile latencies.
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ranking/RankingPassword.h"
#include "ranking/RankingSettings.h"
#include "server/Boards.h"
#include "server/RankingService.h"
#include "server/testing/ServerProcess.h"
#include "server/testing/TempPostgres.h"

namespace {

using Clock = std::chrono::steady_clock;

// The defaults give the server one thread per client. cpp-httplib keeps a pool thread on a
// keep-alive connection for as long as it stays open, so with fewer threads than clients some
// clients wait for a free thread, and their latencies include that wait.
struct Options {
    int clients = 64;
    int seconds = 5;
    int threads = 64;
    bool postgres = true;
};

// The bare server: the same cpp-httplib settings as the ranking server, its listening queue
// widened as the ranking server widens its own, and one fixed answer.
class BareServer : public httplib::Server {
public:
    // Calling listen again on a socket that already listens changes its backlog. svr_sock_ holds
    // the socket only once it is bound, so this belongs between bind_to_any_port and
    // listen_after_bind.
    void WidenListenQueue() { ::listen(svr_sock_, SOMAXCONN); }
};

// listen_after_bind blocks while serving, so the address line goes out before it, flushed by
// std::endl, and a process reading the output can learn the port the system chose. The handler
// holds `body` by reference, which works because this frame lasts as long as the serving does.
int RunBareServer(int threads, std::size_t bodyBytes) {
    BareServer http;
    const auto count = static_cast<std::size_t>(threads);
    // The server takes ownership of the pool returned here.
    http.new_task_queue = [count] { return new httplib::ThreadPool(count); };
    http.set_keep_alive_max_count(1000);
    http.set_keep_alive_timeout(5);
    http.set_tcp_nodelay(true);
    const std::string body(bodyBytes, 'x');
    http.Get("/fixed", [&body](const httplib::Request&, httplib::Response& response) {
        response.set_content(body, "text/plain");
    });
    const int port = http.bind_to_any_port("127.0.0.1");
    http.WidenListenQueue();
    std::cout << "bare server listening on http://127.0.0.1:" << port << "/" << std::endl;
    return http.listen_after_bind() ? 0 : 1;
}

struct Phase {
    std::string name;
    long requests = 0;
    long failures = 0;
    double seconds = 0;
    std::vector<double> latencies;  // milliseconds
};

// Reorders the values in place, which is cheaper than a full sort, so callers must not depend on
// their order. The index is rounded down: of 200 values, 0.99 * 199 = 197.01 picks index 197 in
// sorted order and 0.50 picks index 99. No values give 0.
double Percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

void Print(Phase& phase) {
    const double rate = static_cast<double>(phase.requests) / phase.seconds;
    const double p50 = Percentile(phase.latencies, 0.50);
    const double p99 = Percentile(phase.latencies, 0.99);
    std::printf("%-34s %9.0f req/s   p50 %6.2f ms   p99 %6.2f ms   %ld requests, %ld failed\n",
                phase.name.c_str(), rate, p50, p99, phase.requests, phase.failures);
    // Flushed so that a finished phase shows at once even when the output goes to a pipe or a
    // file.
    std::fflush(stdout);
}

// `clients` threads, each with its own keep-alive connection, sending `request(client, n)`
// for the given time; a request answers whether it got the status it wanted.
template <typename Request>
Phase Drive(const std::string& name, int port, const Options& options, Request request) {
    // One slot per client, sized before the first thread starts. Each thread writes only at its
    // own index, so no lock is needed, and the slots are read only after the joins.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(options.clients));
    std::vector<long> failures(latencies.size());
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    for (std::size_t c = 0; c < latencies.size(); ++c) {
        // `c` is captured by value because the loop goes on changing it. Everything else is shared
        // by reference, `request` included, so a request function must bear being called from many
        // threads at once.
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_connection_timeout(5);
            client.set_read_timeout(10);
            // The flag is read between requests only, so a request in flight when time runs out is
            // still finished and counted.
            for (long n = 0; !stop; ++n) {
                const auto sent = Clock::now();
                const bool ok = request(client, static_cast<int>(c), n);
                const auto took = std::chrono::duration<double, std::milli>(Clock::now() - sent);
                // Failed requests are timed as well, so they are part of both the request count
                // and the percentiles.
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
    // Taken after the joins, so that the rate also covers the time the last requests needed beyond
    // the sleep.
    phase.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (std::size_t c = 0; c < latencies.size(); ++c) {
        phase.requests += static_cast<long>(latencies[c].size());
        phase.failures += failures[c];
        phase.latencies.insert(phase.latencies.end(), latencies[c].begin(), latencies[c].end());
    }
    return phase;
}

// Distinct entries of today and the six days before, spread over the eighteen boards.
struct Entries {
    std::vector<std::string> bodies;
    std::atomic<std::size_t> next{0};

    Entries(const RankingSettings& settings, std::size_t count) {
        static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        // Read once, so that all dates count back from the same moment even if the UTC day changes
        // during the loop.
        const auto now = std::chrono::system_clock::now();
        for (std::size_t i = 0; i < count; ++i) {
            // 46656 is 36 * 36 * 36, the number of three-character initials, so k passes through
            // every combination before repeating. Entry 100 gets "2CA" (100 % 36 = 28, 100 / 36 =
            // 2, 100 / 1296 = 0), board 10 and score 5000.
            const std::size_t k = i % 46656;
            const std::string initials = {kChars[k % 36], kChars[k / 36 % 36], kChars[k / 1296]};
            // The date goes back a day each time the initials start over: entry 46656 is "AAA"
            // like entry 0, but dated yesterday.
            const auto when = now - std::chrono::hours(24 * static_cast<int>(i / 46656 % 7));
            const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(when)};
            UtcDate date;
            date.year = static_cast<int>(day.year());
            date.month = static_cast<int>(unsigned(day.month()));
            date.day = static_cast<int>(unsigned(day.day()));
            // Boards 0 to 8 are passed on as one kind and 9 to 17 as the other, each with an index
            // from 1 to 9: board 10 becomes the second kind with index 2.
            const int board = static_cast<int>(i % 18);
            const int score = 50 * static_cast<int>(i % 9973);
            bodies.push_back(
                "{\"initials\":\"" + initials + "\",\"password\":\"" +
                RankingPassword(settings, board >= 9, board % 9 + 1, date, score, initials) +
                "\",\"name\":\"bench\"}");
        }
    }
    // The atomic increment gives every caller a different index, so no body is handed out twice.
    // The list does not change after construction, so the pointer stays valid while the Entries
    // object lives. Null means that the entries are used up.
    const std::string* Take() {
        const std::size_t at = next++;
        return at < bodies.size() ? &bodies[at] : nullptr;
    }
};

void BenchRankingServer(const std::string& label, const std::string& database,
                        const std::string& settingsFile, const std::string& logFile,
                        const Options& options, Entries& entries) {
    // The submission limit is set far above what a phase can send, so that it does not shape the
    // result. The submissions run first, and the reads then find boards with rows in them.
    ServerProcess server(
        PIPSQUARE_RANKING_PROGRAM,
        {"--database", database, "--settings", settingsFile, "--submissions-per-minute",
         "1000000000", "--threads", std::to_string(options.threads)},
        logFile);
    Phase submissions =
        Drive(label + " submissions", server.Port(), options,
              [&entries](httplib::Client& client, int, long) {
                  const std::string* body = entries.Take();
                  // With no entry left nothing is sent, and the call counts as a failure.
                  if (!body) return false;
                  const auto result = client.Post("/api/entries", *body, "application/json");
                  if (result && result->status != 201) {
                      std::fprintf(stderr, "%d %s\n", result->status, result->body.c_str());
                  } else if (!result) {
                      // Without a result there is no HTTP status, only the client's transport
                      // error. The time is the steady clock in milliseconds, cut to its last five
                      // digits, enough to see which errors fell together.
                      std::fprintf(
                          stderr, "error %d at %ld\n", static_cast<int>(result.error()),
                          static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                Clock::now().time_since_epoch())
                                                .count() %
                                            100000));
                  }
                  return result && result->status == 201;
              });
    Print(submissions);

    std::vector<std::string> paths;
    for (const BoardInfo& board : AllBoards()) {
        for (Period period : kPeriods) {
            paths.push_back("/api/boards/" + board.slug +
                            "?period=" + std::string(PeriodName(period)));
        }
    }
    Phase reads = Drive(label + " board reads (100 rows)", server.Port(), options,
                        [&paths](httplib::Client& client, int c, long n) {
                            // Each client starts at its own offset and moves on one path per
                            // request, so the clients are spread over the boards and periods: with
                            // 10 paths, client 12 would begin at path 2.
                            const std::string& path =
                                paths[static_cast<std::size_t>(c + n) % paths.size()];
                            const auto result = client.Get(path);
                            return result && result->status == 200;
                        });
    Print(reads);
    server.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // The program starts itself in this mode as a child process, so the mode is handled at
        // once and returns before any benchmark setup.
        if (argument == "--bare-server") {
            int threads = 64;
            std::size_t body = 1024;
            // Looks at each argument together with the one after it; arguments it does not know
            // are passed over.
            for (int k = i + 1; k + 1 < argc; ++k) {
                if (std::string(argv[k]) == "--threads") threads = std::stoi(argv[k + 1]);
                if (std::string(argv[k]) == "--body") body = std::stoul(argv[k + 1]);
            }
            return RunBareServer(threads, body);
        }
        if (argument == "--no-postgresql") {
            options.postgres = false;
        } else if (i + 1 < argc && argument == "--seconds") {
            // The value is consumed with its option. An option given last, without a value, fails
            // the i + 1 test and ends at the usage text.
            options.seconds = std::stoi(argv[++i]);
        } else if (i + 1 < argc && argument == "--clients") {
            options.clients = std::stoi(argv[++i]);
        } else if (i + 1 < argc && argument == "--threads") {
            options.threads = std::stoi(argv[++i]);
        } else {
            std::cerr << "usage: ranking-bench [--seconds N] [--clients N] [--threads N] "
                         "[--no-postgresql]\n";
            return 2;
        }
    }
    // Writing to a connection the other side has closed would otherwise end the process; ignored,
    // it becomes an error that the phase counts as a failure.
    signal(SIGPIPE, SIG_IGN);
    // The server is given this same file, because the passwords in the entries are made here and
    // must match its settings.
    const std::string settingsFile = std::string(PIPSQUARE_GAME_DIR) + "/ranking.ini";
    const RankingSettingsLoad load = LoadRankingSettings(settingsFile);
    if (!load.available) {
        std::cerr << "ranking-bench: " << load.reason << '\n';
        return 1;
    }
    std::printf("%d clients, %d server threads, %d s a phase\n", options.clients, options.threads,
                options.seconds);

    // A small answer, and one the size of a full board's (100 rows are about 8 KiB).
    for (const int kib : {1, 8}) {
        // /proc/self/exe names the running program itself, so the bare server needs no separate
        // executable and works from any current directory.
        ServerProcess bare("/proc/self/exe",
                           {"--bare-server", "--threads", std::to_string(options.threads), "--body",
                            std::to_string(kib * 1024)});
        Phase fixed = Drive("bare cpp-httplib, fixed " + std::to_string(kib) + " KiB body",
                            bare.Port(), options, [](httplib::Client& client, int, long) {
                                const auto result = client.Get("/fixed");
                                return result && result->status == 200;
                            });
        Print(fixed);
    }

    // The process id keeps runs at the same time apart.
    const std::string folder = "/tmp/pipsquare-ranking-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    {
        // Each database gets its own Entries, so both start from the first body and receive the
        // same sequence.
        Entries entries(load.settings, 90000);
        BenchRankingServer("SQLite", "sqlite:" + folder + "/ranking.db", settingsFile,
                           folder + "/sqlite.log", options, entries);
    }
    if (options.postgres) {
        // Declared outside the call, so the database outlasts the ranking server that uses it.
        TempPostgres postgres(false);
        Entries entries(load.settings, 90000);
        BenchRankingServer("PostgreSQL", postgres.CreateDatabase("bench"), settingsFile,
                           folder + "/postgresql.log", options, entries);
    }
    // Being set is enough, whatever the value; the SQLite database stays along with the logs.
    if (std::getenv("RANKING_BENCH_KEEP")) {
        std::printf("logs kept in %s\n", folder.c_str());
    } else {
        std::filesystem::remove_all(folder);
    }
    return 0;
}
