// pipsquare-ranking: the ranking server. It takes the passwords the game shows at the end of a
// ranked game, decodes them with the game's own settings and code, and keeps the boards.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <thread>

#include "ranking/RankingSettings.h"
#include "server/Admin.h"
#include "server/EntryStore.h"
#include "server/RankingService.h"
#include "server/ServerOptions.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

std::string UrlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// A message of the server's own, in the log's format.
void Say(const RequestLog& log, const std::string& text) {
    if (log.Format() == LogFormat::Json) {
        log.Message(std::chrono::system_clock::now(), "message", text);
    } else {
        std::cout << "pipsquare-ranking: " << text << std::endl;
    }
}

// Every connection is a descriptor: take what the system allows, and keep the cap on
// connections within it, leaving room for the database and the log.
void RaiseDescriptorLimit(HttpLimits& limits) {
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0) return;
    descriptors.rlim_cur = descriptors.rlim_max;
    setrlimit(RLIMIT_NOFILE, &descriptors);
    getrlimit(RLIMIT_NOFILE, &descriptors);
    constexpr rlim_t kReserve = 128;
    const rlim_t usable = descriptors.rlim_cur > 2 * kReserve ? descriptors.rlim_cur - kReserve
                                                              : descriptors.rlim_cur / 2;
    limits.connections =
        static_cast<int>(std::min<rlim_t>(usable, static_cast<rlim_t>(limits.connections)));
}

}  // namespace

int main(int argc, char** argv) {
    // The operator's commands on the database, without serving.
    if (argc > 1 && std::string_view(argv[1]) == "admin") {
        return RunAdmin(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cout,
                        std::cerr);
    }
    const ParsedOptions parsed =
        ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        std::cerr << "pipsquare-ranking: " << parsed.error << '\n' << kServerUsage;
        return kExitUsage;
    }
    if (parsed.help) {
        std::cout << kServerUsage;
        return 0;
    }
    const ServerOptions& options = parsed.options;

    const RankingSettingsLoad settings = LoadRankingSettings(options.settings);
    if (!settings.available) {
        std::cerr << "pipsquare-ranking: " << settings.reason << '\n';
        return kExitFailure;
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread
    // inherits the blocked set.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<EntryStore> store;
    try {
        store = OpenEntryStore(options.database, std::min(options.threads, 32));
    } catch (const StoreError& error) {
        std::cerr << "pipsquare-ranking: " << error.what() << '\n';
        return kExitFailure;
    }

    ServiceOptions serviceOptions;
    serviceOptions.submissionsPerMinute = options.submissionsPerMinute;
    serviceOptions.threads = options.threads;
    serviceOptions.logFormat = options.logFormat;
    serviceOptions.limits.connectionsPerAddress = options.connectionsPerAddress;
    serviceOptions.limits.headDeadline = std::chrono::seconds(options.requestSeconds);
    serviceOptions.limits.bodyDeadline = std::chrono::seconds(options.requestSeconds);
    serviceOptions.trustedProxies = options.trustedProxies;
    {
        std::error_code ignored;
        const std::filesystem::path beside =
            std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() /
            "pipsquare-replay-check";
        serviceOptions.replayChecker = std::make_shared<const ReplayChecker>(
            options.replayChecker.empty() ? beside : std::filesystem::path(options.replayChecker),
            std::filesystem::absolute(options.settings, ignored));
    }
    RaiseDescriptorLimit(serviceOptions.limits);
    // Each line goes out in one write, which the system keeps whole among the threads'.
    std::cout.flush();
    const auto writeLine = [](const std::string& line) {
        for (std::size_t done = 0; done < line.size();) {
            const ssize_t wrote = write(STDOUT_FILENO, line.data() + done, line.size() - done);
            if (wrote <= 0 && errno != EINTR) return;
            if (wrote > 0) done += static_cast<std::size_t>(wrote);
        }
    };
    RankingService service(settings.settings, *store, serviceOptions, writeLine);
    const int port = service.Bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "pipsquare-ranking: cannot listen on " << options.host << ':' << options.port
                  << '\n';
        return kExitFailure;
    }
    const RequestLog log(options.logFormat, writeLine);
    Say(log, "listening on http://" + UrlHost(options.host) + ':' + std::to_string(port) +
                 "/entry with " + store->Describe() + " (schema " +
                 std::to_string(EntryStore::kSchemaVersion) + "), settings " + options.settings);

    std::thread stopper([&service, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        service.Stop();
    });
    const bool served = service.Run();
    // Run also ends when listening fails; wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    Say(log, "stopped");
    return served ? 0 : kExitFailure;
}
