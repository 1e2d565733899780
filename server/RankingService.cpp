// Routes and handlers of the ranking server, on the server's own HTTP layer with JSON by
// nlohmann::json.
#include "server/RankingService.h"

#include <nlohmann/json.hpp>

#include <map>

#include "ranking/RankingPassword.h"
#include "server/http/Multipart.h"

namespace {

using Json = nlohmann::json;

constexpr std::string_view kFormType = "application/x-www-form-urlencoded";
constexpr std::string_view kFileFormType = "multipart/form-data";
constexpr std::string_view kJsonType = "application/json";
// Boards change with every entry, but a second's delay is no loss and lets a front cache
// take a crowd of readers; the stylesheet changes only with a new release.
constexpr std::string_view kBoardCaching = "public, max-age=1";
constexpr std::string_view kStyleCaching = "public, max-age=604800";

std::string DumpJson(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void SendHtml(HttpResponse& response, int status, std::string page) {
    response.status = status;
    response.Set("Content-Security-Policy",
                 "default-src 'none'; style-src 'self'; form-action 'self'; "
                 "frame-ancestors 'none'; base-uri 'none'");
    response.contentType = "text/html; charset=utf-8";
    response.body = std::move(page);
}

void SendJson(HttpResponse& response, int status, const Json& json) {
    response.status = status;
    response.contentType = "application/json; charset=utf-8";
    response.body = DumpJson(json);
}

// An error in the form the path's clients read: JSON under /api/, a page elsewhere.
void SendError(const HttpRequest& request, HttpResponse& response, int status,
               std::string_view message) {
    if (request.path.starts_with("/api/")) {
        SendJson(response, status, {{"error", message}});
    } else {
        SendHtml(response, status, ErrorPage(status, message));
    }
}

Json RefusalJson(Refusal refusal, const std::string& reason) {
    return {{"accepted", false}, {"code", RefusalCode(refusal)}, {"reason", reason}};
}

Json BoardJson(const BoardInfo& board) {
    return {{"table", board.slug},
            {"name", board.name},
            {"kind", board.course ? "course" : "game"},
            {"index", board.index}};
}

std::string PasswordNote(std::string_view password) {
    return "password=" + PasswordFirstGroup(password) + "...";
}

// A weak validator of the body: equal bodies, equal tags, for either encoding.
std::string EntityTag(std::string_view body) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "W/\"%016llx\"", static_cast<unsigned long long>(hash));
    return text;
}

// Lets a reader keep the answer for `caching`, and answers 304 when it holds this one.
void Cacheable(const HttpRequest& request, HttpResponse& response, std::string_view caching) {
    if (response.status != 200) return;
    const std::string tag = EntityTag(response.body);
    response.Set("Cache-Control", std::string(caching));
    response.Set("ETag", tag);
    const std::string_view held = request.Header("If-None-Match").value_or("");
    if (held.find(tag) != std::string_view::npos || held == "*") {
        response.status = 304;
        response.body.clear();
    }
}

// Deep enough for any board a password can fill, and far within an int.
constexpr int kMaxOffset = 1000000000;

// A whole number parameter within bounds; its default when absent; nothing when malformed.
std::optional<int> PageParam(const HttpRequest& request, std::string_view name, int low, int high,
                             int fallback) {
    const std::optional<std::string> text = request.Param(name);
    if (!text) return fallback;
    if (text->empty() || text->size() > 10) return std::nullopt;
    long long value = 0;
    for (char c : *text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
}

std::string_view RefusalMessage(int status) {
    switch (status) {
        case 400:
            return "The request is malformed.";
        case 404:
            return "There is no such page.";
        case 408:
            return "The request took too long to arrive.";
        case 413:
            return "The request is too large.";
        case 429:
            return "Too many connections from this address: try again in a moment.";
        case 431:
            return "The request's header is too large.";
        case 503:
            return "The server is busy: try again in a moment.";
        default:
            return "The request could not be served.";
    }
}

}  // namespace

