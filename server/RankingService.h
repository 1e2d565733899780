// The ranking server's HTTP side: the entry page, the boards and the JSON interface, with
// the submission limit and one log line per request.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ranking/RankingSettings.h"
#include "server/BoardCache.h"
#include "server/EntryDesk.h"
#include "server/EntryStore.h"
#include "server/Pages.h"
#include "server/ReplayGate.h"
#include "server/http/HttpServer.h"
#include "server/http/RequestLog.h"
#include "server/http/Router.h"

inline constexpr std::size_t kMaxBodyBytes = 4096;
// The entry routes take the game's replay with the password: a long ranked session's replay
// is a few tens of kilobytes, so a quarter of a megabyte leaves room while a worker's cost
// stays bounded; every other route keeps the small limit.
inline constexpr std::size_t kReplayBodyBytes = std::size_t{256} << 10;
inline constexpr int kConcurrentReplayChecks = 4;

struct ServiceOptions {
    int submissionsPerMinute = 60;  // entries taken for each client address (IPv6: each /64)
    int threads = 64;               // requests served at once
    LogFormat logFormat = LogFormat::Plain;
    HttpLimits limits;
    std::vector<AddressRange> trustedProxies;
    // Plays the replays that come with entries; without it a replay is refused as unchecked.
    std::shared_ptr<const ReplayChecker> replayChecker;
    int concurrentReplayChecks = kConcurrentReplayChecks;
};

class RankingService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Takes one whole line of the log at a time, from any thread.
    using LogSink = RequestLog::Sink;

    RankingService(RankingSettings settings, EntryStore& store, ServiceOptions options, LogSink log,
                   Clock clock = std::chrono::system_clock::now);
    ~RankingService();

    // Binds the listening socket; port 0 takes a free one. Returns the port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop. False when the socket failed.
    bool Run();
    void Stop();

    using Outcome = SubmitOutcome;
    Outcome Submit(const EntryForm& form, const std::string& address,
                   const std::string& replay = {});

    // Answers one request as the server would, without a connection.
    void Handle(const HttpRequest& request, HttpResponse& response);

private:
    void Route();
    HttpResponse Refused(const HttpRequest& request, int status) const;
    void EntryPost(const HttpRequest& request, HttpResponse& response);
    void ApiEntryPost(const HttpRequest& request, HttpResponse& response);
    void BoardGet(const HttpRequest& request, HttpResponse& response, std::string_view slug,
                  bool json);
    void BoardsGet(const HttpRequest& request, HttpResponse& response);
    void HealthGet(HttpResponse& response);
    Day Today() const;
    // A page of a board for a period; the first page from the cache when it is fresh.
    std::shared_ptr<const CachedBoard> BoardOf(const BoardInfo& board, Period period,
                                               const Day& today, int offset = 0,
                                               int limit = kPageSize, bool verified = false);

    RankingSettings settings_;
    EntryStore& store_;
    ServiceOptions options_;
    RequestLog log_;
    Clock clock_;
    BoardCache cache_;
    EntryDesk desk_;
    ReplayGate replays_;
    Router router_;
    std::unique_ptr<HttpServer> http_;
};
