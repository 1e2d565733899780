// Routes and handlers of the ranking server, on cpp-httplib with JSON by nlohmann::json.
#include "server/RankingService.h"

#include <httplib.h>

#include <sys/socket.h>

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "ranking/RankingPassword.h"

// cpp-httplib listens with a queue of 5 connections, too few for a crowd arriving at once:
// the rest are dropped and come back after a second. Listening again widens it.
class HttpServer : public httplib::Server {
public:
    void WidenListenQueue() { ::listen(svr_sock_, SOMAXCONN); }
};

namespace {

using Json = nlohmann::json;

// What the handler of a request leaves for its log line: cpp-httplib runs the handler and
// the logger on the same thread, one request after another.
struct RequestNote {
    bool started = false;
    std::chrono::steady_clock::time_point start;
    std::string passwordGroup;
    bool passwordGiven = false;
};
thread_local RequestNote note;

void NotePassword(std::string_view password) {
    note.passwordGiven = true;
    note.passwordGroup = PasswordFirstGroup(password);
}

std::string DumpJson(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void SendHtml(httplib::Response& response, int status, const std::string& page) {
    response.status = status;
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; style-src 'self'; form-action 'self'; "
                        "frame-ancestors 'none'; base-uri 'none'");
    response.set_content(page, "text/html; charset=utf-8");
}

void SendJson(httplib::Response& response, int status, const Json& json) {
    response.status = status;
    response.set_content(DumpJson(json), "application/json; charset=utf-8");
}

Json RefusalJson(Refusal refusal, const std::string& reason) {
    return {{"accepted", false}, {"code", RefusalCode(refusal)}, {"reason", reason}};
}

// A path or address as it may appear in the log: printable ASCII, bounded.
std::string ForLog(std::string_view text) {
    static constexpr std::size_t kMax = 160;
    std::string shown;
    for (char c : text.substr(0, kMax)) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u < 0x7F) {
            shown += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", u);
            shown += escaped;
        }
    }
    if (text.size() > kMax) shown += "...";
    return shown.empty() ? "-" : shown;
}

std::string UtcStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

Json BoardJson(const BoardInfo& board) {
    return {{"table", board.slug},
            {"name", board.name},
            {"kind", board.course ? "course" : "game"},
            {"index", board.index}};
}

}  // namespace

RankingService::RankingService(RankingSettings settings, EntryStore& store, ServiceOptions options,
                               LogSink log, Clock clock)
    : settings_(std::move(settings)),
      store_(store),
      options_(options),
      log_(std::move(log)),
      clock_(std::move(clock)),
      limiter_(options.submissionsPerMinute),
      http_(std::make_unique<HttpServer>()) {
    const auto threads = static_cast<std::size_t>(options_.threads);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(kMaxBodyBytes);
    http_->set_keep_alive_max_count(1000);
    http_->set_keep_alive_timeout(5);
    http_->set_read_timeout(5);
    http_->set_write_timeout(5);
    http_->set_tcp_nodelay(true);
    // The cipher makes its tables at its first use: before the first request, not in it.
    RankingPassword(settings_, false, 1, UtcDate{}, 0, "AAA");
    http_->set_default_headers({{"X-Content-Type-Options", "nosniff"},
                                {"Referrer-Policy", "no-referrer"},
                                {"Cache-Control", "no-store"}});
    Route();
}

RankingService::~RankingService() = default;

int RankingService::Bind(const std::string& host, int port) {
    const int bound =
        port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    if (bound > 0) http_->WidenListenQueue();
    return bound;
}

bool RankingService::Run() {
    return http_->listen_after_bind();
}

void RankingService::Stop() {
    http_->stop();
}

Day RankingService::Today() const {
    return DayOf(clock_());
}