RankingService::RankingService(RankingSettings settings, EntryStore& store, ServiceOptions options,
                               LogSink log, Clock clock)
    : settings_(std::move(settings)),
      store_(store),
      options_(std::move(options)),
      log_(options_.logFormat, std::move(log)),
      clock_(std::move(clock)),
      desk_(settings_, store_,
            EntryLimitSettings{.entriesPerMinute = options_.submissionsPerMinute}, clock_),
      replays_(settings_, options_.replayChecker, options_.concurrentReplayChecks) {
    desk_.added = [this](int board) { cache_.Changed(board); };
    desk_.checkReplay = [this](const EntryForm& form, const std::string& replay,
                               CheckedEntry& checked, int& retryAfter) {
        replays_.Check(form, replay, checked, retryAfter);
    };
    // The cipher makes its tables at its first use: before the first request, not in it.
    RankingPassword(settings_, false, 1, UtcDate{}, 0, "AAA");
    Route();
    HttpServerOptions http;
    http.limits = options_.limits;
    http.limits.bodyBytes = kMaxBodyBytes;
    http.workers = options_.threads;
    http.trusted = options_.trustedProxies;
    http.largestBodyBytes = kReplayBodyBytes;
    http.bodyLimit = [this](const HttpRequest& head) { return router_.Find(head).bodyBytes; };
    http_ = std::make_unique<HttpServer>(
        http,
        [this](const HttpRequest& request, HttpResponse& response) { Handle(request, response); },
        [this](const HttpRequest& request, int status) { return Refused(request, status); },
        [this](const HttpRequest& request, const HttpResponse& response,
               std::chrono::microseconds took) {
            log_.Answered(clock_(), request, response, took);
        });
}

RankingService::~RankingService() = default;

int RankingService::Bind(const std::string& host, int port) {
    return http_->Bind(host, port);
}

bool RankingService::Run() {
    return http_->Run();
}

void RankingService::Stop() {
    http_->Stop();
}

Day RankingService::Today() const {
    return DayOf(clock_());
}

RankingService::Outcome RankingService::Submit(const EntryForm& form, const std::string& address,
                                               const std::string& replay) {
    return desk_.Submit(form, address, replay);
}

HttpResponse RankingService::Refused(const HttpRequest& request, int status) const {
    HttpResponse response;
    SendError(request, response, status, RefusalMessage(status));
    response.Set("Connection", "close");
    if (status == 429 || status == 503) response.Set("Retry-After", "1");
    response.Set("X-Content-Type-Options", "nosniff");
    response.Set("Cache-Control", "no-store");
    return response;
}

void RankingService::Handle(const HttpRequest& request, HttpResponse& response) {
    const Router::Match match = router_.Find(request);
    try {
        switch (match.verdict) {
            case Router::Verdict::Found:
                (*match.handler)(request, response, match.name);
                break;
            case Router::Verdict::NoPath:
                SendError(request, response, 404, RefusalMessage(404));
                break;
            case Router::Verdict::NoMethod:
                SendError(request, response, 405, "That method is not served here.");
                response.Set("Allow", match.allow);
                break;
            case Router::Verdict::Options:
                response.status = 204;
                response.Set("Allow", match.allow);
                break;
            case Router::Verdict::WrongBodyType:
                SendError(request, response, 415,
                          request.path.starts_with("/api/")
                              ? "The body is sent as application/json."
                              : "The form is sent as application/x-www-form-urlencoded or "
                                "multipart/form-data.");
                break;
        }
    } catch (const StoreError& failure) {
        // The database failed: nothing is lost, and the request may simply be sent again.
        log_.Message(clock_(), "error", failure.what());
        response = HttpResponse{};
        SendError(request, response, 503,
                  "The ranking database is not available just now: try again in a moment.");
        response.Set("Retry-After", "5");
    } catch (const std::exception& failure) {
        log_.Message(
            clock_(), "error",
            "internal failure on " + request.method + " " + request.path + ": " + failure.what());
        response = HttpResponse{};
        SendError(request, response, 500, "The server failed on this request.");
    }
    for (auto [name, value] : {std::pair{"X-Content-Type-Options", "nosniff"},
                               {"Referrer-Policy", "no-referrer"},
                               {"Cache-Control", "no-store"}}) {
        if (!response.Header(name)) response.Set(name, value);
    }
}

void RankingService::Route() {
    router_.Add("GET", "/", [](const HttpRequest&, HttpResponse& response, std::string_view) {
        response.status = 302;
        response.Set("Location", "/boards");
    });
    router_.Add("GET", "/style.css",
                [](const HttpRequest& request, HttpResponse& response, std::string_view) {
                    response.contentType = "text/css; charset=utf-8";
                    response.body = std::string(StyleSheet());
                    Cacheable(request, response, kStyleCaching);
                });
    router_.Add("GET", "/entry", [](const HttpRequest&, HttpResponse& response, std::string_view) {
        SendHtml(response, 200, EntryFormPage());
    });
    router_.Add(
        "POST", "/entry",
        [this](const HttpRequest& request, HttpResponse& response, std::string_view) {
            EntryPost(request, response);
        },
        std::string(kFormType) + "," + std::string(kFileFormType), kReplayBodyBytes);
    router_.Add("GET", "/boards",
                [this](const HttpRequest& request, HttpResponse& response, std::string_view) {
                    BoardsGet(request, response);
                });
    router_.Add("GET", "/boards/*",
                [this](const HttpRequest& request, HttpResponse& response, std::string_view slug) {
                    BoardGet(request, response, slug, false);
                });
    router_.Add("GET", "/api/boards",
                [](const HttpRequest&, HttpResponse& response, std::string_view) {
                    Json boards = Json::array();
                    for (const BoardInfo& board : AllBoards()) boards.push_back(BoardJson(board));
                    Json periods = Json::array();
                    for (Period period : kPeriods) periods.push_back(PeriodName(period));
                    SendJson(response, 200, {{"boards", boards}, {"periods", periods}});
                });
    router_.Add("GET", "/api/boards/*",
                [this](const HttpRequest& request, HttpResponse& response, std::string_view slug) {
                    BoardGet(request, response, slug, true);
                });
    router_.Add("GET", "/healthz",
                [this](const HttpRequest&, HttpResponse& response, std::string_view) {
                    HealthGet(response);
                });
    router_.Add(
        "POST", "/api/entries",
        [this](const HttpRequest& request, HttpResponse& response, std::string_view) {
            ApiEntryPost(request, response);
        },
        std::string(kJsonType), kReplayBodyBytes);
}

void RankingService::EntryPost(const HttpRequest& request, HttpResponse& response) {
    std::map<std::string, std::string> fields;
    if (request.MediaType() == kFileFormType) {
        const std::optional<std::string> boundary =
            MultipartBoundary(request.Header("Content-Type").value_or(""));
        auto parsed = boundary ? ParseMultipart(request.body, *boundary) : std::nullopt;
        if (!parsed) {
            SendHtml(response, 400, ErrorPage(400, "The form is malformed."));
            return;
        }
        fields = std::move(*parsed);
    } else {
        for (const char* name : {"initials", "password", "name", "replay"}) {
            if (auto value = FormValue(request.body, name)) fields[name] = std::move(*value);
        }
    }
    EntryForm form;
    form.initials = fields["initials"];
    form.password = fields["password"];
    form.name = fields["name"];
    response.logNote = PasswordNote(form.password);
    const Outcome outcome = Submit(form, request.client, fields["replay"]);
    const CheckedEntry& checked = outcome.checked;
    if (outcome.retryAfterSeconds > 0) {
        response.Set("Retry-After", std::to_string(outcome.retryAfterSeconds));
    }
    if (!checked.Accepted()) {
        SendHtml(response, RefusalStatus(checked.refusal), RefusedPage(form, checked.reason));
        return;
    }
    SendHtml(response, 200, AcceptedPage(checked.entry, outcome.places, outcome.positions));
}

void RankingService::ApiEntryPost(const HttpRequest& request, HttpResponse& response) {
    const Json body = Json::parse(request.body, nullptr, false);
    EntryForm form;
    std::string replay;
    bool wellFormed = body.is_object() && body.contains("password") && body["password"].is_string();
    if (wellFormed) {
        form.password = body["password"].get<std::string>();
        for (auto [key, field] :
             {std::pair{"initials", &form.initials}, {"name", &form.name}, {"replay", &replay}}) {
            if (!body.contains(key)) continue;
            if (!body[key].is_string()) {
                wellFormed = false;
                break;
            }
            *field = body[key].get<std::string>();
        }
    }
    if (!wellFormed) {
        SendJson(response, 400,
                 RefusalJson(Refusal::BadRequest,
                             "The body is a JSON object with the strings \"initials\", "
                             "\"password\" and, if wanted, \"name\" and \"replay\"."));
        return;
    }
    response.logNote = PasswordNote(form.password);
    const Outcome outcome = Submit(form, request.client, replay);
    const CheckedEntry& checked = outcome.checked;
    if (outcome.retryAfterSeconds > 0) {
        response.Set("Retry-After", std::to_string(outcome.retryAfterSeconds));
    }
    if (!checked.Accepted()) {
        SendJson(response, RefusalStatus(checked.refusal),
                 RefusalJson(checked.refusal, checked.reason));
        return;
    }
    const NewEntry& entry = checked.entry;
    const BoardInfo& board = AllBoards().at(static_cast<std::size_t>(entry.board));
    Json entryJson = BoardJson(board);
    entryJson["date"] = DayKeyText(entry.day);
    entryJson["score"] = entry.score;
    entryJson["initials"] = entry.initials;
    entryJson["displayName"] = entry.name;
    entryJson["verified"] = entry.verified;
    Json places = Json::object();
    Json pages = Json::object();  // the page of each board that holds the entry
    for (Period period : kPeriods) {
        const auto at = static_cast<std::size_t>(period);
        const int place = outcome.places[at];
        const std::string name(PeriodName(period));
        places[name] = place > 0 ? Json(place) : Json(nullptr);
        const int position = std::max(place, outcome.positions[at]);
        pages[name] = place > 0
                          ? Json(BoardAddress(board, period, (position - 1) / kPageSize * kPageSize,
                                              kPageSize, true))
                          : Json(nullptr);
    }
    SendJson(response, 201,
             {{"accepted", true}, {"entry", entryJson}, {"places", places}, {"pages", pages}});
}