RankingService::Outcome RankingService::Submit(const EntryForm& form, const std::string& address) {
    Outcome outcome;
    if (!limiter_.Allow(address, RateLimiter::Clock::now(), outcome.retryAfterSeconds)) {
        outcome.checked.refusal = Refusal::TooMany;
        outcome.checked.reason = "Too many entries from this address: try again in " +
                                 std::to_string(outcome.retryAfterSeconds) + " seconds.";
        return outcome;
    }
    const auto now = clock_();
    const Day today = DayOf(now);
    outcome.checked = CheckEntry(settings_, form, today);
    if (!outcome.checked.Accepted()) return outcome;

    NewEntry& entry = outcome.checked.entry;
    entry.enteredAt =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    if (store_.Add(entry) == AddOutcome::Duplicate) {
        outcome.checked.refusal = Refusal::Duplicate;
        outcome.checked.reason = DuplicateReason();
        return outcome;
    }
    cache_.Changed(entry.board);
    for (Period period : kPeriods) {
        const DayRange range = RangeOf(period, today);
        outcome.places[static_cast<std::size_t>(period)] =
            range.Holds(entry.day) ? store_.Place(entry.board, range, entry.score) : 0;
    }
    return outcome;
}

void RankingService::Route() {
    httplib::Server& http = *http_;

    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        note = RequestNote{};
        note.started = true;
        note.start = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        Log(request, response);
    });
    http.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request& request, httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const int status = response.status;
            const std::string message = status == 404   ? "There is no such page."
                                        : status == 413 ? "The request is too large."
                                        : status == 405 ? "That method is not served here."
                                                        : "The request could not be served.";
            if (request.path.starts_with("/api/")) {
                SendJson(response, status, {{"error", message}});
            } else {
                SendHtml(response, status, ErrorPage(status, message));
            }
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler([this](const httplib::Request& request, httplib::Response& response,
                                      std::exception_ptr failure) {
        std::string what = "unknown failure";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
        }
        log_("error: " + ForLog(what) + '\n');
        const std::string message =
            "The ranking database is not available just now: try again in a moment.";
        if (request.path.starts_with("/api/")) {
            SendJson(response, 503, {{"error", message}});
        } else {
            SendHtml(response, 503, ErrorPage(503, message));
        }
    });

    http.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_redirect("/boards");
    });
    http.Get("/style.css", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(StyleSheet()), "text/css; charset=utf-8");
    });
    http.Get("/entry", [](const httplib::Request&, httplib::Response& response) {
        SendHtml(response, 200, EntryFormPage());
    });
    http.Post("/entry", [this](const httplib::Request& request, httplib::Response& response) {
        EntryPost(request, response);
    });
    http.Get("/boards", [this](const httplib::Request&, httplib::Response& response) {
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
    });
    http.Get(R"(/boards/([a-z0-9-]+))",
             [this](const httplib::Request& request, httplib::Response& response) {
                 BoardGet(request, response, false);
             });
    http.Get("/api/boards", [](const httplib::Request&, httplib::Response& response) {
        Json boards = Json::array();
        for (const BoardInfo& board : AllBoards()) boards.push_back(BoardJson(board));
        Json periods = Json::array();
        for (Period period : kPeriods) periods.push_back(PeriodName(period));
        SendJson(response, 200, {{"boards", boards}, {"periods", periods}});
    });
    http.Get(R"(/api/boards/([a-z0-9-]+))",
             [this](const httplib::Request& request, httplib::Response& response) {
                 BoardGet(request, response, true);
             });
    http.Post("/api/entries", [this](const httplib::Request& request, httplib::Response& response) {
        ApiEntryPost(request, response);
    });
}

void RankingService::EntryPost(const httplib::Request& request, httplib::Response& response) {
    EntryForm form;
    form.initials = request.get_param_value("initials");
    form.password = request.get_param_value("password");
    form.name = request.get_param_value("name");
    NotePassword(form.password);
    const Outcome outcome = Submit(form, request.remote_addr);
    const CheckedEntry& checked = outcome.checked;
    if (outcome.retryAfterSeconds > 0) {
        response.set_header("Retry-After", std::to_string(outcome.retryAfterSeconds));
    }
    if (!checked.Accepted()) {
        SendHtml(response, RefusalStatus(checked.refusal), RefusedPage(form, checked.reason));
        return;
    }
    SendHtml(response, 200, AcceptedPage(checked.entry, outcome.places));
}