// For a load balancer or a monitor: whether the database answers; the reason goes to the
// log, not to whoever asks.
void RankingService::HealthGet(HttpResponse& response) {
    try {
        store_.Ping();
        SendJson(response, 200, {{"status", "ok"}});
    } catch (const StoreError& failure) {
        log_.Message(clock_(), "error", failure.what());
        SendJson(response, 503, {{"status", "unavailable"}});
    }
}

void RankingService::BoardsGet(const HttpRequest& request, HttpResponse& response) {
    std::vector<BoardSummary> boards;
    const Day today = Today();
    for (const BoardInfo& board : AllBoards()) {
        const auto copy = BoardOf(board, Period::All, today);
        boards.push_back(
            {&board,
             {copy->rows.begin(),
              copy->rows.begin() + std::min<std::ptrdiff_t>(1, std::ssize(copy->rows))}});
    }
    SendHtml(response, 200, BoardsPage(boards));
    Cacheable(request, response, kBoardCaching);
}

void RankingService::BoardGet(const HttpRequest& request, HttpResponse& response,
                              std::string_view slug, bool json) {
    const BoardInfo* board = FindBoard(std::string(slug));
    if (!board) {
        SendError(request, response, 404, "There is no board of that name.");
        return;
    }
    const std::optional<Period> period = ParsePeriod(request.Param("period").value_or("all"));
    const std::optional<int> offset = PageParam(request, "offset", 0, kMaxOffset, 0);
    const std::optional<int> limit = PageParam(request, "limit", 1, kPageSize, kPageSize);
    const std::optional<int> verified = PageParam(request, "verified", 0, 1, 0);
    if (!period || !offset || !limit || !verified) {
        SendError(request, response, 400,
                  !period     ? "The period is today, month or all."
                  : !verified ? "verified is 1 for the verified entries alone, or 0."
                              : "offset is a whole number from 0 and limit one from 1 to " +
                                    std::to_string(kPageSize) + ".");
        return;
    }
    const Day today = Today();
    const std::shared_ptr<const CachedBoard> copy =
        BoardOf(*board, *period, today, *offset, *limit, *verified == 1);
    if (json) {
        response.status = 200;
        response.contentType = "application/json; charset=utf-8";
        response.body = copy->json;
    } else {
        SendHtml(response, 200,
                 BoardPage(*board, *period, today, copy->rows,
                           {*offset, *limit, copy->total, *verified == 1}));
    }
    Cacheable(request, response, kBoardCaching);
}

std::shared_ptr<const CachedBoard> RankingService::BoardOf(const BoardInfo& board, Period period,
                                                           const Day& today, int offset, int limit,
                                                           bool verified) {
    const int day = DayKey(today);
    // The first page is what crowds read: it is kept; any other is read when asked for.
    const bool first = offset == 0 && limit == kPageSize && !verified;
    if (first) {
        if (auto copy = cache_.Find(board.id, period, day, std::chrono::steady_clock::now())) {
            return copy;
        }
    }
    auto copy = std::make_shared<CachedBoard>();
    copy->version = cache_.Version(board.id);
    copy->day = day;
    copy->read = std::chrono::steady_clock::now();
    const DayRange range = RangeOf(period, today);
    copy->rows = verified ? store_.VerifiedPage(board.id, range, offset, limit)
                          : store_.Page(board.id, range, offset, limit);
    copy->total = verified ? store_.VerifiedCount(board.id, range) : store_.Count(board.id, range);

    Json entries = Json::array();
    for (const BoardRow& row : copy->rows) {
        entries.push_back({{"place", row.place},
                           {"initials", row.initials},
                           {"name", row.name},
                           {"score", row.score},
                           {"date", DayKeyText(row.day)},
                           {"verified", row.verified}});
    }
    Json answer = BoardJson(board);
    answer["period"] = PeriodName(period);
    answer["from"] = period == Period::All ? Json(nullptr) : Json(DayKeyText(range.from));
    answer["to"] = period == Period::All ? Json(nullptr) : Json(DayKeyText(range.to));
    answer["offset"] = offset;
    answer["limit"] = limit;
    answer["total"] = copy->total;
    answer["verified"] = verified;
    answer["previous"] =
        offset > 0
            ? Json(BoardAddress(board, period, std::max(0, offset - limit), limit, true, verified))
            : Json(nullptr);
    answer["next"] = offset + limit < copy->total
                         ? Json(BoardAddress(board, period, offset + limit, limit, true, verified))
                         : Json(nullptr);
    answer["entries"] = std::move(entries);
    copy->json = DumpJson(answer);
    if (first) cache_.Keep(board.id, period, copy);
    return copy;
}