void RankingService::ApiEntryPost(const httplib::Request& request, httplib::Response& response) {
    const Json body = Json::parse(request.body, nullptr, false);
    EntryForm form;
    bool wellFormed = body.is_object() && body.contains("password") && body["password"].is_string();
    if (wellFormed) {
        form.password = body["password"].get<std::string>();
        for (auto [key, field] : {std::pair{"initials", &form.initials}, {"name", &form.name}}) {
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
                             "\"password\" and, if wanted, \"name\"."));
        return;
    }
    NotePassword(form.password);
    const Outcome outcome = Submit(form, request.remote_addr);
    const CheckedEntry& checked = outcome.checked;
    if (outcome.retryAfterSeconds > 0) {
        response.set_header("Retry-After", std::to_string(outcome.retryAfterSeconds));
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
    Json places = Json::object();
    for (Period period : kPeriods) {
        const int place = outcome.places[static_cast<std::size_t>(period)];
        places[std::string(PeriodName(period))] = place > 0 ? Json(place) : Json(nullptr);
    }
    SendJson(response, 201, {{"accepted", true}, {"entry", entryJson}, {"places", places}});
}

void RankingService::BoardGet(const httplib::Request& request, httplib::Response& response,
                              bool json) {
    const BoardInfo* board = FindBoard(request.matches[1].str());
    const std::string periodText =
        request.has_param("period") ? request.get_param_value("period") : "all";
    const std::optional<Period> period = ParsePeriod(periodText);
    if (!board || !period) {
        const int status = board ? 400 : 404;
        const std::string message =
            board ? "The period is today, month or all." : "There is no board of that name.";
        if (json) {
            SendJson(response, status, {{"error", message}});
        } else {
            SendHtml(response, status, ErrorPage(status, message));
        }
        return;
    }
    const Day today = Today();
    const std::shared_ptr<const CachedBoard> copy = BoardOf(*board, *period, today);
    if (json) {
        response.status = 200;
        response.set_content(copy->json, "application/json; charset=utf-8");
    } else {
        SendHtml(response, 200, BoardPage(*board, *period, today, copy->rows));
    }
}

std::shared_ptr<const CachedBoard> RankingService::BoardOf(const BoardInfo& board, Period period,
                                                           const Day& today) {
    const int day = DayKey(today);
    if (auto copy = cache_.Find(board.id, period, day, std::chrono::steady_clock::now())) {
        return copy;
    }
    auto copy = std::make_shared<CachedBoard>();
    copy->version = cache_.Version(board.id);
    copy->day = day;
    copy->read = std::chrono::steady_clock::now();
    const DayRange range = RangeOf(period, today);
    copy->rows = store_.Board(board.id, range, 100);

    Json entries = Json::array();
    for (const BoardRow& row : copy->rows) {
        entries.push_back({{"place", row.place},
                           {"initials", row.initials},
                           {"name", row.name},
                           {"score", row.score},
                           {"date", DayKeyText(row.day)}});
    }
    Json answer = BoardJson(board);
    answer["period"] = PeriodName(period);
    answer["from"] = period == Period::All ? Json(nullptr) : Json(DayKeyText(range.from));
    answer["to"] = period == Period::All ? Json(nullptr) : Json(DayKeyText(range.to));
    answer["entries"] = std::move(entries);
    copy->json = DumpJson(answer);
    cache_.Keep(board.id, period, copy);
    return copy;
}

void RankingService::Log(const httplib::Request& request, const httplib::Response& response) {
    std::string line = UtcStamp(clock_()) + ' ' + ForLog(request.remote_addr) + ' ' +
                       ForLog(request.method) + ' ' + ForLog(request.path) + ' ' +
                       std::to_string(response.status);
    if (note.started) {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - note.start)
                                .count();
        char took[32];
        std::snprintf(took, sizeof took, " %.1fms", static_cast<double>(micros) / 1000.0);
        line += took;
    }
    if (note.passwordGiven) line += " password=" + note.passwordGroup + "...";
    note = RequestNote{};
    line += '\n';
    log_(line);
}
